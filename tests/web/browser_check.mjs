// Plays the served game in headless Chromium through the DevTools protocol and checks what a
// player would see: the bot's order lines, no console error, a drawn screen; then a second
// visit on the same profile continues with the first visit's coins.
// Usage: node --experimental-websocket browser_check.mjs URL OUT_DIR [native float digest]
import fs from 'node:fs';
import path from 'node:path';

import {evaluate, launch, pngColours, sleep, visit} from './devtools.mjs';

const [url, outDir, nativeDigest] = process.argv.slice(2);
const failures = [];
const fail = (why) => { failures.push(why); console.log('FAIL: ' + why); };
let cdp = null;

const orderLine = /^order (\d+): day (\d+) slot (\d+) grade (\d+) paid (-?\d+) coins (-?\d+)$/;
const orders = (lines) => lines.map((l) => l.match(orderLine)).filter(Boolean).map((m) => ({paid: +m[5], coins: +m[6]}));
const timing = (lines, re) => { for (const l of lines) { const m = l.match(re); if (m) return +m[1]; } return null; };

try {
  cdp = await launch(outDir);
  // Headless Chromium's software GPU now and then loses a page's WebGL context at start and
  // never gives it back; the game runs on without a picture. That is the test bed's fault, not
  // the game's: such a visit is taken once more.
  const lostContext = (lines) => lines.some((l) => l.includes('the WebGL context was lost'));
  let first = await visit(cdp, url + '?autoplay=2&seed=7&verbose', 540, 960, path.join(outDir, 'first-visit.png'));
  if (lostContext(first.lines)) {
    console.log('first visit: the browser lost the WebGL context; visiting again');
    await cdp.send('Target.closeTarget', {targetId: first.targetId});
    first = await visit(cdp, url + '?autoplay=2&seed=7&verbose', 540, 960, path.join(outDir, 'first-visit.png'));
  }
  for (const l of first.lines) if (!l.startsWith('[')) console.log('  console: ' + l);
  const played = orders(first.lines);
  if (played.length !== 2) fail(`first visit: ${played.length} order lines, want 2`);
  for (const e of first.errors) fail('first visit console error: ' + e);
  // The wasm must compile while it downloads, served or from the offline copy.
  const slowStart = (lines) => lines.filter((l) => l.includes('no streaming compilation'));
  for (const l of slowStart(first.lines)) fail('first visit: ' + l);
  const colours = first.png ? pngColours(first.png) : 0;
  if (colours < 16) fail(`the screenshot is blank (${colours} colours)`);
  const figures = {
    firstFrameMs: timing(first.lines, /^web: first frame at (\d+) ms/),
    gameSceneMs: timing(first.lines, /^web: scene Game drawn at (\d+) ms/),
    loadingEndMs: timing(first.lines, /^web: loading bar at \d+% at (\d+) ms/),
    frameMs: timing(first.lines, /^web: frame ([\d.]+) ms on average/),
  };
  console.log('figures: ' + JSON.stringify({...figures, colours, seconds: first.seconds}));
  if (nativeDigest) {
    const digest = await evaluate(cdp, first.sessionId, 'Module._bistrova_float_digest()>>>0');
    if (String(digest) !== nativeDigest) fail(`float texts differ from the native build: ${digest} vs ${nativeDigest}`);
    else console.log('float texts: same digest as the native build (' + digest + ')');
  }
  const save = await evaluate(cdp, first.sessionId,
    `(() => { const p = Module.bistrovaDataDir + '/game_SaveData/Bistrova.text'; return btoa(String.fromCharCode(...Module.FS.readFile(p))); })()`);
  fs.writeFileSync(path.join(outDir, 'Bistrova.text'), Buffer.from(save, 'base64'));

  // The second visit runs with the server gone: the service worker's copy must carry it.
  const serverPid = Number(process.env.BISTROVA_SERVER_PID || 0);
  if (serverPid) {
    await evaluate(cdp, first.sessionId, 'navigator.serviceWorker.ready.then(() => true)');
    process.kill(serverPid);
    await sleep(300);
  }
  await cdp.send('Target.closeTarget', {targetId: first.targetId});
  const second = await visit(cdp, url + '?autoplay=1&seed=8&verbose', 540, 960, null);
  if (serverPid) console.log('second visit played offline, from the service worker\'s copy');
  for (const l of second.lines) if (/^order /.test(l)) console.log('  second visit: ' + l);
  for (const e of second.errors) fail('second visit console error: ' + e);
  for (const l of slowStart(second.lines)) fail('second visit: ' + l);
  const again = orders(second.lines);
  const kept = played.length ? played[played.length - 1].coins : NaN;
  if (again.length !== 1) fail(`second visit: ${again.length} order lines, want 1`);
  else if (again[0].coins - again[0].paid < kept)
    fail(`second visit started with ${again[0].coins - again[0].paid} coins, the first ended with ${kept}`);
  else console.log(`coins kept: the first visit ended with ${kept}, the second began with ${again[0].coins - again[0].paid}`);
} catch (e) {
  fail(String(e && e.stack || e));
} finally {
  if (cdp) await cdp.close();
}
console.log(failures.length ? `browser check: ${failures.length} failure(s)` : 'browser check passed');
process.exit(failures.length ? 1 : 0);
