// The browser half of the frame comparison: loads the served game with ?bench=frames at
// 540x960 CSS pixels and device pixel ratio 1, and prints the page's "frame:" lines (the
// median of step + draw submission + finish(), then the WebGL calls a frame makes) and
// its start-up timeline. Not a test; scripts/web-bench runs it against the desktop's.
// Usage: node --experimental-websocket tests/web/frame_bench.mjs URL OUT_DIR
import {launch, visit} from './devtools.mjs';

const [url, outDir] = process.argv.slice(2);
const cdp = await launch(outDir);
try {
  const r = await visit(cdp, `${url}?bench=frames&seed=7&verbose`, 540, 960, null);
  for (const l of r.lines) if (/^(frame|web): /.test(l)) console.log(l);
  for (const e of r.errors) console.log('ERROR ' + e);
  if (!r.lines.some((l) => l.startsWith('frame: median'))) process.exitCode = 1;
} finally {
  await cdp.close();
}
