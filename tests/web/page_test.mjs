// The page in headless Chromium: it loads without a console error, draws the main menu
// pixel for pixel as the headless front end does, takes keys, opens help on F1 without the
// browser's own help, keeps its files in the browser's storage across a reload, lets the
// program end, and idles without using the processor.
//
// Usage: node page_test.mjs PAGE_DIR TAVRO_BINARY OUT_DIR
//   PAGE_DIR      the browser build (tavro.html, tavro.js, tavro.wasm)
//   TAVRO_BINARY  the desktop program, for the headless reference pictures
//   OUT_DIR       where the review pictures go
// Exit code 77: skipped (no browser or no browser build); 1: a check failed.
//
// Chromium is driven through its DevTools protocol over a pipe, by the small client below:
// nothing is installed for it.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const SKIP = 77;
const IDLE_SECONDS = 10;
const IDLE_CPU_LIMIT = 0.01; // of one core
const SEED = '1';

const [pageDir, tavroBinary, outDir] = process.argv.slice(2).map((a) => path.resolve(a));
if (!pageDir || !tavroBinary || !outDir) {
  console.error('usage: node page_test.mjs PAGE_DIR TAVRO_BINARY OUT_DIR');
  process.exit(2);
}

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
for (const file of ['tavro.html', 'tavro.js', 'tavro.wasm']) {
  if (!fs.existsSync(path.join(pageDir, file))) skip(`no ${file} in ${pageDir} (scripts/web.sh)`);
}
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

// The headless program's picture of the key wait after a key script (none: the first
// wait), in a folder of its own (with a tavro.cfg when given).
function headlessPicture(name, args, config = '', keys = '') {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'keys.txt'), keys);
  if (config) fs.writeFileSync(path.join(dir, 'tavro.cfg'), config);
  const run = spawnSync(tavroBinary, ['--headless', '--keys', 'keys.txt', '--seed', SEED,
                                      '--exit-snap', 'first.png', ...args],
                        { cwd: dir, encoding: 'utf8' });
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

// ---- the page's server: the three files, every request remembered ----

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const requests = [];
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
  requests.push(name);
  const file = path.join(pageDir, name);
  if (!['tavro.html', 'tavro.js', 'tavro.wasm'].includes(name) || !fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': TYPES[path.extname(name)], 'Cache-Control': 'no-store' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/tavro.html`;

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

// The canvas as RGB bytes.
async function canvasPicture() {
  const data = await evaluate(`(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(s) };
  })()`);
  return { width: data.width, height: data.height, rgb: Buffer.from(data.rgb, 'base64') };
}

async function screenshot(name) {
  const { data } = await send('Page.captureScreenshot', { format: 'png' }, session);
  fs.writeFileSync(path.join(outDir, name), Buffer.from(data, 'base64'));
}

const KEYS = {
  F1: { key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 },
  End: { key: 'End', code: 'End', windowsVirtualKeyCode: 35 },
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  'Alt+Enter': { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, modifiers: 1 },
  'Ctrl+C': { key: 'c', code: 'KeyC', windowsVirtualKeyCode: 67, modifiers: 2 },
  // Typed characters; the first on a Russian layout.
  'ф': { key: 'ф', code: 'KeyA', windowsVirtualKeyCode: 65, text: 'ф' },
  ')': { key: ')', code: 'Digit0', windowsVirtualKeyCode: 48, text: ')', modifiers: 8 },
};

async function press(name) {
  const k = KEYS[name];
  await send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', ...k }, session);
  await send('Input.dispatchKeyEvent', { type: 'keyUp', ...k, text: undefined }, session);
}

// The program has taken the key and waits for the next one.
async function pressAndWait(name) {
  await evaluate(`TavroPage.state = 'sent'`);
  await press(name);
  await until(`the program to take ${name}`, () => evaluate(`TavroPage.state == 'waiting'`));
}

// CPU seconds of Chromium's renderer processes.
async function rendererCpuSeconds() {
  const { processInfo } = await send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

const CONFIG_PANEL_BLUE =
  '// panel colour 1\n1161111114 1121011111\n1161111111 1111111411\n';

let exitCode = 1;
try {
  const menu = headlessPicture('ega', []);
  const herculesMenu = headlessPicture('hercules', ['--hercules']);
  const blueMenu = headlessPicture('configured', [], CONFIG_PANEL_BLUE);
  // The individual assignment's first textbook problem: an answer typed with a Russian
  // layout is a syntax error, which the formula parser reports by an exception.
  const DIALOGUE = ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', 'ф', ')', 'Enter'];
  const syntaxError = headlessPicture('dialogue', [], '', DIALOGUE.map(
    (k) => (KEYS[k].text && k !== 'Enter' ? `"${k}"` : k)).join(' '));

  const [target] = await pageTargets();
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId: target.targetId, flatten: true }));
  listeners.push((m) => {
    if (m.sessionId !== session) return;
    if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
      problems.push('console: ' + m.params.args.map((a) => a.value ?? a.description).join(' '));
    else if (m.method === 'Runtime.exceptionThrown')
      problems.push('exception: ' + (m.params.exceptionDetails.exception?.description ??
                                     m.params.exceptionDetails.text));
    else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error')
      problems.push('log: ' + m.params.entry.text);
  });
  await send('Runtime.enable', {}, session);
  await send('Log.enable', {}, session);
  await send('Page.enable', {}, session);

  // The main menu, as the headless front end draws it.
  await open(`${base}?seed=${SEED}`);
  let picture = await canvasPicture();
  check(picture.width === 640 && picture.height === 350, 'the canvas has the size of the EGA page',
        `${picture.width}x${picture.height}`);
  check(differingPixels(picture, menu) === 0, 'the main menu is the headless picture, pixel for pixel',
        `${differingPixels(picture, menu)} pixels differ`);
  await screenshot('web_main_menu.png');

  // Idle at the main menu.
  await sleep(1000);
  const cpuBefore = await rendererCpuSeconds();
  const wallBefore = Date.now();
  await sleep(IDLE_SECONDS * 1000);
  const idle = ((await rendererCpuSeconds()) - cpuBefore) / ((Date.now() - wallBefore) / 1000);
  console.log(`idle CPU of the renderer at the main menu: ${(idle * 100).toFixed(2)} % of a core ` +
              `over ${IDLE_SECONDS} s`);
  check(idle < IDLE_CPU_LIMIT, 'the idle page uses under 1 % of a core', `${(idle * 100).toFixed(2)} %`);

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

  // Hercules, chosen before the start.
  await open(`${base}?hercules&seed=${SEED}`);
  picture = await canvasPicture();
  check(differingPixels(picture, herculesMenu) === 0, 'with ?hercules the page is the headless Hercules picture',
        `${differingPixels(picture, herculesMenu)} pixels differ`);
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

  // Full screen on Alt+Enter, the picture still 4:3; Alt+Enter again leaves it.
  await press('Alt+Enter');
  const full = await until('full screen', () => evaluate(`document.fullscreenElement &&
    (() => { const r = document.getElementById('screen').getBoundingClientRect();
             return { id: document.fullscreenElement.id, width: r.width, height: r.height }; })()`), 5000)
    .catch(() => null);
  check(full && full.id === 'screen-box' && Math.abs(full.width * 3 - full.height * 4) <= 4,
        'Alt+Enter shows the picture full screen, 4:3', JSON.stringify(full));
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
  await screenshot('web_ended.png');

  check(problems.length === 0, 'no console error', problems.join('; '));
  const others = requests.filter((r) => !['tavro.html', 'tavro.js', 'tavro.wasm'].includes(r));
  check(others.length === 0, 'the page asks the server for nothing but its three files', others.join(', '));

  console.log(`\n${passed} passed, ${failed} failed`);
  exitCode = failed === 0 ? 0 : 1;
} catch (error) {
  console.log('FAILED ' + (error.stack || error));
  if (problems.length) console.log('console: ' + problems.join('; '));
  console.log(`\n${passed} passed, ${failed + 1} failed`);
} finally {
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
