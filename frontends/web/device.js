// The page's ties to the device and the browser around the game: it instantiates the module the page's
// head began downloading, hands it to the renderer (render.js, joined before it into the one app.js the
// page loads) with the taps and typing kept before the take-over, and shows the failure screen when the
// game cannot load. Around the game's taps and frames it keeps the screen awake, holds the back gesture,
// plays the sound and vibration cues, copies to the clipboard, opens and draws the share link (QR code),
// holds the browser's one table and offers the service worker's new version. The build runs it inside
// the one function it joins the page's sources in (cmake/minify.js), so its names stay its own.
'use strict';

let module = null;
// What the page relies on, as the game states it once it runs (wordmole_contract).
let contract = null;
// The outcome of the latest tap, by its name (for tests).
let lastTap = null;

const renderer = createRenderer({ tapped, framed });
const named = renderer.named;

function tapped(outcome) {
  lastTap = Object.keys(contract.tap).find((name) => contract.tap[name] === outcome) || null;
  // The players took the new version the game offered.
  if (module._wordmole_update_accepted()) takeUpdate();
  // 在這裡玩: the table comes to this tab, which starts again on the files the other tab kept.
  if (module._wordmole_table_wanted()) table.take();
  copyOut(module.UTF8ToString(module._wordmole_copied_text()));
}

function framed(changes) {
  if (changes) followWakeLock();
  if (changes && !laterAsked && roundOnScreen()) askForLater();
  if (changes) followHistory();
  if (changes) followShareCode();
  playCues(module._wordmole_cues());
}

// 複製 handed the list over as text: onto the clipboard while the tap still counts as the player's; where
// the browser refuses, the text stands selected in its field to copy by hand.
function copyOut(text) {
  if (!text) return;
  navigator.clipboard?.writeText(text).catch(() => {});
  requestAnimationFrame(() => document.querySelector('[data-name="InputField_paste"]')?.select());
}

// What a player tapped, typed or chose before the game ran (the page's head kept it): the fields keep
// what was typed, and the taps and texts reach the game in their order.
const early = window.wordmoleEarly || { events: [] };

function replayEarly() {
  for (const type of ['click', 'input', 'change']) document.removeEventListener(type, early.listen, true);
  // 開始遊戲 no longer waits (the take-over wrote the game's label back): what the tap does is the game's to show.
  if (early.waiting) {
    early.waiting.classList.remove('waiting');
    early.waiting.removeAttribute('aria-busy');
    early.waiting = null;
  }
  renderer.replay(early.events);
  early.events.length = 0;
}

// The phone stays awake while words go round and while the table votes.
let wakeLock = null;
let requesting = false;

// Looked up once the page holds them: this runs on every frame that changed something.
let roundScreens = [];

function roundOnScreen() {
  if (roundScreens.length === 0) roundScreens = (contract.elements.roundScreens || []).map(named).filter(Boolean);
  return roundScreens.some((screen) => !screen.hidden);
}

async function followWakeLock() {
  const wantAwake = roundOnScreen();
  if (!('wakeLock' in navigator)) return;
  if (wantAwake && !wakeLock && !requesting && document.visibilityState === 'visible') {
    requesting = true;
    try {
      const lock = await navigator.wakeLock.request('screen');
      lock.addEventListener('release', () => {
        if (wakeLock === lock) wakeLock = null;
      });
      wakeLock = lock;
      if (!roundOnScreen()) releaseWakeLock();
    } catch {
      wakeLock = null;  // refused (battery saver, no permission): play on without it
    } finally {
      requesting = false;
    }
  } else if (!wantAwake && wakeLock) {
    releaseWakeLock();
  }
}

function releaseWakeLock() {
  const lock = wakeLock;
  wakeLock = null;
  if (lock) lock.release().catch(() => {});
}

// The offline copy's icons, fetched once a round has started rather than beside the first load.
let laterAsked = false;

function askForLater() {
  laterAsked = true;
  if ('serviceWorker' in navigator) navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage('wordmole-later'));
}

// A shared list comes in the address's fragment: the game reads it, and it leaves the address at once,
// so a reload or a bookmark does not offer it again. Links the game makes start with this address.
function openLink() {
  const address = location.origin + location.pathname + location.search;
  const fragment = location.hash;
  const sizes = [module.lengthBytesUTF8(address) + 1, module.lengthBytesUTF8(fragment) + 1];
  const buffers = sizes.map((size) => module._malloc(size));
  try {
    module.stringToUTF8(address, buffers[0], sizes[0]);
    module.stringToUTF8(fragment, buffers[1], sizes[1]);
    module._wordmole_link(buffers[0], buffers[1]);
  } finally {
    buffers.forEach((buffer) => module._free(buffer));
  }
  if (fragment) history.replaceState(history.state, '', address);
}

// The share sheet's QR code, drawn by Debian's qrcode-generator: a file fetched the first time the
// sheet opens (and kept offline from then on), never on a first visit.
let qrLibrary = null;
let drawnLink = '';

function followShareCode() {
  const box = named('Group_shareCode');
  const label = named('Text_shareLink');
  if (!box || !label || box.closest('[hidden]')) return;
  const link = label.textContent;
  if (link === drawnLink) return;
  drawnLink = link;
  if (!laterAsked) askForLater();
  qrLibrary ??= new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'qrcode.js';
    script.onload = resolve;
    script.onerror = reject;
    document.head.append(script);
  });
  qrLibrary
    .then(() => {
      if (drawnLink === link) drawCode(box, link);
    })
    .catch(() => {
      // Offline before it was ever kept: the link is still there to send; the next opening tries again.
      qrLibrary = null;
      drawnLink = '';
    });
}

function drawCode(box, link) {
  const code = window.qrcode(0, 'L');
  code.addData(link, 'Byte');
  code.make();
  const modules = code.getModuleCount();
  const quiet = 4;
  // Drawn at 4 px a module or more; the stylesheet fits it to the screen.
  const scale = Math.max(4, Math.ceil(720 / (modules + 2 * quiet)));
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = (modules + 2 * quiet) * scale;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#000';
  for (let row = 0; row < modules; row += 1) {
    for (let column = 0; column < modules; column += 1) {
      if (code.isDark(row, column)) context.fillRect((column + quiet) * scale, (row + quiet) * scale, scale, scale);
    }
  }
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', '分享連結的 QR 碼');
  box.replaceChildren(canvas);
}

// The browser drops the lock when the page is hidden; take it again on return.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible' && module) followWakeLock();
});

// The browser's own question before the page is left with editor rows not stored.
window.addEventListener('beforeunload', (event) => {
  if (!module || !module._wordmole_unsaved_edits()) return;
  event.preventDefault();
  event.returnValue = true;  // browsers before the preventDefault form
});

// The back gesture stays in the game: while a screen other than set-up shows, the page keeps one
// history entry of its own above the page's, and back to the page's entry is the game's to
// answer (wordmole_back taps that screen's way back), after which the entry is put back. On
// set-up back is the browser's.
const ownEntry = { wordmole: 'screen' };
// Back gestures the game has answered (for tests).
let backs = 0;
let setUpScreen = null;

function onOwnEntry() {
  return Boolean(history.state && history.state.wordmole === ownEntry.wordmole);
}

function followHistory() {
  setUpScreen = setUpScreen || named(contract.elements.setUpScreen);
  if (setUpScreen && setUpScreen.hidden && !onOwnEntry()) history.pushState(ownEntry, '');
}

window.addEventListener('popstate', () => {
  // Forward onto the page's own entry, or back before the game runs: nothing to tap.
  if (!module || onOwnEntry()) return;
  // A link opened in a tab that already plays changes only the fragment: no back gesture. The page
  // clears every fragment it reads, so going back never lands on one.
  if (location.hash) {
    openLink();
    return;
  }
  backs += 1;
  const outcome = module._wordmole_back(performance.now());
  if (outcome === contract.back.leaves) {
    history.back();
    return;
  }
  lastTap = Object.keys(contract.tap).find((name) => contract.tap[name] === outcome) || null;
  history.pushState(ownEntry, '');
});

// The cues the game asks for: a light touch at each reveal and hide, a vibration and a tone when the
// talk's countdown runs out. No vibration for players who ask for less motion. The page's sound is made
// for the first tone, not at the first tap: making it keeps a cheap phone some 50 ms, which the first
// tap of every load would wait for. Browsers let it play once the page has been tapped; one that lets
// sound start only during a tap gets it going at the next tap.
let audio = null;
// What the page played, in order (for tests): "vibrate:15", "vibrate:200,100,200", "tone:880".
const played = [];

function sound() {
  if (audio === null) {
    const Context = window.AudioContext || window.webkitAudioContext;
    try {
      audio = Context ? new Context() : false;
    } catch {
      audio = false;  // no audio on this device: the vibration alone tells the table
    }
  }
  return audio || null;
}

function allowSound() {
  if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
}
document.addEventListener('pointerdown', allowSound, { capture: true, passive: true });
document.addEventListener('keydown', allowSound, { capture: true });

function vibrate(pattern) {
  if (!pattern || renderer.reducedMotion.matches || typeof navigator.vibrate !== 'function') return;
  try {
    if (navigator.vibrate(pattern)) played.push(`vibrate:${pattern.join(',')}`);
  } catch {
    // a browser that refuses (no user activation yet) plays on silently
  }
}

function tone(hz, ms) {
  const context = sound();
  if (!context) return;
  if (context.state === 'running') {
    play(context, hz, ms);
    return;
  }
  // Just made, or held back since the last tap: the tone once it may sound, unless that is too late.
  const asked = performance.now();
  context.resume().then(() => {
    if (context.state === 'running' && performance.now() - asked < 1000) play(context, hz, ms);
  }, () => {});
}

function play(context, hz, ms) {
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  const start = context.currentTime;
  const end = start + ms / 1000;
  oscillator.frequency.value = hz;
  gain.gain.setValueAtTime(0.0001, start);
  gain.gain.exponentialRampToValueAtTime(0.25, start + 0.02);
  gain.gain.exponentialRampToValueAtTime(0.0001, end);
  oscillator.connect(gain).connect(context.destination);
  oscillator.start(start);
  oscillator.stop(end + 0.05);
  played.push(`tone:${hz}`);
}

function playCues(bits) {
  if (!bits) return;
  const cues = contract.cues || {};
  if (cues.alarm && bits & cues.alarm.bit) vibrate(cues.alarm.vibrate);
  else if (cues.touch && bits & cues.touch.bit) vibrate(cues.touch.vibrate);
  if (cues.tone && bits & cues.tone.bit) tone(cues.tone.hz, cues.tone.ms);
}

// ---- One table per browser: the page holds the table before the game writes a kept file. ----

// The browser's lock on the table: Web Locks, or where they are missing (an older browser, plain http)
// a word with the other tabs over a BroadcastChannel, else over storage events. `held` says whether this
// tab holds it; `ready` resolves once that is known; take() asks for it here and starts the page again,
// which reads what the other tab kept. The game decides what a tab without it shows and writes.
const table = (() => {
  const name = 'wordmole-table';
  // Set just before the reload that take() does: this tab takes the table from whoever holds it.
  const takeKey = 'wordmole-take-table';
  let taking = false;
  try {
    taking = sessionStorage.getItem(takeKey) === '1';
    sessionStorage.removeItem(takeKey);
  } catch {
    // no session storage: this load asks as any other does
  }
  const state = { held: false, lost: () => {} };
  const lose = () => {
    if (!state.held) return;
    state.held = false;
    state.lost();
  };

  function byLocks(resolve) {
    let known = false;
    navigator.locks
      .request(name, taking ? { steal: true } : { ifAvailable: true }, (lock) => {
        known = true;
        state.held = Boolean(lock);
        resolve();
        // Held until the page goes away.
        return lock ? new Promise(() => {}) : undefined;
      })
      .catch(() => {
        // Taken over by another tab (an AbortError); a lock refused from the start leaves the game to this tab.
        if (known) lose();
        else {
          state.held = true;
          resolve();
        }
      });
  }

  function channel() {
    if (typeof BroadcastChannel === 'function') {
      const broadcast = new BroadcastChannel(name);
      return { post: (message) => broadcast.postMessage(message), listen: (hear) => broadcast.addEventListener('message', (event) => hear(event.data)) };
    }
    // A storage event reaches every other tab: a message is a key's value for a moment.
    return {
      post: (message) => {
        try {
          localStorage.setItem(name, JSON.stringify(message));
          localStorage.removeItem(name);
        } catch {
          // storage switched off: nothing is kept anyway
        }
      },
      listen: (hear) =>
        window.addEventListener('storage', (event) => {
          if (event.key === name && event.newValue) hear(JSON.parse(event.newValue));
        }),
    };
  }

  // A tab asks who holds the table and holds it when nobody answers in time; of two asking at once, the
  // one with the smaller id holds it. A tab that takes it tells the holder, which then holds it no more.
  function byMessages(resolve) {
    const words = channel();
    const id = `${Date.now()}-${Math.random()}`;
    let asking = !taking;
    let answered = false;
    words.listen((message) => {
      if (message.type === 'ask' && state.held) words.post({ type: 'held' });
      else if (message.type === 'ask' && asking && message.id < id) answered = true;
      else if (message.type === 'held' && asking) answered = true;
      else if (message.type === 'take') {
        // A tab still asking holds nothing either: the one taking it does.
        answered = true;
        lose();
      }
    });
    if (taking) {
      state.held = true;
      words.post({ type: 'take', nonce: id });
      resolve();
      return;
    }
    words.post({ type: 'ask', id });
    setTimeout(() => {
      asking = false;
      state.held = !answered;
      resolve();
    }, 250);
  }

  const ready = new Promise((resolve) => (navigator.locks ? byLocks : byMessages)(resolve));
  return {
    ready,
    get held() {
      return state.held;
    },
    set onLost(handler) {
      state.lost = handler;
    },
    take() {
      try {
        sessionStorage.setItem(takeKey, '1');
      } catch {
        // without it the reload only asks: the notice comes back
      }
      // With locks the other tab stops writing now, before this one has read the files again.
      if (navigator.locks) navigator.locks.request(name, { steal: true }, () => window.location.reload()).catch(() => window.location.reload());
      else window.location.reload();
    },
  };
})();

table.onLost = () => {
  if (module) module._wordmole_table(0);
};


function fail(message) {
  const root = document.getElementById('game');
  const box = document.createElement('div');
  box.className = 'loading failed';
  box.textContent = message;
  root.replaceChildren(box);
}

// For tests and measurements: how many frames have run.
window.wordmole = {
  get frames() {
    return renderer.frames;
  },
  // Frames a screen request takes to become the current screen.
  get promotionSteps() {
    return renderer.promotionSteps;
  },
  // What the latest tap came to, by the game's name for it ("Ran", "Ignored", ...).
  get lastTap() {
    return lastTap;
  },
  // How many back gestures the game has answered.
  get backs() {
    return backs;
  },
  // The vibrations and tones the page played, oldest first.
  get played() {
    return played.slice();
  },
  // Whether this tab holds the table (the browser's lock).
  get tableHeld() {
    return table.held;
  },
};

// A new version is downloaded, told to the game once it runs.
let updateWaiting = false;
let updateTaken = false;

// One question to the service worker that controls the page; null without one, or once it stays silent.
function askWorker(question) {
  const worker = 'serviceWorker' in navigator ? navigator.serviceWorker.controller : null;
  if (!worker) return Promise.resolve(null);
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    setTimeout(() => resolve(null), 3000);
    worker.postMessage(question, [channel.port2]);
  });
}

function offerUpdate() {
  updateWaiting = true;
  if (document.documentElement.classList.contains('ready')) module._wordmole_update_waiting();
}

// The worker serves the build the page plays until it is told the players took the new one; then the
// reload loads it.
function takeUpdate() {
  if (updateTaken) return;
  updateTaken = true;
  askWorker('wordmole-update').then(() => window.location.reload());
}

// Instantiates the module the page's head began compiling as it downloaded, or else the response it
// started fetching, so the module is downloaded once.
function instantiateWasm(imports, receive) {
  const instantiated = (early.module
    ? early.module.then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => ({ instance, module: compiled })))
    : WebAssembly.instantiateStreaming(window.wordmoleWasm || fetch('wordmole.wasm', { credentials: 'same-origin' }), imports)
  ).catch((error) => {
    // Streaming takes only a module sent as application/wasm; a host that sends it as anything else
    // still gets the game, compiled from the bytes of a second request. Offline that request fails too.
    console.warn('compiling wordmole.wasm from its bytes:', error.message);
    return fetch('wordmole.wasm', { credentials: 'same-origin' })
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error(`wordmole.wasm: ${response.status}`))))
      .then((bytes) => WebAssembly.instantiate(bytes, imports));
  });
  instantiated
    .then((result) => receive(result.instance, result.module))
    .catch((error) => {
      console.error(error);
      fail('遊戲載入失敗，請檢查網路後重新整理頁面。');
    });
  return {};
}

Promise.all([createWordmole({ instantiateWasm }), table.ready])
  .then(([instance]) => {
    module = instance;
    performance.mark('wordmole-module-ready');
    // Before the start, which creates or upgrades the save: a tab without the table writes nothing.
    module._wordmole_table(table.held ? 1 : 0);
    if (!module._wordmole_start()) {
      fail('遊戲無法啟動，請重新整理頁面。');
      return;
    }
    performance.mark('wordmole-started');
    // The game is loaded: whatever fails from here is not the network's fault.
    try {
      contract = renderer.take(module, early.events, table.held);
      replayEarly();
      openLink();
    } catch (error) {
      console.error(error);
      fail('遊戲無法啟動，請重新整理頁面。');
      return;
    }
    performance.mark('wordmole-first-layout');
    document.documentElement.classList.add('ready');
    if (updateWaiting) module._wordmole_update_waiting();
    renderer.run();
  })
  .catch((error) => {
    console.error(error);
    fail('遊戲載入失敗，請檢查網路後重新整理頁面。');
  });

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('offline copy unavailable:', error));
  });
  // A newer build's worker has cached it whole and taken this page over (the first visit's worker taking
  // it over is no new version): the game offers it when the table is between rounds.
  let controlled = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (controlled) offerUpdate();
    controlled = true;
  });
  // A page loaded (a reload, a second tab, a return) while a newer build waits for the set-up screen.
  askWorker('wordmole-which').then((answer) => {
    if (answer?.update) offerUpdate();
  });
  // A page left open through a game night looks for a new build when it comes back to the screen.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') navigator.serviceWorker.getRegistration().then((registration) => registration?.update()).catch(() => {});
  });
}
