// The browser game through a page's life, in headless Chromium over the DevTools protocol:
// a plain static host, two tabs, a full disk, site data cleared under the game, a browser
// killed just after Collect, a lost WebGL context, the back/forward cache, a hidden tab, a new
// build, and a browser without WebGL2. Each case runs on a fresh profile.
// Usage: node --experimental-websocket lifecycle_check.mjs URL PLAIN_URL OUT_DIR SITE_DIR [CASE...]
//   URL serves with the isolation headers, PLAIN_URL serves SITE_DIR with none (the update
//   case puts a second build into SITE_DIR). killed-after-collect-N, by name, kills N ms after
//   Collect instead of the default 30 (to find how soon the coins are safe).
import fs from 'node:fs';
import path from 'node:path';

import {launch, openTab, pngColours, sleep} from './devtools.mjs';

const [url, plainUrl, outDir, siteDir, ...only] = process.argv.slice(2);
const origin = new URL(url).origin;
const failures = [];
let current = '';
const fail = (why) => { failures.push(`${current}: ${why}`); console.log(`FAIL ${current}: ${why}`); };
const check = (ok, why) => { if (!ok) fail(why); return ok; };

const orderLine = /^order (\d+): day (\d+) slot (\d+) grade (\d+) paid (-?\d+) coins (-?\d+)$/;
const coinsOf = (line) => { const m = line && line.match(orderLine); return m ? {slot: +m[3], paid: +m[5], coins: +m[6]} : null; };
const saved = /^存档成功$/;
const written = /^storage: in IndexedDB ([\d.]+) ms after the save$/;
const quit = /web: the game has quit/;
const gameScene = /^web: scene Game drawn/;
const noticeText = (tab, id) => tab.eval(`(() => { const n = Module.bistrovaPage; return n.hasNotice('${id}') ? document.getElementById('notices').innerText : ''; })()`);
// Every notice text the page shows from now on, gathered in the page (one may come and go
// before a check could look); read them with noticesSeen.
const watchNotices = (tab) => tab.eval(`(() => { window.noticesSeen = [];
  new MutationObserver(() => { const t = document.getElementById('notices').innerText; if (t) noticesSeen.push(t); })
    .observe(document.getElementById('notices'), {childList: true, subtree: true, characterData: true}); return true; })()`);
const noticesSeen = (tab) => tab.eval('window.noticesSeen.join(" | ")');
// Whether ok() came true within ms.
async function until(ok, ms) {
  for (const deadline = Date.now() + ms; Date.now() < deadline; await sleep(100)) if (await ok()) return true;
  return false;
}
// Console errors other than the ones a case provokes on purpose.
const unexpected = (tab, allowed = []) => tab.errors.filter((e) => !allowed.some((re) => re.test(e)));

// extra: more Chromium switches; minutes: the case's budget (no case may hang the suite);
// launch: more options of launch().
async function withBrowser(name, body, {extra = [], minutes = 5, launchOptions = {}} = {}) {
  if (only.length && !only.includes(name)) return;
  current = name;
  console.log(`== ${name}`);
  const cdp = await launch(path.join(outDir, name), extra, launchOptions);
  try {
    let timer;
    await Promise.race([body(cdp), new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`the case took over ${minutes} minutes`)), minutes * 60000);
    })]).finally(() => clearTimeout(timer));
  } catch (e) {
    fail(String(e && e.stack || e));
  } finally {
    await cdp.close();
  }
}

// A host that sends no isolation headers: the page isolates itself and plays.
await withBrowser('plain-host', async (cdp) => {
  const tab = await openTab(cdp, plainUrl + '?autoplay=1&seed=7&verbose');
  check(await tab.waitFor(quit, 240000), 'the game did not play to its end');
  check(tab.lines.some((l) => orderLine.test(l)), 'no order line');
  check(await tab.eval('self.crossOriginIsolated'), 'the page is not cross-origin isolated');
  for (const e of tab.errors) fail('console error: ' + e);
});

// Two tabs. A tab left open while a newer one plays, then hidden, leaves the coins as the
// playing tab left them, and brought back to view takes the game over and continues from
// them; so does "Play here"; a tab that has been overtaken and is closed writes nothing.
await withBrowser('two-tabs', async (cdp) => {
  const older = await openTab(cdp, url + '?autoplay=1&seed=7&verbose');
  check(await older.waitFor(quit, 240000), 'the first tab did not play its order');
  const first = coinsOf(older.lines.find((l) => orderLine.test(l)));
  console.log('  the first tab ended with ' + (first && first.coins) + ' coins');
  // In a window of its own, so the first tab stays in view and says why it stopped.
  const newer = await openTab(cdp, url + '?autoplay=1&seed=8&verbose', {newWindow: true});
  check(await newer.waitFor(quit, 240000), 'the second tab did not play its order');
  const second = coinsOf(newer.lines.find((l) => orderLine.test(l)));
  console.log('  the second tab ended with ' + (second && second.coins) + ' coins');
  if (!check(first && second, 'no order lines')) return;
  check(second.coins - second.paid === first.coins,
    `the second tab began with ${second.coins - second.paid} coins, the first ended with ${first.coins}`);
  check(await older.waitFor(/^web: this tab saved and let the game go to another tab$/, 30000), 'the first tab did not let go');
  const notice = await noticeText(older, 'tab');
  check(/another tab/.test(notice) && /Play here/.test(notice), `the first tab shows no other-tab notice: "${notice}"`);
  await older.shot(path.join(outDir, 'two-tabs-notice.png'));

  // The first tab goes out of view and comes back: it takes the game over again, and its old
  // copy gives way to the second tab's coins.
  const from = older.lines.length;
  await older.minimize(true);
  check(await until(() => older.eval('document.hidden'), 30000), 'the minimized tab is not hidden');
  await older.minimize(false);
  check(await older.waitFor(/^web: another tab played meanwhile; this tab reloads the newest progress$/, 60000, from),
    'the first tab, back in view, did not take the game back');
  const again = coinsOf(await older.waitFor(orderLine, 240000, from));
  console.log('  the first tab, back in view, ended with ' + (again && again.coins) + ' coins');
  check(again && again.coins - again.paid === second.coins,
    `the first tab, back in view, began with ${again && again.coins - again.paid} coins, the second tab ended with ${second.coins}`);
  check(await newer.waitFor(/^web: this tab saved and let the game go to another tab$/, 30000), 'the second tab did not let go');
  check(await older.waitFor(quit, 60000, from), 'the first tab did not finish its order');

  // The second tab, overtaken, takes the game back with its "Play here" button, and starts
  // again from the first tab's coins.
  const older2 = older.lines.length, newer2 = newer.lines.length;
  check(/Play here/.test(await noticeText(newer, 'tab')), 'the second tab shows no other-tab notice');
  await newer.eval(`document.querySelector('#notices button').click(), true`);
  const reloaded = await newer.indexOf(/^web: another tab played meanwhile; this tab reloads the newest progress$/, 60000, newer2);
  check(reloaded >= 0, '"Play here" did not take the game back');
  check(await older.waitFor(/^web: this tab saved and let the game go to another tab$/, 30000, older2), 'the first tab did not let go again');
  check(await newer.waitFor(/^storage: the data folder is restored from IndexedDB$/, 60000, reloaded), 'the second tab did not read the progress again');
  // Both closed, the overtaken first tab and the playing second; a third visit finds the
  // first tab's coins.
  await older.close();
  await newer.close();
  const third = await openTab(cdp, url + '?autoplay=1&seed=9&verbose', {newWindow: true});
  const after = coinsOf(await third.waitFor(orderLine, 240000));
  console.log('  the third tab ended with ' + (after && after.coins) + ' coins');
  check(after && again && after.coins - after.paid === again.coins,
    `the third tab began with ${after && after.coins - after.paid} coins, the first tab ended with ${again && again.coins}`);
  for (const t of [older, newer, third]) for (const e of unexpected(t)) fail('console error: ' + e);
}, {minutes: 15});

// A full disk: a notice, no exception, and the save goes through once there is room again.
await withBrowser('quota', async (cdp) => {
  const tab = await openTab(cdp, url + '?autoplay=2&seed=7&verbose');
  check(await tab.waitFor(gameScene), 'no game scene');
  const origin = new URL(url).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1}, tab.sessionId);
  check(await tab.waitFor(/^storage: the save could not be written/, 120000), 'no failed write logged');
  await sleep(300);
  const notice = await noticeText(tab, 'storage');
  check(/could not be saved/.test(notice), `no storage notice: "${notice}"`);
  await tab.shot(path.join(outDir, 'storage-notice.png'));
  await cdp.send('Storage.overrideQuotaForOrigin', {origin}, tab.sessionId);
  check(await tab.waitFor(/^storage: saved again after/, 120000), 'no later save succeeded');
  check(!(await noticeText(tab, 'storage')), 'the storage notice stayed after a good save');
  check(await tab.waitFor(quit, 240000), 'the game did not play on');
  const logged = tab.lines.filter((l) => /^storage: the save could not be written/.test(l)).length;
  check(logged === 1, `the failure was logged ${logged} times, want once`);
  for (const e of unexpected(tab, [/^storage: the save could not be written/])) fail('console error: ' + e);
});

// The site's data cleared under a running game (the browser's settings, or a user clearing
// it): no exception escapes, the player is told, and the save is written back at once.
const storageFailed = /^storage: (IndexedDB was closed under the page|the save could not be written)/;
await withBrowser('site-cleared', async (cdp) => {
  const tab = await openTab(cdp, url + '?autoplay=2&seed=7&verbose');
  check(await tab.waitFor(gameScene), 'no game scene');
  check(await tab.waitFor(written, 60000), 'no save reached IndexedDB');
  const from = tab.lines.length;
  await watchNotices(tab);
  await cdp.send('Storage.clearDataForOrigin', {origin, storageTypes: 'all'}, tab.sessionId);
  const failedAt = await tab.indexOf(storageFailed, 60000, from);
  check(failedAt >= 0, 'the cleared store went unnoticed');
  check(await tab.waitFor(/^storage: saved again after/, 60000, failedAt), 'the save was not written again');
  const shown = await noticesSeen(tab);
  check(/could not be saved/.test(shown), `no storage notice: "${shown}"`);
  check(!(await noticeText(tab, 'storage')), 'the storage notice stayed after a good save');
  // IndexedDB holds every file of the data folder as the game last wrote it (asked again
  // until then: the bot may be saving once more).
  const stored = () => tab.eval(`(async () => {
    const dir = Module.bistrovaDataDir;
    const db = await new Promise((ok, no) => { const r = indexedDB.open(dir); r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
    const all = await new Promise((ok, no) => {
      const store = db.transaction(['FILE_DATA']).objectStore('FILE_DATA'), keys = store.getAllKeys(), values = store.getAll();
      values.onsuccess = () => ok(keys.result.map((k, i) => [k, values.result[i]])); values.onerror = () => no(values.error);
    });
    db.close();
    const want = [], walk = (p) => { for (const n of FS.readdir(p)) if (n !== '.' && n !== '..') {
      const q = p + '/' + n; FS.isDir(FS.stat(q).mode) ? walk(q) : want.push(q); } };
    walk(dir);
    const held = new Map(all.filter(([, v]) => v.contents).map(([k, v]) => [k, v.contents]));
    // Bytes as bytes: the stored copy may be a signed view.
    const bytes = (v) => new Uint8Array(v.buffer, v.byteOffset, v.byteLength);
    const differ = want.filter((f) => {
      const a = held.get(f) && bytes(held.get(f)), b = FS.readFile(f);
      return !a || a.length !== b.length || a.some((x, i) => x !== b[i]);
    });
    return {files: want.length, differ};
  })()`);
  let seen = null;
  const same = await until(async () => { seen = await stored(); return seen.files && !seen.differ.length; }, 60000);
  check(same, `IndexedDB does not hold what the game wrote: ${JSON.stringify(seen)}`);
  check(await tab.waitFor(quit, 240000), 'the game did not play on');
  const logged = tab.lines.filter((l) => storageFailed.test(l)).length;
  check(logged === 1, `the failure was logged ${logged} times, want once`);
  for (const e of unexpected(tab, [storageFailed])) fail('console error: ' + e);
});

// The browser killed (every process at once) a moment after Collect: the next visit finds the
// order's coins. N ms after the save that Collect makes, by the page's own clock.
for (const name of only.filter((n) => /^killed-after-collect-\d+$/.test(n)).concat(['killed-after-collect'])) {
  const afterMs = Number(name.match(/\d+$/)?.[0] ?? 30);
  const profile = path.join(outDir, name, 'kept-profile');
  fs.rmSync(profile, {recursive: true, force: true});
  let killedAt = null;
  await withBrowser(name, async (cdp) => {
    // Two orders asked for: the game is in the middle of its second one when killed, so no
    // save at its end can stand in for Collect's.
    const tab = await openTab(cdp, url + '?autoplay=2&seed=7&verbose');
    const collecting = await tab.indexOf(/^autoplay: order 1: collecting$/, 240000);
    if (!check(collecting >= 0, 'the first order was not collected')) return;
    const save = await tab.indexOf(saved, 30000, collecting);
    if (!check(save >= 0, 'Collect saved nothing')) return;
    const collectAt = tab.times[save];
    await sleep(Math.max(0, collectAt + afterMs - Date.now()));
    const killAt = Date.now();
    await cdp.kill();
    killedAt = killAt - collectAt;
    const commit = tab.lines.slice(save).map((l) => l.match(written)).find(Boolean);
    console.log(`  killed ${killedAt} ms after Collect's save; its IndexedDB commit ` +
      (commit ? `came ${commit[1]} ms after it` : 'had not been reported yet'));
  }, {launchOptions: {profile}});
  if (killedAt === null) continue;
  await withBrowser(name, async (cdp) => {
    const tab = await openTab(cdp, url + '?autoplay=1&seed=7&verbose');
    const next = coinsOf(await tab.waitFor(orderLine, 240000));
    check(next && next.slot === 2 && next.coins - next.paid > 0,
      `the visit after the kill began its order ${next ? `in slot ${next.slot} with ${next.coins - next.paid} coins` : '(no order)'}` +
      ': the collected order was lost');
    for (const e of unexpected(tab)) fail('console error: ' + e);
  }, {launchOptions: {profile}});
  fs.rmSync(profile, {recursive: true, force: true});
}

// A lost WebGL context, then restored: the picture comes back.
await withBrowser('context-loss', async (cdp) => {
  const tab = await openTab(cdp, url + '?seed=7&seconds=14&verbose');
  check(await tab.waitFor(gameScene), 'no game scene');
  await tab.eval(`(() => { const ext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    ext.loseContext(); setTimeout(() => ext.restoreContext(), 600); return true; })()`);
  check(await tab.waitFor(/web: the WebGL context is back/, 30000), 'the context did not come back');
  await sleep(1500);
  const colours = pngColours(await tab.shot(path.join(outDir, 'context-restored.png')));
  check(colours >= 16, `the picture after the restore is blank (${colours} colours)`);
  for (const e of unexpected(tab)) fail('console error: ' + e);
});

// Leaving the page and pressing Back: the page comes back from the cache and plays on.
await withBrowser('back-forward', async (cdp) => {
  const tab = await openTab(cdp, url + '?autoplay=1&seed=7&verbose');
  const notUsed = [];
  cdp.handlers.push((msg) => {
    if (msg.sessionId === tab.sessionId && msg.method === 'Page.backForwardCacheNotUsed')
      notUsed.push(JSON.stringify(msg.params.notRestoredExplanations || []).slice(0, 600));
  });
  check(await tab.waitFor(gameScene), 'no game scene');
  await tab.eval(`window.addEventListener('pageshow', (e) => { if (e.persisted) console.log('page: back from the cache'); }); true`);
  const away = new Promise((resolve) => cdp.handlers.push((msg) => {
    if (msg.sessionId === tab.sessionId && msg.method === 'Page.loadEventFired') resolve();
  }));
  await cdp.send('Page.navigate', {url: url + 'manifest.webmanifest'}, tab.sessionId);
  await away;
  // The player stays away a while: every start-up timer of the page runs out in the cache.
  await sleep(6000);
  const {currentIndex, entries} = await cdp.send('Page.getNavigationHistory', {}, tab.sessionId);
  await cdp.send('Page.navigateToHistoryEntry', {entryId: entries[currentIndex - 1].id}, tab.sessionId);
  check(await tab.waitFor(/^page: back from the cache/, 20000), 'not restored from the cache: ' + notUsed.join(' '));
  if (!check(await tab.waitFor(orderLine, 240000), 'the game did not play on after Back')) {
    for (const l of tab.lines.filter((l) => !/frame .* on average/.test(l)).slice(-30)) console.log('    ' + l);
    console.log('    ' + JSON.stringify(await tab.eval('({state: Module.bistrovaPage.tab.state, hidden: document.hidden})')));
  }
  for (const e of unexpected(tab)) fail('console error: ' + e);
});

// A hidden tab: the game pauses and its AudioContext is suspended; shown again, both go on.
await withBrowser('hidden-tab', async (cdp) => {
  const tab = await openTab(cdp, url + '?seed=7&seconds=30&verbose');
  check(await tab.waitFor(gameScene), 'no game scene');
  // A tap (a user gesture) starts the sound.
  for (const type of ['mousePressed', 'mouseReleased'])
    await cdp.send('Input.dispatchMouseEvent', {type, x: 20, y: 480, button: 'left', clickCount: 1}, tab.sessionId);
  await sleep(1500);
  const state = () => tab.eval('Module.bistrovaAudio ? Module.bistrovaAudio.state : "none"');
  check(await state() === 'running', `the sound did not start on a tap: ${await state()}`);
  const other = await openTab(cdp, 'about:blank');
  await sleep(1500);
  check(await tab.eval('document.visibilityState') === 'hidden', 'the tab is not hidden');
  check(await state() === 'suspended', `hidden, the AudioContext is ${await state()}`);
  await other.close();
  await tab.front();
  await sleep(1500);
  check(await state() === 'running', `shown again, the AudioContext is ${await state()}`);
  for (const e of unexpected(tab)) fail('console error: ' + e);
});

// A new build on the host: the next visit plays it, with none of the first build's files.
await withBrowser('update', async (cdp) => {
  const first = await openTab(cdp, plainUrl + '?seed=7&seconds=6&verbose');
  check(await first.waitFor(quit, 120000), 'the first build did not run');
  const oldBuild = await first.eval('Module.bistrovaPage.build');
  await first.eval('navigator.serviceWorker.ready.then(() => true)');
  await first.close();
  // The second build: another build name, and a mark in its script.
  const newBuild = 'second' + Date.now().toString(36);
  for (const name of ['index.html', 'sw.js', 'bistrova.js']) {
    const file = path.join(siteDir, name);
    let text = fs.readFileSync(file, 'utf8').split(oldBuild).join(newBuild);
    if (name === 'bistrova.js') text += '\nModule.secondBuild = true;\n';
    fs.writeFileSync(file, text);
    for (const ext of ['.br', '.gz']) fs.rmSync(file + ext, {force: true});
  }
  // A visit finds the new build while it plays and says so; the next visit plays it.
  const during = await openTab(cdp, plainUrl + '?seed=7&seconds=75&verbose');
  const deadline = Date.now() + 120000;
  let offered = '';
  while (Date.now() < deadline && !/new version/.test(offered)) {
    await sleep(1000);
    offered = await noticeText(during, 'update').catch(() => '');
  }
  check(/new version is ready/.test(offered) && /Reload/.test(offered), `no new-version notice: "${offered}"`);
  await during.shot(path.join(outDir, 'update-notice.png'));
  check(await during.eval('Module.bistrovaPage.build') === oldBuild, 'the playing page changed builds under the player');
  await during.close();
  const tab = await openTab(cdp, plainUrl + '?seed=7&seconds=6&verbose');
  check(await tab.waitFor(quit, 120000), 'the visit after the update did not run');
  const build = await tab.eval('Module.bistrovaPage.build');
  if (!check(build === newBuild, `the visit after the update is still build ${build}`)) return;
  check(await tab.eval('Module.secondBuild === true'), 'the second build\'s page ran the first build\'s script');
  const files = await tab.eval(`performance.getEntriesByType('resource').map((e) => e.name)
    .filter((n) => /bistrova\\.(js|wasm|data|worker\\.js)/.test(n))`);
  const mixed = files.filter((n) => !n.includes('b=' + newBuild));
  check(files.length >= 2 && !mixed.length, `files of another build: ${mixed.join(', ') || '(none loaded)'}`);
  for (const e of unexpected(tab)) fail('console error: ' + e);
});

// No WebGL2: the player reads why, in the device's language.
for (const [lang, want] of [['en-US', /no WebGL2/], ['zh-CN', /WebGL2/], ['ar', /WebGL2/]]) {
  await withBrowser('no-webgl2-' + lang, async (cdp) => {
    const tab = await openTab(cdp, null);
    const {userAgent} = await cdp.send('Browser.getVersion');
    await cdp.send('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: lang}, tab.sessionId);
    await cdp.send('Page.navigate', {url: url + '?seed=7&verbose'}, tab.sessionId);
    check(await tab.waitFor(/no WebGL2 context/, 60000), 'no log line');
    await sleep(500);
    const notice = await noticeText(tab, 'webgl');
    check(want.test(notice), `no message: "${notice}"`);
    const dir = await tab.eval('document.documentElement.dir');
    check(dir === (lang === 'ar' ? 'rtl' : 'ltr'), `the page's direction is ${dir}`);
    await tab.shot(path.join(outDir, `no-webgl2-${lang}.png`));
  }, {extra: ['--disable-webgl2']});
}

console.log(failures.length ? `lifecycle check: ${failures.length} failure(s)` : 'lifecycle check passed');
process.exit(failures.length ? 1 : 0);
