// The page's side of the game: takes over the set-up screen the build wrote into the page (building
// the rest of the scene tree once), then runs one game frame per animation frame and applies only
// what changed (on/off, text runs, colour, scroll).
'use strict';

(function () {
  // What the page relies on, as the game states it once it runs (wordmole_contract): the
  // tap outcomes' values, the change bits of a frame's changes and the elements it handles.
  let contract = { tap: {}, changes: {}, elements: {} };
  // The outcome of the latest tap, by its name (for tests).
  let lastTap = null;

  // Per element id: its DOM node and what the page last applied to it.
  const views = [];
  // Viewports whose content moved down while they were hidden: scrolled to the
  // top once they show.
  const pendingTop = new Set();
  let module = null;
  let frames = 0;
  // Frames a screen request takes to become the current screen, as the game says.
  let promotionSteps = 0;
  // Headings, field names, focus and announcements (access.js); the game runs without it too.
  const access = window.wordmoleAccess;

  function channel(value) {
    return Math.round(Math.min(Math.max(value, 0), 1) * 255);
  }

  function cssColor(color) {
    const alpha = Math.min(Math.max(color[3], 0), 1);
    return `rgb(${channel(color[0])} ${channel(color[1])} ${channel(color[2])} / ${alpha})`;
  }

  // A text label's runs: plain runs as text nodes, coloured runs as spans.
  // Only textContent and text nodes, so typed text never becomes markup.
  function renderRuns(view, runs) {
    const fragment = document.createDocumentFragment();
    for (const [text, color] of runs) {
      if (color) {
        const span = document.createElement('span');
        span.className = 'run';
        span.style.color = cssColor(color);
        span.textContent = text;
        fragment.appendChild(span);
      } else {
        fragment.appendChild(document.createTextNode(text));
      }
    }
    view.content.replaceChildren(fragment);
  }

  // The label's own colour: white leaves the stylesheet's colour (the scene's
  // default tint), anything else replaces it; alpha at or below 0 is
  // invisible and above 1 is drawn as 1.
  function applyColor(view, color) {
    const alpha = view.pulse ? pulseAlpha(color[3]) : Math.min(Math.max(color[3], 0), 1);
    const opacity = alpha >= 1 ? '' : String(alpha);
    if (opacity !== view.opacity) {
      view.node.style.opacity = opacity;
      view.opacity = opacity;
    }
    const white = color[0] >= 1 && color[1] >= 1 && color[2] >= 1;
    const tint = white ? '' : `rgb(${channel(color[0])} ${channel(color[1])} ${channel(color[2])})`;
    if (tint !== view.tint) {
      view.node.style.color = tint;
      view.tint = tint;
    }
  }

  function applyText(view, change) {
    if (view.kind === 'text') {
      // A command that writes the text a label already shows changes nothing on screen.
      const key = JSON.stringify(change.runs);
      if (key !== view.runs) {
        renderRuns(view, change.runs);
        view.runs = key;
        if (view.node.dataset.name) access?.changed(view.node, false);
      }
    } else if (view.kind === 'input') {
      if (view.node.value !== change.text) view.node.value = change.text;
    } else if (view.kind === 'dropdown') {
      const select = view.node;
      if (!Array.from(select.options).some((option) => option.value === change.text)) {
        // A caption that is not one of the choices still shows as chosen.
        const extra = document.createElement('option');
        extra.value = extra.textContent = change.text;
        select.appendChild(extra);
      }
      if (select.value !== change.text) select.value = change.text;
    }
  }

  // A downward move of a panel's content (y decreases) scrolls its viewport
  // back to the top, so every opening shows the content from its start.
  function applyPosition(view, position) {
    const movedDown = position[1] < view.y;
    view.y = position[1];
    const viewport = view.node.parentElement;
    if (movedDown && viewport) pendingTop.add(viewport);
  }

  function scrollPendingViewports() {
    for (const viewport of pendingTop) {
      // Still hidden: asked of the attribute, since a screen may keep its boxes while away (style.css).
      if (viewport.closest('[hidden]')) continue;
      viewport.scrollTop = 0;
      pendingTop.delete(viewport);
    }
  }

  function applyActive(view, on) {
    if (view.node.hidden === !on) return;
    view.node.hidden = !on;
    access?.toggled?.(view.node, on);
    // A screen that comes up starts at the top of the page.
    if (on && view.screen) window.scrollTo(0, 0);
    if (on && view.screen) access?.screenShown(view.node);
    if (on && view.screen) layOutKeptScreensLater(view.node);
    if (on && view.node.dataset.name) access?.changed(view.node, true);
    if (view.node.dataset.name && view.node.dataset.name === contract.elements.tableNotice) followTableNotice(view.node, on);
    if (on && (contract.elements.focusOnShow || {})[view.node.dataset.name]) asking.add(view.node);
  }

  // Panels that came up asking for an answer (the game names them): once the frame's changes are
  // drawn, each one on screen is scrolled into view above the riding bar and the keyboard (the page's
  // scroll padding), its field in focus.
  const asking = new Set();

  function bringAskingIntoView() {
    for (const panel of asking) {
      if (panel.closest('[hidden]')) continue;
      named(contract.elements.focusOnShow[panel.dataset.name])?.focus({ preventScroll: true });
      panel.scrollIntoView({ block: 'nearest' });
    }
    asking.clear();
  }

  // A screen that keeps its boxes while away (style.css) is laid out ahead, so that its first opening
  // is as short as the later ones. Once, in the idle time of a screen outside the round other than
  // set-up (the list menu, the introduction), where the players read before they tap on; never
  // during the start or a round.
  let keptLaidOut = false;

  function layOutKeptScreensLater(screen) {
    const elements = contract.elements;
    const name = screen.dataset.name;
    if (keptLaidOut || name === elements.setUpScreen || (elements.roundScreens || []).includes(name)) return;
    keptLaidOut = true;
    (window.requestIdleCallback || ((run) => setTimeout(run, 50)))(layOutKeptScreens);
  }

  // Screens are kept only where the browser leaves their content out of focus and of what it calls
  // visible (a WebKit lets focus reach a field in a row of a kept screen); elsewhere, and in a browser
  // that cannot say, a screen away is not drawn at all.
  function keptContentSkipped(screen) {
    if (typeof screen.checkVisibility !== 'function') return false;
    for (const control of screen.querySelectorAll('input, button, select')) if (control.checkVisibility()) return false;
    return true;
  }

  function keptScreens() {
    return views.filter((view) => view && view.screen && view.node.hidden && getComputedStyle(view.node).contentVisibility === 'hidden');
  }

  function stopKeepingUnlessSkipped(screens) {
    if (screens.every(keptContentSkipped)) return true;
    document.documentElement.classList.remove('keep-screens');
    return false;
  }

  function layOutKeptScreens() {
    document.documentElement.classList.add('keep-screens');
    const kept = keptScreens();
    if (!stopKeepingUnlessSkipped(kept.map((view) => view.node))) return;
    for (const view of kept) {
      // A box's place asked inside the skipped content lays that part out, and it stays laid out;
      // asked of each field, so the rows skipped until scrolled near are laid out too.
      for (const field of view.node.querySelectorAll('input')) field.getBoundingClientRect();
    }
  }

  function apply(changes) {
    const keeping = document.documentElement.classList.contains('keep-screens');
    const away = [];
    for (const change of changes) {
      const view = views[change.id];
      if (!view) continue;
      const bits = contract.changes;
      if (change.m & bits.active) applyActive(view, change.on);
      if (change.m & bits.text) applyText(view, change);
      if (change.m & bits.color) applyColor(view, change.color);
      if (change.m & bits.position) applyPosition(view, change.position);
      if (keeping && view.screen && change.m & bits.active && !change.on) away.push(view.node);
    }
    if (asking.size) bringAskingIntoView();
    // Asked before the frame is drawn, so no tap or Tab reaches a screen kept where it should not be.
    const kept = away.filter((screen) => getComputedStyle(screen).contentVisibility === 'hidden');
    if (kept.length) stopKeepingUnlessSkipped(kept);
  }

  // A tap goes through the game's tap filter with the time it happened.
  function press(id, ms = performance.now()) {
    const outcome = module._wordmole_tap(id, ms);
    lastTap = Object.keys(contract.tap).find((name) => contract.tap[name] === outcome) || null;
    // The players took the new version the game offered.
    if (module._wordmole_update_accepted()) takeUpdate();
    // 在這裡玩: the table comes to this tab, which starts again on the files the other tab kept.
    if (module._wordmole_table_wanted()) table.take();
    copyOut(module.UTF8ToString(module._wordmole_copied_text()));
    // A tap held back (a double tap's tail, a first tap on 看答案, a question) keeps the focus
    // where it was, so the next tap lands on the same button.
    return outcome === contract.tap.Ran;
  }

  // 複製 handed the list over as text: onto the clipboard while the tap still counts as the player's; where
  // the browser refuses, the text stands selected in its field to copy by hand.
  function copyOut(text) {
    if (!text) return;
    navigator.clipboard?.writeText(text).catch(() => {});
    requestAnimationFrame(() => document.querySelector('[data-name="InputField_paste"]')?.select());
  }

  // On the heap, not the stack: a pasted text can be of any length. A lone
  // surrogate (a half emoji typed or pasted) becomes U+FFFD first: the
  // module's UTF-8 step would join it with the next unit into another
  // character, or count it short.
  function setText(id, typed) {
    const text = typed.replace(/[\uD800-\uDFFF]/gu, '\uFFFD');
    const size = module.lengthBytesUTF8(text) + 1;
    const buffer = module._malloc(size);
    try {
      module.stringToUTF8(text, buffer, size);
      module._wordmole_set_text(id, buffer);
    } finally {
      module._free(buffer);
    }
  }

  function createNode(element) {
    let node;
    switch (element.kind) {
      case 'button':
        node = document.createElement('button');
        node.type = 'button';
        break;
      case 'input':
        node = document.createElement(element.multiline ? 'textarea' : 'input');
        if (!element.multiline) node.type = 'text';
        node.autocomplete = 'off';
        node.spellcheck = false;
        node.setAttribute('autocapitalize', 'off');
        if (element.numeric) {
          node.inputMode = 'numeric';
          node.enterKeyHint = 'done';
        }
        if (element.placeholder) node.placeholder = element.placeholder;
        node.value = element.text || '';
        break;
      case 'dropdown':
        node = document.createElement('select');
        for (const caption of element.options || []) {
          const option = document.createElement('option');
          option.value = option.textContent = caption;
          node.appendChild(option);
        }
        break;
      case 'text':
        node = document.createElement('span');
        break;
      default:
        node = document.createElement('div');
    }
    node.classList.add(`is-${element.kind}`);
    for (const name of (element.style || '').split(/\s+/)) {
      if (name) node.classList.add(name);
    }
    if (element.name) node.dataset.name = element.name;
    node.hidden = !element.on;
    listen(node, element);
    return node;
  }

  // The nodes the build wrote into the page, in pre-order, when they are the
  // elements it described; nothing when the page came without them.
  function writtenNodes(root, elements) {
    const nodes = Array.from(root.querySelectorAll('.is-object, .is-panel, .is-text, .is-input, .is-button, .is-dropdown'));
    if (nodes.length === 0 || !nodes[0].classList.contains(`is-${elements[0].kind}`)) return [];
    return nodes;
  }

  function listen(node, element) {
    if (element.kind === 'button') node.addEventListener('click', () => press(element.id));
    if (element.kind === 'input') node.addEventListener('input', () => setText(element.id, node.value));
    if (element.kind === 'dropdown') node.addEventListener('change', () => setText(element.id, node.value));
  }

  function build(elements) {
    const root = document.getElementById('game');
    const fragment = document.createDocumentFragment();
    const written = writtenNodes(root, elements);
    // Fields a player already typed into or chose in keep what they show.
    const touched = new Set(early.events.filter(([type]) => type !== 'click').map(([, target]) => target));
    let next = 0;
    for (const element of elements) {
      const parent = views[element.parent];
      // A written node is taken over as it is; the children of one marked
      // data-later, and anything after a node of another kind, are built here.
      const adopted = next < written.length && (parent ? parent.adopted && !parent.later : true) &&
        written[next].classList.contains(`is-${element.kind}`);
      let node;
      if (adopted) {
        node = written[next];
        next += 1;
        listen(node, element);
      } else {
        node = createNode(element);
      }
      const view = {
        node,
        content: node,
        kind: element.kind,
        screen: node.classList.contains('screen'),
        pulse: node.classList.contains('pulse'),
        y: element.position ? element.position[1] : 0,
        opacity: node.style.opacity,
        tint: node.style.color,
        runs: null,
        adopted,
        later: adopted && node.hasAttribute('data-later'),
      };
      views[element.id] = view;
      if (adopted) {
        node.removeAttribute('data-later');
        // A label with children keeps its runs in the span written first.
        if (element.kind === 'text' && elements[element.id + 1]?.parent === element.id && !view.later) {
          view.content = node.firstElementChild;
        }
        applyActive(view, element.on);
      } else if (parent) {
        // A label with children of its own keeps its runs in a span first.
        if (parent.kind === 'text' && parent.content === parent.node) {
          const runs = document.createElement('span');
          runs.append(...parent.node.childNodes);
          parent.node.prepend(runs);
          parent.content = runs;
        }
        // A field's label is the game's copy of its text: inside a textarea it would become the text.
        if (parent.node.localName !== 'textarea') parent.node.appendChild(node);
      } else {
        fragment.appendChild(node);
      }
      if (element.kind === 'text' && adopted) adoptText(view, element);
      else if (element.kind === 'text') applyText(view, { runs: element.runs || [] });
      if (element.kind === 'text' && element.color) applyColor(view, element.color);
      if (element.kind === 'input' && adopted && !touched.has(node)) applyText(view, element);
      if (element.kind === 'dropdown' && !(adopted && touched.has(node))) applyText(view, element);
    }
    if (written.length === 0) root.replaceChildren(fragment);
    else root.append(fragment);
    access?.prepare(contract.elements, contract.names);
    // Buttons the game edges in a colour of the palette (style.css's .accented).
    for (const [name, accent] of Object.entries(contract.elements.accents || {})) {
      const node = named(name);
      if (!node) continue;
      node.classList.add('accented');
      node.style.setProperty('--accent', `var(--${accent})`);
    }
  }

  // A written label keeps its nodes when they already show these runs and this
  // colour (compared as the browser reads them), so the hand-over repaints nothing.
  const scratch = document.createElement('span');

  function sameNodes(a, b) {
    if (a.childNodes.length !== b.childNodes.length) return false;
    return Array.from(a.childNodes).every((node, i) => {
      const other = b.childNodes[i];
      if (node.nodeType !== other.nodeType) return false;
      if (node.nodeType === Node.TEXT_NODE) return node.data === other.data;
      return node.className === other.className && node.style.color === other.style.color && node.textContent === other.textContent;
    });
  }

  function adoptText(view, element) {
    const runs = element.runs || [];
    const probe = { content: scratch };
    renderRuns(probe, runs);
    if (sameNodes(view.content, scratch)) view.runs = JSON.stringify(runs);
    else applyText(view, { runs });
    scratch.replaceChildren();
    const color = element.color || [1, 1, 1, 1];
    const probeView = { node: scratch, opacity: null, tint: null };
    applyColor(probeView, color);
    if (scratch.style.opacity === view.node.style.opacity && scratch.style.color === view.node.style.color) {
      view.opacity = probeView.opacity;
      view.tint = probeView.tint;
    }
    scratch.removeAttribute('style');
  }

  // What a player tapped, typed or chose before the game ran: the fields keep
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
    const ids = new Map();
    views.forEach((view, id) => ids.set(view.node, id));
    for (const [type, target, value, ms] of early.events) {
      if (type === 'click') {
        const button = target.closest && target.closest('button');
        if (button && ids.has(button) && views[ids.get(button)].kind === 'button') press(ids.get(button), ms);
      } else if (ids.has(target)) {
        const kind = views[ids.get(target)].kind;
        if (kind === 'input' || kind === 'dropdown') setText(ids.get(target), value);
      }
    }
    early.events.length = 0;
  }

  function tick() {
    module._wordmole_clock(performance.now());
    const changes = module.UTF8ToString(module._wordmole_frame());
    if (changes) apply(JSON.parse(changes));
    if (pendingTop.size) scrollPendingViewports();
    if (changes) followWakeLock();
    if (changes && !laterAsked && roundOnScreen()) askForLater();
    if (changes) followHistory();
    if (changes) followShareCode();
    playCues(module._wordmole_cues());
    frames += 1;
    requestAnimationFrame(tick);
  }

  // ---- Table play: readable prompts, Enter keys, the keyboard, the screen kept awake. ----

  // The blinking prompts never fade below readable, and hold still for players
  // who ask for less motion; the game's own alpha values are left as they are.
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  // As the game says, once it runs (the build wrote the first screen with the same floor).
  let pulseFloor = 0;

  function pulseAlpha(alpha) {
    if (reducedMotion.matches) return 1;
    return pulseFloor + (1 - pulseFloor) * Math.min(Math.max(alpha, 0), 1);
  }

  function named(name) {
    return name ? document.querySelector(`[data-name="${name}"]`) : null;
  }

  // Enter walks the count fields and starts the game from the last one; in the
  // vote field it votes. A field the scene no longer has is left out.
  function listenForEnter() {
    const enterMoves = contract.elements.enterMoves || {};
    const enterTaps = contract.elements.enterTaps || {};
    // The on-screen keyboard's Enter key says what it will do.
    for (const [name, hint] of Object.entries(contract.elements.enterHints || {})) {
      const field = named(name);
      if (field) field.enterKeyHint = hint;
    }
    document.getElementById('game').addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing) return;
      const name = event.target.dataset && event.target.dataset.name;
      if (enterMoves[name]) {
        event.preventDefault();
        named(enterMoves[name])?.focus();
      } else if (enterTaps[name]) {
        event.preventDefault();
        const button = named(enterTaps[name]);
        if (button && !button.closest('[hidden]')) button.click();
      }
    });
  }

  // The visual viewport is what the on-screen keyboard leaves: the layout keeps
  // the screen's main action inside it.
  let keyboardShown = 0;
  function followViewport() {
    const viewport = window.visualViewport;
    const height = viewport ? viewport.height : window.innerHeight;
    const keyboard = Math.round(Math.max(0, window.innerHeight - height - (viewport ? viewport.offsetTop : 0)));
    const style = document.documentElement.style;
    style.setProperty('--viewport-height', `${Math.round(height)}px`);
    style.setProperty('--keyboard', `${keyboard}px`);
    // A keyboard opening under the focused field: the field moves up above the riding action (the page's
    // scroll padding), where the browser's own scroll would leave it under it.
    const field = document.activeElement;
    if (keyboard > keyboardShown && field && field.matches('input, textarea, select') && !showActionInPlace(field)) field.scrollIntoView({ block: 'nearest' });
    keyboardShown = keyboard;
  }

  // The action that rides at the bottom of its screen (style.css).
  const ridingAction = ':scope > .primary, :scope > .vote-row';

  // A field above its screen's riding action, where the two fit above the keyboard together, or a field
  // of the action itself: the page scrolls the action to its own place, so it rides over nothing (neither
  // the field nor the ones above it, which a finger aims at next). Says whether it did.
  function showActionInPlace(field) {
    const action = field.closest('.screen')?.querySelector(ridingAction);
    if (!action || action.closest('[hidden]')) return false;
    const riding = action.getBoundingClientRect();
    action.style.position = 'static';
    const own = action.getBoundingClientRect();
    action.style.position = '';
    // A field of the action itself: the action comes down to its own place, over nothing above it.
    if (action.contains(field)) {
      if (own.bottom > riding.bottom) window.scrollBy(0, own.bottom - riding.bottom);
      return true;
    }
    const box = field.getBoundingClientRect();
    const below = own.top >= box.bottom && own.left < box.right && box.left < own.right;
    const shift = own.bottom - riding.bottom;
    if (!below || box.top - shift < 0) return false;
    window.scrollBy(0, shift);
    return true;
  }
  followViewport();
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', followViewport);
    window.visualViewport.addEventListener('scroll', followViewport);
  }
  window.addEventListener('resize', followViewport);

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
    if (!pattern || reducedMotion.matches || typeof navigator.vibrate !== 'function') return;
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

  function play(audio, hz, ms) {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    const start = audio.currentTime;
    const end = start + ms / 1000;
    oscillator.frequency.value = hz;
    gain.gain.setValueAtTime(0.0001, start);
    gain.gain.exponentialRampToValueAtTime(0.25, start + 0.02);
    gain.gain.exponentialRampToValueAtTime(0.0001, end);
    oscillator.connect(gain).connect(audio.destination);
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

  // While the notice shows, nothing beneath it takes a tap, the focus or a screen reader's cursor.
  function followTableNotice(notice, on) {
    for (const sibling of notice.parentElement?.children || []) if (sibling !== notice) sibling.inert = on;
    if (on) notice.querySelector('button')?.focus();
  }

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
      return frames;
    },
    // Frames a screen request takes to become the current screen.
    get promotionSteps() {
      return promotionSteps;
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
        contract = JSON.parse(module.UTF8ToString(module._wordmole_contract()));
        promotionSteps = module._wordmole_promotion_steps();
        pulseFloor = module._wordmole_pulse_floor();
        // The frames of the first layout before the page shows the tree, so what
        // the build wrote in is what the game holds when the page takes it over.
        while (frames < promotionSteps) {
          module._wordmole_clock(performance.now());
          module._wordmole_frame();
          frames += 1;
        }
        build(JSON.parse(module.UTF8ToString(module._wordmole_describe())));
        // Built shown when the game started without the table.
        if (!table.held) followTableNotice(named(contract.elements.tableNotice) || document.body, true);
        listenForEnter();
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
      requestAnimationFrame(tick);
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
})();
