// The main screen's frame on a phone's screen: ?bench=frames at 412 x 915 CSS pixels and
// device pixel ratio 2.625 (the canvas's own pixels follow the page's cap), for holding
// against frame_bench.mjs's 540 x 960 at ratio 1. Not a test; for the note's figures.
// Usage: node --experimental-websocket tests/web/phone_frame.mjs URL OUT_DIR
import {launch, openTab} from './devtools.mjs';

const [url, outDir] = process.argv.slice(2);
const cdp = await launch(outDir);
try {
  const tab = await openTab(cdp, null, {width: 412, height: 915});
  await cdp.send('Emulation.setDeviceMetricsOverride', {width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true}, tab.sessionId);
  await cdp.send('Page.navigate', {url: url + '?bench=frames&seed=7&verbose'}, tab.sessionId);
  await tab.waitFor(/web: the game has quit/, 400000);
  for (const l of tab.lines) if (/^frame: /.test(l)) console.log(l);
  console.log('canvas: ' + await tab.eval('Module.canvas.width + " x " + Module.canvas.height'));
  for (const e of tab.errors) console.log('ERROR ' + e);
} finally {
  await cdp.close();
}
