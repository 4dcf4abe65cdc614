// The page in headless Chromium, timed as a user meets it: how long until
// the window is drawn, how much the page downloads, how long a pasted number
// of ten million digits takes to be answered, and how long the divisor check
// of 2147483647 takes: the page's processing of Enter, less the same with
// the divisor 7. Prints one JSON object. Given an earlier build of the page,
// its download, its first frame and its divisor check too, taken in turn with
// this one's.
//
//   node web_scale.js DIST [EARLIER_DIST]
//
// The answer is seen on the window's own pixels (the result's caption turns
// black), so that the screen-reader mode, which would copy the sentence of a
// long number into the page, stays off while a time is taken.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../tests/web/serve');
const { launch, waitFor, openPage, rectOf, centreOf, drawnIn, keys } = require('../tests/web/browser');

const dist = process.argv[2];
const earlierDist = process.argv[3];
const kDigits = 10000000;

// What the page downloads, each file as a server compressing it sends it.
function downloadBytes(dist) {
  let total = 0;
  const walk = folder => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory())
        walk(file);
      else if (!file.includes(`${path.sep}licenses${path.sep}`))
        total += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    }
  };
  walk(dist);
  return total;
}

// In the page from its first script on: the time at which the main window's
// surface first holds a drawn pixel.
function watchFirstFrame() {
  const look = () => {
    const root = document.getElementById('qt-shadow-container')?.shadowRoot;
    for (const canvas of root ? root.querySelectorAll('canvas.qt-window-content') : []) {
      if (canvas.width < 300)
        continue;
      const pixel = canvas.getContext('2d').getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
      if (pixel[3] === 255) {
        window.fattoritaFirstFrame = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// In the page: from the next press of the key given until the region shows
// black, seen at every frame, kept as the promise window.fattoritaSeen; and
// how long the page took to process that key's event, kept as the promise
// window.fattoritaHandled: from the key's event reaching the window (a
// listener that runs before the program's own) to a message posted then,
// which the page takes as soon as the event's handling is done. (The
// browser's Event Timing says the same to a tenth of a millisecond, but
// only of events that took 16 ms or more: the answer with the divisor 7 is
// shorter, and would count as nothing.) The time starts at the key's own
// event, so that a key that reaches the page before the watch does is not
// timed at zero.
function watchUntilBlack(region, drawnIn, key) {
  const drawn = new Function(`return (${drawnIn})`)();
  let handled;
  window.fattoritaHandled = new Promise(resolve => {
    handled = resolve;
  });
  window.fattoritaSeen = new Promise(resolve => {
    const pressed = event => {
      if (event.key !== key)
        return;
      window.removeEventListener('keydown', pressed, true);
      const started = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => handled(performance.now() - started);
      channel.port2.postMessage(null);
      const look = () => (drawn(region, 'black') ? resolve(performance.now() - started) : requestAnimationFrame(look));
      look();
    };
    window.addEventListener('keydown', pressed, true);
  });
  return drawn(region, 'black');
}

// The milliseconds from the key (pressed with the keys given) until the
// region shows black, which it must not show before, and those the page
// took to process the key's event: { seen, handled }.
async function timedUntilBlack(page, region, key, ...sequence) {
  if (await page.evaluate(watchUntilBlack, region, drawnIn.toString(), key))
    throw new Error('the region is black before the key');
  await keys(page, ...sequence);
  const seen = await page.evaluate(() => window.fattoritaSeen);
  const handled = await page.evaluate(() => window.fattoritaHandled);
  return { seen, handled };
}

// A user reads the window for a moment before typing into it (and a second
// is less than anyone takes to type a divisor); the page does what it
// does once shown (its warm-up, platform/process.h) meanwhile, as it would.
const userReads = () => new Promise(resolve => setTimeout(resolve, 1000));

(async () => {
  const server = await serve(dist);
  const url = `http://127.0.0.1:${server.port}/`;
  const earlierServer = earlierDist ? await serve(earlierDist) : null;
  const earlierUrl = earlierServer ? `http://127.0.0.1:${earlierServer.port}/` : null;
  const browser = await launch();
  const result = { download_bytes: downloadBytes(dist) };
  if (earlierDist)
    result.earlier_download_bytes = downloadBytes(earlierDist);
  try {
    // Where the controls are, read once with the screen-reader mode on.
    let context = await browser.createBrowserContext();
    let page = await context.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await openPage(page, url);
    const where = {};
    for (const [name, role, label] of [['number', 'textbox', 'Inserire un numero:'],
      ['divisor', 'combobox', 'Divisibie per:']])
      where[name] = await centreOf(page, role, label);
    where.result = await page.evaluate(() => {
      const root = document.getElementById('qt-shadow-container').shadowRoot;
      const label = [...root.querySelectorAll('.qt-window-a11y-container *')]
        .find(element => element.textContent.startsWith("E' Divisibile? X, "));  // the label, not its group
      const r = label.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    // The right half of the number box, which a long number fills.
    const box = await rectOf(page, 'textbox', 'Inserire un numero:');
    const numberBox = { x: box.x + box.width / 2, y: box.y + 3, width: box.width / 2 - 6, height: box.height - 6 };
    await context.close();

    // The first frame, in a fresh profile (nothing kept from before); of
    // the earlier page too where one is given, in turn with this one.
    const firstFrame = async address => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 800, height: 600 });
      await page.evaluateOnNewDocument(watchFirstFrame);
      await page.goto(address, { waitUntil: 'load' });
      const frame = await waitFor('the first frame', () => page.evaluate(() => window.fattoritaFirstFrame));
      await context.close();
      return frame;
    };
    const frames = [];
    const earlierFrames = [];
    for (let round = 0; round < 5; ++round) {
      frames.push(await firstFrame(url));
      if (earlierUrl)
        earlierFrames.push(await firstFrame(earlierUrl));
    }
    result.first_frame_ms = Math.min(...frames);
    if (earlierUrl)
      result.earlier_first_frame_ms = Math.min(...earlierFrames);

    context = await browser.createBrowserContext();
    await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    page = await context.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await openPage(page, url, { screenReader: false });
    await userReads();
    await page.evaluate(count => navigator.clipboard.writeText('3'.repeat(count)), kDigits);
    await page.mouse.click(where.number.x, where.number.y);
    result.paste_ms = (await timedUntilBlack(page, numberBox, 'v', ['Control', 'v'])).seen;
    result.enter_divisor_2_ms = (await timedUntilBlack(page, where.result, 'Enter', 'Enter')).seen;
    await context.close();

    // The divisor check: 1 / 2147483647, the time the page takes to process
    // Enter (the check runs in it), less the same for 1 / 7 (what the answer
    // costs besides the check), each the median of fifteen fresh pages; and
    // the answer as seen, at a frame after it is drawn. Of the earlier page
    // too where one is given, in turn with this one.
    const answer = async (address, divisor) => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 800, height: 600 });
      await openPage(page, address, { screenReader: false });
      await userReads();
      await page.mouse.click(where.number.x, where.number.y);
      await keys(page, '1');
      await page.mouse.click(where.divisor.x, where.divisor.y);
      await keys(page, ['Control', 'a'], divisor);
      const took = await timedUntilBlack(page, where.result, 'Enter', 'Enter');
      await context.close();
      return took;
    };
    const median = values => [...values].sort((a, b) => a - b)[values.length >> 1];
    const typical = async divisor => {
      const times = { now: [], earlier: [] };
      for (let round = 0; round < 15; ++round) {
        times.now.push(await answer(url, divisor));
        if (earlierUrl)
          times.earlier.push(await answer(earlierUrl, divisor));
      }
      const of = runs => ({ seen: median(runs.map(time => time.seen)), handled: median(runs.map(time => time.handled)) });
      return { now: of(times.now), earlier: earlierUrl ? of(times.earlier) : null };
    };
    const seven = await typical('7');
    const largest = await typical('2147483647');
    result.answer_7_ms = seven.now.seen;
    result.answer_2147483647_ms = largest.now.seen;
    result.enter_7_ms = seven.now.handled;
    result.enter_2147483647_ms = largest.now.handled;
    result.divisor_check_ms = Math.max(0, largest.now.handled - seven.now.handled);
    if (earlierUrl)
      result.earlier_divisor_check_ms = Math.max(0, largest.earlier.handled - seven.earlier.handled);
  } finally {
    await browser.close();
    await server.close();
    if (earlierServer)
      await earlierServer.close();
  }
  console.log(JSON.stringify(result));
})().catch(error => {
  console.error(error);
  process.exit(1);
});
