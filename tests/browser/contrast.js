// Text contrast measured from rendered pixels, for the browser tests and scripts/web-contrast.js: each text
// on screen is drawn once as it is and once with only its own glyphs made transparent; the pixels that
// change are its glyphs, the second picture is what lies under them (gradients, glows and all).
'use strict';

const { PNG } = require('pngjs');

const style = `
  [data-contrast-hide] { color: transparent !important; -webkit-text-fill-color: transparent !important; text-shadow: none !important; }
  [data-contrast-hide]::placeholder { color: transparent !important; -webkit-text-fill-color: transparent !important; }
  [data-contrast-hide="clip"] { background: none !important; }
  [data-contrast-hide-before]::before { color: transparent !important; text-shadow: none !important; }
`;
// A blinking prompt is measured at full strength, unless the caller asks for the page as it stands.
const fullStrength = '#game [style*="opacity"] { opacity: 1 !important; }';

// Every text on screen: elements with text of their own, inputs and the dropdown, and generated text.
function collect(asShown) {
  const found = [];
  const named = (node) => node.closest('[data-name]')?.dataset.name || node.className;
  const visibleBox = (node) => {
    let box = node.getBoundingClientRect();
    let left = Math.max(box.left, 0);
    let top = Math.max(box.top, 0);
    let right = Math.min(box.right, innerWidth);
    let bottom = Math.min(box.bottom, innerHeight);
    for (let up = node.parentElement; up; up = up.parentElement) {
      if (getComputedStyle(up).overflowY === 'visible') continue;
      const clip = up.getBoundingClientRect();
      left = Math.max(left, clip.left);
      top = Math.max(top, clip.top);
      right = Math.min(right, clip.right);
      bottom = Math.min(bottom, clip.bottom);
    }
    if (right - left < 2 || bottom - top < 2) return null;
    return { x: Math.floor(left), y: Math.floor(top), width: Math.ceil(right - left), height: Math.ceil(bottom - top) };
  };
  const opacity = (node) => {
    let value = 1;
    for (let up = node; up; up = up.parentElement) {
      const own = !asShown && up.hasAttribute('style') && up.style.opacity ? 1 : Number(getComputedStyle(up).opacity);
      value *= own;
    }
    return value;
  };
  let index = 0;
  const add = (node, kind, computed, text) => {
    const box = visibleBox(node);
    if (!box) return;
    node.dataset.contrastId = String(index);
    found.push({
      id: index,
      name: named(node),
      kind,
      text: text.trim().slice(0, 16),
      box,
      color: computed.color,
      size: parseFloat(computed.fontSize),
      weight: Number(computed.fontWeight),
      clip: getComputedStyle(node).backgroundClip === 'text' || getComputedStyle(node).webkitBackgroundClip === 'text',
      opacity: opacity(node),
    });
    index += 1;
  };
  for (const node of document.querySelectorAll('#game *')) {
    if (node.getClientRects().length === 0) continue;
    const computed = getComputedStyle(node);
    if (node.matches('input')) {
      if (node.value) add(node, 'value', computed, node.value);
      else if (node.placeholder) add(node, 'placeholder', getComputedStyle(node, '::placeholder'), node.placeholder);
      continue;
    }
    if (node.matches('select')) {
      add(node, 'text', computed, node.value);
      continue;
    }
    const own = [...node.childNodes].filter((child) => child.nodeType === Node.TEXT_NODE).map((child) => child.textContent).join('');
    if (own.trim()) add(node, 'text', computed, own);
    const before = getComputedStyle(node, '::before');
    const content = before.content;
    if (content && !['none', 'normal', '""'].includes(content) && !node.matches('.is-text, .caption')) {
      // Generated text of its own (a row number, a placeholder glyph), not part of a label measured above.
      const shown = content.startsWith('"') ? content.slice(1, -1) : node.matches('.row') ? 'row number' : content;
      if (shown.trim()) {
        const box = visibleBox(node);
        if (box) {
          node.dataset.contrastBefore = String(index);
          found.push({ id: index, name: named(node), kind: 'generated', text: shown, box, color: before.color, size: parseFloat(before.fontSize), weight: Number(before.fontWeight), clip: false, opacity: opacity(node) });
          index += 1;
        }
      }
    }
  }
  return found;
}

function parseColor(text) {
  const numbers = text.match(/[\d.]+/g).map(Number);
  const [r, g, b] = numbers;
  const alpha = numbers.length > 3 ? numbers[3] : 1;
  return [r, g, b, alpha];
}

function luminance([r, g, b]) {
  const channel = (value) => {
    const c = value / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

function ratio(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// The lowest contrast between a text's glyph pixels and what lies under them.
function lowest(shown, hidden, text) {
  const pixel = (png, i) => [png.data[i], png.data[i + 1], png.data[i + 2]];
  let strongest = 0;
  const change = [];
  for (let i = 0; i < shown.data.length; i += 4) {
    const d = Math.max(...[0, 1, 2].map((k) => Math.abs(shown.data[i + k] - hidden.data[i + k])));
    change.push(d);
    strongest = Math.max(strongest, d);
  }
  if (strongest < 8) return null;  // nothing drawn that differs from its ground
  const [r, g, b, alpha] = parseColor(text.color);
  const a = alpha * text.opacity;
  let worst = Infinity;
  for (let p = 0; p < change.length; p += 1) {
    if (change[p] < strongest * (text.clip ? 0.9 : 0.5)) continue;  // edges of glyphs, not their strokes
    const ground = pixel(hidden, p * 4);
    // A gradient-filled text has no single colour: its own pixels are its colour.
    const ink = text.clip ? pixel(shown, p * 4) : [r, g, b].map((c, k) => c * a + ground[k] * (1 - a));
    worst = Math.min(worst, ratio(ink, ground));
  }
  return worst;
}

// Measures every text on the current screen of a Playwright page. `seen` carries the texts measured on
// earlier stops (the same words in the same place): those are not measured again. With `asShown`, texts
// keep the opacity they have on screen now (a blinking prompt caught at its faintest).
async function measureContrast(page, seen = new Set(), { asShown = false } = {}) {
  // A constructed sheet, not a <style> tag: the page's policy allows no inline style.
  const added = await page.evaluateHandle((css) => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(css);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    return sheet;
  }, asShown ? style : style + fullStrength);
  try {
    const texts = await page.evaluate(collect, asShown);
    const rows = [];
    for (const text of texts) {
      const key = JSON.stringify([text.name, text.kind, text.text, text.box, text.color]);
      if (seen.has(key)) continue;
      seen.add(key);
      const shot = async () => PNG.sync.read(await page.screenshot({ clip: text.box, animations: 'disabled', caret: 'hide' }));
      const shown = await shot();
      const attribute = text.kind === 'generated' ? 'data-contrast-hide-before' : 'data-contrast-hide';
      await page.evaluate(
        ({ id, attribute, clip, generated }) => {
          const node = document.querySelector(generated ? `[data-contrast-before="${id}"]` : `[data-contrast-id="${id}"]`);
          node.setAttribute(attribute, clip ? 'clip' : '');
        },
        { id: text.id, attribute, clip: text.clip, generated: text.kind === 'generated' },
      );
      const hidden = await shot();
      await page.evaluate((name) => document.querySelectorAll(`[${name}]`).forEach((node) => node.removeAttribute(name)), attribute);
      const large = text.size >= 24 || (text.size >= 18.66 && text.weight >= 700);
      const measured = lowest(shown, hidden, text);
      if (measured === null) continue;
      const required = large ? 3 : 4.5;
      rows.push({ name: text.name, kind: text.kind, text: text.text, size: text.size, weight: text.weight, large, ratio: measured, required, pass: measured >= required });
    }
    await page.evaluate(() =>
      document.querySelectorAll('[data-contrast-id], [data-contrast-before]').forEach((node) => {
        delete node.dataset.contrastId;
        delete node.dataset.contrastBefore;
      }),
    );
    return rows;
  } finally {
    await added.evaluate((sheet) => {
      document.adoptedStyleSheets = document.adoptedStyleSheets.filter((other) => other !== sheet);
    });
  }
}

module.exports = { measureContrast, ratio };
