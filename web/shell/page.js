// The page around the web build of Emberlode: the canvas's size and pixel
// density, the loading bar, one tab per save, the save folder kept in
// IndexedDB, and a few read-outs (window.emberlode) for the browser tests.
'use strict';
(function () {
  const kAspect = 1125 / 2436;     // the game's portrait layout
  const kSaveDir = '/save';        // the data folder, mounted on IndexedDB
  const kLockName = 'emberlode-save';
  // Pixels drawn per frame at most: at a phone's full density a browser that
  // draws WebGL in software falls far below 30 frames a second. The browser
  // scales the picture up to the screen.
  const kMaxPixels = 700000;

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar div');
  const statusLine = document.getElementById('status');
  const notice = document.getElementById('notice');
  const toast = document.getElementById('toast');

  const stats = {
    startedAt: performance.now(),
    firstFrameMs: null,       // page start to the first frame the game drew
    frames: 0,
    workMs: [],               // the game's own time per frame (last 600)
    pixelRatio: 1,
    log: [],                  // every line the game printed
    errors: [],               // the game's error lines, also shown to the player
    saveSyncs: 0,
    saveErrors: [],
    lock: 'waiting',
  };

  // ---- size: fill a portrait phone, bars left and right elsewhere ---------
  const realRatio = window.devicePixelRatio || 1;
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = vh;
    // A phone in portrait is about the game's shape: it fills the screen and
    // the game letterboxes the last few pixels itself.
    if (vw / vh > kAspect * 1.3) w = Math.round(vh * kAspect);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    stats.pixelRatio = Math.max(1, Math.min(realRatio, Math.sqrt(kMaxPixels / (w * h))));
  }
  // SDL sizes its canvas from the CSS size times this.
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => stats.pixelRatio });
  layout();
  window.addEventListener('resize', layout);

  // ---- the browser's own gestures stay off the game -----------------------
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchmove', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'])
    document.addEventListener(type, stop, { passive: false });
  // A second tap soon after the first would zoom in some browsers.
  document.addEventListener('touchend', (e) => { if (e.target === canvas) stop(e); }, { passive: false });

  function setProgress(fraction, text) {
    bar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text !== undefined) statusLine.textContent = text;
  }
  function showNotice(title, text) {
    loading.style.display = 'none';
    notice.innerHTML = '';
    const h = document.createElement('h1');
    h.textContent = title;
    const p = document.createElement('p');
    p.textContent = text;
    notice.append(h, p);
    notice.style.display = 'block';
  }

  // The game's errors (an unreadable save set aside, say) go to a terminal on
  // the desktop; here the player sees them for a while over the game.
  let toastTimer = 0;
  function keepLine(line) {
    stats.log.push(line);
    if (stats.log.length > 5000) stats.log.splice(0, 1000);
  }
  function showError(text) {
    stats.errors.push(text);
    toast.textContent = text;
    toast.style.display = 'block';
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => { toast.style.display = 'none'; }, 10000);
  }
  toast.addEventListener('click', () => { toast.style.display = 'none'; });

  // ---- downloads with a progress bar --------------------------------------
  async function download(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) {
      const buffer = await response.arrayBuffer();
      onBytes(buffer.byteLength, buffer.byteLength);
      return buffer;
    }
    const reader = response.body.getReader();
    const out = new Uint8Array(total);
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (got + value.length > out.length) throw new Error(url + ': longer than announced');
      out.set(value, got);
      got += value.length;
      onBytes(got, total);
    }
    return out.buffer.slice(0, got);
  }

  // ---- the save folder: IndexedDB under /save -----------------------------
  let syncing = false, syncAgain = false;
  function syncSave() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      stats.saveSyncs++;
      if (err) {
        stats.saveErrors.push(String(err));
        console.error('Emberlode: the save could not be stored in this browser (' + err + ')');
      }
      if (syncAgain) { syncAgain = false; syncSave(); }
    });
  }
  let syncQueued = false;
  function queueSync() {
    if (syncQueued) return;
    syncQueued = true;
    setTimeout(() => { syncQueued = false; syncSave(); }, 0);
  }
  function mountSave() {
    const FS = Module.FS;
    FS.mkdir(kSaveDir);
    if (!window.indexedDB) {
      // Some private modes: the folder lives in memory only.
      stats.saveErrors.push('no IndexedDB');
      showError('This browser keeps no storage for this page, so progress lasts only until the page is closed.');
      return;
    }
    FS.mount(FS.filesystems.IDBFS, {}, kSaveDir);
    // The game writes a file whole and renames it into place; each such
    // write (and a deletion) is copied to IndexedDB right after.
    const inSave = (p) => typeof p === 'string' && p.startsWith(kSaveDir + '/');
    for (const name of ['rename', 'unlink']) {
      const original = FS[name];
      FS[name] = function (path, ...rest) {
        const result = original.call(this, path, ...rest);
        if (window.indexedDB && (inSave(path) || inSave(rest[0]))) queueSync();
        return result;
      };
    }
    Module.addRunDependency('emberlode-save');
    FS.syncfs(true, (err) => {
      if (err) {
        stats.saveErrors.push(String(err));
        console.error('Emberlode: the saved game could not be read from this browser (' + err + '); starting afresh');
      }
      Module.removeRunDependency('emberlode-save');
    });
  }
  const mounted = () => window.indexedDB && window.Module && Module.calledRun;
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && mounted()) syncSave();
  });
  window.addEventListener('pagehide', () => { if (mounted()) syncSave(); });

  // ---- the game -----------------------------------------------------------
  // A few of the desktop's options may come in the address, for trying
  // things out and for the tests: ?scene=MapScene&seed=1&verbose
  function gameArguments() {
    const args = ['--data-dir', kSaveDir];
    const q = new URLSearchParams(location.search);
    if (/^[A-Za-z]{1,40}$/.test(q.get('scene') || '')) args.push('--scene', q.get('scene'));
    if (/^-?[0-9]{1,9}$/.test(q.get('seed') || '')) args.push('--seed', q.get('seed'));
    if (q.has('verbose')) args.push('--verbose');
    return args;
  }

  async function start() {
    stats.lock = 'held';
    let frameStart = 0;
    let wasm = 0, data = 0, wasmTotal = 1, dataTotal = 1;
    const progress = () => setProgress(0.95 * (wasm + data) / (wasmTotal + dataTotal),
      'Loading… ' + ((wasm + data) / 1048576).toFixed(1) + ' / ' + ((wasmTotal + dataTotal) / 1048576).toFixed(1) + ' MB');
    let wasmBinary, dataPackage;
    try {
      [wasmBinary, dataPackage] = await Promise.all([
        download('emberlode.wasm', (got, total) => { wasm = got; wasmTotal = total; progress(); }),
        download('emberlode.data', (got, total) => { data = got; dataTotal = total; progress(); }),
      ]);
    } catch (e) {
      showNotice('The game could not be loaded', String(e.message || e) + '. Check the connection and reload the page.');
      return;
    }
    setProgress(0.97, 'Starting…');
    window.Module = {
      canvas,
      arguments: gameArguments(),
      wasmBinary,
      getPreloadedPackage: () => { const p = dataPackage; dataPackage = null; return p; },
      preRun: [mountSave],
      print: (line) => { keepLine(line); console.log(line); },
      printErr: (line) => {
        keepLine(line);
        console.warn(line);
        if (line.startsWith('error: ')) showError(line.slice(7));
      },
      setStatus: () => {},
      preMainLoop: () => { frameStart = performance.now(); },
      postMainLoop: () => {
        const ms = performance.now() - frameStart;
        stats.workMs.push(ms);
        if (stats.workMs.length > 600) stats.workMs.shift();
        if (++stats.frames === 1) {
          stats.firstFrameMs = performance.now() - stats.startedAt;
          loading.style.display = 'none';
        }
      },
      onAbort: (what) => showNotice('The game stopped', String(what)),
    };
    const script = document.createElement('script');
    script.src = 'emberlode.js';
    script.onerror = () => showNotice('The game could not be loaded', 'emberlode.js is missing.');
    document.body.appendChild(script);
  }

  // The game is built with WebAssembly tail calls and exceptions: a browser
  // without them would fail deep inside loading with nothing to read.
  function canRunGame() {
    if (typeof WebAssembly !== 'object') return false;
    // A module whose one function ends in return_call.
    const tailCall = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
      0x0a, 6, 1, 4, 0, 0x12, 0, 0x0b]);
    try { return WebAssembly.validate(tailCall); } catch (e) { return false; }
  }

  // ---- one tab per save ---------------------------------------------------
  // Two tabs on one save would overwrite each other's progress, as two copies
  // of the desktop game on one data folder would.
  function openElsewhere() {
    stats.lock = 'refused';
    showNotice('Emberlode is open in another tab',
      'The game is already running in another tab or window of this browser, on the same save. ' +
      'Close it there; this page starts by itself once it is closed.');
  }
  if (!canRunGame()) {
    stats.lock = 'none';
    showNotice('This browser cannot run Emberlode',
      'The game needs a browser from 2023 or later: Chrome or Edge 112, Firefox 121, Safari 18.2 ' +
      '(iOS 18.2), or newer.');
  } else if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
      if (lock) { start(); return new Promise(() => {}); }  // held while the page lives
      openElsewhere();
      // Wait in line: the page starts once the other closes.
      navigator.locks.request(kLockName, () => {
        notice.style.display = 'none';
        loading.style.display = 'block';
        start();
        return new Promise(() => {});
      });
      return undefined;
    });
  } else {
    // No Web Locks (an address other than localhost over plain http): a lock
    // in localStorage, kept fresh while the page runs.
    const kFresh = 15000;
    const me = Math.random().toString(36).slice(2);
    const read = () => { try { return JSON.parse(localStorage.getItem(kLockName) || 'null'); } catch (e) { return null; } };
    const take = () => localStorage.setItem(kLockName, JSON.stringify({ id: me, at: Date.now() }));
    let started = false;
    const tick = () => {
      const held = read();
      if (!held || held.id === me || Date.now() - held.at > kFresh) {
        take();
        if (!started) { started = true; notice.style.display = 'none'; loading.style.display = 'block'; start(); }
      } else if (started) {
        // Taken over while this page slept in the background.
        Module.pauseMainLoop && Module.pauseMainLoop();
        openElsewhere();
      } else if (stats.lock !== 'refused') {
        openElsewhere();
      }
    };
    tick();
    setInterval(tick, 3000);
    window.addEventListener('pagehide', () => { const held = read(); if (held && held.id === me) localStorage.removeItem(kLockName); });
  }

  window.emberlode = {
    stats,
    audioState: () => (window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'),
    uiElements: () => {
      if (!window.Module || !Module.calledRun) return null;
      return JSON.parse(Module.ccall('ember_ui_elements', 'string', [], []));
    },
    syncSave,
    saveIdle: () => !syncing && !syncQueued,
  };
})();
