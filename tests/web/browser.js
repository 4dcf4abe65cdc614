// What the page's tests and benchmark share: Chromium started headless, the
// page opened in it, the window and its controls found as a screen reader
// finds them (the browser's accessibility tree, with Qt's screen-reader mode
// on), and waits for a state rather than for a time.
'use strict';

const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { WebKit } = require('./webdriver');

// A browser from the PATH, or the one FATTORITA_CHROMIUM or FATTORITA_FIREFOX names.
function browserPath(kind) {
  const setting = kind === 'firefox' ? process.env.FATTORITA_FIREFOX : process.env.FATTORITA_CHROMIUM;
  if (setting)
    return setting;
  const names = kind === 'firefox' ? ['firefox-esr', 'firefox'] : ['chromium', 'chromium-browser', 'google-chrome'];
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error(`${kind} not found: install it (apt-get install ${names[0]}) or set its FATTORITA_ variable`);
}

// Headless Chromium, driven through the DevTools protocol, headless
// Firefox, through WebDriver BiDi, or WebKit, through W3C WebDriver
// (webdriver.js).
async function launch(kind = 'chromium') {
  let browser;
  if (kind === 'webkit') {
    browser = await new WebKit().start();
  } else if (kind === 'firefox') {
    browser = await puppeteer.launch({ browser: 'firefox', executablePath: browserPath(kind), headless: true,
      protocolTimeout: 300000 });
  } else {
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--force-renderer-accessibility'];
    // Chromium's sandbox does not start as root; users are not root.
    if (process.getuid?.() === 0)
      args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: browserPath(kind), headless: true, args, protocolTimeout: 300000 });
  }
  kinds.set(browser, kind);
  return browser;
}
const kinds = new WeakMap();
const kindOf = page => kinds.get(page.browser()) ?? 'chromium';

// Polls check() until it gives something other than undefined or false, or
// fails once timeout ms have passed (a bound for a broken page, not a wait
// for a state), saying what the last attempt saw (or what seen() says).
async function waitFor(what, check, timeout = 120000, seen = undefined) {
  const started = Date.now();
  let last;
  for (;;) {
    try {
      last = await check();
      if (last !== undefined && last !== false)
        return last;
    } catch (error) {
      last = error.message;
    }
    if (Date.now() - started > timeout)
      throw new Error(`${what}: not seen within ${timeout / 1000} s (last seen: ${JSON.stringify(seen ? seen() : last)})`);
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

// The page's windows as Qt draws them: each one's caption, its frame and its
// client area in CSS pixels, and whether it is shown.
function windows(page) {
  return page.evaluate(() => {
    const root = document.getElementById('qt-shadow-container')?.shadowRoot;
    if (!root)
      return [];
    return [...root.querySelectorAll('.qt-window')].map(element => {
      const rect = box => {
        const r = box.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      };
      const client = element.querySelector('.qt-window-canvas-container');
      return {
        title: element.querySelector('.window-name')?.textContent ?? '',
        shown: getComputedStyle(element).display !== 'none',
        frame: rect(element),
        client: client ? rect(client) : null,
      };
    });
  });
}

async function mainWindow(page) {
  return waitFor('the main window', async () => (await windows(page)).find(w => w.shown && w.title === 'Fattorità'));
}

// Opens the page and waits until the main window shows, with its loading
// notice gone; then Qt's screen-reader mode is turned on, as a screen-reader
// user turns it on (its hidden button), unless told otherwise.
async function openPage(page, url, { screenReader = true } = {}) {
  await page.goto(url, { waitUntil: 'load' });
  const window = await programShown(page);
  if (screenReader)
    await screenReaderOn(page);
  return window;
}

// The program started in the page: its loading notice gone, its window shown.
async function programShown(page) {
  await waitFor('the loading notice to go', () => page.evaluate(() => document.getElementById('loading').hidden));
  return mainWindow(page);
}

// Qt's screen-reader mode turned on, and the control of that role and name
// (the number box unless told) then read.
async function screenReaderOn(page, [role, name] = ['textbox', 'Inserire un numero:']) {
  await page.evaluate(() => {
    const root = document.getElementById('qt-shadow-container').shadowRoot;
    root.querySelector('button.hidden-visually-read-by-screen-reader').click();
  });
  await control(page, role, name);
}

// The accessibility tree as a screen reader reads it: role, name, value;
// from Chromium itself, or, in Firefox and WebKit (whose trees their drivers
// do not give), from the elements Qt keeps for it, each read as the browser
// reads it (role, label, value, and where it lies).
async function accessibleNodes(page) {
  if (kindOf(page) !== 'chromium') {
    return page.evaluate(() => {
      const root = document.getElementById('qt-shadow-container')?.shadowRoot;
      const nodes = [];
      for (const element of root ? root.querySelectorAll('.qt-window-a11y-container *') : []) {
        if (element.getClientRects().length === 0 || element.closest('[aria-hidden="true"]'))
          continue;
        const role = element.getAttribute('role')
          || { INPUT: 'textbox', TEXTAREA: 'textbox', BUTTON: 'button' }[element.tagName] || 'generic';
        const r = element.getBoundingClientRect();
        const named = ['button', 'menuitem'].includes(role) ? element.textContent : '';
        nodes.push({ role, name: element.getAttribute('aria-label') ?? named, value: element.value ?? '',
          rect: { x: r.x, y: r.y, width: r.width, height: r.height }, focused: root.activeElement === element });
        // Text read as text: a status's or an alert's, a plain element's, and a text area's lines.
        if (['status', 'alert', 'generic'].includes(role) && element.children.length === 0 && element.textContent)
          nodes.push({ role: 'StaticText', name: element.textContent, value: '' });
        if (element.tagName === 'TEXTAREA')
          for (const line of element.value.split('\n').filter(Boolean))
            nodes.push({ role: 'StaticText', name: line, value: '' });
      }
      return nodes;
    });
  }
  const session = await page.createCDPSession();
  try {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    return nodes.filter(node => !node.ignored).map(node => ({
      role: node.role?.value ?? '',
      name: node.name?.value ?? '',
      value: node.value?.value ?? '',
      focused: (node.properties ?? []).some(property => property.name === 'focused' && property.value.value),
      backendId: node.backendDOMNodeId,
    }));
  } finally {
    await session.detach();
  }
}

// The control of that role and name, waited for.
async function control(page, role, name) {
  return waitFor(`the ${role} "${name}"`, async () =>
    (await accessibleNodes(page)).find(node => node.role === role && node.name === name));
}

// Where a control found by role and name lies on the page (a rectangle in
// CSS pixels): Qt keeps each control's accessible element where the control
// is drawn.
async function rectOf(page, role, name) {
  const node = await control(page, role, name);
  if (node.rect)
    return node.rect;
  const session = await page.createCDPSession();
  try {
    const { model } = await session.send('DOM.getBoxModel', { backendNodeId: node.backendId });
    const [x1, y1, , , x3, y3] = model.border;
    return { x: x1, y: y1, width: x3 - x1, height: y3 - y1 };
  } finally {
    await session.detach();
  }
}

async function centreOf(page, role, name) {
  const r = await rectOf(page, role, name);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

// Whether the main window's surface shows a colour in the page's rectangle r
// (CSS pixels): 'black', as the number box's digits are and the result's
// caption is once answered (before, its "X" is grey), or 'highlight', the
// blue of a selection, which a box draws only while it has the focus (its
// frame takes that blue too when focused: look inside it). Run in the page.
function drawnIn(r, colour) {
  const root = document.getElementById('qt-shadow-container').shadowRoot;
  const canvas = [...root.querySelectorAll('canvas.qt-window-content')].find(c => c.width >= 300);
  const box = canvas.getBoundingClientRect();
  const scale = canvas.width / box.width;
  const x = Math.round((r.x - box.x) * scale), y = Math.round((r.y - box.y) * scale);
  const { data } = canvas.getContext('2d').getImageData(x, y, Math.round(r.width * scale), Math.round(r.height * scale));
  const wanted = colour === 'highlight'
    ? (red, green, blue) => blue - red > 100 && green > 80
    : (red, green, blue) => red < 40 && green < 40 && blue < 40;
  for (let i = 0; i < data.length; i += 4) {
    if (wanted(data[i], data[i + 1], data[i + 2]))
      return true;
  }
  return false;
}

// The right half of the number box shows digits: a long paste has arrived.
async function pasteArrived(page) {
  const r = await rectOf(page, 'textbox', 'Inserire un numero:');
  const right = { x: r.x + r.width / 2, y: r.y + 3, width: r.width / 2 - 6, height: r.height - 6 };
  await waitFor('the pasted number in its box', () => page.evaluate(drawnIn, right, 'black'));
}

// The result as a screen reader reads it ("E' Divisibile? SI, 1001 è
// divisibile per 7"), waited for until it is the one expected (a text, or a
// regular expression it matches).
async function verdict(page, expected) {
  let seen;
  const matches = text => (expected instanceof RegExp ? expected.test(text) : text === expected);
  await waitFor(`the result "${cut(String(expected))}"`, async () => {
    // Read as a text with its caption: the caption alone ("E' Divisibile? X") is not it.
    seen = (await accessibleNodes(page)).map(node => String(node.value || node.name))
      .filter(text => /^E' Divisibile\? .+, /.test(text));
    return seen.length > 0 && seen.some(matches);
  }, 120000, () => seen?.map(text => cut(text)));
}

// A text cut to a length that a message can show.
function cut(text) {
  return text.length > 120 ? `${text.slice(0, 100)}… (${text.length} characters)` : text;
}

// Keys as a user types them: a text, a key by name ('Enter'), or a key with
// its modifier (['Control', 'v']).
async function keys(page, ...sequence) {
  for (const key of sequence) {
    if (Array.isArray(key)) {
      const [modifier, pressed] = key;
      await page.keyboard.down(modifier);
      // A key event sent by the DevTools protocol does not do the browser's
      // editing command by itself, which a real key does: Ctrl+V pastes.
      const paste = modifier === 'Control' && pressed === 'v' && kindOf(page) === 'chromium';
      await page.keyboard.press(pressed, paste ? { commands: ['paste'] } : {});
      await page.keyboard.up(modifier);
    } else if (key.length === 1 || /^[^A-Z]/.test(key)) {
      await page.keyboard.type(key);
    } else {
      await page.keyboard.press(key);
    }
  }
}

// The element that has the page's focus, through the shadow roots it lies
// in: what it is, how it is named and what keyboard it asks a phone for.
function focusedElement(page) {
  return page.evaluate(() => {
    let element = document.activeElement;
    while (element?.shadowRoot?.activeElement)
      element = element.shadowRoot.activeElement;
    if (!element)
      return null;
    const attribute = name => element.getAttribute(name);
    return { tag: element.tagName.toLowerCase(), id: element.id, name: attribute('aria-label') ?? element.textContent,
      value: element.value, inputMode: element.inputMode, autocorrect: attribute('autocorrect'),
      autocapitalize: attribute('autocapitalize'), spellcheck: element.spellcheck, enterKeyHint: attribute('enterkeyhint') };
  });
}

// The main window's canvas: its pixels against the CSS pixels it covers, for
// each side (1 where it is drawn as sharply as the device shows, at every
// pixel ratio), and the window's frame on the page.
async function sharpness(page) {
  const window = await mainWindow(page);
  const { ratio, pixels, css } = await page.evaluate(() => {
    const root = document.getElementById('qt-shadow-container').shadowRoot;
    const canvas = [...root.querySelectorAll('canvas.qt-window-content')].sort((a, b) => b.width - a.width)[0];
    const r = canvas.getBoundingClientRect();
    return { ratio: devicePixelRatio, pixels: [canvas.width, canvas.height], css: [r.width, r.height] };
  });
  return { window, ratio, sharp: pixels.every((value, i) => Math.abs(value - css[i] * ratio) <= ratio) };
}

// Where controls found by role and name are drawn (their centres), read with
// the screen-reader mode on; the page is then opened afresh without it, as
// most users have it, with the controls where they were.
async function centresThenReopen(page, url, controls) {
  await openPage(page, url);
  const centres = [];
  for (const [role, name] of controls)
    centres.push(await centreOf(page, role, name));
  await openPage(page, url, { screenReader: false });
  return centres;
}

module.exports = { launch, kindOf, waitFor, windows, mainWindow, openPage, accessibleNodes, control, rectOf, centreOf,
  drawnIn, pasteArrived, verdict, keys, focusedElement, sharpness, centresThenReopen, screenReaderOn, programShown };
