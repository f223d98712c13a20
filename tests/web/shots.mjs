// Screenshots of the served game in headless Chromium: the main screen in each language,
// portrait and landscape, with the page's timing lines. Not a test; for looking at.
// Usage: node --experimental-websocket tests/web/shots.mjs URL OUT_DIR [seconds]
import path from 'node:path';

import {launch, visit} from './devtools.mjs';

const [url, outDir, seconds = '9'] = process.argv.slice(2);
const sizes = {portrait: [540, 960], landscape: [960, 540]};
for (const lang of (process.env.LANGS || 'en_US,zh_TW,ar_EG').split(',')) {
  for (const [shape, [w, h]] of Object.entries(sizes)) {
    const cdp = await launch(outDir);
    const shot = path.join(outDir, `${lang}-${shape}.png`);
    const r = await visit(cdp, `${url}?lang=${lang}&seed=7&seconds=${seconds}&verbose`, w, h, shot);
    console.log(`${shot}:`);
    for (const l of r.lines) if (l.startsWith('web: ')) console.log('  ' + l);
    for (const e of r.errors) console.log('  ERROR ' + e);
    await cdp.close();
  }
}
