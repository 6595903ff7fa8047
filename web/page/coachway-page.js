// The page around the game: the address's query becomes the game's command line, the data
// folder is kept in IndexedDB, and the phone's niceties (full screen, landscape, wake lock,
// the back gesture) are wired to the canvas.
'use strict';

// ?scene=GamePlay&autopilot&seed=3&set=MapId%3D3&set=WeatherCycle%3D1 gives
// --scene GamePlay --autopilot --seed 3 --set MapId=3 --set WeatherCycle=1. A `script` that
// names no file of the packed data is the script's text itself.
const PAGE_ONLY = new Set(['no-sw']);  // the page's own switches, not the game's

function coachwayArguments(search, fileExists) {
  const args = [];
  let scriptText = null;
  for (const [key, value] of new URLSearchParams(search)) {
    if (!/^[a-z][a-z0-9-]*$/.test(key) || PAGE_ONLY.has(key)) continue;
    if (key === 'script' && !fileExists(value)) {
      scriptText = value;
      args.push('--script', '/tmp/page-script.txt');
    } else if (value === '') {
      args.push('--' + key);
    } else {
      args.push('--' + key, value);
    }
  }
  if (!new URLSearchParams(search).has('input') && matchMedia('(pointer: coarse)').matches)
    args.push('--input', 'touch');
  return { args, scriptText };
}

const coachway = { storeSyncs: 0, storeSyncing: false, storeError: null, exitCode: null, started: performance.now() };
window.coachway = coachway;

var Module = {
  canvas: document.getElementById('canvas'),
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => {
    const status = document.getElementById('status');
    if (status) status.textContent = text.replace(/\(.*\)/, '');
  },
  preRun: [() => {
    // The data folder lives in memory while the page runs and is copied to IndexedDB after
    // every commit of the store; it is read back before the game starts.
    FS.mkdir('/store');
    FS.mount(IDBFS, {}, '/store');
    ENV.XDG_DATA_HOME = '/store';
    addRunDependency('store');
    FS.syncfs(true, (err) => {
      if (err) console.warn('coachway: the kept data could not be read: ' + err);
      removeRunDependency('store');
    });
  }],
  onRuntimeInitialized: () => {
    const exists = (path) => path.startsWith('/') && FS.analyzePath(path).exists;
    const { args, scriptText } = coachwayArguments(location.search, exists);
    if (scriptText !== null) FS.writeFile('/tmp/page-script.txt', scriptText);
    const status = document.getElementById('status');
    if (status) status.remove();
    console.log('coachway: ' + (args.length ? args.join(' ') : '(no options)'));
    Module.callMain(args);
  },
  // Copies are batched: one runs at a time, and a change during it asks for one more.
  coachwaySyncStore: () => {
    if (coachway.storeSyncing) { coachway.storeAgain = true; return; }
    coachway.storeSyncing = true;
    FS.syncfs(false, (err) => {
      coachway.storeSyncing = false;
      if (err) {
        coachway.storeError = String(err);
        console.warn('coachway: the data folder could not be kept: ' + err);
      } else {
        coachway.storeSyncs++;
      }
      // The game shows "Progress can't be saved" while the copies fail.
      Module.ccall('coachway_persistent_data_kept', null, ['string'],
                   [err ? 'the browser refused to keep it' : null]);
      if (coachway.storeAgain) { coachway.storeAgain = false; Module.coachwaySyncStore(); }
    });
  },
  coachwayRunEnded: (code) => { coachway.exitCode = code; },
  // Moments of the run, each with its time since the page started loading.
  coachwayNote: (what, value) => {
    coachway[what] = value;
    coachway[what + 'Ms'] = performance.now();
    if (what === 'scene' && !coachway.firstFrameMs) coachway.firstFrameMs = performance.now();
  },
  // The game asks the screen to stay on during a route.
  coachwayKeepAwake: (on) => {
    coachway.keepAwake = on;
    if (!('wakeLock' in navigator)) return;
    if (on && !coachway.wakeLock) {
      navigator.wakeLock.request('screen').then((lock) => { coachway.wakeLock = lock; }, () => {});
    } else if (!on && coachway.wakeLock) {
      coachway.wakeLock.release();
      coachway.wakeLock = null;
    }
  },
};

// A wake lock goes when the page is hidden; it is asked for again when the page is back.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible' && coachway.keepAwake) {
    coachway.wakeLock = null;
    Module.coachwayKeepAwake(true);
  }
});

// The first touch: full screen, held across, and the sound unmuted (browsers keep it muted
// until the player touches the page).
function coachwayFirstTouch() {
  const el = document.documentElement;
  if (matchMedia('(pointer: coarse)').matches && el.requestFullscreen && !document.fullscreenElement) {
    el.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }, () => {});
  }
  // Tilt steering: some browsers ask the player before giving the motion sensor.
  if (typeof DeviceOrientationEvent !== 'undefined' && DeviceOrientationEvent.requestPermission)
    DeviceOrientationEvent.requestPermission().catch(() => {});
  if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) AL.currentCtx.audioCtx.resume();
}
window.addEventListener('pointerdown', coachwayFirstTouch, { once: true, capture: true });
window.addEventListener('touchend', coachwayFirstTouch, { once: true, capture: true });

// The phone's back gesture is the game's Escape: the page keeps one entry of its own to go
// back from, and puts it back each time.
history.replaceState({ coachway: 'base' }, '');
history.pushState({ coachway: 'game' }, '');
window.addEventListener('popstate', () => {
  history.pushState({ coachway: 'game' }, '');
  for (const type of ['keydown', 'keyup']) {
    const e = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
    Object.defineProperty(e, 'keyCode', { get: () => 27 });
    Object.defineProperty(e, 'which', { get: () => 27 });
    window.dispatchEvent(e);
  }
});

// Installable and offline: the service worker keeps the game's files.
if ('serviceWorker' in navigator && location.protocol !== 'file:' && !new URLSearchParams(location.search).has('no-sw')) {
  navigator.serviceWorker.register('service-worker.js').catch((err) => console.warn('coachway: no offline copy: ' + err));
}
