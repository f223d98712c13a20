// Replays and progress files between the browser and the desktop build: a visit recorded in
// the browser (?record) replays on the desktop to the same order lines and bytes; a desktop
// recording plays in the browser (?replay=URL) to the same; progress exported on the desktop
// is imported in the browser and exported back with the save bytes equal, and a damaged file
// is refused there with nothing changed.
// Usage: node --experimental-websocket replay_check.mjs URL OUT_DIR DESKTOP_BINARY SERVED_DIR
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {evaluate, launch, openTab, visit} from './devtools.mjs';

const [url, outDir, binary, servedDir] = process.argv.slice(2);
const failures = [];
const fail = (why) => { failures.push(why); console.log('FAIL: ' + why); };
const same = (what, a, b) => {
  if (Buffer.compare(Buffer.from(a), Buffer.from(b)) !== 0) fail(`${what}: not the same bytes (${a.length} vs ${b.length})`);
  else console.log(`${what}: the same ${a.length} bytes`);
};
const orderLines = (lines) => lines.filter((l) => /^order \d+: /.test(l));
const desktop = (...args) => execFileSync(binary, args, {encoding: 'utf8'});
const fresh = (name) => { const d = path.join(outDir, name); fs.rmSync(d, {recursive: true, force: true}); return d; };
// A file of the page's file system, as bytes.
const pageFile = async (cdp, sessionId, expr) => Buffer.from(await evaluate(cdp, sessionId,
  `(() => { const b = Module.FS.readFile(${expr}); let s = ''; for (const c of b) s += String.fromCharCode(c); return btoa(s); })()`), 'base64');
const toPage = (bytes) => `Uint8Array.from(atob('${Buffer.from(bytes).toString('base64')}'), (c) => c.charCodeAt(0))`;
const saveIn = (dir) => path.join(dir, 'game_SaveData', 'Bistrova.text');
let cdp = null;

try {
  fs.mkdirSync(outDir, {recursive: true});
  cdp = await launch(outDir);

  // A visit recorded in the browser, played on the desktop.
  const orders = 10;
  const rec = await visit(cdp, url + `?record&autoplay=${orders}&seed=5&verbose`, 540, 960, null);
  for (const e of rec.errors) fail('recorded visit: console error: ' + e);
  const browserLines = orderLines(rec.lines);
  if (browserLines.length !== orders) fail(`recorded visit: ${browserLines.length} order lines, want ${orders}`);
  const replayBytes = Buffer.from(await evaluate(cdp, rec.sessionId,
    `(() => { const b = Module.bistrovaSaveReplay(); let s = ''; for (const c of b) s += String.fromCharCode(c); return btoa(s); })()`), 'base64');
  const browserReplay = path.join(outDir, 'browser.bsr');
  fs.writeFileSync(browserReplay, replayBytes);
  const browserSave = await pageFile(cdp, rec.sessionId, `Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'`);
  const browserPrefs = await pageFile(cdp, rec.sessionId, `Module.bistrovaDataDir + '/prefs.json'`);
  console.log(`browser recording: ${replayBytes.length} bytes for ${browserLines.length} orders`);
  const onDesktop = fresh('desktop-replay');
  const replayedLines = orderLines(desktop('--headless', '--data-dir', onDesktop, '--replay', browserReplay).split('\n'));
  if (replayedLines.join('\n') !== browserLines.join('\n'))
    fail(`the desktop replay's order lines differ:\n${replayedLines.join('\n')}\nvs the browser's\n${browserLines.join('\n')}`);
  else console.log('desktop replay of the browser recording: the same order lines');
  same('save after the browser recording and its desktop replay', fs.readFileSync(saveIn(onDesktop)), browserSave);
  same('preferences after the browser recording and its desktop replay',
    fs.readFileSync(path.join(onDesktop, 'prefs.json')), browserPrefs);
  await cdp.send('Target.closeTarget', {targetId: rec.targetId});

  // A desktop recording played in the browser.
  const recorded = fresh('desktop-recorded');
  const deskReplay = path.join(outDir, 'desktop.bsr');
  const deskLines = orderLines(desktop('--headless', '--data-dir', recorded, '--seed', '6', '--autoplay', String(orders),
    '--record', deskReplay).split('\n'));
  const served = path.join(servedDir, 'replay-check.bsr');
  fs.copyFileSync(deskReplay, served);
  const play = await visit(cdp, url + '?replay=replay-check.bsr&fast&verbose', 540, 960, null);
  fs.rmSync(served, {force: true});
  for (const e of play.errors) fail('replay visit: console error: ' + e);
  if (orderLines(play.lines).join('\n') !== deskLines.join('\n'))
    fail(`the browser replay's order lines differ:\n${orderLines(play.lines).join('\n')}\nvs\n${deskLines.join('\n')}`);
  else console.log('browser replay of the desktop recording: the same order lines');
  if (orderLines(play.lines).length !== orders) fail(`replay visit: ${orderLines(play.lines).length} order lines, want ${orders}`);
  same('save after the desktop recording and its browser replay',
    await pageFile(cdp, play.sessionId, `'/replay-data/game_SaveData/Bistrova.text'`), fs.readFileSync(saveIn(recorded)));
  same('preferences after the desktop recording and its browser replay',
    await pageFile(cdp, play.sessionId, `'/replay-data/prefs.json'`), fs.readFileSync(path.join(recorded, 'prefs.json')));
  await cdp.send('Target.closeTarget', {targetId: play.targetId});

  // Progress: desktop -> browser -> desktop.
  const exported = path.join(outDir, 'desktop.progress');
  desktop('--export', exported, '--data-dir', recorded);
  const idle = await visit(cdp, url + '?seconds=2&verbose', 540, 960, null);
  const before = await pageFile(cdp, idle.sessionId, `Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'`);
  const damaged = Buffer.from(fs.readFileSync(exported));
  damaged[damaged.indexOf('save ') + 40] ^= 1;
  const refused = await evaluate(cdp, idle.sessionId, `Module.bistrovaImportProgress(${toPage(damaged)}, false)`);
  if (refused.ok || !/is damaged/.test(refused.message)) fail('a damaged progress file was not refused: ' + JSON.stringify(refused));
  same('the browser save after a refused import', await pageFile(cdp, idle.sessionId,
    `Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'`), before);
  const done = await evaluate(cdp, idle.sessionId, `Module.bistrovaImportProgress(${toPage(fs.readFileSync(exported))}, false)`);
  if (!done.ok) fail('the desktop progress was not imported in the browser: ' + JSON.stringify(done));
  same('save exported on the desktop and imported in the browser', await pageFile(cdp, idle.sessionId,
    `Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'`), fs.readFileSync(saveIn(recorded)));
  const back = Buffer.from(await evaluate(cdp, idle.sessionId,
    `(() => { const b = Module.bistrovaExportProgress(); let s = ''; for (const c of b) s += String.fromCharCode(c); return btoa(s); })()`), 'base64');
  const backFile = path.join(outDir, 'browser.progress');
  fs.writeFileSync(backFile, back);
  const home = fresh('desktop-imported');
  desktop('--import', backFile, '--data-dir', home);
  same('save exported from the browser and imported on the desktop', fs.readFileSync(saveIn(home)),
    fs.readFileSync(saveIn(recorded)));
  await cdp.send('Target.closeTarget', {targetId: idle.targetId});

  // The next visit plays on from the imported progress, out of IndexedDB.
  const next = await visit(cdp, url + '?autoplay=1&seed=3&verbose', 540, 960, null);
  const m = orderLines(next.lines)[0]?.match(/paid (-?\d+) coins (-?\d+)$/);
  const imported = JSON.parse(fs.readFileSync(saveIn(recorded), 'latin1').match(/\{.*\}/s)[0]).coinNum;
  if (!m || +m[2] - +m[1] < imported) fail(`the visit after the import did not start from its ${imported} coins: ${m}`);
  else console.log(`the visit after the import started from ${+m[2] - +m[1]} coins (imported ${imported})`);

  // The same through the settings' Progress panel, pressed as a player presses it: where
  // its buttons stand comes from the desktop's interface dump of the same 540 x 960 screen.
  const centre = (moment, name) => {
    const dumpFile = path.join(outDir, `dump-${moment}.json`);
    desktop('--headless', '--window', '540x960', '--lang', 'en_US', '--data-dir', fresh('dump-' + moment),
      '--ui-dump', dumpFile, '--screenshot-at', moment);
    const e = JSON.parse(fs.readFileSync(dumpFile, 'utf8')).elements.find((x) => x.path.endsWith(name));
    if (!e) throw new Error(`no ${name} in the ${moment} dump`);
    return {x: e.rect[0] + e.rect[2] / 2, y: e.rect[1] + e.rect[3] / 2};
  };
  const setBtn = centre('main', '/MenuPanel/SetBtn'), progressBtn = centre('settings', '/GlobalSet/Progress');
  const exportBtn = centre('progress', '/Actions/Export'), importBtn = centre('progress', '/Actions/Import');
  // The question's Replace: 195 units left of the window's middle and 250 under it (the
  // actions stand 230 units apart, Export 310 over the middle).
  const unit = (importBtn.y - exportBtn.y) / 230;
  const replaceBtn = {x: exportBtn.x - 195 * unit, y: exportBtn.y + (310 + 250) * unit};
  const tab = await openTab(cdp, url + '?seconds=90&lang=en_US&verbose');
  const click = async (p) => {
    for (const type of ['mousePressed', 'mouseReleased'])
      await cdp.send('Input.dispatchMouseEvent', {type, x: p.x, y: p.y, button: 'left', clickCount: 1}, tab.sessionId);
    await new Promise((r) => setTimeout(r, 1200));
  };
  if (!await tab.waitFor(/web: scene Game drawn/)) throw new Error('the panel visit reached no game scene');
  await new Promise((r) => setTimeout(r, 3500));
  await tab.eval(`(() => { const download = Module.bistrovaDownload; window.downloads = [];
    Module.bistrovaDownload = (name, bytes) => { let s = ''; for (const c of bytes) s += String.fromCharCode(c);
      window.downloads.push({name, bytes: btoa(s)}); return download(name, bytes); }; })()`);
  await click(setBtn);
  await click(progressBtn);
  await click(exportBtn);
  const downloads = await tab.eval('window.downloads');
  if (downloads.length !== 1 || !/^bistrova-progress-\d{4}-\d\d-\d\d\.bistrova$/.test(downloads[0].name)) {
    fail('the panel\'s Export downloaded ' + JSON.stringify(downloads.map((d) => d.name)));
  } else {
    const panelFile = path.join(outDir, downloads[0].name);
    fs.writeFileSync(panelFile, Buffer.from(downloads[0].bytes, 'base64'));
    const onDesk = fresh('desktop-from-panel');
    desktop('--import', panelFile, '--data-dir', onDesk);
    same('save exported by the browser panel and imported on the desktop', fs.readFileSync(saveIn(onDesk)),
      await pageFile(cdp, tab.sessionId, `Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'`));
  }
  // Import: the page's file picker gets the desktop's file; the panel asks, and Replace
  // starts the page again on it.
  await cdp.send('Page.setInterceptFileChooserDialog', {enabled: true}, tab.sessionId);
  const chooser = new Promise((resolve) => cdp.handlers.push((msg) => {
    if (msg.sessionId === tab.sessionId && msg.method === 'Page.fileChooserOpened') resolve(msg.params);
  }));
  await click(importBtn);
  const opened = await Promise.race([chooser, new Promise((r) => setTimeout(() => r(null), 5000))]);
  if (!opened) {
    fail('the panel\'s Import opened no file picker');
  } else {
    await cdp.send('DOM.setFileInputFiles', {files: [path.resolve(exported)], backendNodeId: opened.backendNodeId},
      tab.sessionId);
    await new Promise((r) => setTimeout(r, 1200));
    const from = tab.lines.length;
    await click(replaceBtn);
    if (!await tab.waitFor(/web: scene Game drawn/, 60000, from)) fail('the page did not start again after Replace');
    const coins = JSON.parse(Buffer.from(await pageFile(cdp, tab.sessionId,
      `Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'`)).toString('latin1').match(/\{.*\}/s)[0]).coinNum;
    if (coins !== imported) fail(`after the panel's import the browser holds ${coins} coins, the file ${imported}`);
    else console.log(`the panel's import: the browser plays on from the file's ${coins} coins`);
  }
  for (const e of tab.errors) fail('panel visit: console error: ' + e);
  await tab.close();
} catch (e) {
  fail(String(e && e.stack || e));
} finally {
  if (cdp) await cdp.close();
}
console.log(failures.length ? `replay check: ${failures.length} failure(s)` : 'replay check passed');
process.exit(failures.length ? 1 : 0);
