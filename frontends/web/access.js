// What the page adds for keyboard and screen-reader players: headings, names for every field, focus that
// follows the screen, and a polite announcement of the lines that tell a vote's outcome. The build joins
// it first into the page's one app.js (cmake/minify.js); the renderer finds it as window.wordmoleAccess.
'use strict';

window.wordmoleAccess = (function () {
  // The elements handled here, by the names the game gives (wordmole_contract's "elements"): each screen's
  // heading, where focus lands when the screen comes up (the set-up screen's is the page's own title, its
  // visible title being the caption of a button); the fields named by the caption beside them; and the
  // labels read out when they change or come up (a vote's outcome, a refusal's reason, what a save did,
  // who speaks first, a round's notice), which are not where focus is.
  let names = {};
  let headings = {};
  let announced = new Set();
  // Panels a button opens and closes, with that button.
  const expanders = new Map();

  let title = null;
  let status = null;
  let pendingScreen = null;
  const pendingAnnouncements = new Set();
  const byName = (name) => document.querySelector(`#game [data-name="${name}"]`);
  // On screen: drawn, and not inside a screen that keeps its boxes while away (style.css). Asked of
  // the style only, so a kept screen is not laid out for the question.
  const onScreen = (node) => (node.checkVisibility ? node.checkVisibility() : node.getClientRects().length > 0);

  function visuallyHidden(node) {
    node.className = 'visually-hidden';
    return node;
  }

  // The spoken names the page builds, as the game words them (wordmole_contract's "names"), each
  // {key} filled in.
  let templates = {};
  const spoken = (name, values) =>
    (templates[name] || '').replace(/\{(\w+)\}/g, (whole, key) => (key in values ? String(values[key]) : whole));

  // Called once the DOM of the scene is built, with the game's names of the elements handled here
  // and the spoken names it words.
  function prepare(elements = {}, words = {}) {
    names = elements;
    templates = words;
    headings = elements.headings || {};
    announced = new Set(elements.announced || []);
    title = visuallyHidden(document.createElement('h1'));
    title.tabIndex = -1;
    title.textContent = byName(names.title)?.textContent || document.title;
    status = visuallyHidden(document.createElement('div'));
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    status.setAttribute('aria-atomic', 'true');
    const game = document.getElementById('game');
    game.prepend(title);
    game.after(status);

    for (const label of Object.values(headings)) {
      const node = byName(label);
      if (!node) continue;
      node.setAttribute('role', 'heading');
      node.setAttribute('aria-level', '2');
      node.tabIndex = -1;
      node.classList.add('screen-heading');
    }
    for (const [field, caption] of Object.entries(names.labelledBy || {})) {
      const node = byName(field);
      const label = byName(caption);
      if (!node || !label) continue;
      label.id = `label-${caption}`;
      node.setAttribute('aria-labelledby', label.id);
    }
    for (const name of names.directWords || []) {
      const node = byName(name);
      if (node) node.setAttribute('aria-label', spoken('directWord', { text: node.placeholder }));
    }
    for (const [button, spoken] of Object.entries(names.spokenNames || {})) {
      byName(button)?.setAttribute('aria-label', spoken);
    }
    // A switch reads as on exactly while the label the game names for it shows.
    for (const [button, label] of Object.entries(names.switches || {})) {
      const node = byName(button);
      const state = byName(label);
      if (!node || !state) continue;
      node.setAttribute('role', 'switch');
      const follow = () => node.setAttribute('aria-checked', String(!state.hidden));
      follow();
      new MutationObserver(follow).observe(state, { attributes: true, attributeFilter: ['hidden'] });
    }
    for (const [button, label] of Object.entries(names.reveals || {})) {
      const node = byName(button);
      const word = byName(label);
      if (!node || !word) continue;
      word.id = `word-${label}`;
      const follow = () => {
        node.setAttribute('aria-label', (word.hidden ? names.spokenNames : names.revealedNames)[button]);
        // A description is read from its label even while the label is hidden: it is there only while the word shows.
        if (word.hidden) node.removeAttribute('aria-describedby');
        else node.setAttribute('aria-describedby', word.id);
      };
      follow();
      new MutationObserver(follow).observe(word, { attributes: true, attributeFilter: ['hidden'] });
    }
    // The game night's fields are read by their seat; the names' button says whether its panel is open.
    for (const [field, spoken] of Object.entries(names.fieldNames || {})) {
      byName(field)?.setAttribute('aria-label', spoken);
    }
    for (const name of names.announcedToo || []) announced.add(name);
    for (const [button, panel] of Object.entries(names.expands || {})) {
      const node = byName(button);
      const target = byName(panel);
      if (!node || !target) continue;
      target.id = `panel-${panel}`;
      node.setAttribute('aria-controls', target.id);
      node.setAttribute('aria-expanded', String(!target.hidden));
      expanders.set(target, node);
    }
    const vote = byName(names.vote);
    if (vote) vote.setAttribute('aria-label', vote.placeholder);
    document.querySelectorAll(`#game [data-name="${names.rows}"] > *`).forEach((row, index) => {
      for (const field of row.querySelectorAll('input')) {
        field.setAttribute('aria-label', spoken('rowField', { n: index + 1, text: field.placeholder }));
      }
      // A row's button says which pair it acts on: its caption and the pair's number.
      for (const button of row.querySelectorAll('button')) {
        button.setAttribute('aria-label', spoken('rowButton', { n: index + 1, text: button.textContent }));
      }
    });
    // A scrolling text with nothing focusable in it is scrolled from the keyboard once it takes focus.
    const introduction = byName(names.introduction);
    if (introduction) {
      introduction.tabIndex = 0;
      introduction.setAttribute('role', 'region');
      const caption = byName(headings.Object_introduction);
      if (caption) {
        caption.id = `label-${caption.dataset.name}`;
        introduction.setAttribute('aria-labelledby', caption.id);
      }
    }
  }

  function flush() {
    if (pendingScreen) {
      const screen = pendingScreen;
      pendingScreen = null;
      const target = screen.dataset.name === names.setUpScreen ? title : byName(headings[screen.dataset.name]);
      target?.focus({ preventScroll: true });
    }
    // Lines that changed together are read together, in the order of the page.
    const lines = [...pendingAnnouncements]
      .filter((node) => onScreen(node) && node.textContent)
      .sort((a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1))
      .map((node) => node.textContent);
    pendingAnnouncements.clear();
    if (lines.length) announce(lines.join('\n'));
  }

  // Lines that come up over a few frames of one outcome are read as one announcement: the status is
  // emptied at once (so the same words said again are read again) and filled once the lines stop coming.
  let queued = [];
  let writer = 0;
  function announce(text) {
    queued.push(text);
    status.textContent = '';
    clearTimeout(writer);
    writer = setTimeout(() => {
      status.textContent = queued.join('\n');
      queued = [];
    }, 150);
  }

  function later() {
    queueMicrotask(flush);
  }

  return {
    prepare,
    // A screen panel came up. The first layout at load leaves focus where the browser put it.
    screenShown(node) {
      if (!document.documentElement.classList.contains('ready')) return;
      // What the last screen said is not this one's: the status is emptied, and lines of this screen follow.
      status.textContent = '';
      queued = [];
      clearTimeout(writer);
      pendingScreen = node;
      later();
    },
    // An element was switched on or off: a button that opens it says so.
    toggled(node, on) {
      expanders.get(node)?.setAttribute('aria-expanded', String(on));
    },
    // A label or field changed its text, or came up.
    changed(node, shown) {
      const name = node.dataset.name;
      if (name === names.title && title) title.textContent = node.textContent;
      if (!announced.has(name)) return;
      // The heading of the discussion is read when focus reaches it; only its changes are announced.
      if (shown && name === names.announcedOnChangeOnly) return;
      pendingAnnouncements.add(node);
      later();
    },
  };
})();
