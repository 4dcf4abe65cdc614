// The page driven in headless Chromium as its users drive it: served by a
// plain static server on 127.0.0.1 (no special headers), keys through the
// DevTools protocol's key events, text as an on-screen keyboard types it,
// clicks and taps where the controls are drawn, the clipboard, the page's
// size and pixel ratio, and everything read back as a screen reader reads it
// (the browser's accessibility tree, with Qt's screen-reader mode on).
//
//   node page_test.js [--firefox | --webkit] DIST [SCREENSHOTS]
//
// Each scenario runs in a fresh browser profile; the run stops at the first
// failure, saying what was last seen, and prints one line per scenario.
// Firefox (WebDriver BiDi) and WebKit (W3C WebDriver, under an X display)
// run the scenarios that need nothing their drivers do not give a test, and
// say which they skip and why; in WebKit the page's errors and requests are
// not seen. FATTORITA_ONLY, a regular expression, runs only the scenarios
// whose names it matches.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve');
const { launch, waitFor, windows, mainWindow, openPage, accessibleNodes, control, rectOf, centreOf, drawnIn, pasteArrived,
  verdict, keys, focusedElement, sharpness, centresThenReopen, screenReaderOn, programShown } = require('./browser');

const kind = { '--firefox': 'firefox', '--webkit': 'webkit' }[process.argv[2]] ?? 'chromium';
const [dist, screenshots] = process.argv.slice(kind === 'chromium' ? 2 : 3);
if (!dist) {
  console.error('uso: node page_test.js [--firefox | --webkit] DIST [SCREENSHOTS]');
  process.exit(64);
}
// What each browser's driver does not give a test.
const lacks = {
  chromium: { driver: 'the DevTools protocol', lacks: [] },
  firefox: { driver: 'WebDriver BiDi', lacks: ['the clipboard', 'a touch screen'] },
  webkit: { driver: 'W3C WebDriver', lacks: ['the clipboard', 'a touch screen', 'another pixel ratio', 'the page\'s errors'] },
}[kind];

const scenarios = [];
const scenario = (name, run, options = {}) => scenarios.push({ name, run, options });

function assert(condition, message) {
  if (!condition)
    throw new Error(message);
}

async function shoot(page, name, window) {
  if (!screenshots)
    return;
  fs.mkdirSync(screenshots, { recursive: true });
  const { frame } = window;
  await page.screenshot({ path: path.join(screenshots, `${name}.png`),
    clip: { x: frame.x, y: frame.y, width: frame.width, height: frame.height } });
}

async function typeNumberAndDivisor(page, number, divisor) {
  await page.mouse.click(...Object.values(await centreOf(page, 'textbox', 'Inserire un numero:')));
  await keys(page, number, 'Tab', divisor, 'Enter');
}

// The congruence lines, copied from the listing as a user copies them.
async function copiedListing(page, expected) {
  await page.mouse.click(...Object.values(await centreOf(page, 'textbox', 'Congruenze:')));
  await keys(page, ['Control', 'a'], ['Control', 'c']);
  let seen;
  await waitFor('the copied listing', async () => {
    seen = await page.evaluate(() => navigator.clipboard.readText());
    return seen === expected;
  }, 120000, () => seen);
}

async function dialogGone(page, title) {
  await waitFor(`the ${title} window to close`, async () =>
    !(await windows(page)).some(window => window.shown && window.title === title));
}

// The window stands whole on the page, centred, as large as the page lets
// it be (but for the scale's last step and a small margin), drawn sharp.
async function fillsPage(page) {
  const { window, ratio, sharp } = await sharpness(page);
  const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
  const { frame } = window;
  const seen = `${JSON.stringify(frame)} on a page of ${width}×${height}`;
  assert(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= width && frame.y + frame.height <= height,
    `the window is not whole on the page: ${seen}`);
  assert(Math.abs(frame.x + frame.width / 2 - width / 2) <= 2 && Math.abs(frame.y + frame.height / 2 - height / 2) <= 2,
    `the window is not centred: ${seen}`);
  assert(frame.width >= 0.88 * (width - 16) || frame.height >= 0.88 * (height - 16),
    `the window is smaller than the page lets it be: ${seen}`);
  assert(sharp, `the window is not drawn at the pixel ratio ${ratio}: ${seen}`);
  return window;
}

scenario('the window shows, its controls named as on the desktop, as large as the page', async ({ page }) => {
  const nodes = await accessibleNodes(page);
  for (const [role, name] of [['textbox', 'Inserire un numero:'], ['combobox', 'Divisibie per:'],
    ['textbox', 'Congruenze:'], ['button', 'Esegui'], ['button', 'Refresh'], ['button', 'Uscita'],
    ['menuitem', 'File'], ['menuitem', '?']])
    assert(nodes.some(node => node.role === role && node.name === name), `no ${role} named "${name}"`);
  // No box without a name before the number box.
  const boxes = nodes.filter(node => ['textbox', 'combobox'].includes(node.role));
  assert(boxes[0]?.name === 'Inserire un numero:', `the first box is ${JSON.stringify(boxes[0])}`);
  await shoot(page, 'main-window', await fillsPage(page));
});

scenario('1001 / 7 says SI, and says it aloud', async ({ page }) => {
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  // The verdict is announced as it appears, through the window's live region.
  await waitFor('the verdict announced', async () => {
    const nodes = await accessibleNodes(page);
    return nodes.some(node => node.role === 'status')
      && nodes.some(node => node.role === 'StaticText' && node.name === 'SI, 1001 è divisibile per 7');
  });
  await shoot(page, 'main-window-evaluated', await mainWindow(page));
});

scenario('the four congruence lines of 1001 / 7, copied from the listing', async ({ page }) => {
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  await copiedListing(page, '10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)');
}, { needs: 'the clipboard' });

scenario('1001 / 3 says NO', async ({ page }) => {
  await typeNumberAndDivisor(page, '1001', '3');
  await verdict(page, "E' Divisibile? NO, 1001 non è divisibile per 3");
});

scenario('a letter gives the Error box; Enter gives the number back, selected', async ({ page }) => {
  await typeNumberAndDivisor(page, '12a', '7');
  await control(page, 'alertdialog', 'Error');
  await waitFor('the message', async () =>
    (await accessibleNodes(page)).some(node => (node.value || node.name) === 'Inserire un numero!'));
  const box = await waitFor('the Error box', async () => (await windows(page)).find(w => w.shown && w.title === 'Error'));
  const main = await mainWindow(page);
  // On the screen's middle, over the main window.
  const middle = box.frame.x + box.frame.width / 2;
  assert(Math.abs(middle - (main.frame.x + main.frame.width / 2)) <= 2, `the box is not centred: ${JSON.stringify(box.frame)}`);
  await keys(page, 'Enter');
  await dialogGone(page, 'Error');
  // The number comes back with the focus, its whole text selected (a box
  // draws its selection only while it has the focus), and typing replaces it.
  const number = await rectOf(page, 'textbox', 'Inserire un numero:');
  const inside = { x: number.x + 4, y: number.y + 4, width: number.width - 8, height: number.height - 8 };
  await waitFor('the number selected, with the focus', () => page.evaluate(drawnIn, inside, 'highlight'));
  await keys(page, '1001', 'Enter');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
});

scenario('About and the exercise open from the menus and close', async ({ page }) => {
  const main = await mainWindow(page);
  for (const [item, title, text] of [[2, 'About', 'Versione 1.0'], [1, 'Testo del Problema', 'Si costruisca']]) {
    await page.mouse.click(...Object.values(await centreOf(page, 'menuitem', '?')));
    for (let down = 0; down < item; ++down)
      await keys(page, 'ArrowDown');
    await keys(page, 'Enter');
    const window = await waitFor(`the ${title} window`, async () =>
      (await windows(page)).find(w => w.shown && w.title === title));
    await waitFor(`"${text}" in it`, async () =>
      (await accessibleNodes(page)).some(node => `${node.name} ${node.value}`.includes(text)));
    await shoot(page, title === 'About' ? 'about-window' : 'problem-window', window);
    await keys(page, 'Enter');
    await dialogGone(page, title);
  }
  // The main window takes the keys again.
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  assert(main.shown, 'the main window went');
});

scenario('the pop-up menu runs the evaluation; Refresh clears', async ({ page }) => {
  await page.mouse.click(...Object.values(await centreOf(page, 'textbox', 'Inserire un numero:')));
  await keys(page, '1001', 'Tab', '7');
  const listing = await centreOf(page, 'textbox', 'Congruenze:');
  await page.mouse.click(listing.x, listing.y, { button: 'right' });
  await keys(page, 'ArrowDown', 'Enter');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  await keys(page, ['Alt', 'r']);
  await verdict(page, "E' Divisibile? X, Dato non ancora valutato");
  await waitFor('an empty number box', async () =>
    (await control(page, 'textbox', 'Inserire un numero:')).value === '');
});

scenario('a number of a million digits pasted from another page', async ({ page }) => {
  const digits = '7'.repeat(1000000);
  await page.evaluate(text => navigator.clipboard.writeText(text), digits);
  await page.mouse.click(...Object.values(await centreOf(page, 'textbox', 'Inserire un numero:')));
  await keys(page, ['Control', 'v']);
  // The browser hands a paste over after the key that asked for it.
  await pasteArrived(page);
  await keys(page, 'Tab', '7', 'Enter');
  // A number this long is read with its middle left out.
  await verdict(page, /^E' Divisibile\? SI, 7+…7+ è divisibile per 7$/);
}, { needs: 'the clipboard' });

// Text as an on-screen keyboard types it: inserted, not pressed key by key.
async function typeOnScreen(page, text) {
  const session = await page.createCDPSession();
  try {
    await session.send('Input.insertText', { text });
  } finally {
    await session.detach();
  }
}

// A phone upright, as most users have it (the screen-reader mode off), then
// with a screen reader: the number typed on the on-screen keyboard from the
// first tap, a keypad of digits asked for, the divisor's 2 deleted and 7
// typed, Esegui tapped.
scenario('a phone types from the first tap, with a keypad of digits', async ({ page, url }) => {
  for (const screenReader of [false, true]) {
    const [number, divisor, run] = await centresThenReopen(page, url,
      [['textbox', 'Inserire un numero:'], ['combobox', 'Divisibie per:'], ['button', 'Esegui']]);
    if (screenReader)
      await openPage(page, url);
    await fillsPage(page);
    await page.touchscreen.tap(number.x, number.y);
    await typeOnScreen(page, '1001');
    const keypad = await focusedElement(page);
    assert(keypad.name === 'Inserire un numero:' && keypad.inputMode === 'numeric' && keypad.autocorrect === 'off'
      && keypad.autocapitalize === 'off' && !keypad.spellcheck, `the number box asks for ${JSON.stringify(keypad)}`);
    await page.touchscreen.tap(divisor.x, divisor.y);
    await page.keyboard.press('Backspace');
    await typeOnScreen(page, '7');
    const keyboard = await focusedElement(page);
    assert(keyboard.name === 'Divisibie per:' && keyboard.autocorrect === 'off' && keyboard.autocapitalize === 'off',
      `the divisor box asks for ${JSON.stringify(keyboard)}`);
    await page.touchscreen.tap(run.x, run.y);
    // Read back as a screen reader reads it, the mode turned on afterwards.
    if (!screenReader)
      await page.evaluate(() => document.getElementById('qt-shadow-container').shadowRoot
        .querySelector('button.hidden-visually-read-by-screen-reader').click());
    await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  }
}, { needs: 'a touch screen', viewport: { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } });

scenario('a classroom projector shows the window large and sharp', async ({ page }) => {
  const window = await fillsPage(page);
  assert(window.frame.width >= 1920 / 2, `the window is ${window.frame.width} pixels wide on a page 1920 wide`);
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
}, { viewport: { width: 1920, height: 1080 } });

// A browser zoom while the page is open: twice the pixel ratio, half the CSS
// pixels, and no reload.
scenario('a zoom to 200 % keeps the window whole and sharp', async ({ page }) => {
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  const before = (await mainWindow(page)).frame;
  for (const [width, height, ratio] of [[533, 400, 1.5], [400, 300, 2], [800, 600, 1]]) {
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    await waitFor(`the window at ${ratio * 100} %`, async () => {
      try {
        return (await sharpness(page)).sharp && await fillsPage(page);
      } catch {
        return false;
      }
    });
  }
  const after = (await mainWindow(page)).frame;
  assert(Math.abs(after.width - before.width) <= 2, `the window went from ${before.width} to ${after.width} pixels wide`);
  await typeNumberAndDivisor(page, '1001', '3');
  await verdict(page, "E' Divisibile? NO, 1001 non è divisibile per 3");
}, { needs: 'another pixel ratio' });

// The keyboard alone: Tab from the window's last control reaches the page's
// own button, and Tab from there comes back to the first control;
// Shift+Tab from the first control reaches the button again.
scenario('Tab reaches the page\'s button and comes back', async ({ page }) => {
  const button = 'Attiva la lettura dello schermo';
  let focus;
  const at = async () => (focus = await focusedElement(page))?.name;
  let tabs = 0;
  for (; (await at()) !== button; ++tabs) {
    assert(tabs < 12, `after ${tabs} Tabs the focus is on ${JSON.stringify(focus)}`);
    await keys(page, 'Tab');
  }
  await keys(page, 'Tab');
  await waitFor('the number box again', async () => (await at()) === 'Inserire un numero:', 10000, () => focus);
  await keys(page, ['Shift', 'Tab']);
  await waitFor('the page\'s button again', async () => (await at()) === button, 10000, () => focus);
}, { screenReader: false });

// With a screen reader: the worked exercise read line by line from the
// listing, and the focused control marked as the focus moves.
scenario('the listing\'s lines are read, and the focus is marked as it moves', async ({ page }) => {
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  const lines = ['10^0 = 1 (mod 7)', '10^1 = 3 (mod 7)', '10^2 = 2 (mod 7)', '10^3 = 6 (mod 7)'];
  await waitFor('the four lines read', async () => {
    const nodes = await accessibleNodes(page);
    return lines.every(line => nodes.some(node => node.role === 'StaticText' && node.name === line));
  });
  const focused = async () => (await accessibleNodes(page)).filter(node => node.focused && node.role !== 'RootWebArea')
    .map(node => `${node.role} ${node.name}`);
  await waitFor('the divisor marked as focused', async () => (await focused()).join() === 'combobox Divisibie per:',
    10000, focused);
  for (const expected of ['button Esegui', 'button Refresh', 'textbox Congruenze:']) {
    await keys(page, 'Tab');
    await waitFor(`${expected} marked as focused`, async () => (await focused()).join() === expected, 10000, focused);
  }
  // Where a reader points, the control is: the Confirm box's button where it is drawn.
  await keys(page, ['Alt', 'u']);
  await control(page, 'alertdialog', 'Confirm');
  const box = (await windows(page)).find(w => w.shown && w.title === 'Confirm');
  const yes = await rectOf(page, 'button', 'Yes');
  assert(yes.x >= box.frame.x && yes.y >= box.frame.y && yes.x + yes.width <= box.frame.x + box.frame.width
    && yes.y + yes.height <= box.frame.y + box.frame.height, `"Yes" at ${JSON.stringify(yes)}, the box at ${JSON.stringify(box.frame)}`);
  await keys(page, 'Escape');
  await dialogGone(page, 'Confirm');
  await waitFor('no node of the closed box', async () =>
    !(await accessibleNodes(page)).some(node => node.name === 'Confirm' || node.name === 'Yes'));
});

scenario('copying from an empty listing leaves the clipboard as it was', async ({ page }) => {
  // The program has copied before; then another program puts its text there.
  await page.mouse.click(...Object.values(await centreOf(page, 'textbox', 'Inserire un numero:')));
  await keys(page, '2', ['Control', 'a'], ['Control', 'c']);
  await waitFor('2 copied', () => page.evaluate(async () => (await navigator.clipboard.readText()) === '2'));
  await page.evaluate(() => navigator.clipboard.writeText('il testo di un altro'));
  await page.mouse.click(...Object.values(await centreOf(page, 'textbox', 'Congruenze:')));
  await keys(page, ['Control', 'a'], ['Control', 'c']);
  const kept = await page.evaluate(() => navigator.clipboard.readText());
  assert(kept === 'il testo di un altro', `the clipboard holds ${JSON.stringify(kept)}`);
}, { needs: 'the clipboard' });

scenario('Uscita and Yes end the program, and the page says so', async ({ page }) => {
  await keys(page, ['Alt', 'u']);
  await control(page, 'alertdialog', 'Confirm');
  await keys(page, 'Enter');
  await waitFor('the page to say the program has ended', () => page.evaluate(() =>
    !document.getElementById('ended').hidden && document.getElementById('screen').hidden));
});

scenario('opened again with the server stopped, it works from its own copy', async ({ page, server, url }) => {
  await kept(page);
  await server.close();
  await openPage(page, url);
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
});

// A start that fails (an error escapes the making of the windows, in a page
// of its own: tests/web/start_failure.cpp): the page shows the program's
// Error box, and once it is answered says that the program has ended.
scenario('a start that fails is shown, and the page says the program ended', async ({ page, url }) => {
  await page.goto(url, { waitUntil: 'load' });
  await waitFor('the loading notice to go', () => page.evaluate(() => document.getElementById('loading').hidden));
  await waitFor('the Error box', async () =>
    (await windows(page)).find(w => w.shown && w.title === 'Application Error'));
  await screenReaderOn(page, ['alertdialog', 'Application Error']);
  await waitFor('its message', async () => (await accessibleNodes(page)).some(node =>
    (node.value || node.name) === 'Impossibile avviare il programma: finestra mancante.'));
  await keys(page, 'Enter');
  await waitFor('the page to say the program has ended', () => page.evaluate(() =>
    !document.getElementById('ended').hidden && document.getElementById('screen').hidden));
}, { folder: process.env.FATTORITA_START_FAILURE_PAGE, open: false,
  unavailable: process.env.FATTORITA_START_FAILURE_PAGE ? undefined
    : 'needs the page of a program that fails at its start (FATTORITA_START_FAILURE_PAGE)' });

// A new build published in a folder: another page, and the service worker
// that keeps the files under another name, as a build from another commit.
function publishBuild(folder, build) {
  const page = path.join(folder, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>', `<head>\n  <meta name="build" content="${build}">`));
  const worker = path.join(folder, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/\}([0-9a-f]{16})`/, `}${build.padEnd(16, '0')}\``));
}

const buildShown = page => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? 'first');

async function kept(page) {
  await waitFor('the page\'s files kept', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const mine = names.filter(name => name.startsWith(`fattorita ${registration.scope} `));
    // (WebKit can leave a page that loaded while its worker was activating
    // seeing it as "activating" afterwards.)
    return ['activating', 'activated'].includes(registration.active?.state) && navigator.serviceWorker.controller
      && mine.length === 1 && (await (await caches.open(mine[0])).keys()).length >= 10;
  }));
}

// A teacher publishes a new build while the class has the page kept: the
// next opening shows it, or says at once that there is one, and takes it
// when asked; the program in use is not replaced.
scenario('a new build is shown or announced at the next opening', async ({ page, url, site }) => {
  await kept(page);
  publishBuild(site, 'b2');
  await openPage(page, url, { screenReader: false });
  await waitFor('the new build shown or announced', async () =>
    (await buildShown(page)) === 'b2' || page.evaluate(() => !document.getElementById('update').hidden));
  await programShown(page);
  if ((await buildShown(page)) !== 'b2') {
    // Said while the program runs, which goes on until the user takes it.
    await screenReaderOn(page);
    await typeNumberAndDivisor(page, '1001', '7');
    await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
    await Promise.all([page.waitForNavigation(), page.evaluate(() => document.getElementById('update-load').click())]);
    await programShown(page);
    assert((await buildShown(page)) === 'b2', 'the new build was not taken');
  }
  await kept(page);
  publishBuild(site, 'b3');
  await openPage(page, url, { screenReader: false });
  await waitFor('the third build shown or announced', async () =>
    (await buildShown(page)) === 'b3' || page.evaluate(() => !document.getElementById('update').hidden));
  await programShown(page);
}, { site: [''] });

// Two teachers' builds in two folders of one school site: each keeps its
// own copy, and both open offline.
scenario('two builds in two folders of one site both open offline', async ({ page, server, url, site }) => {
  publishBuild(path.join(site, 'b'), 'b2');
  for (const folder of ['a', 'b']) {
    await openPage(page, `${url}${folder}/`);
    await kept(page);
  }
  await server.close();
  for (const [folder, build] of [['a', 'first'], ['b', 'b2']]) {
    await openPage(page, `${url}${folder}/`);
    assert((await buildShown(page)) === build, `${folder}/ shows the build ${await buildShown(page)}`);
    await typeNumberAndDivisor(page, '1001', '7');
    await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
  }
}, { site: ['a', 'b'], open: false });

(async () => {
  const browser = await launch(kind);
  let failed = false;
  try {
    const only = new RegExp(process.env.FATTORITA_ONLY ?? '');
    for (const entry of scenarios.filter(({ name }) => only.test(name))) {
      const missing = lacks.lacks.find(thing => entry.options.needs === thing);
      if (missing || entry.options.unavailable) {
        console.log(`skip ${entry.name}: ${entry.options.unavailable ?? `needs ${missing}, which ${lacks.driver} does not give a test`}`);
        continue;
      }
      const started = Date.now();
      // The page's folder as it is, or copies of it in the folders of a site
      // of the scenario's own.
      let site;
      if (entry.options.site) {
        site = fs.mkdtempSync(path.join(os.tmpdir(), 'fattorita-site-'));
        for (const folder of entry.options.site)
          fs.cpSync(dist, path.join(site, folder), { recursive: true });
      }
      const server = await serve(site ?? entry.options.folder ?? dist);
      const url = `http://127.0.0.1:${server.port}/`;
      // A fresh profile for each scenario: a context of its own, or in WebKit
      // a browser of its own, whose errors and requests the driver does not tell.
      const context = kind === 'webkit' ? null : await browser.createBrowserContext();
      let page;
      try {
        if (kind === 'chromium')
          await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        page = context ? await context.newPage() : await browser.newPage();
        const errors = [];
        const elsewhere = [];
        if (context) {
          page.on('pageerror', error => errors.push(error.message));
          page.on('request', request => {
            const address = new URL(request.url());
            if (!['data:', 'blob:'].includes(address.protocol) && address.origin !== new URL(url).origin)
              elsewhere.push(request.url());
          });
        }
        await page.setViewport(entry.options.viewport ?? { width: 800, height: 600 });
        if (entry.options.open ?? true)
          await openPage(page, url, { screenReader: entry.options.screenReader ?? true });
        await entry.run({ page, server, url, site });
        assert(elsewhere.length === 0, `requests outside the page's origin: ${elsewhere.join(', ')}`);
        assert(errors.length === 0, `errors in the page: ${errors.join('; ')}`);
        console.log(`ok   ${entry.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (error) {
        console.log(`FAIL ${entry.name}: ${error.message}`);
        failed = true;
        break;
      } finally {
        await (context ?? page)?.close();
        await server.close();
        if (site)
          fs.rmSync(site, { recursive: true, force: true });
      }
    }
  } finally {
    await browser.close();
  }
  if (failed)
    process.exit(1);
  console.log(`the page in ${kind}: every scenario passed`);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
