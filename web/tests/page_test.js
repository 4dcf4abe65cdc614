// The page driven in headless Chromium as its users drive it: served by a
// plain static server on 127.0.0.1 (no special headers), keys through the
// DevTools protocol's key events, clicks and taps where the controls are
// drawn, the clipboard, and everything read back as a screen reader reads it
// (the browser's accessibility tree, with Qt's screen-reader mode on).
//
//   node page_test.js [--firefox] DIST [SCREENSHOTS]
//
// Each scenario runs in a fresh browser profile; the run stops at the first
// failure, saying what was last seen, and prints one line per scenario.
// In Firefox the scenarios run that need neither the clipboard nor a touch
// screen, which WebDriver BiDi does not give a test. FATTORITA_ONLY, a
// regular expression, runs only the scenarios whose names it matches.
'use strict';

const fs = require('fs');
const path = require('path');
const { serve } = require('./serve');
const { launch, waitFor, windows, mainWindow, openPage, accessibleNodes, control, rectOf, centreOf, drawnIn, pasteArrived,
  verdict, keys } = require('./browser');

const firefox = process.argv[2] === '--firefox';
const [dist, screenshots] = process.argv.slice(firefox ? 3 : 2);
if (!dist) {
  console.error('uso: node page_test.js [--firefox] DIST [SCREENSHOTS]');
  process.exit(64);
}
const kind = firefox ? 'firefox' : 'chromium';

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

scenario('the window shows, its controls named as on the desktop', async ({ page }) => {
  const window = await mainWindow(page);
  const nodes = await accessibleNodes(page);
  for (const [role, name] of [['textbox', 'Inserire un numero:'], ['textbox', 'Divisibie per:'],
    ['textbox', 'Congruenze:'], ['button', 'Esegui'], ['button', 'Refresh'], ['button', 'Uscita'],
    ['menuitem', 'File'], ['menuitem', '?']])
    assert(nodes.some(node => node.role === role && node.name === name), `no ${role} named "${name}"`);
  // Centred on the page, at its own size.
  const page_width = await page.evaluate(() => innerWidth);
  assert(Math.abs(window.frame.x + window.frame.width / 2 - page_width / 2) <= 2, `not centred: ${JSON.stringify(window.frame)}`);
  assert(Math.round(window.client.width) === 469, `client area ${window.client.width} wide, not 469`);
  await shoot(page, 'main-window', window);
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
  await waitFor('the message', async () => (await accessibleNodes(page)).some(node => node.value === 'Inserire un numero!'));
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

scenario('on a phone 360 pixels wide the window fits and answers taps', async ({ page }) => {
  const window = await mainWindow(page);
  assert(window.frame.x >= 0 && window.frame.x + window.frame.width <= 360,
    `the window does not fit: ${JSON.stringify(window.frame)}`);
  await page.touchscreen.tap(...Object.values(await centreOf(page, 'textbox', 'Inserire un numero:')));
  await keys(page, '1001');
  await page.touchscreen.tap(...Object.values(await centreOf(page, 'textbox', 'Divisibie per:')));
  await keys(page, ['Control', 'a'], '7');
  await page.touchscreen.tap(...Object.values(await centreOf(page, 'button', 'Esegui')));
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
}, { needs: 'a touch screen', viewport: { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } });

scenario('Uscita and Yes end the program, and the page says so', async ({ page }) => {
  await keys(page, ['Alt', 'u']);
  await control(page, 'alertdialog', 'Confirm');
  await keys(page, 'Enter');
  await waitFor('the page to say the program has ended', () => page.evaluate(() =>
    !document.getElementById('ended').hidden && document.getElementById('screen').hidden));
});

scenario('opened again with the server stopped, it works from its own copy', async ({ page, server, url }) => {
  await waitFor('the page\'s files kept', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    return registration.active?.state === 'activated' && names.length === 1
      && (await (await caches.open(names[0])).keys()).length >= 10;
  }));
  await server.close();
  await openPage(page, url);
  await typeNumberAndDivisor(page, '1001', '7');
  await verdict(page, "E' Divisibile? SI, 1001 è divisibile per 7");
});

(async () => {
  const browser = await launch(kind);
  let failed = false;
  try {
    const only = new RegExp(process.env.FATTORITA_ONLY ?? '');
    for (const entry of scenarios.filter(({ name }) => only.test(name))) {
      if (firefox && entry.options.needs) {
        console.log(`skip ${entry.name}: needs ${entry.options.needs}, which WebDriver BiDi does not give a test`);
        continue;
      }
      const started = Date.now();
      const server = await serve(dist);
      const url = `http://127.0.0.1:${server.port}/`;
      const context = await browser.createBrowserContext();
      try {
        if (!firefox)
          await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        const page = await context.newPage();
        const errors = [];
        const elsewhere = [];
        page.on('pageerror', error => errors.push(error.message));
        page.on('request', request => {
          const address = new URL(request.url());
          if (!['data:', 'blob:'].includes(address.protocol) && address.origin !== new URL(url).origin)
            elsewhere.push(request.url());
        });
        await page.setViewport(entry.options.viewport ?? { width: 800, height: 600 });
        await openPage(page, url);
        await entry.run({ page, server, url });
        assert(elsewhere.length === 0, `requests outside the page's origin: ${elsewhere.join(', ')}`);
        assert(errors.length === 0, `errors in the page: ${errors.join('; ')}`);
        console.log(`ok   ${entry.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (error) {
        console.log(`FAIL ${entry.name}: ${error.message}`);
        failed = true;
        break;
      } finally {
        await context.close();
        await server.close();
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
