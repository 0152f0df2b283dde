// The page in headless Chromium: it loads without a console error, draws the main menu
// pixel for pixel as the headless front end does and scales it sharply at any size and
// zoom, takes keys, opens help on F1 without the browser's own help, keeps its files in the
// browser's storage across a reload, lets the program end, idles without using the
// processor (also on a busy machine), takes ?seed= as --seed takes it, keeps the other
// parameters when the card is switched, downloads the results of the demonstration on F11
// and the session record it keeps across visits from the bar, is an installable
// application, and after its first visit works without the server, until a new build
// replaces what the browser keeps. The site's folder holds the site's files and no other,
// and its tarball unpacks to them. A site with a teacher's problem (problems/ with its
// index) loads it at start, draws it alone with ?problems-only=27, and keeps it offline. On a tablet and a phone the program is played by touch
// alone, its keys in a row and the device's keyboard typing, Cyrillic included; the name
// of the student goes to the program and into the record's name, and the record is
// cleared after a question. In a learning management system (scorm-again in a parent
// frame) the page reports the answers, the score and the status; the SCORM package holds
// the site and a manifest with SCORM 1.2's required elements. With ?lang=en the program
// draws its English screens and every text of the page around them is English, its
// manifest too, while the Russian page keeps the texts of its HTML; the language's links
// keep the other parameters, and the card's links and the hints keep the language.
//
// Usage: node page_test.mjs WEB_BUILD TAVRO_BINARY OUT_DIR
//   WEB_BUILD     the browser build (scripts/web.sh --scorm): the site in WEB_BUILD/site/
//                 (tavro.html, index.html, tavro.js, tavro.wasm, the manifests, the service
//                 worker and the icons), its tarball and SCORM package beside it
//   TAVRO_BINARY  the desktop program, for the headless reference pictures
//   OUT_DIR       where the review pictures go
// Exit code 77: skipped (no browser or no browser build); 1: a check failed.
//
// Chromium is driven through its DevTools protocol over a pipe, by the small client below:
// nothing is installed for it. The learning management system is scorm-again, from
// tests/web/node_modules (scripts/deps.sh web installs it as package-lock.json pins it).

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const SKIP = 77;
// The idle page is measured over several windows; their median must stay under the limit,
// so that a burst of the browser's own work (or of the machine's) in one window does not
// count, while a page that polls uses the processor in every window.
const IDLE_WINDOWS = 9;
const IDLE_WINDOW_MS = 1200;
const IDLE_CPU_LIMIT = 0.01; // of one core
// A wait that polls is told from an idle page by margins that hold on a quiet and on a busy
// machine: at least this many wakeups a window (an idle page has none; a wait polling every
// 4 ms has some 290), and a processor's share, over all the windows together, of at least a
// quarter of the idle limit (such a wait uses 1.2 % and more). The renderer's time comes in
// ticks of 10 ms, 0.83 % of a window: one window's share, or the median's, may be a tick
// more or less, the windows together are some 13 ticks.
const POLLING_WAKEUPS_PER_WINDOW = 100;
const POLLING_CPU_SHARE = IDLE_CPU_LIMIT / 4;
// The CPU-bound jobs the idle check runs beside: at least two, at most one fewer than the
// processors this test may run on (on a machine of 15 cores the test may be given two).
const LOAD_JOBS = Math.max(2, Math.min(4, os.availableParallelism() - 1));
const SEED = '1';
// A seed whose first textbook problem is number 12, whose first answer is u/(2 sin α).
const ANSWER_SEED = '1227';

const [webBuild, tavroBinary, outDir] = process.argv.slice(2).map((a) => path.resolve(a));
if (!webBuild || !tavroBinary || !outDir) {
  console.error('usage: node page_test.mjs WEB_BUILD TAVRO_BINARY OUT_DIR');
  process.exit(2);
}
const pageDir = path.join(webBuild, 'site');
const SCORM_RUNTIME = path.join(path.dirname(new URL(import.meta.url).pathname),
                                'node_modules/scorm-again/dist/scorm12.js');

function skip(why) {
  console.log('skipped: ' + why);
  process.exit(SKIP);
}

function findChromium() {
  for (const name of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (name && fs.existsSync(name)) return name;
  }
  return null;
}

const chromium = findChromium();
if (!chromium) skip('no Chromium (scripts/deps.sh web installs it)');
// The page's files, as the page asks for them.
// The index of a site's own problems, which a site may carry beside them.
const PROBLEM_INDEX = 'problems/index.json';
const PAGE_FILES = ['tavro.html', 'index.html', 'tavro.js', 'tavro.wasm', 'tavro.webmanifest',
                    'tavro-en.webmanifest', 'tavro_sw.js', 'icons/192x192/tavro.png', 'icons/512x512/tavro.png'];
for (const file of PAGE_FILES) {
  if (!fs.existsSync(path.join(pageDir, file))) skip(`no ${file} in ${pageDir} (scripts/web.sh)`);
}
// The site's files: the page's, and its problems when it carries them (scripts/web.sh
// --problems DIR: problems/index.json and the files it names), which the headless program
// then reads as well, so that both draw from the same problems.
const siteIndex = path.join(pageDir, PROBLEM_INDEX);
const siteProblems = fs.existsSync(siteIndex) ? JSON.parse(fs.readFileSync(siteIndex, 'utf8')) : null;
const SITE_FILES = siteProblems ? [...PAGE_FILES, PROBLEM_INDEX, ...siteProblems.map((n) => 'problems/' + n)]
                                : PAGE_FILES;
const SITE_PROBLEM_ARGS = siteProblems ? ['--problems', path.join(pageDir, 'problems')] : [];
fs.mkdirSync(outDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro_web_'));

// ---- checks ----

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log('ok     ' + what);
  } else {
    failed++;
    console.log('FAILED ' + what + (detail ? ': ' + detail : ''));
  }
}

// ---- pictures ----

// An 8-bit RGB or RGBA PNG as RGB bytes.
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error(file + ': not an 8-bit RGB PNG');
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < pixels.length; i += channels, j += 3) pixels.copy(rgb, j, i, i + 3);
  return { width, height, rgb };
}

// The environment of a headless run in dir: the lab's and the user's configuration folders
// of its own, so that neither the machine's settings nor its colour files reach the test.
function ownConfigurationRoots(dir) {
  return { ...process.env, TAVRO_SYSTEM_CONFIG_DIR: path.join(dir, 'lab-config'),
           XDG_CONFIG_HOME: path.join(dir, 'config'), HOME: dir };
}

// The headless program's picture of the key wait after a key script (none: the first
// wait), in a folder of its own (with a tavro.cfg when given).
function headlessPicture(name, args, config = '', keys = '', problemArgs = SITE_PROBLEM_ARGS) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'keys.txt'), keys);
  if (config) fs.writeFileSync(path.join(dir, 'tavro.cfg'), config);
  const run = spawnSync(tavroBinary, ['--headless', '--keys', 'keys.txt', '--seed', SEED,
                                      '--exit-snap', 'first.png', ...problemArgs, ...args],
                        { cwd: dir, encoding: 'utf8', env: ownConfigurationRoots(dir) });
  if (run.status !== 3) throw new Error(`${tavroBinary} ended with ${run.status}: ${run.stderr}`);
  return readPng(path.join(dir, 'first.png'));
}

// How many pixels differ; -1 when the sizes differ.
function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -1;
  let n = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) n++;
  }
  return n;
}

// ---- the page's server: the page's files, every request remembered ----

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const requests = [];
const replaced = new Map(); // name -> the bytes served instead of the file (a "new build")
// A server of a site's folder and the files it serves, every request remembered.
function siteServer(siteDir, siteFiles, asked, instead = new Map()) {
  return http.createServer((request, response) => {
    // The site's folder is its index.html, as a web server answers for it.
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1) ||
                 'index.html';
    asked.push(name);
    const file = path.join(siteDir, name);
    if (!siteFiles.includes(name) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(instead.get(name) ?? fs.readFileSync(file));
  });
}
const server = siteServer(pageDir, SITE_FILES, requests, replaced);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const port = server.address().port;
// This computer's own address: a secure context, where the browser allows a service worker.
const base = `http://127.0.0.1:${port}/tavro.html`;

function stopServer() {
  return new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
}
function startServer() {
  return new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
}

// ---- Chromium over the DevTools pipe ----

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavro_chromium_'));
const browserArgs = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-extensions', '--disable-dev-shm-usage', '--mute-audio', '--hide-scrollbars',
  '--window-size=1024,768',
  `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
];
if (process.getuid && process.getuid() === 0) browserArgs.unshift('--no-sandbox');
const browser = spawn(chromium, browserArgs, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (chunk) => { browserLog += chunk; });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let nextId = 1;
const pending = new Map();
const listeners = [];
let incoming = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  incoming = Buffer.concat([incoming, chunk]);
  for (let end; (end = incoming.indexOf(0)) >= 0;) {
    const message = JSON.parse(incoming.toString('utf8', 0, end));
    incoming = incoming.subarray(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of listeners) listener(message);
    }
  }
});
browser.on('exit', () => {
  for (const { reject } of pending.values()) reject(new Error('Chromium ended: ' + browserLog));
});

function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, test, timeoutMs = 30000) {
  const start = Date.now();
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

// ---- the page ----

const problems = []; // console errors and uncaught exceptions
let session = null;

async function evaluate(expression) {
  const result = await send('Runtime.evaluate',
                            { expression, awaitPromise: true, returnByValue: true }, session);
  if (result.exceptionDetails) throw new Error(expression + ': ' + result.exceptionDetails.text);
  return result.result.value;
}

async function pageTargets() {
  const { targetInfos } = await send('Target.getTargets');
  return targetInfos.filter((t) => t.type === 'page');
}

async function open(url) {
  await send('Page.navigate', { url }, session);
  await until('the program to wait for a key',
              () => evaluate(`typeof TavroPage == 'object' && TavroPage.state == 'waiting'`));
}

// A canvas of the page as RGB bytes: the page as the program drew it (TavroPage.source),
// or the visible canvas with the picture scaled into it.
async function canvasPicture(which = 'TavroPage.source') {
  const data = await evaluate(`(() => {
    const c = ${which};
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const bytes = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
      bytes[j] = d[i]; bytes[j + 1] = d[i + 1]; bytes[j + 2] = d[i + 2];
    }
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, rgb: btoa(s) };
  })()`);
  return { width: data.width, height: data.height, rgb: Buffer.from(data.rgb, 'base64') };
}

const rgbAt = (p, x, y) => {
  const i = (y * p.width + x) * 3;
  return (p.rgb[i] << 16) | (p.rgb[i + 1] << 8) | p.rgb[i + 2];
};

// The largest 4:3 rectangle centred in w x h, rounded as the window rounds it; the page is
// checked against this, not against the place the page reports.
function pictureArea(w, h) {
  let aw = w, ah = h;
  if (w * 3 > h * 4) aw = Math.floor((h * 4 + 1) / 3);
  else ah = Math.floor((w * 3 + 2) / 4);
  return { x: Math.floor((w - aw) / 2), y: Math.floor((h - ah) / 2), w: aw, h: ah };
}

// Source pixels whose centre on the scaled picture has not exactly their colour, as the
// window's test counts them.
function wrongCentres(scaled, page) {
  const area = pictureArea(scaled.width, scaled.height);
  const rx = area.w / page.width, ry = area.h / page.height;
  let wrong = 0, first = '';
  for (let sy = 0; sy < page.height; sy++) {
    for (let sx = 0; sx < page.width; sx++) {
      const x = area.x + Math.floor((sx + 0.5) * rx), y = area.y + Math.floor((sy + 0.5) * ry);
      if (rgbAt(scaled, x, y) !== rgbAt(page, sx, sy) && wrong++ === 0) first = ` first at ${sx},${sy}`;
    }
  }
  return { wrong, first, area };
}

async function screenshot(name) {
  const { data } = await send('Page.captureScreenshot', { format: 'png' }, session);
  fs.writeFileSync(path.join(outDir, name), Buffer.from(data, 'base64'));
}

// Every text of a page outside the program's picture, as [where, text]: the document's
// title and language, each element's own words (the bar's, the status line's, the key
// line's, the row of keys', the question box's, the list of stored files') and its
// attributes a reader is shown or told (title, aria-label, the description's content);
// the page's scripts and styles are no texts. Of the page shown, or of the page's HTML as
// the server sends it (documentExpression: a Document).
const pageTexts = (documentExpression = 'document') => evaluate(`(async () => {
  const doc = await ${documentExpression};
  const texts = [['title', doc.title], ['lang', doc.documentElement.lang]];
  const where = (e) => e.id ? '#' + e.id : e.tagName.toLowerCase() +
    (e.parentElement && e.parentElement !== doc.documentElement ? ' in ' + where(e.parentElement) : '');
  for (const e of doc.querySelectorAll('*')) {
    if (e.closest('script, style')) continue;
    for (const name of ['title', 'aria-label', 'content', 'alt', 'placeholder'])
      if (e.hasAttribute(name) && !(e.tagName === 'META' && e.name !== 'description'))
        texts.push([where(e) + '@' + name, e.getAttribute(name)]);
    for (const node of e.childNodes)
      if (node.nodeType === Node.TEXT_NODE && node.textContent.trim())
        texts.push([where(e), node.textContent.trim().replace(/\\s+/g, ' ')]);
  }
  return texts;
})()`);
const CYRILLIC = /[\u0400-\u04ff]/;
// The page's HTML as the server sends it, before any script has run.
const SERVED_PAGE = `fetch('tavro.html').then((r) => r.text())
  .then((html) => new DOMParser().parseFromString(html, 'text/html'))`;

const KEYS = {
  F1: { key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 },
  End: { key: 'End', code: 'End', windowsVirtualKeyCode: 35 },
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
  Esc: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  F3: { key: 'F3', code: 'F3', windowsVirtualKeyCode: 114 },
  F11: { key: 'F11', code: 'F11', windowsVirtualKeyCode: 122 },
  'Alt+Enter': { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, modifiers: 1 },
  'Ctrl+C': { key: 'c', code: 'KeyC', windowsVirtualKeyCode: 67, modifiers: 2 },
  'Ctrl+F7': { key: 'F7', code: 'F7', windowsVirtualKeyCode: 118, modifiers: 2 },
  // Typed characters; the first on a Russian layout.
  'ф': { key: 'ф', code: 'KeyA', windowsVirtualKeyCode: 65, text: 'ф' },
  ')': { key: ')', code: 'Digit0', windowsVirtualKeyCode: 48, text: ')', modifiers: 8 },
};

// A key of the table, or a typed character.
async function press(name) {
  const k = KEYS[name] ?? { key: name, code: name === ' ' ? 'Space' : '', text: name,
                            windowsVirtualKeyCode: name.toUpperCase().charCodeAt(0) };
  await send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', ...k }, session);
  await send('Input.dispatchKeyEvent', { type: 'keyUp', ...k, text: undefined }, session);
}

// The program has taken the key and waits for the next one.
async function pressAndWait(name) {
  await evaluate(`TavroPage.state = 'sent'`);
  await press(name);
  await until(`the program to take ${name}`, () => evaluate(`TavroPage.state == 'waiting'`));
}

// ---- touch ----

// A tablet or a phone: touch events, a finger's pointer, the screen turned as given.
async function setTouchDevice(width, height, scale) {
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 }, session);
  await send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 }
                                      : { type: 'portraitPrimary', angle: 0 },
  }, session);
}

// The row's key of a name ('Ctrl+F10' the key with Ctrl), or a selector.
const touchKey = (name) => name === 'Ctrl+F10' ? '#touch-keys [data-ctrl]'
  : name.startsWith('#') ? name : `#touch-keys [data-key="${name}"]:not([data-ctrl])`;

// A finger touches the middle of an element and is lifted.
async function tap(name) {
  const at = await evaluate(`(() => {
    const b = document.querySelector('${touchKey(name)}').getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
  await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] }, session);
  await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }, session);
}

// Touches (a key of the row) and typing on the device's keyboard ({ type: 'text' }), each
// taken by the program before the next.
async function play(steps) {
  for (const step of steps) {
    if (step === '#keyboard') { // the key that raises the device's keyboard: no key for the program
      await tap(step);
      await until('the field of the device\'s keyboard', () => evaluate(`document.activeElement.id == 'typing'`), 5000);
      continue;
    }
    await evaluate(`TavroPage.state = 'sent'`);
    if (typeof step === 'string') await tap(step);
    else await send('Input.insertText', { text: step.type }, session);
    await until(`the program to take ${JSON.stringify(step)}`, () => evaluate(`TavroPage.state == 'waiting'`), 30000);
  }
}

// CPU seconds of Chromium's renderer processes.
async function rendererCpuSeconds() {
  const { processInfo } = await send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

// The idle page: the renderer's share of a core in each of IDLE_WINDOWS windows (sorted),
// their median, and how often the program came back from a wait meanwhile.
async function idleMeasure() {
  const wakeups = await evaluate('TavroPage.wakeups');
  const shares = [];
  for (let i = 0; i < IDLE_WINDOWS; i++) {
    const cpu = await rendererCpuSeconds();
    const wall = performance.now();
    await sleep(IDLE_WINDOW_MS);
    shares.push(((await rendererCpuSeconds()) - cpu) / ((performance.now() - wall) / 1000));
  }
  const mean = shares.reduce((sum, share) => sum + share, 0) / shares.length;
  shares.sort((a, b) => a - b);
  return { median: shares[Math.floor(shares.length / 2)], mean, shares,
           wakeups: (await evaluate('TavroPage.wakeups')) - wakeups };
}
const percent = (share) => (share * 100).toFixed(2) + ' %';
const idleOk = (m) => m.median < IDLE_CPU_LIMIT && m.wakeups === 0;

// Busy loops beside the page, as on a machine where other work runs; each ends by itself
// after a while, should this test be ended before it stops them.
const loadJobs = [];
const LOAD_SECONDS = 2 * IDLE_WINDOWS * IDLE_WINDOW_MS / 1000 + 10;
function startLoad() {
  const busy = `const end = Date.now() + ${LOAD_SECONDS * 1000}; while (Date.now() < end) {}`;
  for (let i = 0; i < LOAD_JOBS; i++)
    loadJobs.push(spawn(process.execPath, ['-e', busy], { stdio: 'ignore' }));
}
function stopLoad() {
  for (const job of loadJobs.splice(0)) job.kill('SIGKILL');
}

// The page at a size of the viewport in CSS pixels and a zoom (the browser's zoom of z
// gives the page z device pixels to a CSS pixel, and a viewport z times smaller).
async function setViewport(width, height, zoom = 1) {
  await send('Emulation.setDeviceMetricsOverride',
             { width, height, deviceScaleFactor: zoom, mobile: false }, session);
  const fits = `(() => {
    const box = document.getElementById('screen-box').getBoundingClientRect();
    const a = TavroPage.area();
    return { ok: devicePixelRatio == ${zoom} && innerWidth == ${width} &&
                 Math.abs(a.canvasWidth - box.width * ${zoom}) <= 1 &&
                 Math.abs(a.canvasHeight - box.height * ${zoom}) <= 1,
             dpr: devicePixelRatio, innerWidth, box: [box.width, box.height],
             canvas: [a.canvasWidth, a.canvasHeight] };
  })()`;
  await until(`the canvas to fit ${width}x${height} at ${zoom}`,
              async () => (await evaluate(fits)).ok, 10000)
    .catch(async (error) => { throw new Error(error.message + ': ' + JSON.stringify(await evaluate(fits))); });
  await sleep(100);
}

// Where the picture stands against the title, the bar and the canvas.
async function layoutFacts() {
  return evaluate(`(() => {
    const r = (id) => { const e = document.getElementById(id) || document.querySelector(id);
                        const b = e.getBoundingClientRect();
                        return { top: b.top, bottom: b.bottom, left: b.left, right: b.right,
                                 shown: getComputedStyle(e).display != 'none' }; };
    return { header: r('header'), canvas: r('screen'), bar: r('bar'), area: TavroPage.area(),
             innerHeight, innerWidth };
  })()`);
}

// The demonstration's samples as the headless program writes them with --results-csv: its
// frame-0 key box, no graphs, no numbers, the end of work.
function headlessResults() {
  const dir = path.join(work, 'results');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'keys.txt'),
                   'Right Enter Enter "x" "n" "n" Right Right Enter Right Enter');
  const run = spawnSync(tavroBinary, ['--headless', '--keys', 'keys.txt', '--results-csv', 'out'],
                        { cwd: dir, encoding: 'utf8', env: ownConfigurationRoots(dir) });
  if (run.status !== 0) throw new Error(`${tavroBinary} ended with ${run.status}: ${run.stderr}`);
  const [name] = fs.readdirSync(path.join(dir, 'out'));
  return fs.readFileSync(path.join(dir, 'out', name), 'utf8');
}

// The rows of a CSV text (lines ended by \n) as arrays of cells.
const csvRows = (text) => text.split('\n').filter((line, i, all) => i < all.length - 1 || line)
                              .map((line) => line.split(','));

// The lines of a JSON Lines text, each parsed; a line that does not parse counts as bad.
function jsonLines(text) {
  const events = [];
  let bad = 0, firstBad = '';
  for (const line of text.split('\n')) {
    if (line === '') continue;
    try {
      events.push(JSON.parse(line));
    } catch (error) {
      if (bad++ === 0) firstBad = line;
    }
  }
  return { events, bad, firstBad, endsWithNewline: text.endsWith('\n') };
}

// The browser's downloads, in the order they began: the name the page gave, and the file
// under the download's own id once it is complete.
const downloadsBegun = [];
const downloadsDone = new Set();
listeners.push((m) => {
  if (m.method === 'Browser.downloadWillBegin')
    downloadsBegun.push({ guid: m.params.guid, name: m.params.suggestedFilename });
  else if (m.method === 'Browser.downloadProgress' && m.params.state === 'completed')
    downloadsDone.add(m.params.guid);
});

const CONFIG_PANEL_BLUE =
  '// panel colour 1\n1161111114 1121011111\n1161111111 1111111411\n';

let exitCode = 1;
try {
  const menu = headlessPicture('ega', []);
  const herculesMenu = headlessPicture('hercules', ['--hercules']);
  const englishMenu = headlessPicture('english', ['--lang', 'en']);
  const englishHerculesMenu = headlessPicture('hercules_english', ['--hercules', '--lang', 'en']);
  const blueMenu = headlessPicture('configured', [], CONFIG_PANEL_BLUE);
  // The individual assignment's first textbook problem: an answer typed with a Russian
  // layout is a syntax error, which the formula parser reports by an exception.
  const DIALOGUE = ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', 'ф', ')', 'Enter'];
  const script = (keys) => keys.map((k) => (KEYS[k] && !KEYS[k].text) || k === 'Enter' ? k : `"${k}"`)
                               .join(' ');
  const syntaxError = headlessPicture('dialogue', [], '', script(DIALOGUE));
  // Problem 12: the first answer, right, confirmed: praise and the next question.
  const ANSWER = ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', ...'u/(2 sin ', 'F3', 'a', ')',
                  'Enter', 'Enter'];
  const answered = headlessPicture('answer', ['--seed', ANSWER_SEED], '', script(ANSWER));
  // The largest seed --seed takes, as the page's parameter; the problem it draws.
  const LARGEST_SEED = '4294967295';
  const PROBLEM = ['Enter', 'Enter'];
  const largestSeed = headlessPicture('largest_seed', ['--seed', LARGEST_SEED], '', script(PROBLEM));
  const results = headlessResults();
  // The demonstration's graph menu, after its frame-0 key box and the animation.
  const demoGraphMenu = headlessPicture('demo_graphs', [], '', 'Right Enter Enter "x" "y"');
  const englishGraphMenu = headlessPicture('demo_graphs_english', ['--lang', 'en'], '', 'Right Enter Enter "x" "y"');

  let serverStopped = false; // then the browser's failed requests are expected
  const [target] = await pageTargets();
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId: target.targetId, flatten: true }));
  listeners.push((m) => {
    if (m.sessionId !== session) return;
    if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
      problems.push('console: ' + m.params.args.map((a) => a.value ?? a.description).join(' '));
    else if (m.method === 'Runtime.exceptionThrown')
      problems.push('exception: ' + (m.params.exceptionDetails.exception?.description ??
                                     m.params.exceptionDetails.text));
    else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error' &&
             !(serverStopped && m.params.entry.source === 'network') &&
             // a site without problems of its own answers the page's look for their index so
             !(m.params.entry.source === 'network' && /\/problems\/index\.json$/.test(m.params.entry.url ?? '')))
      problems.push('log: ' + m.params.entry.text);
  });
  await send('Runtime.enable', {}, session);
  await send('Log.enable', {}, session);
  await send('Page.enable', {}, session);

  // The site's folder: the site's files and no other; index.html is the page; the tarball
  // beside it unpacks to the same files in a folder of its own.
  const listFiles = (dir) => fs.readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => !e.isDirectory())
    .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name))).sort();
  const siteFiles = listFiles(pageDir);
  check(JSON.stringify(siteFiles) === JSON.stringify([...SITE_FILES].sort()),
        'the site folder holds exactly the site\'s files', JSON.stringify(siteFiles));
  check(fs.readFileSync(path.join(pageDir, 'index.html')).equals(fs.readFileSync(path.join(pageDir, 'tavro.html'))),
        'index.html is the page');
  const siteVersion = spawnSync(tavroBinary, ['--version'], { encoding: 'utf8' }).stdout.trim().split(' ')[1];
  const tarball = path.join(webBuild, `tavro-web-${siteVersion}.tar.gz`);
  const unpacked = path.join(work, 'tarball');
  fs.mkdirSync(unpacked);
  const untar = spawnSync('tar', ['-xzf', tarball, '-C', unpacked], { encoding: 'utf8' });
  const tarFolder = path.join(unpacked, `tavro-web-${siteVersion}`);
  const tarFiles = untar.status === 0 && fs.existsSync(tarFolder) ? listFiles(tarFolder) : [];
  check(untar.status === 0 && fs.readdirSync(unpacked).length === 1 &&
          JSON.stringify(tarFiles) === JSON.stringify(siteFiles) &&
          tarFiles.every((f) => fs.readFileSync(path.join(tarFolder, f)).equals(fs.readFileSync(path.join(pageDir, f)))),
        `tavro-web-${siteVersion}.tar.gz unpacks to the site's files in tavro-web-${siteVersion}/`,
        `${untar.stderr} ${JSON.stringify(tarFiles)}`);

  // The main menu, as the headless front end draws it; the site's folder is the page too.
  await open(`${base}?seed=${SEED}`);
  let picture = await canvasPicture();
  check(picture.width === 640 && picture.height === 350, 'the page has the size of the EGA page',
        `${picture.width}x${picture.height}`);
  check(differingPixels(picture, menu) === 0, 'the main menu is the headless picture, pixel for pixel',
        `${differingPixels(picture, menu)} pixels differ`);
  await screenshot('web_main_menu.png');

  // The browser keeps the page's files after the first visit.
  const kept = await until('the service worker to keep the files', () => evaluate(`(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (!registration.active || !navigator.serviceWorker.controller) return null;
    const names = await caches.keys();
    if (names.length !== 1) return null;
    const cache = await caches.open(names[0]);
    const files = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    return { names, files };
  })()`), 20000).catch((error) => ({ error: String(error) }));
  const expectedCached = SITE_FILES.filter((f) => f !== 'tavro_sw.js').sort();
  const worker = fs.readFileSync(path.join(pageDir, 'tavro_sw.js'), 'utf8');
  const version = spawnSync(tavroBinary, ['--version'], { encoding: 'utf8' }).stdout.trim().split(' ')[1];
  check(JSON.stringify(kept.files) === JSON.stringify(expectedCached),
        'the service worker keeps the page, script, wasm, manifest and icons', JSON.stringify(kept));
  check(kept.names && kept.names[0].startsWith(`tavro-${version}-`) && worker.includes(`'${kept.names[0]}'`),
        `the cache is named after the program's version (${version})`, JSON.stringify(kept.names));

  // Installable: no errors of Chromium's check, and the manifest as written.
  const { installabilityErrors } = await send('Page.getInstallabilityErrors', {}, session);
  check(installabilityErrors.length === 0, 'Chromium finds the page installable',
        JSON.stringify(installabilityErrors));
  const manifest = await send('Page.getAppManifest', {}, session);
  const parsed = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && /кинематика/.test(parsed.name) && parsed.display === 'standalone' &&
          /^#[0-9a-f]{6}$/i.test(parsed.theme_color) && parsed.lang === 'ru' && /[а-я]/.test(parsed.description) &&
          JSON.stringify(parsed.icons.map((i) => i.sizes)) === '["192x192","512x512"]',
        'the manifest: a Russian name and description, standalone, a theme colour, two icons',
        JSON.stringify(manifest.errors) + ' ' + manifest.data);
  for (const size of [192, 512]) {
    const icon = readPng(path.join(pageDir, `icons/${size}x${size}/tavro.png`));
    check(icon.width === size && icon.height === size, `the ${size} px icon is ${size}x${size}`,
          `${icon.width}x${icon.height}`);
  }

  // The Russian page is the page as served: after the start its scripts have changed none of
  // its texts but the status line's "Загрузка…" and the list of stored files.
  const russianTexts = await pageTexts();
  const servedTexts = await pageTexts(SERVED_PAGE);
  const changeable = ([where]) => where === '#status' || where.endsWith(' in #stored');
  check(JSON.stringify(russianTexts.filter((t) => !changeable(t))) ===
          JSON.stringify(servedTexts.filter((t) => !changeable(t))) &&
          russianTexts[0][1] === 'TAVRO — кинематика плоского движения' && russianTexts[1][1] === 'ru' &&
          servedTexts.some(([where, text]) => where === '#status' && text === 'Загрузка…') &&
          russianTexts.filter(([, text]) => CYRILLIC.test(text)).length >= 30,
        'the Russian page keeps the texts of its HTML, Russian, its language "ru"',
        JSON.stringify(russianTexts.filter((t) => !changeable(t))
          .filter((t, i) => JSON.stringify(t) !== JSON.stringify(servedTexts.filter((u) => !changeable(u))[i]))));

  // The page in English (?lang=en): the program starts with --lang en and draws the English
  // main menu, the headless program's; every text of the page outside the picture is
  // English, in the places the Russian page has its texts; the manifest is the English one.
  await open(`${base}?lang=en&seed=${SEED}`);
  const englishArguments = await evaluate('Module.arguments');
  const langAt = englishArguments.indexOf('--lang');
  check(langAt >= 0 && englishArguments[langAt + 1] === 'en',
        '?lang=en starts the program with --lang en', JSON.stringify(englishArguments));
  picture = await canvasPicture();
  check(differingPixels(picture, englishMenu) === 0 && differingPixels(englishMenu, menu) > 1000,
        'with ?lang=en the main menu is the headless English picture, not the Russian one',
        `${differingPixels(picture, englishMenu)} pixels differ`);
  const englishTexts = await pageTexts();
  const placeOf = (texts) => texts.filter((t) => !changeable(t)).map(([where]) => where);
  check(englishTexts.every(([, text]) => !CYRILLIC.test(text)) && englishTexts[1][1] === 'en' &&
          JSON.stringify(placeOf(englishTexts)) === JSON.stringify(placeOf(russianTexts)) &&
          englishTexts.some(([where, text]) => where.endsWith(' in #stored') && text === '(no files)'),
        'with ?lang=en every text of the page is English (no Cyrillic letter), each where the Russian page has one',
        JSON.stringify(englishTexts.filter(([, text]) => CYRILLIC.test(text))) + ' ' +
          JSON.stringify(englishTexts.map(([where]) => where)));
  console.log('the English page: ' + englishTexts.map(([where, text]) => `${where}: ${text}`).join(' | '));
  const englishManifest = await send('Page.getAppManifest', {}, session);
  const parsedEnglish = JSON.parse(englishManifest.data || '{}');
  check(englishManifest.errors.length === 0 && /kinematics/.test(parsedEnglish.name) && parsedEnglish.lang === 'en' &&
          !CYRILLIC.test(englishManifest.data) && parsedEnglish.id === parsed.id &&
          parsedEnglish.start_url === 'tavro.html?lang=en' &&
          (await send('Page.getInstallabilityErrors', {}, session)).installabilityErrors.length === 0,
        'with ?lang=en the manifest is English, the same application, started in English, installable',
        JSON.stringify(englishManifest.errors) + ' ' + englishManifest.data);
  // The row of keys, shown by the bar's switch, and the question box, in English, on a page
  // tall enough for the title and the key line.
  await setViewport(1024, 768, 1);
  await evaluate(`document.getElementById('touch').click()`);
  await screenshot('web_english.png');
  await evaluate(`document.getElementById('touch').click(); localStorage.removeItem('tavro-touch-keys'); true`);
  await evaluate(`document.getElementById('record-clear').click(); true`);
  const englishQuestion = await until('the question', () => evaluate(`document.getElementById('ask').open &&
    [document.getElementById('ask-text').textContent, document.getElementById('ask-yes').textContent,
     document.getElementById('ask-no').textContent]`), 5000);
  await screenshot('web_english_question.png');
  await evaluate(`document.getElementById('ask-no').click(); true`);
  check(/^Clear the record\?/.test(englishQuestion[0]) && englishQuestion[1] === 'Yes' && englishQuestion[2] === 'No' &&
          !CYRILLIC.test(englishQuestion.join(' ')),
        'with ?lang=en the record\'s question and its answers are English', JSON.stringify(englishQuestion));
  // The status line's messages: a refused seed, a name for the next start.
  await open(`${base}?lang=en&seed=4294967296`);
  const refusedSeed = await evaluate(`document.getElementById('status').textContent`);
  await evaluate(`(() => { const f = document.getElementById('student'); f.value = 'Ann Smith';
    f.dispatchEvent(new Event('change')); return true; })()`);
  const newName = await evaluate(`document.getElementById('status').textContent`);
  await evaluate(`localStorage.removeItem('tavro-student'); true`);
  check(/^The parameter seed is not taken/.test(refusedSeed) && /next start/.test(newName) &&
          !CYRILLIC.test(refusedSeed + newName),
        'with ?lang=en the status line speaks English', `${refusedSeed} | ${newName}`);
  await open(`${base}?seed=${SEED}`);

  // The picture at several sizes of the page and zoomed: sharp, in the room between the title
  // and the bar, and what the canvas holds is what the screen shows.
  // Four sizes of a window (the last a short one, without title and key line), and a window
  // of 1024x768 zoomed to 200, 150 and 125 %.
  const sizes = [[1024, 768, 1], [1366, 700, 1], [760, 900, 1], [800, 600, 1],
                 [512, 384, 2], [683, 512, 1.5], [819, 614, 1.25]];
  const widths = {};
  for (const [w, h, zoom] of sizes) {
    const name = `${w}x${h}${zoom !== 1 ? ' at ' + zoom * 100 + ' %' : ''}`;
    await setViewport(w, h, zoom);
    const scaled = await canvasPicture(`document.getElementById('screen')`);
    const { wrong, first, area } = wrongCentres(scaled, menu);
    const facts = await layoutFacts();
    widths[name] = area.w;
    check(wrong === 0 && area.w >= 640, `${name}: every pixel's centre has its exact colour`,
          `${wrong} wrong of ${menu.width * menu.height},${first}; area ${JSON.stringify(area)}`);
    const page = facts.area;
    check(page.x === area.x && page.y === area.y && page.w === area.w && page.h === area.h &&
            (area.w === scaled.width || area.h === scaled.height),
          `${name}: the picture is the largest 4:3 in the canvas`, JSON.stringify(page));
    const top = facts.header.shown ? facts.header.bottom : 0;
    check(Math.abs(facts.canvas.top - top) < 1 && Math.abs(facts.canvas.bottom - facts.bar.top) < 1 &&
            facts.canvas.left === 0 && Math.abs(facts.canvas.right - facts.innerWidth) < 1,
          `${name}: the canvas fills the room between the title and the bar`, JSON.stringify(facts));
    const file = `web_size_${w}x${h}_${zoom}.png`;
    await screenshot(file);
    const shot = readPng(path.join(outDir, file));
    const x0 = Math.round(facts.canvas.left * zoom), y0 = Math.round(facts.canvas.top * zoom);
    let unlike = 0;
    for (let y = 0; y < scaled.height; y += 3)
      for (let x = 0; x < scaled.width; x += 3)
        if (rgbAt(shot, x0 + x, y0 + y) !== rgbAt(scaled, x, y)) unlike++;
    check(unlike === 0, `${name}: the screen shows the canvas pixel for pixel`, `${unlike} pixels differ`);
  }
  console.log('picture widths in screen pixels: ' + JSON.stringify(widths));
  const zoomed = ['512x384 at 200 %', '683x512 at 150 %', '819x614 at 125 %'];
  check(zoomed.every((name) => widths[name] > widths['1024x768']),
        'zoomed in to 200, 150 or 125 %, the picture is larger than at 100 %', JSON.stringify(widths));
  await send('Emulation.clearDeviceMetricsOverride', {}, session);
  await setViewport(1024, 768, 1);

  // Tablets and phones: the program played by touch alone, its keys in the row under the
  // picture and the letters typed on the device's keyboard, in both orientations of a
  // tablet and on a phone; each run is the headless program's, pixel for pixel.
  const TOUCH_DIALOGUE = ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', '#keyboard', { type: 'ф)' }, 'Enter'];
  const TOUCH_ANSWER = ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', '#keyboard', { type: 'u/(2 sin ' },
                        { type: 'ф' }, 'Backspace', 'F3', { type: 'a)' }, 'Enter', 'Enter'];
  const TOUCH_DEMO = ['ArrowRight', 'Enter', 'Enter', '#keyboard', { type: 'x' }, { type: 'y' }];
  const touchDevices = [[1024, 768, 2], [768, 1024, 2], [390, 844, 3]];
  for (const [w, h, scale] of touchDevices) {
    const name = `${w}x${h}`;
    await setTouchDevice(w, h, scale);
    await open(`${base}?seed=${ANSWER_SEED}`);
    const fit = await evaluate(`(() => {
      const rect = (e) => e.getBoundingClientRect();
      const keys = [...document.querySelectorAll('#touch-keys button')].map(rect);
      const bar = rect(document.getElementById('bar'));
      const a = TavroPage.area();
      return { touch: document.body.classList.contains('touch'), coarse: matchMedia('(pointer: coarse)').matches,
               keys: keys.length,
               inside: keys.every((b) => b.left >= 0 && b.right <= innerWidth + 0.5 && b.top >= 0 &&
                                         b.bottom <= innerHeight + 0.5) &&
                       bar.bottom <= innerHeight + 0.5 && bar.right <= innerWidth + 0.5,
               smallest: Math.min(...keys.map((b) => Math.min(b.width, b.height))),
               noScroll: document.documentElement.scrollHeight <= innerHeight &&
                         document.documentElement.scrollWidth <= innerWidth,
               picture: [a.cssW, a.cssH], largest: a.w === a.canvasWidth || a.h === a.canvasHeight,
               labels: [...document.querySelectorAll('#touch-keys button')].map((b) => b.textContent.trim()),
               innerWidth, innerHeight };
    })()`);
    check(fit.touch && fit.coarse && fit.keys === 15 &&
            JSON.stringify(fit.labels) === JSON.stringify(['F1', 'F2', 'F3', 'F10', 'Ctrl+F10', 'Esc', 'Enter', '⌫',
                                                          '←', '→', '↑', '↓', 'Home', 'End', '⌨ Буквы']),
          `${name}: a touch screen shows the row of keys by itself`, JSON.stringify(fit));
    check(fit.inside && fit.noScroll && fit.smallest >= 40, `${name}: the keys and the bar fit the screen, each key a finger's size`,
          JSON.stringify(fit));
    // The picture as large as the room allows: the width of a screen held upright, most of
    // the height of one held across.
    const large = w < h ? fit.picture[0] >= w - 1 : fit.picture[1] >= 0.7 * h;
    check(fit.largest && large, `${name}: the picture is the largest 4:3 in its room, ${fit.picture.map(Math.round).join('x')}`,
          JSON.stringify(fit));
    await play(TOUCH_ANSWER);
    check(await evaluate(`document.activeElement.id == 'typing'`), `${name}: the key of the device's keyboard focuses its field`);
    picture = await canvasPicture();
    check(differingPixels(picture, answered) === 0,
          `${name}: problem 12 by touch to its praise, a Cyrillic slip erased, is the headless picture`,
          `${differingPixels(picture, answered)} pixels differ`);
    await screenshot(`web_touch_${name}.png`);
    if (w > h) {
      // The tablet turned upright in the middle of the problem: the picture follows, the
      // program goes on as it was.
      await setTouchDevice(h, w, scale);
      const turned = await until('the picture to follow the turn', () => evaluate(`(() => {
        const a = TavroPage.area(), keys = document.getElementById('touch-keys').getBoundingClientRect();
        return innerWidth == ${h} && Math.abs(a.cssW - ${h}) < 1 && keys.bottom <= innerHeight && a;
      })()`), 10000).catch(() => null);
      check(turned !== null && differingPixels(await canvasPicture(), answered) === 0 &&
              (await evaluate(`TavroPage.state`)) === 'waiting',
            `${name} turned to ${h}x${w}: the picture takes the new width, the problem waits as it was`,
            JSON.stringify(turned));
      await setTouchDevice(w, h, scale);
    }
    await open(`${base}?seed=${SEED}`);
    await play(TOUCH_DEMO);
    picture = await canvasPicture();
    check(differingPixels(picture, demoGraphMenu) === 0,
          `${name}: the demonstration by touch to its graph menu is the headless picture`,
          `${differingPixels(picture, demoGraphMenu)} pixels differ`);
    if (w === 1024) {
      await open(`${base}?seed=${SEED}`);
      await play(TOUCH_DIALOGUE);
      check(differingPixels(await canvasPicture(), syntaxError) === 0,
            `${name}: a Cyrillic letter typed on the device's keyboard is the headless picture`);
      // Ctrl+F10 and F2 are keys of the machine: the program takes them.
      await open(`${base}?seed=${SEED}`);
      // (The first call of an export puts the export itself in its place: the spy comes back.)
      await evaluate(`window.tavroTaken = []; const down = Module._web_key_down;
        const spy = (m) => { const r = down(m); Module._web_key_down = spy;
                             tavroTaken.push(UTF8ToString(Module._web_key_text()) + ':' + m + ':' + r); return r; };
        Module._web_key_down = spy; true`);
      for (const key of ['F2', 'Ctrl+F10', 'Escape', 'Home', 'End', 'ArrowUp', 'ArrowDown', 'F1', 'F10']) {
        await tap(key);
        await sleep(150);
      }
      const taken = await evaluate('tavroTaken');
      check(JSON.stringify(taken) === JSON.stringify(['F2:0:1', 'F10:2:1', 'Escape:0:1', 'Home:0:1', 'End:0:1',
                                                      'ArrowUp:0:1', 'ArrowDown:0:1', 'F1:0:1', 'F10:0:1']),
            `${name}: every key of the row is a key of the machine (Ctrl+F10 with Ctrl)`, JSON.stringify(taken));
      // An arrow held down repeats; lifted, it stops.
      await evaluate(`tavroTaken = []; true`);
      const arrow = await evaluate(`(() => {
        const b = document.querySelector('${touchKey('ArrowRight')}').getBoundingClientRect();
        return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
      await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [arrow] }, session);
      await sleep(900);
      await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }, session);
      const held = (await evaluate('tavroTaken')).length;
      await sleep(400);
      const afterLift = (await evaluate('tavroTaken')).length;
      check(held >= 3 && held <= 10 && afterLift === held && (await evaluate('tavroTaken')).every((t) => t === 'ArrowRight:0:1'),
            `${name}: an arrow held for 0.9 s repeats, and stops when lifted`, `${held} then ${afterLift}`);
    }
  }
  await send('Emulation.setTouchEmulationEnabled', { enabled: false }, session);
  await send('Emulation.clearDeviceMetricsOverride', {}, session);
  await setViewport(1024, 768, 1);
  await open(`${base}?seed=${SEED}`);
  check(!(await evaluate(`document.body.classList.contains('touch')`)), 'with a mouse the row of keys is not shown');
  await evaluate(`document.getElementById('touch').click()`);
  check(await evaluate(`document.body.classList.contains('touch') && localStorage.getItem('tavro-touch-keys') == 'on'`),
        'the bar\'s switch "Клавиши" shows the row, and the choice is kept');
  await evaluate(`document.getElementById('touch').click()`);
  check(!(await evaluate(`document.body.classList.contains('touch')`)), 'and hides it again');

  // Idle at the main menu, with the machine busy beside it.
  startLoad();
  let idle;
  try {
    await sleep(1000);
    idle = await idleMeasure();
  } finally {
    stopLoad();
  }
  console.log(`idle at the main menu beside ${LOAD_JOBS} busy jobs: median ${percent(idle.median)} ` +
              `of a core (windows ${idle.shares.map(percent).join(', ')}), ${idle.wakeups} wakeups`);
  check(idleOk(idle), 'the idle page uses under 1 % of a core and does not wake, on a busy machine',
        `${percent(idle.median)}, ${idle.wakeups} wakeups`);
  // The same measure sees a wait that polls (the page's key wait given a short timeout), on
  // a quiet machine and beside the busy jobs alike.
  await evaluate(`window.tavroWaitKey = TavroPage.waitKey;
    TavroPage.waitKey = (ms) => tavroWaitKey(ms < 0 || ms > 4 ? 4 : ms); true`);
  await pressAndWait('Right');
  for (const busy of [false, true]) {
    let polling;
    if (busy) startLoad();
    try {
      polling = await idleMeasure();
    } finally {
      stopLoad();
    }
    const where = busy ? `beside ${LOAD_JOBS} busy jobs` : 'without them';
    console.log(`a polling wait ${where}: median ${percent(polling.median)}, mean ${percent(polling.mean)} ` +
                `of a core (windows ${polling.shares.map(percent).join(', ')}), ${polling.wakeups} wakeups`);
    check(!idleOk(polling) && polling.wakeups >= POLLING_WAKEUPS_PER_WINDOW * IDLE_WINDOWS &&
            polling.mean >= POLLING_CPU_SHARE,
          `the idle measure catches a polling wait ${where}, by its wakeups and its processor time, with margins`,
          `mean ${percent(polling.mean)}, ${polling.wakeups} wakeups`);
  }
  await evaluate(`TavroPage.waitKey = tavroWaitKey; true`);
  await pressAndWait('Left');
  check(differingPixels(await canvasPicture(), menu) === 0, 'the main menu again after Right, Left');

  // F1: help, the browser's own action prevented, no other page opened.
  await evaluate(`window.tavroPrevented = [];
    window.addEventListener('keydown', (e) => tavroPrevented.push(e.key + ':' + e.defaultPrevented));
    true`);
  await pressAndWait('F1');
  picture = await canvasPicture();
  check(differingPixels(picture, menu) > 1000, 'F1 shows help', `${differingPixels(picture, menu)} pixels changed`);
  check(JSON.stringify(await evaluate('tavroPrevented')) === '["F1:true"]',
        'the page keeps F1 from the browser', JSON.stringify(await evaluate('tavroPrevented')));
  check((await pageTargets()).length === 1, 'no page of the browser opened on F1');
  await screenshot('web_help.png');
  // Esc does not leave help, and the key line does not say it does.
  await pressAndWait('Esc');
  check(differingPixels(await canvasPicture(), picture) === 0, 'Esc does not leave help');
  const keyLine = await evaluate(`document.getElementById('keys').textContent.replace(/\\s+/g, ' ')`);
  check(!/Esc/.test(keyLine) && /F1 — справка/.test(keyLine) && /Выход из подсистемы/.test(keyLine),
        'the key line names no Esc and says how help is left', keyLine);
  // The last topic leaves help with a farewell page.
  await pressAndWait('End');
  await pressAndWait('Enter');
  await pressAndWait('Enter');
  check(differingPixels(await canvasPicture(), menu) === 0, 'help leaves the main menu as it was');

  // Files: one through the bar, one written through the program's file layer, and a
  // configuration that the program reads after the reload.
  const uploadFile = path.join(work, 'zadanie.dat');
  const uploadBytes = Buffer.from('Datumaro por robot3.c: \u0001\u0002\u0003\nfino', 'latin1');
  fs.writeFileSync(uploadFile, uploadBytes);
  const { root } = await send('DOM.getDocument', {}, session);
  const { nodeId } = await send('DOM.querySelector', { nodeId: root.nodeId, selector: '#upload-file' }, session);
  await send('DOM.setFileInputFiles', { nodeId, files: [uploadFile] }, session);
  await until('the upload to be stored',
              () => evaluate(`TavroPage.storedFiles().includes('zadanie.dat')`), 10000);
  await evaluate(`(() => {
    const s = FS.open('/tavro/variant7.dat', 'w');
    FS.write(s, new Uint8Array([7, 0, 255, 13, 10]), 0, 5);
    FS.close(s);
    FS.writeFile('/tavro/tavro.cfg', ${JSON.stringify(CONFIG_PANEL_BLUE)});
    return TavroPage.whenStored();
  })()`);
  await open(`${base}?seed=${SEED}`);
  const stored = await evaluate(`TavroPage.storedFiles()`);
  check(JSON.stringify(stored) === '["tavro.cfg","variant7.dat","zadanie.dat"]',
        'the stored files survive a reload', JSON.stringify(stored));
  check(Buffer.from(await evaluate(`Array.from(FS.readFile('/tavro/zadanie.dat'))`)).equals(uploadBytes),
        'an uploaded file keeps its bytes');
  check(JSON.stringify(await evaluate(`Array.from(FS.readFile('/tavro/variant7.dat'))`)) === '[7,0,255,13,10]',
        'a file the program writes keeps its bytes');
  check(differingPixels(await canvasPicture(), blueMenu) === 0,
        'the program reads tavro.cfg from the storage (the headless picture with that file)');

  // Download through the bar.
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  await send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  await evaluate(`document.getElementById('stored').value = 'zadanie.dat';
    document.getElementById('download').click(); true`);
  await until('the download', () => fs.existsSync(path.join(downloads, 'zadanie.dat')) &&
                                    fs.statSync(path.join(downloads, 'zadanie.dat')).size === uploadBytes.length, 10000);
  check(fs.readFileSync(path.join(downloads, 'zadanie.dat')).equals(uploadBytes),
        '"Сохранить .dat" downloads the stored file');
  await evaluate(`FS.unlink('/tavro/tavro.cfg'); TavroPage.whenStored()`);
  // From here on every download is saved under its own id, and read from there.
  await send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads,
                                              eventsEnabled: true });
  const downloadOf = async (what, action) => {
    const count = downloadsBegun.length;
    await action();
    const begun = await until(what, () => downloadsBegun.length > count &&
                                          downloadsDone.has(downloadsBegun[count].guid) &&
                                          downloadsBegun[count], 10000);
    return { name: begun.name, text: fs.readFileSync(path.join(downloads, begun.guid), 'utf8'),
             count: downloadsBegun.length - count };
  };

  // Hercules, chosen before the start.
  await open(`${base}?hercules&seed=${SEED}`);
  picture = await canvasPicture();
  check(differingPixels(picture, herculesMenu) === 0, 'with ?hercules the page is the headless Hercules picture',
        `${differingPixels(picture, herculesMenu)} pixels differ`);
  const hercules = wrongCentres(await canvasPicture(`document.getElementById('screen')`), herculesMenu);
  check(hercules.wrong === 0, 'the Hercules picture is scaled sharply too', `${hercules.wrong} wrong${hercules.first}`);
  await screenshot('web_main_menu_hercules.png');

  // The hints, chosen by ?hints or by the check box, which starts the page again.
  await open(`${base}?seed=${SEED}`);
  check(!(await evaluate(`document.getElementById('hints').checked || Module.arguments.includes('--hints')`)),
        'without ?hints the box is clear and the program has no --hints');
  await evaluate(`document.getElementById('hints').click()`);
  await until('the page to start again with ?hints', () => evaluate(`location.search.includes('hints')`));
  await until('the program to wait for a key',
              () => evaluate(`typeof TavroPage == 'object' && TavroPage.state == 'waiting'`));
  check(await evaluate(`document.getElementById('hints').checked && Module.arguments.includes('--hints')`),
        'the check box starts the program with --hints, and stays ticked');

  // The card's links start the page again with the other parameters kept.
  const linkSearch = (id) => evaluate(`new URL(document.getElementById('${id}').href).search`);
  const herculesSearch = await linkSearch('adapter-hercules');
  check(herculesSearch === `?seed=${SEED}&hints&hercules`, 'the Hercules link keeps ?hints and ?seed=',
        herculesSearch);
  await evaluate(`document.getElementById('adapter-hercules').click()`);
  await until('the page to start again with ?hercules', () => evaluate(`location.search.includes('hercules')`));
  await until('the program to wait for a key',
              () => evaluate(`typeof TavroPage == 'object' && TavroPage.state == 'waiting'`));
  const started = await evaluate(`Module.arguments.join(' ')`);
  check(/--hercules/.test(started) && /--hints/.test(started) && new RegExp(`--seed ${SEED}\\b`).test(started) &&
          (await evaluate(`document.getElementById('hints').checked`)),
        'the Hercules link starts the program with --hercules, --hints and --seed', started);
  check(differingPixels(await canvasPicture(), herculesMenu) === 0, 'and with the Hercules card');
  const egaSearch = await linkSearch('adapter-ega');
  check(egaSearch === `?seed=${SEED}&hints`, 'the EGA link leaves out only ?hercules', egaSearch);

  // The language's links too: EN keeps the card, the hints and the seed; on the English
  // page the card's links and the check box keep the language, and RU leaves out only ?lang.
  check((await linkSearch('lang-en')) === `?seed=${SEED}&hints&hercules&lang=en` &&
          (await evaluate(`document.getElementById('lang-ru').getAttribute('aria-current')`)) === 'true',
        'the EN link keeps ?hints, ?seed= and ?hercules', await linkSearch('lang-en'));
  await evaluate(`document.getElementById('lang-en').click()`);
  await until('the page to start again with ?lang=en', () => evaluate(`location.search.includes('lang=en')`));
  await until('the program to wait for a key',
              () => evaluate(`typeof TavroPage == 'object' && TavroPage.state == 'waiting'`));
  const inEnglish = await evaluate(`Module.arguments.join(' ')`);
  check(/--lang en/.test(inEnglish) && /--hercules/.test(inEnglish) && /--hints/.test(inEnglish) &&
          new RegExp(`--seed ${SEED}\\b`).test(inEnglish) && (await evaluate(`document.getElementById('hints').checked`)) &&
          (await evaluate(`document.getElementById('lang-en').getAttribute('aria-current')`)) === 'true' &&
          differingPixels(await canvasPicture(), englishHerculesMenu) === 0,
        'the EN link starts the program with --lang en, --hercules, --hints and --seed: the English Hercules menu',
        inEnglish);
  const switched = { ega: await linkSearch('adapter-ega'), ru: await linkSearch('lang-ru') };
  check(switched.ega === `?seed=${SEED}&hints&lang=en` && switched.ru === `?seed=${SEED}&hints&hercules`,
        'on the English page the EGA link keeps ?lang=en, the RU link leaves out only ?lang', JSON.stringify(switched));
  await evaluate(`document.getElementById('hints').click()`);
  await until('the page to start again without ?hints', () => evaluate(`!location.search.includes('hints')`));
  await until('the program to wait for a key',
              () => evaluate(`typeof TavroPage == 'object' && TavroPage.state == 'waiting'`));
  check((await evaluate(`location.search`)) === `?seed=${SEED}&hercules&lang=en` &&
          /--lang en/.test(await evaluate(`Module.arguments.join(' ')`)),
        'the check box keeps ?lang=en', await evaluate(`location.search`));

  // F11: the browser's own away from the results screens; on the demonstration's graph
  // menu, the download of its samples, the file the headless program writes.
  await open(`${base}?seed=${SEED}`);
  await evaluate(`window.tavroPrevented = [];
    window.addEventListener('keydown', (e) => tavroPrevented.push(e.key + ':' + e.defaultPrevented));
    true`);
  for (const k of ['Right', 'Enter', 'Enter']) await pressAndWait(k); // the key box of frame 0
  await evaluate(`tavroPrevented = []; TavroPage.state = 'sent'`);
  await press('x'); // the animation, 100 frames of 100 ms
  await sleep(500);
  const begunBefore = downloadsBegun.length;
  await press('F11');
  await until('the question after the animation', () => evaluate(`TavroPage.state == 'waiting'`), 30000);
  check(downloadsBegun.length === begunBefore &&
          JSON.stringify(await evaluate('tavroPrevented')) === '["x:true","F11:false"]',
        'F11 while the demonstration animates downloads nothing and is left to the browser',
        JSON.stringify(await evaluate('tavroPrevented')));
  await pressAndWait('y'); // the graphs: the graph menu
  const graphMenu = await canvasPicture();
  const wakeupsBefore = await evaluate('TavroPage.wakeups');
  const csv = await downloadOf('the results download', () => press('F11'));
  check(/^variant31-\d{8}-\d{6}\.csv$/.test(csv.name) && csv.count === 1,
        'F11 on the graph menu downloads one variant31-DATE-TIME.csv', csv.name);
  const statusText = await evaluate(`document.getElementById('status').textContent`);
  check(statusText === 'Результаты сохранены: ' + csv.name, 'the status line names the file', statusText);
  await screenshot('web_results_saved.png');
  check(JSON.stringify((await evaluate('tavroPrevented')).slice(-1)) === '["F11:true"]',
        'the page keeps F11 from the browser on the graph menu');
  await sleep(300);
  check(differingPixels(await canvasPicture(), graphMenu) === 0 &&
          (await evaluate('TavroPage.wakeups')) === wakeupsBefore &&
          (await evaluate(`TavroPage.state`)) === 'waiting',
        'the program never sees F11: the graph menu waits as it was');
  const rows = csvRows(csv.text), expectedRows = csvRows(results);
  check(rows.length === 102 && rows.every((r) => r.length === 14) && rows[0].join(',') === expectedRows[0].join(','),
        'the results: a header and 101 rows of 14 cells', `${rows.length} rows; header ${rows[0]}`);
  // The page's wasm and the desktop program compute with different mathematical libraries:
  // the same numbers to within their last digits.
  let unlike = 0, exact = 0, firstUnlike = '';
  for (let i = 1; i < Math.max(rows.length, expectedRows.length); i++) {
    for (let j = 0; j < 14; j++) {
      const a = rows[i]?.[j], b = expectedRows[i]?.[j];
      if (a === b) exact++;
      const same = a === b || (a !== '' && b !== '' && a !== undefined && b !== undefined &&
                               Math.abs(Number(a) - Number(b)) <= 1e-9 * Math.max(1, Math.abs(Number(b))));
      if (!same && unlike++ === 0) firstUnlike = `row ${i} cell ${j}: ${a} against ${b}`;
    }
  }
  console.log(`the results: ${exact} of ${101 * 14} cells the same text as the headless program's`);
  check(unlike === 0, 'the results are the samples the headless program writes', `${unlike} cells differ, ${firstUnlike}`);
  try {
    const stored = await evaluate(`FS.readdir('/tmp').filter((n) => n.endsWith('.csv')).length +
                                   TavroPage.storedFiles().filter((n) => n.endsWith('.csv')).length`);
    check(stored === 0, 'the results are not left in the browser\'s storage', String(stored));
  } catch (error) {
    check(false, 'the results are not left in the browser\'s storage', String(error));
  }
  // In English the status line says it in English.
  await open(`${base}?lang=en&seed=${SEED}`);
  for (const k of ['Right', 'Enter', 'Enter']) await pressAndWait(k);
  await evaluate(`TavroPage.state = 'sent'`);
  await press('x');
  await until('the question after the animation', () => evaluate(`TavroPage.state == 'waiting'`), 30000);
  await pressAndWait('y');
  const englishCsv = await downloadOf('the results download in English', () => press('F11'));
  const englishStatus = await evaluate(`document.getElementById('status').textContent`);
  check(differingPixels(await canvasPicture(), englishGraphMenu) === 0 &&
          differingPixels(englishGraphMenu, demoGraphMenu) > 0,
        'with ?lang=en the demonstration\'s graph menu is the headless English picture');
  check(englishStatus === 'Results saved: ' + englishCsv.name && /^variant31-/.test(englishCsv.name),
        'with ?lang=en the status line names the file in English', englishStatus);
  await screenshot('web_english_results_saved.png');

  // ?seed= takes every seed --seed takes, and says so when it cannot take one.
  await open(`${base}?seed=${LARGEST_SEED}`);
  for (const k of PROBLEM) await pressAndWait(k);
  picture = await canvasPicture();
  check(differingPixels(picture, largestSeed) === 0, `?seed=${LARGEST_SEED} draws the problem --seed ${LARGEST_SEED} draws`,
        `${differingPixels(picture, largestSeed)} pixels differ`);
  await open(`${base}?seed=4294967296`);
  check(/seed не принят/.test(await evaluate(`document.getElementById('status').textContent`)),
        '?seed=4294967296 is refused with a note');

  // A textbook problem and a formula typed into it, as in the headless run.
  await open(`${base}?seed=${SEED}`);
  for (const k of DIALOGUE) await pressAndWait(k);
  picture = await canvasPicture();
  check(differingPixels(picture, syntaxError) === 0,
        'a problem, a Cyrillic answer and its syntax error are the headless picture',
        `${differingPixels(picture, syntaxError)} pixels differ`);
  await screenshot('web_problem.png');
  // Help from inside the editor: the deepest wait of the program comes back to the same place.
  for (const k of ['F1', 'End', 'Enter', 'Enter']) await pressAndWait(k);
  check(differingPixels(await canvasPicture(), syntaxError) === 0,
        'help from the formula editor comes back to the same screen');

  // Full screen on Alt+Enter, the picture 4:3 as large as the screen allows; Alt+Enter again
  // leaves it.
  await press('Alt+Enter');
  const fullScreen = `document.fullscreenElement &&
    (() => { const a = TavroPage.area();
             return { id: document.fullscreenElement.id, width: a.cssW, height: a.cssH,
                      screenWidth: innerWidth, screenHeight: innerHeight }; })()`;
  const fills = (f) => f && f.id === 'screen-box' && Math.abs(f.width * 3 - f.height * 4) <= 4 &&
                       (Math.abs(f.width - f.screenWidth) < 1 || Math.abs(f.height - f.screenHeight) < 1);
  const full = await until('the picture full screen', async () => {
    const f = await evaluate(fullScreen);
    return fills(f) && f;
  }, 5000).catch(() => evaluate(fullScreen));
  check(fills(full), 'Alt+Enter shows the picture full screen, 4:3', JSON.stringify(full));
  await screenshot('web_full_screen.png');
  await press('Alt+Enter');
  await until('the end of full screen', () => evaluate('!document.fullscreenElement'), 5000);

  // Ctrl+C: the alarm on a square wave, then the emergency exit.
  await evaluate(`window.tavroTones = [];
    const tone = TavroPage.tone;
    TavroPage.tone = (hz) => { tone(hz); tavroTones.push([hz, TavroPage.speaker().wave]); };
    true`);
  await press('Ctrl+C');
  await until('the emergency exit', () => evaluate(`TavroPage.state == 'ended'`), 15000);
  const tones = await evaluate('tavroTones');
  check(JSON.stringify(tones.slice(0, 4)) ===
          '[[2000,"square"],[1000,"square"],[500,"square"],[1000,"square"]]' &&
          tones[tones.length - 1][0] === 0 && tones[tones.length - 1][1] === null,
        'Ctrl+C sounds the alarm as a square wave and ends it', JSON.stringify(tones));
  check((await evaluate('TavroPage.exitCode')) === 5, 'Ctrl+C ends the program with code 5');

  // Right, Right, Enter: the end of work.
  await open(`${base}?seed=${SEED}`);
  await pressAndWait('Right');
  await pressAndWait('Right');
  await press('Enter');
  await until('the program to end', () => evaluate(`TavroPage.state == 'ended'`), 10000);
  check((await evaluate('TavroPage.exitCode')) === 0, 'Right, Right, Enter end the program with code 0');
  check(await evaluate(`getComputedStyle(document.getElementById('keys')).visibility == 'hidden'`),
        'the key line is gone when the program has ended');
  await screenshot('web_ended.png');

  // Without the server: the page starts from what the browser kept, a problem is answered,
  // and a file is saved and read back.
  await stopServer();
  serverStopped = true;
  const asked = requests.length;
  await open(`${base}?seed=${ANSWER_SEED}`);
  for (const k of ANSWER) await pressAndWait(k);
  picture = await canvasPicture();
  check(differingPixels(picture, answered) === 0, 'without the server the page starts and a problem is answered',
        `${differingPixels(picture, answered)} pixels differ`);
  await screenshot('web_offline_answer.png');

  // The session record of every visit, downloaded from the bar: JSON Lines, with this visit's
  // start and its answer; kept across a reload and appended to.
  const record = await downloadOf('the record download',
                                  () => evaluate(`document.getElementById('record').click(); true`));
  const lines = jsonLines(record.text);
  check(/^tavro-record-\d{8}\.jsonl$/.test(record.name) && lines.bad === 0 && lines.endsWithNewline &&
          lines.events.length > 0,
        'without a name "Журнал" downloads tavro-record-DATE.jsonl, every line JSON',
        `${record.name}, ${lines.bad} bad lines, first: ${lines.firstBad}`);
  const visit = lines.events.slice(lines.events.map((e) => e.event).lastIndexOf('start'));
  const versionLine = spawnSync(tavroBinary, ['--version'], { encoding: 'utf8' }).stdout.trim();
  check(visit[0] && visit[0].event === 'start' && visit[0].seed === Number(ANSWER_SEED) && visit[0].card === 'EGA' &&
          visit[0].version === versionLine && visit[0].configuration === null &&
          /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$/.test(visit[0].time),
        'the record: this visit\'s start, with its seed, card and version', JSON.stringify(visit[0]));
  const answers = visit.filter((e) => e.event === 'answer');
  check(visit.some((e) => e.event === 'problem' && e.problem === 12) && answers.length === 1 &&
          answers[0].problem === 12 && answers[0].question === 1 && answers[0].text === 'u/(2 sin α)' &&
          answers[0].verdict === 'right' && typeof answers[0].seconds === 'number',
        'the record: problem 12 and its answer u/(2 sin α), right', JSON.stringify(visit.slice(1)));
  const ends = lines.events.filter((e) => e.event === 'end').map((e) => e.code);
  check(ends.includes(5) && ends.includes(0), 'the record keeps the ends of earlier visits (codes 5 and 0)',
        JSON.stringify(ends));
  await evaluate('TavroPage.whenStored()');
  await open(`${base}?seed=${SEED}`);
  const again = await downloadOf('the record download after a reload',
                                 () => evaluate(`document.getElementById('record').click(); true`));
  const more = jsonLines(again.text.slice(record.text.length));
  check(again.text.startsWith(record.text) && more.bad === 0 && more.events.length === 1 &&
          more.events[0].event === 'start' && more.events[0].seed === Number(SEED),
        'after a reload the record holds the last visit and the new start after it',
        JSON.stringify(more.events));

  // The student's name: typed into the bar's field, kept by the browser, given to the
  // program as --student at the next start, and part of the record's download name.
  check(typeof (await evaluate('TavroPage.persisted')) === 'boolean',
        'the page asks the browser to keep its storage (navigator.storage.persist)');
  await evaluate(`(() => { const f = document.getElementById('student'); f.value = ' Иванова Мария ';
    f.dispatchEvent(new Event('change')); return true; })()`);
  check(/следующем запуске/.test(await evaluate(`document.getElementById('status').textContent`)),
        'a new name is said to go into the record at the next start');
  await open(`${base}?seed=${SEED}`);
  const named = await evaluate(`[document.getElementById('student').value, Module.arguments]`);
  const studentAt = named[1].indexOf('--student');
  check(named[0] === 'Иванова Мария' && studentAt >= 0 && named[1][studentAt + 1] === 'Иванова Мария',
        'the name "Студент" is kept across a reload and given to the program as --student NAME', JSON.stringify(named));
  const today = await evaluate(`(() => { const d = new Date();
    return d.getFullYear() + String(d.getMonth() + 1).padStart(2, '0') + String(d.getDate()).padStart(2, '0'); })()`);
  const namedRecord = await downloadOf('the named record download',
                                       () => evaluate(`document.getElementById('record').click(); true`));
  check(namedRecord.name === `tavro-record-Иванова_Мария-${today}.jsonl` && namedRecord.text.startsWith(again.text),
        '"Журнал" downloads tavro-record-NAME-DATE.jsonl', namedRecord.name);
  // Clearing the record asks first; "Нет" keeps it, "Да" leaves only this visit's lines.
  const recordText = () => evaluate(`new TextDecoder().decode(FS.readFile('/tavro/tavro-record.jsonl'))`);
  const before = await recordText();
  await evaluate(`document.getElementById('record-clear').click(); true`);
  const question = await until('the question', () => evaluate(`document.getElementById('ask').open &&
    document.getElementById('ask-text').textContent`), 5000);
  await screenshot('web_record_clear.png');
  await evaluate(`document.getElementById('ask-no').click(); true`);
  await sleep(200);
  check(/^Очистить журнал\?/.test(question) && (await recordText()) === before &&
          !(await evaluate(`document.getElementById('ask').open`)),
        'clearing the record asks a yes/no question, and "Нет" keeps it', question);
  await evaluate(`document.getElementById('record-clear').click(); true`);
  await until('the question again', () => evaluate(`document.getElementById('ask').open`), 5000);
  await evaluate(`document.getElementById('ask-yes').click(); true`);
  await until('the record cleared', () => evaluate(`/очищен/.test(document.getElementById('status').textContent)`), 5000);
  const clearedText = await recordText();
  const cleared = jsonLines(clearedText);
  check(cleared.bad === 0 && cleared.events.length === 1 && cleared.events[0].event === 'start' &&
          before.endsWith(clearedText) && clearedText.length < before.length,
        '"Да" clears the record but for this visit\'s start', JSON.stringify(cleared.events));
  await pressAndWait('Right');
  await pressAndWait('Left');
  await evaluate('TavroPage.whenStored()');
  await open(`${base}?seed=${SEED}`);
  const afterClear = jsonLines(await recordText());
  check(afterClear.bad === 0 && afterClear.events.map((e) => e.event).join(' ') === 'start start',
        'after clearing, the program goes on writing the record, and the next visit appends to it',
        JSON.stringify(afterClear.events));
  await evaluate(`localStorage.removeItem('tavro-student'); true`);

  await evaluate(`FS.writeFile('/tavro/offline.dat', new Uint8Array([1, 2, 3, 250])); TavroPage.whenStored()`);
  await open(`${base}?seed=${SEED}`);
  check(JSON.stringify(await evaluate(`Array.from(FS.readFile('/tavro/offline.dat'))`)) === '[1,2,3,250]',
        'without the server a saved file is read back after a reload');
  check(requests.length === asked, 'the server was not reached', requests.slice(asked).join(', '));

  // A new build: its worker (a new cache name) and a changed page. The next visit installs
  // it and drops the old cache; the visit after that shows the new page.
  await startServer();
  serverStopped = false;
  const NEW_CACHE = `tavro-${version}-newbuild`;
  replaced.set('tavro_sw.js', worker.replace(kept.names[0], NEW_CACHE));
  replaced.set('tavro.html', fs.readFileSync(path.join(pageDir, 'tavro.html'), 'utf8')
    .replace('<title>', '<title>(new build) '));
  await open(`${base}?seed=${SEED}`);
  const names = await until('the new cache', () => evaluate(`caches.keys().then((n) =>
    n.length == 1 && n[0] == '${NEW_CACHE}' ? n : null)`), 20000).catch(() => null);
  check(names !== null, 'a new build\'s worker replaces the old cache', JSON.stringify(names));
  const notice = await until('the note of the new version', () => evaluate(`(() => {
    const t = document.getElementById('status').textContent;
    return /новая версия/.test(t) && t; })()`), 10000).catch(() => null);
  check(notice !== null, 'the page says that the new version starts at the next visit', notice);
  await open(`${base}?seed=${SEED}`);
  check(/^\(new build\)/.test(await evaluate('document.title')), 'the next visit shows the new build');
  check(differingPixels(await canvasPicture(), menu) === 0, 'the new build runs the program');

  check(problems.length === 0, 'no console error', problems.join('; '));
  const others = requests.filter((r) => !SITE_FILES.includes(r) && r !== PROBLEM_INDEX);
  check(others.length === 0, 'the page asks the server for nothing but its own files (and the index of the site\'s problems)',
        others.join(', '));
  check(requests.includes(PROBLEM_INDEX) &&
          (await evaluate('TavroPage.problems.length')) === (siteProblems ? siteProblems.length : 0),
        'the page looks for the index of the site\'s problems and loads what it names');

  // A record that cannot be opened (a folder in its place) is told in the status line, and
  // the program goes on. (The program also tells it on standard error, the console.)
  await evaluate(`FS.unlink('/tavro/tavro-record.jsonl'); FS.mkdir('/tavro/tavro-record.jsonl');
    FS.writeFile('/tavro/marker.dat', new Uint8Array([1])); TavroPage.whenStored()`);
  await open(`${base}?seed=${SEED}`);
  const told = await evaluate(`document.getElementById('status').textContent`);
  check(told === 'Протокол не ведётся: /tavro/tavro-record.jsonl' &&
          differingPixels(await canvasPicture(), menu) === 0,
        'a record that cannot be opened is told in the status line, and the program goes on', told);


  // ---- the site's problems ----
  //
  // A site built with a teacher's problem (as scripts/web.sh --problems DIR builds it: the
  // build's own steps run on a copy of the site), served from a site of its own: the page
  // loads the problem at start, ?problems-only=27 draws it as --problems-only 27 does, and
  // after one visit it still loads without the server.
  const problemSite = path.join(work, 'problem-site');
  fs.cpSync(pageDir, problemSite, { recursive: true });
  const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const teacherProblems = path.join(sourceDir, 'tests/e2e/problems');
  const PROBLEM_FILES = [PROBLEM_INDEX, 'problems/disc.toml'];
  const problemSiteFiles = [...PAGE_FILES, ...PROBLEM_FILES];
  const steps = [
    ['-DSITE_DIR=' + problemSite, '-DPROBLEMS_DIR=' + teacherProblems, '-P', path.join(sourceDir, 'cmake/web_problems.cmake')],
    ['-DSOURCE_DIR=' + sourceDir, '-DPAGE_DIR=' + problemSite,
     '-DFILES=' + problemSiteFiles.filter((f) => f !== 'tavro_sw.js').join(','), '-P', path.join(sourceDir, 'cmake/web_worker.cmake')],
  ];
  for (const step of steps) {
    const made = spawnSync('cmake', step, { encoding: 'utf8' });
    if (made.status !== 0) throw new Error('cmake ' + step.join(' ') + ': ' + made.stderr);
  }
  check(JSON.stringify(listFiles(problemSite)) === JSON.stringify([...problemSiteFiles].sort()) &&
          JSON.stringify(JSON.parse(fs.readFileSync(path.join(problemSite, PROBLEM_INDEX), 'utf8'))) === '["disc.toml"]',
        'a site with a teacher\'s problem holds problems/disc.toml and the index ["disc.toml"]',
        JSON.stringify(listFiles(problemSite)));
  const problemKeys = script(PROBLEM);
  const teacherProblem = headlessPicture('teacher_problem', ['--problems', teacherProblems, '--problems-only', '27'],
                                         '', problemKeys, []);
  const firstProblem = headlessPicture('first_problem', [], '', problemKeys, []);
  check(differingPixels(teacherProblem, firstProblem) > 0,
        'headless, --problems-only 27 draws another problem than the textbook\'s first of the seed');
  const problemRequests = [];
  let problemServer = siteServer(problemSite, problemSiteFiles, problemRequests);
  await new Promise((resolve) => problemServer.listen(0, '127.0.0.1', resolve));
  const problemPort = problemServer.address().port;
  const problemBase = `http://127.0.0.1:${problemPort}/tavro.html?seed=${SEED}&problems-only=27`;
  try {
    const problemsBefore = problems.length;
    await open(problemBase);
    const loaded = await evaluate(`[TavroPage.problems, Module.arguments,
      Array.from(FS.readFile('/site-problems/disc.toml')).length,
      document.getElementById('adapter-hercules').getAttribute('href')]`);
    const only = loaded[1].indexOf('--problems-only');
    check(JSON.stringify(loaded[0]) === '["disc.toml"]' && loaded[2] === fs.statSync(path.join(teacherProblems, 'disc.toml')).size &&
            only >= 0 && loaded[1][only + 1] === '27' && /problems-only=27/.test(loaded[3]),
          'the page loads the site\'s problem at start, passes ?problems-only=27 as --problems-only 27 and keeps it when the card is switched',
          JSON.stringify(loaded));
    for (const k of PROBLEM) await pressAndWait(k);
    picture = await canvasPicture();
    check(differingPixels(picture, teacherProblem) === 0,
          'with ?problems-only=27 the teacher\'s problem is drawn, as headless with --problems and --problems-only 27',
          `${differingPixels(picture, teacherProblem)} pixels differ`);
    await screenshot('web_teacher_problem.png');
    const keptProblems = await until('the service worker to keep the problems', () => evaluate(`(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (!registration.active || !navigator.serviceWorker.controller) return null;
      const names = await caches.keys();
      if (names.length !== 1) return null;
      const files = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1));
      return files.includes('${PROBLEM_INDEX}') ? files.sort() : null;
    })()`), 20000).catch((error) => ({ error: String(error) }));
    check(JSON.stringify(keptProblems) === JSON.stringify(problemSiteFiles.filter((f) => f !== 'tavro_sw.js').sort()),
          'the service worker keeps the site\'s problems with the page\'s files', JSON.stringify(keptProblems));
    // Without the server.
    problemServer.closeAllConnections();
    await new Promise((resolve) => problemServer.close(resolve));
    serverStopped = true;
    const askedBefore = problemRequests.length;
    await open(problemBase);
    check(JSON.stringify(await evaluate('TavroPage.problems')) === '["disc.toml"]',
          'without the server the page still loads the site\'s problem');
    for (const k of PROBLEM) await pressAndWait(k);
    picture = await canvasPicture();
    check(differingPixels(picture, teacherProblem) === 0 && problemRequests.length === askedBefore,
          'without the server the teacher\'s problem is drawn with ?problems-only=27',
          `${differingPixels(picture, teacherProblem)} pixels differ, ${problemRequests.length - askedBefore} requests`);
    await screenshot('web_teacher_problem_offline.png');
    check(problems.length === problemsBefore, 'no console error on the site with problems',
          problems.slice(problemsBefore).join('; '));
    // A list the program does not take: it does not start, and the status line says why
    // (the program's own message is on the console).
    await send('Page.navigate', { url: problemBase.replace('problems-only=27', 'problems-only=99') }, session);
    await until('the program to refuse the list', () => evaluate(`typeof TavroPage == 'object' && TavroPage.state == 'ended'`));
    const refused = await evaluate(`[TavroPage.exitCode, document.getElementById('status').textContent]`);
    const messages = problems.splice(problemsBefore);
    check(refused[0] === 2 && /^Программа не запущена: .*--problems-only: no problem 99/.test(refused[1]) &&
            messages.length === 1 && /--problems-only: no problem 99/.test(messages[0]),
          '?problems-only=99 on a site of 27 problems: the program does not start, and the status line says why',
          JSON.stringify([refused, messages]));
    serverStopped = false;
  } finally {
    problemServer.closeAllConnections();
    problemServer.close();
  }

  // ---- the SCORM package, and the page in a learning management system ----
  //
  // The package unpacked: imsmanifest.xml with SCORM 1.2's required elements, and every
  // file it names, the site's files as they are. Then the system: scorm-again's SCORM 1.2
  // runtime as window.API of a page that opens the package's page in a frame, served from
  // a site of its own (its own storage and worker).
  const zip = path.join(webBuild, `tavro-scorm-${siteVersion}.zip`);
  const lmsRoot = path.join(work, 'lms');
  const packageDir = path.join(lmsRoot, 'package');
  fs.mkdirSync(packageDir, { recursive: true });
  const unzip = spawnSync('cmake', ['-E', 'tar', 'xf', zip], { cwd: packageDir, encoding: 'utf8' });
  check(unzip.status === 0, `tavro-scorm-${siteVersion}.zip unpacks (scripts/web.sh --scorm)`, unzip.stderr);
  const packageFiles = unzip.status === 0 ? listFiles(packageDir) : [];
  check(JSON.stringify(packageFiles) === JSON.stringify([...SITE_FILES, 'imsmanifest.xml'].sort()) &&
          SITE_FILES.every((f) => fs.readFileSync(path.join(packageDir, f)).equals(fs.readFileSync(path.join(pageDir, f)))),
        'the SCORM package holds imsmanifest.xml and the site\'s files', JSON.stringify(packageFiles));
  const manifestText = unzip.status === 0 ? fs.readFileSync(path.join(packageDir, 'imsmanifest.xml'), 'utf8') : '';
  // The manifest read back by the browser's XML parser, against the elements and attributes
  // SCORM 1.2 requires of a package of one sharable content object.
  const manifestFacts = await evaluate(`(() => {
    const doc = new DOMParser().parseFromString(${JSON.stringify(manifestText)}, 'application/xml');
    if (doc.getElementsByTagName('parsererror').length) return { error: doc.documentElement.textContent };
    const CP = 'http://www.imsproject.org/xsd/imscp_rootv1p1p2', ADLCP = 'http://www.adlnet.org/xsd/adlcp_rootv1p2';
    const kids = (e, name) => e ? [...e.children].filter((c) => c.namespaceURI === CP && c.localName === name) : [];
    const one = (e, name) => kids(e, name)[0] || null;
    const root = doc.documentElement;
    const metadata = one(root, 'metadata');
    const organizations = one(root, 'organizations');
    const organization = kids(organizations, 'organization');
    const chosen = organization.find((o) => o.getAttribute('identifier') === organizations.getAttribute('default'));
    const items = chosen ? kids(chosen, 'item') : [];
    const resources = kids(one(root, 'resources'), 'resource');
    const ids = [root, ...organization, ...items, ...resources].map((e) => e.getAttribute('identifier'));
    return {
      root: root.namespaceURI === CP && root.localName === 'manifest' && !!root.getAttribute('identifier'),
      schema: one(metadata, 'schema')?.textContent.trim(),
      schemaversion: one(metadata, 'schemaversion')?.textContent.trim(),
      organization: !!chosen && !!one(chosen, 'title')?.textContent.trim(),
      items: items.map((i) => ({ ref: i.getAttribute('identifierref'), title: !!one(i, 'title')?.textContent.trim() })),
      resources: resources.map((r) => ({ id: r.getAttribute('identifier'), type: r.getAttribute('type'),
                                         scormtype: r.getAttributeNS(ADLCP, 'scormtype'), href: r.getAttribute('href'),
                                         files: kids(r, 'file').map((f) => f.getAttribute('href')) })),
      uniqueIds: ids.every(Boolean) && new Set(ids).size === ids.length,
    };
  })()`);
  const sco = manifestFacts.resources?.[0];
  check(manifestFacts.root && manifestFacts.schema === 'ADL SCORM' && manifestFacts.schemaversion === '1.2' &&
          manifestFacts.organization && manifestFacts.uniqueIds && manifestFacts.items.length === 1 &&
          manifestFacts.items[0].title && manifestFacts.resources.length === 1 && manifestFacts.items[0].ref === sco.id &&
          sco.type === 'webcontent' && sco.scormtype === 'sco' && sco.href === 'tavro.html',
        'the manifest has SCORM 1.2\'s required elements: metadata 1.2, a default organization whose item is the page, a SCO resource',
        JSON.stringify(manifestFacts));
  check(sco && JSON.stringify([...sco.files].sort()) === JSON.stringify([...SITE_FILES].sort()) &&
          sco.files.every((f) => fs.existsSync(path.join(packageDir, f))),
        'the manifest names every file of the package, and each is in it', JSON.stringify(sco?.files));

  const LMS_STUDENT = 'Петрова, Анна';
  fs.writeFileSync(path.join(lmsRoot, 'lms.html'), `<!doctype html>
<html><head><meta charset="utf-8"><title>LMS</title><link rel="icon" href="data:,">
<style>body { margin: 0; background: #dde; font: 14px sans-serif; } header { padding: 4px 8px; }
iframe { border: 0; width: 100vw; height: calc(100vh - 28px); display: block; }</style>
<script src="scorm12.js"></script>
<script>
  window.API = new Scorm12API({ logLevel: 5, autocommit: false });
  // ?resume=DATA: a later session, with what the page kept in the last one.
  const resume = new URLSearchParams(location.search).get('resume');
  if (resume !== null) { API.cmi.suspend_data = resume; API.cmi.core.entry = 'resume'; }
  API.cmi.core.student_id = 's-17';
  API.cmi.core.student_name = ${JSON.stringify(LMS_STUDENT)};
  window.lmsCalls = [];
  for (const name of ['LMSInitialize', 'LMSCommit', 'LMSFinish'])
    API.on(name, () => lmsCalls.push(name));
  window.sco = () => document.getElementById('sco').contentWindow;
</script></head>
<body><header>Курс: кинематика — TAVRO</header>
<iframe id="sco" src="package/tavro.html?seed=${ANSWER_SEED}"></iframe></body></html>`);
  const LMS_TYPES = { ...TYPES, '.xml': 'application/xml' };
  const lmsServer = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
    const file = name === 'scorm12.js' ? SCORM_RUNTIME : path.join(lmsRoot, name);
    if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': LMS_TYPES[path.extname(name)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => lmsServer.listen(0, '127.0.0.1', resolve));
  const lmsBase = `http://127.0.0.1:${lmsServer.address().port}/lms.html`;
  try {
    check(fs.existsSync(SCORM_RUNTIME), 'scorm-again is installed (scripts/deps.sh web)', SCORM_RUNTIME);
    const problemsBefore = problems.length;
    const openLms = async (query = '') => {
      await send('Page.navigate', { url: lmsBase + query }, session);
      await until('the program in the system\'s frame to wait for a key', () => evaluate(`typeof sco == 'function' &&
        typeof sco().TavroPage == 'object' && sco().TavroPage.state == 'waiting'`));
      await evaluate(`sco().document.getElementById('screen').focus(); true`);
    };
    // Keys go to the frame that has the focus: the page's canvas.
    const scoPress = async (name) => {
      await evaluate(`sco().TavroPage.state = 'sent'`);
      await press(name);
      await until(`the program to take ${name}`, () => evaluate(`sco().TavroPage.state == 'waiting' || sco().TavroPage.state == 'ended'`));
    };
    const cmi = () => evaluate(`JSON.parse(JSON.stringify(API.cmi))`);
    // A time span as the runtime keeps it: the page writes HH:MM:SS.SS, and the runtime
    // gives it back without the hundredths' trailing zeros (00:00:00.1, 00:00:10).
    const TIMESPAN = /^\d{2,4}:\d\d:\d\d(\.\d{1,2})?$/;
    await openLms();
    const started = await evaluate(`[sco().Module.arguments, sco().document.getElementById('student').value,
                                     sco().document.getElementById('student').readOnly, lmsCalls]`);
    const at = started[0].indexOf('--student');
    check(at >= 0 && started[0][at + 1] === LMS_STUDENT && started[1] === LMS_STUDENT && started[2] &&
            JSON.stringify(started[3]) === '["LMSInitialize","LMSCommit"]',
          'in a learning management system: LMSInitialize, and cmi.core.student_name is the student (--student)',
          JSON.stringify(started));
    let data = await cmi();
    check(data.core.lesson_status === 'incomplete', 'the status is "incomplete" from the start', data.core.lesson_status);
    // Problem 12: the first answer right, the second wrong, then the hidden key skips the
    // second and the third; the closing box and the farewell; the assignment's form and its
    // answers; the end of work.
    const RIGHT = [...'u/(2 sin ', 'F3', 'a', ')', 'Enter', 'Enter'];
    const WRONG = ['u', 'Enter', 'Enter'];
    for (const k of ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', ...RIGHT, ...WRONG]) await scoPress(k);
    data = await cmi();
    const interactions = (data.interactions.childArray ?? Object.values(data.interactions)).filter((i) => i && i.id);
    const shown = interactions.map((i) => [i.id, i.type, i.student_response, i.result]);
    check(JSON.stringify(shown) === JSON.stringify([['12-1', 'fill-in', 'u/(2 sin α)', 'correct'],
                                                    ['12-2', 'fill-in', 'u', 'wrong']]),
          'each answer is an interaction: id problem-question, fill-in, the typed text, correct or wrong', JSON.stringify(interactions));
    check(interactions.length === 2 && interactions.every((i) => TIMESPAN.test(i.latency) &&
                                                                  /^\d\d:\d\d:\d\d$/.test(i.time)),
          'with its latency and time', JSON.stringify(interactions.map((i) => [i.latency, i.time])));
    check(data.core.score.raw === '', 'no score before the problem is done', JSON.stringify(data.core.score));
    await screenshot('web_lms_frame.png');
    await evaluate(`lmsCalls.length = 0; true`);
    await press('Ctrl+F7');
    for (const k of ['Esc', 'Esc']) await scoPress(k);
    data = await cmi();
    check(data.core.score.raw === '33' && data.core.score.min === '0' && data.core.score.max === '100' &&
            data.core.lesson_status === 'incomplete' && (await evaluate('lmsCalls')).includes('LMSCommit'),
          'after the problem: score 33 (one of three questions right at the first attempt), status "incomplete", committed',
          JSON.stringify([data.core.score, data.core.lesson_status, await evaluate('lmsCalls')]));
    for (const k of ['Enter', 'Enter', 'F10', 'Enter', 'Enter', 'Right', 'Right']) await scoPress(k);
    check((await cmi()).core.lesson_status === 'incomplete',
          'the assignment checked but no problem answered: still "incomplete"');
    await evaluate(`sco().TavroPage.state = 'sent'`);
    await press('Enter');
    await until('the end of work', () => evaluate(`sco().TavroPage.state == 'ended'`), 10000);
    data = await cmi();
    const calls = await evaluate('lmsCalls');
    check(TIMESPAN.test(data.core.session_time) && !/^0+:00:00(\.0+)?$/.test(data.core.session_time) &&
            data.core.exit === '' && calls[calls.length - 1] === 'LMSFinish' && calls.filter((c) => c === 'LMSFinish').length === 1,
          'at the end of work: cmi.core.session_time, cmi.core.exit, LMSFinish',
          JSON.stringify([data.core.session_time, data.core.exit, calls]));
    await screenshot('web_lms_ended.png');
    // A second session, resumed with what the first kept: every question answered, the
    // first one wrong at first: "incomplete" still, then the assignment checked: "completed".
    // The score counts both sessions' questions: 3 of 6 right at the first attempt, 50.
    const kept = data.suspend_data;
    check(JSON.stringify(JSON.parse(kept || '{}')) ===
            '{"questions":3,"firstRight":1,"problemDone":false,"taskDone":true}',
          'the first session keeps what it counted in cmi.suspend_data', kept);
    // (Resumed as if the first session had not checked the assignment.)
    await openLms('?resume=' + encodeURIComponent(JSON.stringify({ ...JSON.parse(kept), taskDone: false })));
    const RIGHT_2 = [...'u/(2b sin ', 'F3', 'a', ')', 'Enter', 'Enter'];
    const RIGHT_3 = ['F3', 'w', 'Down', 'A', 'B', 'Up', 'Enter', 'Enter'];
    for (const k of ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', ...WRONG, ...RIGHT, ...RIGHT_2, ...RIGHT_3]) await scoPress(k);
    data = await cmi();
    const results = (data.interactions.childArray ?? Object.values(data.interactions)).filter((i) => i && i.id)
      .map((i) => i.id + ':' + i.result).join(' ');
    check(results === '12-1:wrong 12-1:correct 12-2:correct 12-3:correct' && data.core.score.raw === '50' &&
            data.core.lesson_status === 'incomplete',
          'every question answered, the first wrong at first: score 50 over both sessions, without the assignment "incomplete"',
          JSON.stringify([results, data.core.score, data.core.lesson_status]));
    for (const k of ['Enter', 'Enter', 'F10', 'Enter', 'Enter']) await scoPress(k);
    data = await cmi();
    check(data.core.lesson_status === 'completed' &&
            JSON.parse(data.suspend_data).questions === 6 && JSON.parse(data.suspend_data).firstRight === 3,
          'a problem answered and the assignment\'s answers checked: "completed", what was counted kept in suspend_data',
          JSON.stringify([data.core.lesson_status, data.suspend_data]));
    // The page left while the program runs (pagehide): the session suspended and finished.
    await evaluate(`lmsCalls.length = 0; document.getElementById('sco').src = 'about:blank'; true`);
    await until('the page to leave the frame', () => evaluate(`lmsCalls.includes('LMSFinish')`), 10000).catch(() => {});
    data = await cmi();
    check(data.core.exit === 'suspend' && TIMESPAN.test(data.core.session_time) &&
            JSON.stringify(await evaluate('lmsCalls')) === '["LMSCommit","LMSFinish"]',
          'a page left while the program runs: cmi.core.exit "suspend", the session time, LMSFinish',
          JSON.stringify([data.core.exit, data.core.session_time, await evaluate('lmsCalls')]));
    check(problems.length === problemsBefore, 'no console error in the system\'s page and its frame',
          problems.slice(problemsBefore).join('; '));
  } finally {
    lmsServer.closeAllConnections();
    lmsServer.close();
  }

  console.log(`\n${passed} passed, ${failed} failed`);
  exitCode = failed === 0 ? 0 : 1;
} catch (error) {
  console.log('FAILED ' + (error.stack || error));
  if (problems.length) console.log('console: ' + problems.join('; '));
  console.log(`\n${passed} passed, ${failed + 1} failed`);
} finally {
  stopLoad();
  // Chromium writes its profile until it has ended.
  const ended = new Promise((resolve) => {
    if (browser.exitCode !== null || browser.signalCode !== null) resolve();
    else browser.once('exit', resolve);
  });
  send('Browser.close').catch(() => {});
  const timer = setTimeout(() => browser.kill('SIGKILL'), 5000);
  await ended;
  clearTimeout(timer);
  server.close();
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  fs.rmSync(work, { recursive: true, force: true, maxRetries: 5 });
}
process.exit(exitCode);
