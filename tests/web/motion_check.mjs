// The page follows the system's motion choice: a browser asking for less motion
// (prefers-reduced-motion: reduce) starts the game with reduced motion, one asking for none
// with full motion. Each case is a fresh profile, so no saved choice stands in the way.
// Usage: node --experimental-websocket motion_check.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

import {launch, openTab} from './devtools.mjs';

const [url, outDir] = process.argv.slice(2);
const cases = [
  {name: 'reduce', media: 'reduce', want: 'reduced motion'},
  {name: 'no-preference', media: 'no-preference', want: 'full motion'},
];
const failures = [];
for (const c of cases) {
  const dir = path.join(outDir, c.name);
  fs.rmSync(dir, {recursive: true, force: true});
  fs.mkdirSync(dir, {recursive: true});
  const cdp = await launch(dir);
  try {
    const tab = await openTab(cdp, null);
    await cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'prefers-reduced-motion', value: c.media}]},
      tab.sessionId);
    await cdp.send('Page.navigate', {url: `${url}?seconds=2&verbose`}, tab.sessionId);
    const line = await tab.waitFor(/comfort: .* motion/);
    if (!line) failures.push(`${c.name}: no motion line in the log`);
    else if (!line.includes(c.want)) failures.push(`${c.name}: "${line}", want "${c.want}"`);
    else console.log(`prefers-reduced-motion: ${c.name}: ${line}`);
    for (const e of tab.errors) failures.push(`${c.name}: console error: ${e}`);
  } finally {
    await cdp.close();
  }
}
for (const f of failures) console.log('FAIL: ' + f);
process.exit(failures.length ? 1 : 0);
