// The page's side of the browser front end (src/platform/web_host.cpp): the canvas, the
// key presses, the speaker, full screen, and the files of the program in the browser's
// persistent storage with the bar that uploads and downloads them, the session record kept
// there and downloaded from the bar, and the results of a simulation downloaded on F11.
//
// The program runs on the page's own thread. It waits for keys and pauses by returning to
// the browser (waitKey, sleep) and going on when the promise settles, so an idle page does
// nothing at all.

var TavroPage = (function () {
  'use strict';

  // The program's current folder: tavro.cfg and the students' .dat files.
  const STORAGE = '/tavro';
  const O_ACCMODE = 3; // the access bits of an open file's flags: non-zero when written
  // The session record (--record), kept with the files and appended to at every visit.
  const RECORD_NAME = 'tavro-record.jsonl';
  const RECORD = STORAGE + '/' + RECORD_NAME;

  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('screen');
  const screenBox = document.getElementById('screen-box');
  const statusLine = document.getElementById('status');
  const storedList = document.getElementById('stored');
  const uploadButton = document.getElementById('upload');
  const uploadInput = document.getElementById('upload-file');
  const downloadButton = document.getElementById('download');
  const recordButton = document.getElementById('record');

  const page = {
    state: 'loading', // 'running', 'waiting' (for a key), 'ended'
    exitCode: null,
    wakeups: 0, // how often the program came back from a wait or a pause
  };

  function say(text) {
    statusLine.textContent = text;
  }
  page.say = say;

  // ---- the screen ----
  //
  // The program draws its page into `source`, one pixel a pixel of the card. The visible
  // canvas has one canvas pixel to a pixel of the screen, whatever the zoom; the picture
  // in it is scaled as the window scales it (web_layout): the page is first enlarged by
  // whole factors, each pixel repeated, into `enlarged`, and that is drawn smoothly into
  // the 4:3 area. Every pixel of the page so keeps a core of its own colour, with blends
  // only at the borders between pixels.

  const source = document.createElement('canvas');
  const enlarged = document.createElement('canvas');
  let sourceContext = null;
  let enlargedContext = null;
  let screenContext = null;
  let image = null;
  let opened = false;
  const area = { x: 0, y: 0, w: 0, h: 0, factorX: 1, factorY: 1 }; // in canvas pixels

  page.openScreen = function (width, height) {
    source.width = width;
    source.height = height;
    sourceContext = source.getContext('2d', { alpha: false });
    image = sourceContext.createImageData(width, height);
    opened = true;
    layout();
  };

  page.draw = function (rgba, width, height) {
    if (!opened || image.width !== width || image.height !== height) page.openScreen(width, height);
    image.data.set(rgba);
    sourceContext.putImageData(image, 0, 0);
    show();
  };

  // The place of the picture for the canvas's size, and the enlarged canvas for it.
  function layout() {
    if (!opened) return;
    const out =
      Module['_web_layout'](canvas.width, canvas.height, source.width, source.height) >> 2;
    [area.x, area.y, area.w, area.h, area.factorX, area.factorY] = HEAP32.subarray(out, out + 6);
    const w = source.width * area.factorX, h = source.height * area.factorY;
    if (enlarged.width !== w || enlarged.height !== h || !enlargedContext) {
      enlarged.width = w;
      enlarged.height = h;
      enlargedContext = enlarged.getContext('2d', { alpha: false });
    }
  }

  function show() {
    if (!opened || area.w <= 0 || area.h <= 0) return;
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(source, 0, 0, enlarged.width, enlarged.height);
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low'; // the linear filter the factors are chosen for
    screenContext.drawImage(enlarged, area.x, area.y, area.w, area.h);
  }

  // The canvas takes the size of its box in the screen's own pixels.
  function resize(width, height) {
    width = Math.max(1, width);
    height = Math.max(1, height);
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width; // clears the canvas
    canvas.height = height;
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, width, height);
    layout();
    show();
  }

  function watchSize() {
    screenContext = canvas.getContext('2d', { alpha: false });
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const w = entry.contentRect.width * devicePixelRatio;
      const h = entry.contentRect.height * devicePixelRatio;
      // The box as the screen's pixels cut it, where the browser tells it (a browser that
      // emulates another screen may tell it without the zoom: then the page's own rounding).
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (box && Math.abs(box.inlineSize - w) < 2 && Math.abs(box.blockSize - h) < 2)
        resize(box.inlineSize, box.blockSize);
      else
        resize(Math.round(w), Math.round(h));
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);
    }
  }

  // The page as the program drew it, and where the picture stands (for the page's test).
  page.source = source;
  page.area = function () {
    const scale = canvas.clientWidth / canvas.width;
    return Object.assign({}, area, {
      cssX: area.x * scale, cssY: area.y * scale, cssW: area.w * scale, cssH: area.h * scale,
      canvasWidth: canvas.width, canvasHeight: canvas.height,
    });
  };

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (screenBox.requestFullscreen) {
      screenBox.requestFullscreen().catch(() => say('Браузер не разрешил полноэкранный режим.'));
    }
  }

  // ---- waiting ----

  let wake = null; // ends the program's key wait

  page.waitKey = function (timeoutMs) {
    page.state = 'waiting';
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        page.state = 'running';
        page.wakeups++;
        resolve();
      };
      if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
    });
  };

  page.sleep = function (ms) {
    return new Promise((resolve) => setTimeout(() => {
      page.wakeups++;
      resolve();
    }, ms));
  };

  // ---- the keyboard ----

  const KEY_TEXT_SIZE = 64; // as in web_host.cpp
  const KEY_NONE = 0, KEY_TAKEN = 1, KEY_FULLSCREEN = 2, KEY_DONE = 3;

  function onKeyDown(event) {
    if (page.state === 'loading' || page.state === 'ended') return;
    // The bar's own controls keep their keys.
    if (event.target instanceof Element && event.target.closest('#bar')) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    const text = Module['_web_key_text']();
    stringToUTF8(event.key, text, KEY_TEXT_SIZE);
    stringToUTF8(event.code, text + KEY_TEXT_SIZE, KEY_TEXT_SIZE);
    const action = Module['_web_key_down'](modifiers);
    if (action === KEY_NONE) return; // the browser's: reload, its own full screen, ...
    event.preventDefault();
    openAudio();
    if (action === KEY_FULLSCREEN) {
      if (!event.repeat) toggleFullscreen();
    } else if (action === KEY_DONE) {
      // done by the front end (F11's download); the program goes on waiting
    } else if (wake) {
      wake();
    }
  }

  // ---- the speaker: a square wave, allowed by the browser only after a key press ----

  const TONE_GAIN = 0.08;
  const SUSPEND_AFTER_MS = 1000; // a silent audio device is stopped, it costs time

  let audio = null;
  let gain = null;
  let oscillator = null;
  let suspendTimer = null;

  function openAudio() {
    if (audio) return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    audio = new AudioContextClass();
    gain = audio.createGain();
    gain.gain.value = TONE_GAIN;
    gain.connect(audio.destination);
    suspendSoon();
  }

  function suspendSoon() {
    if (suspendTimer !== null) clearTimeout(suspendTimer);
    suspendTimer = setTimeout(() => {
      suspendTimer = null;
      if (!oscillator) audio.suspend().catch(() => {});
    }, SUSPEND_AFTER_MS);
  }

  page.tone = function (hz) {
    if (!audio) return;
    if (hz > 0) {
      if (suspendTimer !== null) {
        clearTimeout(suspendTimer);
        suspendTimer = null;
      }
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      if (!oscillator) {
        oscillator = audio.createOscillator();
        oscillator.type = 'square';
        oscillator.connect(gain);
        oscillator.frequency.value = hz;
        oscillator.start();
      } else {
        oscillator.frequency.setValueAtTime(hz, audio.currentTime);
      }
    } else if (oscillator) {
      oscillator.stop();
      oscillator.disconnect();
      oscillator = null;
      suspendSoon();
    }
  };

  // What the speaker does now (for the page's test).
  page.speaker = function () {
    return { audio: audio ? audio.state : null, wave: oscillator ? oscillator.type : null };
  };

  // ---- the end of the program ----

  page.end = function (code) {
    page.state = 'ended';
    page.exitCode = code;
    // The program has left graphics mode.
    opened = false;
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, canvas.width, canvas.height);
    document.body.classList.add('ended');
    say(code === 5 ? 'Аварийный выход из программы (Ctrl+C). Чтобы начать снова, обновите страницу.'
                   : 'Работа с программой завершена. Чтобы начать снова, обновите страницу.');
  };

  // ---- files in the browser's storage ----

  let storing = false; // a copy into the storage is under way
  let storeAgain = false;
  let storedWaiters = [];

  function isProgramFile(name) {
    return /\.dat$/i.test(name) || name.toLowerCase() === 'tavro.cfg';
  }

  function storedFiles() {
    return FS.readdir(STORAGE).filter((name) => isProgramFile(name) &&
                                                FS.isFile(FS.stat(STORAGE + '/' + name).mode)).sort();
  }

  function showStoredFiles() {
    const names = storedFiles();
    const chosen = storedList.value;
    storedList.textContent = '';
    for (const name of names) storedList.add(new Option(name, name, false, name === chosen));
    if (names.length === 0) storedList.add(new Option('(файлов нет)', ''));
    storedList.disabled = downloadButton.disabled = names.length === 0;
  }

  // Copies the files into the persistent storage; calls made meanwhile are joined into one
  // more copy after it.
  function store() {
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    FS.syncfs(false, (error) => {
      storing = false;
      if (error) say('Не удалось сохранить файлы в хранилище браузера.');
      if (storeAgain) {
        storeAgain = false;
        store();
        return;
      }
      showStoredFiles();
      const waiters = storedWaiters;
      storedWaiters = [];
      for (const resolve of waiters) resolve();
    });
  }

  // Resolves when every file written so far is in the storage.
  page.whenStored = function () {
    if (!storing) return Promise.resolve();
    return new Promise((resolve) => storedWaiters.push(resolve));
  };

  // Every file the program (or the bar) writes, removes or renames in its folder is copied
  // into the storage at once: the program itself knows nothing of the storage. A file that
  // stays open, as the session record does, is copied at every write.
  function watchWrites() {
    const inStorage = (path) => typeof path === 'string' && path.startsWith(STORAGE + '/');
    const write = FS.write;
    FS.write = function (stream) {
      const result = write.apply(this, arguments);
      if (inStorage(stream.path)) store();
      return result;
    };
    const close = FS.close;
    FS.close = function (stream) {
      const written = inStorage(stream.path) && (stream.flags & O_ACCMODE) !== 0;
      const result = close.apply(this, arguments);
      if (written) store();
      return result;
    };
    for (const name of ['unlink', 'rename']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        store();
        return result;
      };
    }
  }

  function mountStorage() {
    FS.mkdir(STORAGE);
    FS.mount(IDBFS, {}, STORAGE);
    FS.chdir(STORAGE);
    addRunDependency('tavro-storage');
    FS.syncfs(true, (error) => {
      if (error) say('Хранилище браузера недоступно: файлы не сохранятся после закрытия страницы.');
      watchWrites();
      showStoredFiles();
      removeRunDependency('tavro-storage');
    });
  }

  async function upload() {
    const files = Array.from(uploadInput.files);
    uploadInput.value = '';
    const taken = [];
    for (const file of files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!isProgramFile(name)) {
        say('Файл «' + name + '» не загружен: нужен файл .dat (или tavro.cfg).');
        continue;
      }
      try {
        FS.writeFile(STORAGE + '/' + name, new Uint8Array(await file.arrayBuffer()));
        taken.push(name);
      } catch (error) {
        say('Файл «' + name + '» не удалось загрузить.');
      }
    }
    await page.whenStored();
    showStoredFiles();
    if (taken.length) say('Загружено в хранилище браузера: ' + taken.join(', ') + '.');
    canvas.focus();
  }

  // The browser downloads a file of the program's file system under name; false when it
  // cannot be read.
  page.downloadFile = function (path, name) {
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (error) {
      return false;
    }
    const blob = new Blob([bytes], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    return true;
  };

  function download() {
    const name = storedList.value;
    if (!name) return;
    if (!page.downloadFile(STORAGE + '/' + name, name)) {
      say('Файла «' + name + '» больше нет в хранилище браузера.');
      showStoredFiles();
      return;
    }
    canvas.focus();
  }

  // The session record of every visit so far.
  function downloadRecord() {
    if (!page.downloadFile(RECORD, RECORD_NAME))
      say('Журнал пуст: программа ещё ничего не записала.');
    canvas.focus();
  }

  page.storedFiles = storedFiles;

  // ---- working offline ----

  // The service worker keeps the page's files in the browser on the first visit, so that
  // later visits start without the network (web/worker.js). Browsers have it only on
  // https pages and on this computer's own (http://localhost).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const updating = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (updating && page.state !== 'ended')
        say('Загружена новая версия программы: она начнёт работу, когда страница будет обновлена.');
    });
    navigator.serviceWorker.register('tavro_sw.js').catch(() =>
      say('Браузер не сохранил программу: без сети страница не откроется.'));
  }

  // ---- start ----

  // The page's parameters become the program's options: ?hercules gives --hercules, ?hints
  // gives --hints, ?seed=N gives --seed N (N from 0 to 4294967295, as the option takes it).
  // The session record is always kept, in the browser's storage.
  const SEED_MAX = '4294967295';
  let notice = ''; // what the status line says when the program has started

  // Decimal digits (leading zeros allowed) whose value is at most SEED_MAX.
  function isSeed(text) {
    if (!/^\d+$/.test(text)) return false;
    const digits = text.replace(/^0+(?=\d)/, '');
    return digits.length < SEED_MAX.length || (digits.length === SEED_MAX.length && digits <= SEED_MAX);
  }

  function programArguments() {
    const args = ['--record', RECORD];
    if (params.has('hercules')) args.push('--hercules');
    if (params.has('hints')) args.push('--hints');
    const seed = params.get('seed');
    if (seed !== null) {
      if (isSeed(seed)) args.push('--seed', seed);
      else notice = 'Параметр seed не принят: нужно целое число от 0 до 4294967295.';
    }
    return args;
  }

  // The page's parameters with one switch (hercules, hints) on or off and the others kept,
  // as a query: "?hercules&seed=5".
  function querySwitched(name, on) {
    const next = new URLSearchParams(params);
    if (on) next.set(name, ''); else next.delete(name);
    return '?' + next.toString().replace(/(^|&)(hercules|hints)=(?=&|$)/g, '$1$2');
  }

  // The hints are a start option: the check box starts the page again with or without them.
  const hintsBox = document.getElementById('hints');
  hintsBox.checked = params.has('hints');
  hintsBox.addEventListener('change', () => {
    location.search = querySwitched('hints', hintsBox.checked);
  });

  // The card too: its links start the page again with the other parameters kept.
  const hercules = params.has('hercules');
  const egaLink = document.getElementById('adapter-ega');
  const herculesLink = document.getElementById('adapter-hercules');
  egaLink.href = querySwitched('hercules', false);
  herculesLink.href = querySwitched('hercules', true);
  (hercules ? herculesLink : egaLink).setAttribute('aria-current', 'true');

  window.addEventListener('keydown', onKeyDown);
  // The program's end unwinds its stack with an ExitStatus from inside a resumed wait,
  // where nobody catches it: that is the normal end, not an error.
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason instanceof ExitStatus) event.preventDefault();
  });
  uploadButton.addEventListener('click', () => uploadInput.click());
  uploadInput.addEventListener('change', upload);
  downloadButton.addEventListener('click', download);
  recordButton.addEventListener('click', downloadRecord);
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });

  Module['arguments'] = programArguments();
  watchSize();
  window.addEventListener('load', keepOffline);
  Module['preRun'] = [mountStorage];
  Module['onRuntimeInitialized'] = function () {
    page.state = 'running';
    say(notice);
    canvas.focus();
  };
  Module['onAbort'] = function () {
    page.state = 'ended';
    document.body.classList.add('ended');
    say(window.location.protocol === 'file:'
          ? 'Страницу нужно открыть через веб-сервер, например: python3 -m http.server'
          : 'Программа остановилась из-за внутренней ошибки. Обновите страницу.');
  };

  return page;
})();
