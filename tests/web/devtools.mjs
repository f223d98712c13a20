// Headless Chromium through the DevTools protocol, for the browser test and the screenshot tool.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Headless Chromium on a fresh profile in dir, with its DevTools connection; extra are more
// switches (--disable-webgl2). With profile, that folder is the profile and is kept, so a later
// launch on it is the next visit. cdp.kill() ends every process of this browser at once
// (SIGKILL to its process group), as a crash or a phone's task killer would.
export async function launch(dir, extra = [], {profile} = {}) {
  fs.mkdirSync(dir, {recursive: true});
  const kept = Boolean(profile);
  if (kept) {
    fs.mkdirSync(profile, {recursive: true});
    fs.rmSync(path.join(profile, 'DevToolsActivePort'), {force: true});
  } else {
    profile = fs.mkdtempSync(path.join(dir, 'profile-'));
  }
  const chrome = spawn('chromium', [
  '--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
  '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
  '--window-size=540,960', ...extra, 'about:blank'], {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  let chromeErr = '';
  chrome.stderr.on('data', (d) => { chromeErr += d; });
  const exited = new Promise((resolve) => chrome.once('exit', resolve));
  const cdp = await connect(await devtoolsUrl(profile, () => chromeErr));
  let gone = false;
  // The browser's own group: its helper processes go with it, and none writes into the
  // profile once it is removed.
  const group = (signal) => { try { process.kill(-chrome.pid, signal); } catch (e) { /* gone */ } };
  cdp.close = async () => {
    if (gone) return;
    gone = true;
    cdp.ws.close();
    group('SIGTERM');
    await Promise.race([exited, sleep(10000)]);
    group('SIGKILL');
    if (kept) return;
    try {
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 20, retryDelay: 250});
    } catch (e) {
      console.warn(`devtools: the profile ${profile} was left behind: ${e.message}`);
    }
  };
  cdp.kill = async () => {
    gone = true;
    group('SIGKILL');
    await exited;
    cdp.ws.close();
  };
  return cdp;
}

async function devtoolsUrl(profile, chromeErr) {
  const file = path.join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200; ++i) {
    if (fs.existsSync(file)) {
      const [port, wsPath] = fs.readFileSync(file, 'utf8').split('\n');
      if (wsPath) return `ws://127.0.0.1:${port}${wsPath}`;
    }
    await sleep(50);
  }
  throw new Error('chromium did not start: ' + chromeErr().slice(-2000));
}

class Cdp {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.waiting = new Map();
    this.handlers = [];
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const {resolve, reject} = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
      } else if (msg.method) {
        for (const h of this.handlers) h(msg);
      }
    };
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params, sessionId}));
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject}));
  }
}

async function connect(wsUrl) {
  const ws = new WebSocket(wsUrl);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  return new Cdp(ws);
}

// One visit: a fresh tab on the shared profile, its console lines until the game quits.
export async function visit(cdp, pageUrl, width, height, shot) {
  const {targetId} = await cdp.send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await cdp.send('Target.attachToTarget', {targetId, flatten: true});
  const lines = [];
  const errors = [];
  const start = Date.now();
  cdp.handlers = [(msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      lines.push(text);
      if (msg.params.type === 'error' || msg.params.type === 'assert') errors.push(text);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      errors.push('exception: ' + JSON.stringify(msg.params.exceptionDetails).slice(0, 500));
    } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
      errors.push('log: ' + msg.params.entry.text + ' ' + (msg.params.entry.url || ''));
    }
  }];
  await cdp.send('Runtime.enable', {}, sessionId);
  await cdp.send('Log.enable', {}, sessionId);
  await cdp.send('Page.enable', {}, sessionId);
  await cdp.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false}, sessionId);
  await cdp.send('Page.navigate', {url: pageUrl}, sessionId);
  const deadline = Date.now() + 400000;
  // Until the game quits, or a start-up failure or an uncaught exception (those never quit).
  while (Date.now() < deadline && !lines.some((l) => l.includes('web: the game has quit')) &&
         !errors.some((l) => /^(bistrova|web): |^exception: /.test(l))) await sleep(100);
  const result = {lines, errors, seconds: (Date.now() - start) / 1000, sessionId, targetId};
  if (shot) {
    const {data} = await cdp.send('Page.captureScreenshot', {format: 'png'}, sessionId);
    fs.writeFileSync(shot, Buffer.from(data, 'base64'));
    result.png = Buffer.from(data, 'base64');
  }
  return result;
}

export async function evaluate(cdp, sessionId, expression) {
  const r = await cdp.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true}, sessionId);
  if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails).slice(0, 500));
  return r.result.value;
}

// Distinct colours among the decoded pixels of a PNG (8-bit RGB or RGBA, not interlaced).
export function pngColours(png) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos), type = png.toString('ascii', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? out[(y - 1) * stride + x - channels] : 0;
      let p = a + b - c, v = row[x];
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      out[y * stride + x] = v & 255;
    }
  }
  const colours = new Set();
  for (let i = 0; i < out.length; i += channels * 7) colours.add((out[i] << 16) | (out[i + 1] << 8) | out[i + 2]);
  return colours.size;
}


// A tab that stays open beside others: its console lines and errors gather as it runs, and
// waitFor waits for a line. Unlike visit, it leaves the other tabs' listeners in place.
export async function openTab(cdp, pageUrl, {width = 540, height = 960, newWindow = false} = {}) {
  const {targetId} = await cdp.send('Target.createTarget', {url: 'about:blank', newWindow});
  const {sessionId} = await cdp.send('Target.attachToTarget', {targetId, flatten: true});
  // times: each line's moment in the page (ms since the epoch, as Date.now()).
  const tab = {targetId, sessionId, lines: [], times: [], errors: []};
  cdp.handlers.push((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      tab.lines.push(text);
      tab.times.push(msg.params.timestamp);
      if (msg.params.type === 'error' || msg.params.type === 'assert') tab.errors.push(text);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      tab.errors.push('exception: ' + JSON.stringify(msg.params.exceptionDetails).slice(0, 500));
    }
  });
  await cdp.send('Runtime.enable', {}, sessionId);
  await cdp.send('Page.enable', {}, sessionId);
  await cdp.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false}, sessionId);
  if (pageUrl) await cdp.send('Page.navigate', {url: pageUrl}, sessionId);
  // The index of the first line matching re from the index from on, or -1 after ms.
  tab.indexOf = async (re, ms = 120000, from = 0) => {
    const deadline = Date.now() + ms;
    for (;;) {
      const i = tab.lines.findIndex((l, k) => k >= from && re.test(l));
      if (i >= 0 || Date.now() > deadline) return i;
      await sleep(20);
    }
  };
  // The first line matching re from the index from on, or null after ms.
  tab.waitFor = async (re, ms = 120000, from = 0) => {
    const i = await tab.indexOf(re, ms, from);
    return i >= 0 ? tab.lines[i] : null;
  };
  tab.eval = (expression) => evaluate(cdp, sessionId, expression);
  tab.shot = async (file) => {
    const {data} = await cdp.send('Page.captureScreenshot', {format: 'png'}, sessionId);
    const png = Buffer.from(data, 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  };
  tab.front = () => cdp.send('Target.activateTarget', {targetId});
  // Minimizes or restores the tab's window: the page is hidden or shown as a player's would be.
  tab.minimize = async (minimized) => {
    const {windowId} = await cdp.send('Browser.getWindowForTarget', {targetId});
    await cdp.send('Browser.setWindowBounds', {windowId, bounds: {windowState: minimized ? 'minimized' : 'normal'}});
  };
  tab.close = () => cdp.send('Target.closeTarget', {targetId});
  return tab;
}
