// Start-up of the served game in headless Chromium, RUNS times on fresh profiles (a first
// visit each): the page's timeline line, the first frame, the loading bar's end and the game
// scene, then the medians. Not a test; for the note's figures, quiet and under load.
// Usage: node --experimental-websocket tests/web/start_bench.mjs URL OUT_DIR [RUNS]
import {launch, visit} from './devtools.mjs';

const [url, outDir, runs = '5'] = process.argv.slice(2);
const pick = (lines, re) => { for (const l of lines) { const m = l.match(re); if (m) return +m[1]; } return NaN; };
const median = (v) => { const s = v.filter((x) => !isNaN(x)).sort((a, b) => a - b); return s.length ? s[(s.length - 1) >> 1] : NaN; };
const rows = [];
for (let i = 0; i < +runs; ++i) {
  const cdp = await launch(outDir);
  try {
    const r = await visit(cdp, `${url}?seed=7&seconds=8&verbose`, 540, 960, null);
    const row = {
      main: pick(r.lines, /main\(\) (\d+)/),
      firstFrame: pick(r.lines, /^web: first frame at (\d+) ms/),
      barEnd: pick(r.lines, /^web: loading bar at \d+% at (\d+) ms/),
      game: pick(r.lines, /^web: scene Game drawn at (\d+) ms/),
    };
    row.barToGame = row.game - row.barEnd;
    rows.push(row);
    console.log(r.lines.find((l) => l.startsWith('web: timeline')) || 'no timeline');
    console.log('run ' + (i + 1) + ': ' + JSON.stringify(row));
    for (const e of r.errors) console.log('ERROR ' + e);
  } finally {
    await cdp.close();
  }
}
const keys = ['main', 'firstFrame', 'barEnd', 'game', 'barToGame'];
console.log('medians of ' + rows.length + ': ' + keys.map((k) => k + ' ' + median(rows.map((r) => r[k]))).join(', '));
