// The page's side of the browser front end (src/host/web_host.cpp): the canvas, the
// key presses, the speaker, full screen, and the files of the program in the browser's
// persistent storage with the bar that uploads and downloads them, the session record kept
// there and downloaded from the bar, the site's problem files given to the program, and the
// results of a simulation downloaded on F11;
// on a touch screen a row of the program's keys and the device's own keyboard; and, when a
// learning management system opens the page, its SCORM 1.2 reports.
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

  // ---- the page's language ----
  //
  // ?lang=en: the screens in English (--lang en), and the page's own texts too: those of
  // web/shell.html by its own table, the messages of this script by this one, each in
  // Russian and in English; {name} stands for what the message is given.
  const english = params.get('lang') === 'en';
  const MESSAGES = {
    fullscreenRefused: ['Браузер не разрешил полноэкранный режим.',
                        'The browser did not allow full screen.'],
    emergencyExit: ['Аварийный выход из программы (Ctrl+C). Чтобы начать снова, обновите страницу.',
                    'Emergency exit from the program (Ctrl+C). To start again, reload the page.'],
    ended: ['Работа с программой завершена. Чтобы начать снова, обновите страницу.',
            'The work with the program is over. To start again, reload the page.'],
    noFiles: ['(файлов нет)', '(no files)'],
    notStored: ['Не удалось сохранить файлы в хранилище браузера.',
                'The files could not be saved in the browser\'s storage.'],
    noStorage: ['Хранилище браузера недоступно: файлы не сохранятся после закрытия страницы.',
                'The browser\'s storage is not available: the files will not be kept once the page is closed.'],
    uploadRefused: ['Файл «{name}» не загружен: нужен файл .dat (или tavro.cfg).',
                    'The file "{name}" was not uploaded: a .dat file (or tavro.cfg) is needed.'],
    uploadFailed: ['Файл «{name}» не удалось загрузить.', 'The file "{name}" could not be uploaded.'],
    uploaded: ['Загружено в хранилище браузера: {names}.', 'Uploaded into the browser\'s storage: {names}.'],
    fileGone: ['Файла «{name}» больше нет в хранилище браузера.',
               'The file "{name}" is no longer in the browser\'s storage.'],
    recordEmpty: ['Журнал пуст: программа ещё ничего не записала.',
                  'The record is empty: the program has written nothing yet.'],
    clearRunning: ['Очистить журнал? Записи прошлых посещений будут удалены, записи этого останутся.',
                   'Clear the record? The entries of past visits will be removed, those of this one kept.'],
    clearAll: ['Очистить журнал? Все его записи будут удалены.',
               'Clear the record? All its entries will be removed.'],
    recordCleared: ['Журнал очищен.', 'The record is cleared.'],
    lmsStudent: ['Имя из системы дистанционного обучения', 'The name from the learning management system'],
    newName: ['Новое имя войдёт в журнал при следующем запуске программы (обновите страницу).',
              'The new name goes into the record at the next start of the program (reload the page).'],
    newVersion: ['Загружена новая версия программы: она начнёт работу, когда страница будет обновлена.',
                 'A new version of the program is loaded: it starts when the page is reloaded.'],
    notKept: ['Браузер не сохранил программу: без сети страница не откроется.',
              'The browser did not keep the program: the page will not open without the network.'],
    problemsMissing: ['Не загружены задачи сайта: {names}.', 'The site\'s problems not loaded: {names}.'],
    seedRefused: ['Параметр seed не принят: нужно целое число от 0 до 4294967295.',
                  'The parameter seed is not taken: a whole number from 0 to 4294967295 is needed.'],
    notStarted: ['Программа не запущена: параметры страницы не приняты ({why}).',
                 'The program has not started: the page\'s parameters are not taken ({why}).'],
    notServed: ['Страницу нужно открыть через веб-сервер, например: python3 -m http.server',
                'The page must be opened through a web server, for instance: python3 -m http.server'],
    internalError: ['Программа остановилась из-за внутренней ошибки. Обновите страницу.',
                    'The program stopped on an internal error. Reload the page.'],
  };

  // A message in the page's language, with what it is given in place of its {names}.
  function message(name, given = {}) {
    return MESSAGES[name][english ? 1 : 0].replace(/\{(\w+)\}/g, (all, key) => String(given[key]));
  }
  const canvas = document.getElementById('screen');
  const screenBox = document.getElementById('screen-box');
  const statusLine = document.getElementById('status');
  const storedList = document.getElementById('stored');
  const uploadButton = document.getElementById('upload');
  const uploadInput = document.getElementById('upload-file');
  const downloadButton = document.getElementById('download');
  const recordButton = document.getElementById('record');
  const recordClearButton = document.getElementById('record-clear');
  const studentField = document.getElementById('student');
  const touchKeys = document.getElementById('touch-keys');
  const touchButton = document.getElementById('touch');
  const keyboardButton = document.getElementById('keyboard');
  const typing = document.getElementById('typing');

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
      screenBox.requestFullscreen().catch(() => say(message('fullscreenRefused')));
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

  // A key press for the program: what the front end made of it (KEY_NONE: not a key of
  // the machine, the browser's own).
  function keyDown(key, code, modifiers) {
    const text = Module['_web_key_text']();
    stringToUTF8(key, text, KEY_TEXT_SIZE);
    stringToUTF8(code, text + KEY_TEXT_SIZE, KEY_TEXT_SIZE);
    const action = Module['_web_key_down'](modifiers);
    if (action === KEY_NONE) return action;
    openAudio();
    if (action === KEY_FULLSCREEN) {
      // the page's own
    } else if (action === KEY_DONE) {
      // done by the front end (F11's download); the program goes on waiting
    } else if (wake) {
      wake();
    }
    return action;
  }

  function takesKeys() {
    return page.state !== 'loading' && page.state !== 'ended';
  }

  function onKeyDown(event) {
    if (!takesKeys()) return;
    // The bar's own controls keep their keys.
    if (event.target instanceof Element && event.target.closest('#bar, #ask')) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    const action = keyDown(event.key, event.code, modifiers);
    if (action === KEY_NONE) return; // the browser's: reload, its own full screen, ...
    event.preventDefault();
    if (action === KEY_FULLSCREEN && !event.repeat) toggleFullscreen();
  }

  // Typed text, a character at a time, as the keys that type it.
  function typeText(text) {
    if (!takesKeys()) return;
    for (const character of text) keyDown(character === '\n' ? 'Enter' : character, '', 0);
  }

  // ---- touch: the program's keys in a row, and the device's own keyboard ----
  //
  // A key of the row acts when the finger touches it (held, an arrow or Backspace repeats);
  // the row never takes the focus, so the device's keyboard stays open. That keyboard types
  // into a field of its own, whose characters go to the program as typed keys; its Enter
  // and erase key are the program's Enter and Backspace.

  const REPEAT_AFTER_MS = 500;
  const REPEAT_EVERY_MS = 90;
  const TOUCH_SETTING = 'tavro-touch-keys';
  let repeatTimer = null;

  function stopRepeat() {
    if (repeatTimer !== null) clearTimeout(repeatTimer);
    repeatTimer = null;
    for (const held of touchKeys.querySelectorAll('.held')) held.classList.remove('held');
  }

  function pressTouchKey(button) {
    keyDown(button.dataset.key, button.dataset.key, button.dataset.ctrl ? 2 : 0);
  }

  function watchTouchKeys() {
    for (const button of touchKeys.querySelectorAll('button[data-key]')) {
      button.tabIndex = -1;
      button.addEventListener('pointerdown', (event) => {
        if (event.button !== 0 || !takesKeys()) return;
        event.preventDefault();
        stopRepeat();
        pressTouchKey(button);
        if (!button.dataset.repeat) return;
        button.classList.add('held');
        const again = () => {
          pressTouchKey(button);
          repeatTimer = setTimeout(again, REPEAT_EVERY_MS);
        };
        repeatTimer = setTimeout(again, REPEAT_AFTER_MS);
      });
      for (const name of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(name, stopRepeat);
    }
    // Neither a tap nor a click moves the focus away from the field of the device's keyboard.
    touchKeys.addEventListener('touchstart', (event) => {
      if (event.target.closest('button[data-key]')) event.preventDefault();
    }, { passive: false });
    touchKeys.addEventListener('mousedown', (event) => event.preventDefault());
    keyboardButton.tabIndex = -1;
    keyboardButton.addEventListener('click', () => {
      if (document.activeElement === typing) {
        typing.blur();
        canvas.focus();
      } else {
        typing.focus();
      }
    });
    typing.addEventListener('focus', () => keyboardButton.setAttribute('aria-pressed', 'true'));
    typing.addEventListener('blur', () => keyboardButton.setAttribute('aria-pressed', 'false'));
    // A keyboard that sends keys (a real one, or Enter on many on-screen ones) is read by
    // onKeyDown; what it leaves to the field arrives here.
    typing.addEventListener('input', (event) => {
      if (event.isComposing) return;
      if (event.inputType === 'deleteContentBackward') keyDown('Backspace', 'Backspace', 0);
      else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph')
        keyDown('Enter', 'Enter', 0);
      else if (event.data) typeText(event.data);
      typing.value = '';
    });
    typing.addEventListener('compositionend', (event) => {
      if (event.data) typeText(event.data);
      typing.value = '';
    });
    // The row: on a device whose pointer is a finger, or as the bar's switch sets it.
    const chosen = localStorage.getItem(TOUCH_SETTING);
    showTouchKeys(chosen !== null ? chosen === 'on' : matchMedia('(pointer: coarse)').matches);
    touchButton.addEventListener('click', () => {
      const on = !document.body.classList.contains('touch');
      localStorage.setItem(TOUCH_SETTING, on ? 'on' : 'off');
      showTouchKeys(on);
    });
  }

  function showTouchKeys(on) {
    document.body.classList.toggle('touch', on);
    touchButton.setAttribute('aria-pressed', String(on));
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
    closeLms('');
    // The program has left graphics mode.
    opened = false;
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, canvas.width, canvas.height);
    document.body.classList.add('ended');
    say(message(code === 5 ? 'emergencyExit' : 'ended'));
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
    if (names.length === 0) storedList.add(new Option(message('noFiles'), ''));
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
      if (error) say(message('notStored'));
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
    FS.write = function (stream, buffer, offset, length) {
      const result = write.apply(this, arguments);
      if (stream.path === RECORD) readRecord(buffer.subarray(offset, offset + length));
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
      if (error) say(message('noStorage'));
      try {
        visitBegins = FS.stat(RECORD).size;
      } catch (missing) {
        visitBegins = 0;
      }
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
        say(message('uploadRefused', { name }));
        continue;
      }
      try {
        FS.writeFile(STORAGE + '/' + name, new Uint8Array(await file.arrayBuffer()));
        taken.push(name);
      } catch (error) {
        say(message('uploadFailed', { name }));
      }
    }
    await page.whenStored();
    showStoredFiles();
    if (taken.length) say(message('uploaded', { names: taken.join(', ') }));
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
      say(message('fileGone', { name }));
      showStoredFiles();
      return;
    }
    canvas.focus();
  }

  // The session record of every visit so far, downloaded as tavro-record-NAME-DATE.jsonl
  // (the student's name as the bar has it, the date of the download).
  function recordName() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const date = `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}`;
    // A name is a file name's part: no folders, no characters a file system refuses.
    const name = studentName().replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, '').trim()
                              .replace(/\s+/g, '_').replace(/^\.+/, '');
    return 'tavro-record-' + (name ? name + '-' : '') + date + '.jsonl';
  }
  page.recordName = recordName;

  function downloadRecord() {
    if (!page.downloadFile(RECORD, recordName()))
      say(message('recordEmpty'));
    canvas.focus();
  }

  // Where this visit's lines begin in the record: clearing the record keeps them, so that
  // the lines still to come have their start.
  let visitBegins = 0;

  // A yes/no question in a box of the page; resolves true for "Да".
  function ask(text) {
    const box = document.getElementById('ask');
    document.getElementById('ask-text').textContent = text;
    return new Promise((resolve) => {
      box.addEventListener('close', () => resolve(box.returnValue === 'yes'), { once: true });
      box.returnValue = '';
      box.showModal();
    });
  }
  page.ask = ask;

  async function clearRecord() {
    const running = page.state !== 'ended' && page.state !== 'loading';
    const yes = await ask(message(running ? 'clearRunning' : 'clearAll'));
    if (yes) {
      try {
        const bytes = FS.readFile(RECORD);
        const kept = running ? bytes.subarray(Math.min(visitBegins, bytes.length)) : new Uint8Array(0);
        // The same file, shortened: the program goes on appending to it.
        FS.writeFile(RECORD, kept);
        visitBegins = 0;
        await page.whenStored();
        say(message('recordCleared'));
      } catch (error) {
        say(message('recordEmpty'));
      }
    }
    canvas.focus();
  }

  // The browser may drop a site's storage when its disk is short: the page asks it to keep
  // the students' files and the record (page.persisted: its answer, for the page's test).
  function keepStorage() {
    page.persisted = null;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then((kept) => { page.persisted = kept; }, () => { page.persisted = false; });
  }

  // ---- the student's name ----
  //
  // The bar's field "Студент", kept in the browser's storage, is given to the program as
  // --student NAME; a learning management system's name for the student takes its place.
  // The program writes it into the start of every visit's record.

  const STUDENT_SETTING = 'tavro-student';
  let lmsStudent = '';

  function studentName() {
    return (lmsStudent || studentField.value).trim();
  }

  function watchStudent() {
    studentField.value = localStorage.getItem(STUDENT_SETTING) || '';
    if (lmsStudent) {
      studentField.value = lmsStudent;
      studentField.readOnly = true;
      studentField.title = message('lmsStudent');
    }
    studentField.addEventListener('change', () => {
      localStorage.setItem(STUDENT_SETTING, studentField.value.trim());
      if (page.state !== 'loading')
        say(message('newName'));
    });
    studentField.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        studentField.blur();
        canvas.focus();
      }
    });
  }

  page.storedFiles = storedFiles;

  // ---- a learning management system (SCORM 1.2) ----
  //
  // A system that opens the page in a frame of its own offers the SCORM API (window.API in
  // a frame above). The page then reports what the program records: every answer as an
  // interaction, after every problem the score (the share of questions right at the first
  // attempt so far, 0 to 100) and the status ("incomplete", then "completed" once a problem
  // is answered and either the individual assignment's answers were checked or a variant of
  // the standard calculation was simulated), and at the end of work the session's time.
  // What it counted so far is kept in the system's suspend_data, for the next session.

  const lms = {
    api: null,
    began: 0,
    interactions: 0,
    questions: 0,  // the questions of the problems done so far
    firstRight: 0, // of them, right at the first attempt
    problemDone: false,
    taskDone: false,
    problem: null, // the problem under way: { number, questions, first: [verdicts] }
    finished: false,
    calls: [], // what the page asked of the system and what it said (for the page's test)
  };
  page.lms = lms;

  // The API of a SCORM 1.2 system: in this window or one above it, or above its opener.
  function findLmsApi() {
    const search = (start) => {
      let w = start;
      for (let depth = 0; w && depth < 16; depth++) {
        try {
          if (w.API && typeof w.API.LMSInitialize === 'function') return w.API;
        } catch (otherSite) {
          return null; // a frame of another site: its API is not ours to use
        }
        if (w.parent === w) break;
        w = w.parent;
      }
      return null;
    };
    return search(window) || (window.opener ? search(window.opener) : null);
  }

  function lmsCall(name, ...args) {
    let answer;
    try {
      answer = String(lms.api[name](...args));
    } catch (error) {
      answer = 'error: ' + error;
    }
    lms.calls.push([name, ...args, answer]);
    return answer;
  }
  const lmsSet = (element, value) => lmsCall('LMSSetValue', element, String(value));
  const lmsGet = (element) => lmsCall('LMSGetValue', element);

  // Seconds as SCORM 1.2 writes a time span: HH:MM:SS.SS.
  function timespan(seconds) {
    const centis = Math.max(0, Math.round(seconds * 100));
    const two = (n) => String(n).padStart(2, '0');
    return `${two(Math.floor(centis / 360000))}:${two(Math.floor(centis / 6000) % 60)}:` +
           `${two(Math.floor(centis / 100) % 60)}.${two(centis % 100)}`;
  }

  function openLms() {
    const api = findLmsApi();
    if (!api) return;
    lms.api = api;
    if (lmsCall('LMSInitialize', '') !== 'true') {
      lms.api = null;
      return;
    }
    lms.began = performance.now();
    lmsStudent = lmsGet('cmi.core.student_name').trim();
    try {
      const kept = JSON.parse(lmsGet('cmi.suspend_data') || '{}');
      if (Number.isInteger(kept.questions) && Number.isInteger(kept.firstRight) &&
          kept.questions >= kept.firstRight && kept.firstRight >= 0) {
        lms.questions = kept.questions;
        lms.firstRight = kept.firstRight;
      }
      lms.problemDone = kept.problemDone === true;
      lms.taskDone = kept.taskDone === true;
    } catch (notOurs) {
      // suspend_data of another kind: counted afresh
    }
    const status = lmsGet('cmi.core.lesson_status');
    if (status !== 'completed' && status !== 'passed') lmsSet('cmi.core.lesson_status', 'incomplete');
    lmsCall('LMSCommit', '');
    window.addEventListener('pagehide', () => closeLms(page.state === 'ended' ? '' : 'suspend'));
  }

  // The status and what was counted, told to the system and committed.
  function commitLms() {
    if (lms.problemDone && lms.taskDone) lmsSet('cmi.core.lesson_status', 'completed');
    lmsSet('cmi.suspend_data', JSON.stringify({ questions: lms.questions, firstRight: lms.firstRight,
                                               problemDone: lms.problemDone, taskDone: lms.taskDone }));
    lmsCall('LMSCommit', '');
  }

  // The problem under way is done: answered, skipped, or left.
  function problemDone(outcome, firstRights) {
    lms.problem = null;
    lms.questions += firstRights.length;
    lms.firstRight += firstRights.filter(Boolean).length;
    if (outcome === 'answered') lms.problemDone = true;
    if (lms.questions > 0) {
      lmsSet('cmi.core.score.min', 0);
      lmsSet('cmi.core.score.max', 100);
      lmsSet('cmi.core.score.raw', Math.round(100 * lms.firstRight / lms.questions));
    }
    commitLms();
  }

  function closeProblem(outcome) {
    const p = lms.problem;
    const firstRights = [];
    for (let q = 0; q < p.questions; q++) firstRights.push(p.first[q] === 'right');
    problemDone(outcome, firstRights);
  }

  function lmsEvent(e) {
    const p = lms.problem;
    switch (e.event) {
    case 'problem':
      if (p) closeProblem('ended');
      lms.problem = { number: e.problem, questions: e.questions, first: [] };
      break;
    case 'answer': {
      if (!p || e.problem !== p.number) break;
      if (p.first[e.question - 1] === undefined) p.first[e.question - 1] = e.verdict;
      if (e.verdict !== 'right' && e.verdict !== 'wrong') break;
      const n = `cmi.interactions.${lms.interactions++}.`;
      const time = String(e.time).slice(11, 19); // the time of day, HH:MM:SS
      lmsSet(n + 'id', `${e.problem}-${e.question}`);
      lmsSet(n + 'type', 'fill-in');
      if (/^\d\d:\d\d:\d\d$/.test(time)) lmsSet(n + 'time', time);
      lmsSet(n + 'student_response', e.text.slice(0, 255));
      lmsSet(n + 'result', e.verdict === 'right' ? 'correct' : 'wrong');
      lmsSet(n + 'latency', timespan(e.seconds));
      if (e.verdict === 'right' && e.question === p.questions) closeProblem('answered');
      break;
    }
    case 'skip':
      if (p && e.problem === p.number) {
        if (p.first[e.question - 1] === undefined) p.first[e.question - 1] = 'skipped';
        if (e.question === p.questions) closeProblem('skipped');
      }
      break;
    case 'problem_end':
      // The program's own account of the problem, where it gives one.
      if (p && e.problem === p.number && Array.isArray(e.questions))
        problemDone(e.outcome, e.questions.map((q) => q.first_right === true));
      break;
    case 'assignment':
      lms.taskDone = true;
      commitLms();
      break;
    case 'simulation':
      if (e.demonstration === false) {
        lms.taskDone = true;
        commitLms();
      }
      break;
    }
  }

  // The end of work: the session's time, how it was left, and the end of the session.
  function closeLms(exit) {
    if (!lms.api || lms.finished) return;
    lms.finished = true;
    if (lms.problem) closeProblem('ended');
    lmsSet('cmi.core.session_time', timespan((performance.now() - lms.began) / 1000));
    lmsSet('cmi.core.exit', exit);
    commitLms();
    lmsCall('LMSFinish', '');
  }

  // The record's lines as the program writes them, each read once it is whole.
  const recordDecoder = new TextDecoder();
  let recordLine = '';
  function readRecord(bytes) {
    if (!lms.api || lms.finished) return;
    recordLine += recordDecoder.decode(bytes, { stream: true });
    for (let end; (end = recordLine.indexOf('\n')) >= 0;) {
      const line = recordLine.slice(0, end);
      recordLine = recordLine.slice(end + 1);
      try {
        lmsEvent(JSON.parse(line));
      } catch (error) {
        // not a line of the record
      }
    }
  }

  // ---- working offline ----

  // The service worker keeps the page's files in the browser on the first visit, so that
  // later visits start without the network (web/worker.js). Browsers have it only on
  // https pages and on this computer's own (http://localhost).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const updating = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (updating && page.state !== 'ended')
        say(message('newVersion'));
    });
    navigator.serviceWorker.register('tavro_sw.js').catch(() =>
      say(message('notKept')));
  }

  // ---- the site's problems ----
  //
  // A site may carry teachers' problem files: problems/index.json, a JSON list of the names
  // of the files beside it (["disc.toml", ...]). The page fetches them before the program
  // starts and writes them into a folder of the program's file system, PROBLEMS, which the
  // program reads with --problems; the service worker keeps them with the page's files. A
  // site without the index has no problems of its own; a name that is not a plain .toml
  // file name, or a file that does not come, is left out and told in the status line.
  const PROBLEMS = '/site-problems';
  const PROBLEMS_INDEX = 'problems/index.json';
  const PROBLEM_NAME = /^[A-Za-z0-9_][A-Za-z0-9_.-]*\.toml$/;
  page.problems = []; // the names written into PROBLEMS (for the page's test)

  async function fetchProblems() {
    let response;
    try {
      response = await fetch(PROBLEMS_INDEX);
    } catch (offline) {
      return { files: [], missing: [] };
    }
    if (!response.ok) return { files: [], missing: [] };
    let names;
    try {
      names = await response.json();
    } catch (error) {
      names = null;
    }
    if (!Array.isArray(names)) return { files: [], missing: ['index.json'] };
    const files = [], missing = [];
    for (const name of names) {
      if (typeof name !== 'string' || !PROBLEM_NAME.test(name) ||
          files.some((file) => file.name === name)) {
        missing.push(String(name));
        continue;
      }
      try {
        const file = await fetch('problems/' + encodeURIComponent(name));
        if (!file.ok) throw new Error(String(file.status));
        files.push({ name, bytes: new Uint8Array(await file.arrayBuffer()) });
      } catch (error) {
        missing.push(name);
      }
    }
    return { files, missing };
  }
  const problemsFetched = fetchProblems();

  function writeProblems() {
    FS.mkdir(PROBLEMS);
    addRunDependency('tavro-problems');
    problemsFetched.then(({ files, missing }) => {
      for (const { name, bytes } of files) {
        FS.writeFile(PROBLEMS + '/' + name, bytes);
        page.problems.push(name);
      }
      if (missing.length)
        notice = message('problemsMissing', { names: missing.join(', ') });
      removeRunDependency('tavro-problems');
    });
  }

  // ---- start ----

  // The page's parameters become the program's options: ?hercules gives --hercules, ?hints
  // gives --hints, ?seed=N gives --seed N (N from 0 to 4294967295, as the option takes it),
  // ?problems-only=LIST gives --problems-only LIST, ?lang=en gives --lang en (the screens in
  // English; any other value keeps them Russian). The session record is always kept, in
  // the browser's storage, and the site's problems are always read.
  const SEED_MAX = '4294967295';
  let notice = ''; // what the status line says when the program has started

  // Decimal digits (leading zeros allowed) whose value is at most SEED_MAX.
  function isSeed(text) {
    if (!/^\d+$/.test(text)) return false;
    const digits = text.replace(/^0+(?=\d)/, '');
    return digits.length < SEED_MAX.length || (digits.length === SEED_MAX.length && digits <= SEED_MAX);
  }

  function programArguments() {
    const args = ['--record', RECORD, '--problems', PROBLEMS];
    if (studentName()) args.push('--student', studentName());
    if (params.has('hercules')) args.push('--hercules');
    if (params.has('hints')) args.push('--hints');
    if (params.get('lang') === 'en') args.push('--lang', 'en');
    const seed = params.get('seed');
    if (seed !== null) {
      if (isSeed(seed)) args.push('--seed', seed);
      else notice = message('seedRefused');
    }
    const only = params.get('problems-only');
    if (only) args.push('--problems-only', only);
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

  // And the language of the screens, whose links keep the other parameters too.
  const russianLink = document.getElementById('lang-ru');
  const englishLink = document.getElementById('lang-en');
  const langQuery = (on) => {
    const next = new URLSearchParams(params);
    if (on) next.set('lang', 'en'); else next.delete('lang');
    return '?' + next.toString().replace(/(^|&)(hercules|hints)=(?=&|$)/g, '$1$2');
  };
  russianLink.href = langQuery(false);
  englishLink.href = langQuery(true);
  (english ? englishLink : russianLink).setAttribute('aria-current', 'true');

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
  recordClearButton.addEventListener('click', clearRecord);
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });

  openLms();
  watchStudent();
  watchTouchKeys();
  Module['arguments'] = programArguments();
  watchSize();
  keepStorage();
  window.addEventListener('load', keepOffline);
  Module['preRun'] = [mountStorage, writeProblems];
  Module['onRuntimeInitialized'] = function () {
    page.state = 'running';
    say(notice);
    canvas.focus();
  };
  // The program's messages go to the console; the last is kept for a start it refuses (a
  // list of problems it does not take: exit code 2 before it opens its screen).
  let lastMessage = '';
  Module['printErr'] = function (text) {
    lastMessage = text;
    console.error(text);
  };
  Module['onExit'] = function (code) {
    if (page.state === 'ended') return;
    page.end(code);
    if (code === 2)
      say(message('notStarted', { why: lastMessage.replace(/^tavro: /, '') }));
  };
  Module['onAbort'] = function () {
    page.state = 'ended';
    document.body.classList.add('ended');
    say(message(window.location.protocol === 'file:' ? 'notServed' : 'internalError'));
  };

  return page;
})();
