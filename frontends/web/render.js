// The page's renderer: takes over the set-up screen the build wrote into the page (building the rest of
// the scene tree once), then runs one game frame per animation frame and applies only what changed
// (on/off, text runs, colour, scroll, the kept screens' layout), and forwards taps and typed text to
// the game with their time. It draws the game and nothing of the device: device.js (joined after it
// into the one app.js the page loads) creates it, hands it the running module and hears through
// `device` of every tap the game answered and every frame drawn.
'use strict';

// device.tapped(outcome): after each tap the game answered, with its outcome.
// device.framed(changes): after each frame drawn, with its changes (empty when nothing changed).
function createRenderer(device) {
  // What the page relies on, as the game states it once it runs (wordmole_contract): the
  // tap outcomes' values, the change bits of a frame's changes and the elements it handles.
  let contract = { tap: {}, changes: {}, elements: {} };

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

  // The game's own text colours are the palette's, drawn in the theme's shade (style.css).
  function runColor(color) {
    const hex = '#' + color.map((value) => channel(value).toString(16).padStart(2, '0')).join('').toUpperCase();
    return contract.runColours?.[hex] ? `var(--${contract.runColours[hex]})` : cssColor(color);
  }

  // The look the game's theme switch shows, for style.css: a label's theme while it is on.
  function followTheme(name, on) {
    const theme = on && contract.elements.themes?.[name];
    if (theme) document.documentElement.dataset.theme = theme;
  }

  // A text label's runs: plain runs as text nodes, coloured runs as spans.
  // Only textContent and text nodes, so typed text never becomes markup.
  function renderRuns(view, runs) {
    const fragment = document.createDocumentFragment();
    for (const [text, color] of runs) {
      if (color) {
        const span = document.createElement('span');
        span.className = 'run';
        span.style.color = runColor(color);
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
    followTheme(view.node.dataset.name, on);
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
    device.tapped(outcome);
    // A tap held back (a double tap's tail, a first tap on 看答案, a question) keeps the focus
    // where it was, so the next tap lands on the same button.
    return outcome === contract.tap.Ran;
  }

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

  function build(elements, early) {
    const root = document.getElementById('game');
    const fragment = document.createDocumentFragment();
    const written = writtenNodes(root, elements);
    // Fields a player already typed into or chose in keep what they show.
    const touched = new Set(early.filter(([type]) => type !== 'click').map(([, target]) => target));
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
      followTheme(element.name, element.on);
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

  // What a player tapped, typed or chose before the game ran ([type, target, value, ms], as the page's
  // head kept them): the taps and texts reach the game in their order.
  function replay(events) {
    const ids = new Map();
    views.forEach((view, id) => ids.set(view.node, id));
    for (const [type, target, value, ms] of events) {
      if (type === 'click') {
        const button = target.closest && target.closest('button');
        if (button && ids.has(button) && views[ids.get(button)].kind === 'button') press(ids.get(button), ms);
      } else if (ids.has(target)) {
        const kind = views[ids.get(target)].kind;
        if (kind === 'input' || kind === 'dropdown') setText(ids.get(target), value);
      }
    }
  }

  function tick() {
    module._wordmole_clock(performance.now());
    const changes = module.UTF8ToString(module._wordmole_frame());
    if (changes) apply(JSON.parse(changes));
    if (pendingTop.size) scrollPendingViewports();
    device.framed(changes);
    frames += 1;
    requestAnimationFrame(tick);
  }

  // ---- Table play: readable prompts, Enter keys, the keyboard. ----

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

  // While the notice shows, nothing beneath it takes a tap, the focus or a screen reader's cursor.
  function followTableNotice(notice, on) {
    for (const sibling of notice.parentElement?.children || []) if (sibling !== notice) sibling.inert = on;
    if (on) notice.querySelector('button')?.focus();
  }

  // Takes the running game over: the contract, the frames of the first layout, the tree (the fields
  // touched in `early`, the input kept before the game ran, keep what they show; the notice up where
  // this tab does not hold the table) and the Enter keys.
  function take(instance, early, tableHeld) {
    module = instance;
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
    build(JSON.parse(module.UTF8ToString(module._wordmole_describe())), early);
    // Built shown when the game started without the table.
    if (!tableHeld) followTableNotice(named(contract.elements.tableNotice) || document.body, true);
    listenForEnter();
    return contract;
  }

  return {
    take,
    replay,
    // The frame loop, from the next animation frame on.
    run: () => requestAnimationFrame(tick),
    named,
    // Players who ask for less motion: the prompts hold still, and the device glue does not vibrate.
    reducedMotion,
    // For tests and measurements: frames run, and frames a screen request takes to become the screen.
    get frames() {
      return frames;
    },
    get promotionSteps() {
      return promotionSteps;
    },
  };
}
