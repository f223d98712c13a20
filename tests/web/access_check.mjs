// The browser game without the canvas, in headless Chromium over the DevTools protocol: a
// whole order played through the screen reader's buttons alone (found by their names in the
// accessibility tree, focused and pressed with Enter, never by coordinates), the main
// screen's names in three languages, Tab among the buttons while the canvas keeps its own
// keys, and a whole order played by a gamepad (a page-side navigator.getGamepads).
// Usage: node --experimental-websocket access_check.mjs URL OUT_DIR [CASE...]
import path from 'node:path';

import {launch, openTab, sleep} from './devtools.mjs';

const [url, outDir, ...named] = process.argv.slice(2);
const cases = named.length ? named : ['names', 'reader-order', 'gamepad-order'];
const failures = [];
let current = '';
const fail = (why) => { failures.push(`${current}: ${why}`); console.log(`FAIL ${current}: ${why}`); };
const check = (ok, why) => { if (!ok) fail(why); return ok; };
const orderLine = /^order \d+: day \d+ slot \d+ grade (\d+) paid (-?\d+) coins (-?\d+)$/;

async function withBrowser(name, body) {
  if (!cases.includes(name)) return;
  current = name;
  console.log(`== ${name}`);
  const cdp = await launch(path.join(outDir, name));
  try {
    let timer;
    await Promise.race([body(cdp), new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error('the case took over five minutes')), 300000);
    })]).finally(() => clearTimeout(timer));
  } catch (e) {
    fail(String(e && e.stack || e));
  } finally {
    await cdp.close();
  }
}

// The reader's side of a tab: its buttons as the accessibility tree names them.
function reader(cdp, tab) {
  const send = (method, params = {}) => cdp.send(method, params, tab.sessionId);
  const r = {};
  // The buttons of the game's group, in order: {name, node, pressed, disabled}.
  r.buttons = async () => {
    const {nodes} = await send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const group = nodes.find((n) => n.role?.value === 'group' && !n.ignored &&
      (n.childIds || []).some((c) => byId.get(c)?.role?.value === 'button'));
    if (!group) return [];
    const prop = (n, p) => (n.properties || []).find((x) => x.name === p)?.value?.value;
    return group.childIds.map((c) => byId.get(c)).filter((n) => n && !n.ignored && n.role?.value === 'button')
      .map((n) => ({name: n.name?.value || '', node: n.backendDOMNodeId, pressed: prop(n, 'pressed'),
                    disabled: prop(n, 'disabled')}));
  };
  r.names = async () => (await r.buttons()).map((b) => b.name);
  // The first button whose name `wanted` accepts, waited for.
  r.find = async (wanted, ms = 60000) => {
    const deadline = Date.now() + ms;
    for (;;) {
      const b = (await r.buttons()).find((x) => wanted(x.name));
      if (b) return b;
      if (Date.now() > deadline) return null;
      await sleep(250);
    }
  };
  const key = async (keyName, code, vk, text) => {
    await send('Input.dispatchKeyEvent', {type: 'keyDown', key: keyName, code, windowsVirtualKeyCode: vk, text});
    await send('Input.dispatchKeyEvent', {type: 'keyUp', key: keyName, code, windowsVirtualKeyCode: vk});
  };
  r.enter = () => key('Enter', 'Enter', 13, '\r');
  r.tab = () => key('Tab', 'Tab', 9);
  r.focus = (node) => send('DOM.focus', {backendNodeId: node});
  // Focuses the named button and presses Enter on it, as a reader does.
  r.press = async (wanted, ms) => {
    const b = await r.find(typeof wanted === 'string' ? (n) => n === wanted : wanted, ms);
    if (!b) throw new Error(`no button ${wanted} among: ${(await r.names()).join(' | ')}`);
    await r.focus(b.node);
    await r.enter();
    await sleep(400);
    return b;
  };
  r.news = () => tab.eval(`[...document.querySelectorAll('#reader [role=status] div')].map((d) => d.textContent)`);
  r.focusedText = () => tab.eval('document.activeElement ? document.activeElement.textContent : ""');
  return r;
}

// Stage one's dishes by name ("Dish 1: Apple", ...), once the first has come.
async function dishesOf(r) {
  const dishes = [];
  for (let i = 1; ; ++i) {
    const dish = await r.find((n) => n.startsWith(`Dish ${i}: `), i === 1 ? 60000 : 2000);
    if (!dish) return dishes;
    dishes.push(dish.name);
  }
}

async function openGame(cdp) {
  const tab = await openTab(cdp, null);
  await cdp.send('DOM.enable', {}, tab.sessionId);
  await cdp.send('Accessibility.enable', {}, tab.sessionId);
  return tab;
}

// The main screen's names in three languages, in the language's tag and direction.
await withBrowser('names', async (cdp) => {
  for (const [lang, tag, dir, start] of [['en_US', 'en', 'ltr', 'Start'], ['zh_CN', 'zh-CN', 'ltr', '开始'],
    ['ar_EG', 'ar', 'rtl', 'ابدأ']]) {
    const tab = await openGame(cdp);
    await cdp.send('Page.navigate', {url: `${url}?lang=${lang}&seed=7&verbose`}, tab.sessionId);
    const r = reader(cdp, tab);
    if (!check(await r.find((n) => n === start, 120000), `${lang}: no "${start}" button`)) continue;
    await sleep(2500);
    const names = await r.names();
    console.log(`  ${lang}: ${names.join(' | ')}`);
    for (const n of names) check(n && !n.includes('/'), `${lang}: a button named "${n}"`);
    const where = await tab.eval(`(() => { const e = document.getElementById('reader'); return e.lang + ' ' + e.dir; })()`);
    check(where === `${tag} ${dir}`, `${lang}: the buttons are in "${where}", want "${tag} ${dir}"`);
    for (const e of tab.errors) fail(`${lang}: console error: ${e}`);
    await tab.close();
  }
});

// A whole order through the reader's buttons alone, with its order line; the list is not
// remade while the screen stands still, and Tab moves among the buttons.
await withBrowser('reader-order', async (cdp) => {
  const tab = await openGame(cdp);
  await cdp.send('Page.navigate', {url: `${url}?seed=7&verbose`}, tab.sessionId);
  const r = reader(cdp, tab);
  if (!check(await r.find((n) => n === 'Start', 120000), 'no Start button')) return;
  await sleep(3000);  // the entrance settles
  const changes = await tab.eval(`new Promise((done) => {
    let n = 0;
    const o = new MutationObserver((records) => { n += records.length; });
    o.observe(document.querySelector('#reader [role=group]'), {childList: true, subtree: true, attributes: true, characterData: true});
    setTimeout(() => { o.disconnect(); done(n); }, 3000);
  })`);
  console.log(`  the main screen standing 3 s: ${changes} changes to the buttons`);
  check(changes === 0, `the buttons changed ${changes} times while the screen stood still`);

  // Tab from one button goes to the next; on the canvas it is the game's.
  const main = await r.buttons();
  await r.focus(main[0].node);
  await r.tab();
  const next = await r.focusedText();
  check(next === main[1].name, `Tab from "${main[0].name}" went to "${next}", want "${main[1].name}"`);
  await sleep(800);
  const ringOn = await tab.eval(`(() => { const c = document.querySelector('#reader [aria-current]'); return c ? c.textContent : ''; })()`);
  check(ringOn === main[1].name, `the canvas's ring is on "${ringOn}", not on the reader's "${main[1].name}"`);
  await tab.eval(`Module.canvas.focus()`);
  await r.tab();
  await sleep(800);
  check(await tab.eval(`document.activeElement === Module.canvas`), 'Tab on the canvas left it');
  check(await tab.eval(`!!document.querySelector('#reader [aria-current]')`), 'Tab on the canvas did not show the focus ring');

  await r.press('Start');
  const dishes = await dishesOf(r);
  if (!check(dishes.length >= 2, `the dishes: ${dishes}`)) return;
  check(!(await r.names()).includes('Start'), 'Start is still listed in stage one');
  const foods = dishes.map((d) => d.replace(/^Dish \d+: /, ''));
  console.log(`  stage one: ${(await r.names()).join(' | ')}`);
  for (let i = 0; i < dishes.length; ++i) {
    await r.press(foods[i]);
    const picked = await r.find((n) => n === foods[i], 3000);
    await sleep(400);
    check((await r.buttons()).some((b) => b.name === foods[i] && b.pressed === 'true'),
      `${foods[i]} is not shown picked: ${JSON.stringify(picked)}`);
    await r.press(dishes[i]);
    await sleep(1200);
  }
  await r.find((n) => n === 'Bread', 60000);
  await sleep(2500);  // the board slides in
  console.log(`  stage two: ${(await r.names()).join(' | ')}`);
  for (const food of foods) {
    await r.press(food, 10000);
    await r.press('Bread');
    await sleep(1500);
  }
  await r.press('Cut', 60000);
  const collect = await r.find((n) => /^Collect \d+$/.test(n), 60000);
  if (!check(collect, 'no Collect button')) return;
  await sleep(4000);  // the panel's buttons grow in
  console.log(`  settlement: ${(await r.names()).join(' | ')}`);
  await r.press((n) => /^Collect \d+$/.test(n));
  const line = await tab.waitFor(orderLine, 30000);
  console.log(`  reader order: ${line}`);
  check(line, 'no order line after Collect');
  const news = await r.news();
  console.log(`  last news: ${news.join(' / ')}`);
  for (const e of tab.errors) fail('console error: ' + e);
  await tab.shot(path.join(outDir, 'reader-order.png'));
});

// A whole order by a gamepad alone: the d-pad and the stick move the focus, A presses.
await withBrowser('gamepad-order', async (cdp) => {
  const tab = await openGame(cdp);
  await cdp.send('Page.addScriptToEvaluateOnNewDocument', {source: `(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                 timestamp: 0, axes: [0, 0, 0, 0], buttons};
    Object.defineProperty(navigator, 'getGamepads', {value: () => [pad, null, null, null], configurable: true});
    window.testPad = {
      button(b, down) { buttons[b].pressed = down; buttons[b].value = down ? 1 : 0; pad.timestamp = performance.now(); },
      axis(i, v) { pad.axes[i] = v; pad.timestamp = performance.now(); },
    };
  })()`}, tab.sessionId);
  await cdp.send('Page.navigate', {url: `${url}?seed=7&verbose`}, tab.sessionId);
  const r = reader(cdp, tab);
  const frames = (n) => tab.eval(`new Promise((done) => { let k = 0; const f = () => (++k >= ${n} ? done() : requestAnimationFrame(f)); requestAnimationFrame(f); })`);
  const pad = async (b) => {
    await tab.eval(`testPad.button(${b}, true)`);
    await frames(3);
    await tab.eval(`testPad.button(${b}, false)`);
    await frames(3);
  };
  let moves = 0;
  const current = () => tab.eval(`(() => { const c = document.querySelector('#reader [aria-current]'); return c ? c.textContent : ''; })()`);
  // Down on the d-pad, or every third time the stick, until the ring is on the named element.
  const moveTo = async (wanted) => {
    for (let i = 0; i < 40; ++i) {
      await frames(14);
      const now = await current();
      if (typeof wanted === 'string' ? now === wanted : wanted(now)) return now;
      if (++moves % 3 === 0) {
        await tab.eval('testPad.axis(1, 0.9)');
        await frames(3);
        await tab.eval('testPad.axis(1, 0)');
        await frames(3);
      } else {
        await pad(13);
      }
    }
    throw new Error(`the pad never reached ${wanted}; the ring is on "${await current()}" among ${(await r.names()).join(' | ')}`);
  };
  const a = async (wanted) => { await moveTo(wanted); await pad(0); await sleep(300); };

  if (!check(await r.find((n) => n === 'Start', 120000), 'no Start button')) return;
  await sleep(3000);
  await a('Start');
  const dishes = await dishesOf(r);
  if (!check(dishes.length >= 2, `the dishes: ${dishes}`)) return;
  await sleep(2000);
  const foods = dishes.map((d) => d.replace(/^Dish \d+: /, ''));
  for (let i = 0; i < dishes.length; ++i) {
    await a(foods[i]);
    await a(dishes[i]);
    await sleep(1200);
  }
  await r.find((n) => n === 'Bread', 60000);
  await sleep(2500);
  for (const food of foods) {
    await a(food);
    await a('Bread');
    await sleep(1500);
  }
  await r.find((n) => n === 'Cut', 60000);
  await sleep(1500);
  await a('Cut');
  await r.find((n) => /^Collect \d+$/.test(n), 60000);
  await sleep(4000);
  await a((n) => /^Collect \d+$/.test(n));
  const line = await tab.waitFor(orderLine, 30000);
  console.log(`  gamepad order: ${line} (${moves} moves)`);
  check(line, 'no order line after Collect');
  for (const e of tab.errors) fail('console error: ' + e);
});

console.log(failures.length ? `access check: ${failures.length} failure(s)` : 'access check passed');
process.exit(failures.length ? 1 : 0);
