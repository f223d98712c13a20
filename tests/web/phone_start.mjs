// Start-up on a phone's profile in headless Chromium: 412 x 915 CSS pixels at dpr 2.625, a
// touch screen, fast 3G (1.6 Mb/s down, 750 kb/s up, 150 ms round trip) and the CPU slowed 4
// times. A first visit on a fresh profile, then a repeat visit: the first picture (first
// contentful paint), the game scene, and the bytes that came over the wire. Not a test; for
// the note's figures.
// Usage: node --experimental-websocket tests/web/phone_start.mjs URL OUT_DIR [RUNS]
import {launch, openTab, sleep} from './devtools.mjs';

const [url, outDir, runs = '1'] = process.argv.slice(2);

async function visit(cdp, tab) {
  let bytes = 0;
  const from = tab.lines.length;
  const count = (msg) => {
    if (msg.sessionId === tab.sessionId && msg.method === 'Network.loadingFinished') bytes += msg.params.encodedDataLength;
  };
  cdp.handlers.push(count);
  const start = Date.now();
  await cdp.send('Page.navigate', {url: url + '?seed=7&seconds=4&verbose'}, tab.sessionId);
  const game = await tab.waitFor(/^web: scene Game drawn at (\d+) ms/, 300000, from);
  const quit = await tab.waitFor(/web: the game has quit/, 300000, from);
  const fcp = await tab.eval(`(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime || 0`);
  cdp.handlers.splice(cdp.handlers.indexOf(count), 1);
  return {
    firstPictureMs: Math.round(fcp),
    firstFrameMs: +((tab.lines.slice(from).find((l) => /^web: first frame at/.test(l)) || '').match(/(\d+) ms/) || [0, NaN])[1],
    gameSceneMs: game ? +game.match(/(\d+) ms/)[1] : NaN,
    bytes,
    wallSeconds: (Date.now() - start) / 1000,
    quit: !!quit,
    timeline: (tab.lines.slice(from).find((l) => /^web: timeline/.test(l)) || '').replace(/^web: timeline \(ms from navigation start\): /, ''),
  };
}

for (let i = 0; i < +runs; ++i) {
  const cdp = await launch(outDir);
  try {
    const tab = await openTab(cdp, null, {width: 412, height: 915});
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true}, tab.sessionId);
    await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5}, tab.sessionId);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4}, tab.sessionId);
    await cdp.send('Network.enable', {}, tab.sessionId);
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 150,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8}, tab.sessionId);
    const first = await visit(cdp, tab);
    console.log('first visit: ' + JSON.stringify(first));
    await sleep(1000);
    const repeat = await visit(cdp, tab);
    console.log('repeat visit: ' + JSON.stringify(repeat));
    for (const e of tab.errors) console.log('ERROR ' + e);
  } finally {
    await cdp.close();
  }
}
