// WebKit, the engine of Safari on every iPhone and iPad, driven through W3C
// WebDriver (WebKitGTK's WebKitWebDriver and its MiniBrowser): a browser with
// the few calls of a page that the scenarios make (evaluate, goto, the mouse,
// the keyboard, the page's size), so that the same scenarios run there. It
// needs an X display and a session bus of its own (the caller gives both).
// WebDriver gives a test neither the page's errors nor its requests, nor a
// touch screen, a clipboard or another pixel ratio.
'use strict';

const { spawn } = require('child_process');
const net = require('net');

const kDriver = process.env.FATTORITA_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
const kMiniBrowser = process.env.FATTORITA_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// Creating a session waits for a display that may never come: a bound for it.
const kSessionTimeout = 60000;

// The WebDriver names of the keys the scenarios press.
const kKeys = {
  Enter: '\uE007', Tab: '\uE004', Backspace: '\uE003', Escape: '\uE00C', ArrowDown: '\uE015', ArrowUp: '\uE013',
  End: '\uE010', Home: '\uE011', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class Session {
  constructor(base, id, browser) {
    this.base = base;
    this.id = id;
    this.browserObject = browser;
    this.pressed = [];
    this.pointer = { x: 0, y: 0 };
    this.mouse = {
      move: (x, y) => this.pointerActions([{ type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y) }], x, y),
      down: ({ button = 'left' } = {}) => this.pointerActions([{ type: 'pointerDown', button: button === 'right' ? 2 : 0 }]),
      up: ({ button = 'left' } = {}) => this.pointerActions([{ type: 'pointerUp', button: button === 'right' ? 2 : 0 }]),
      click: async (x, y, { button = 'left' } = {}) => {
        const code = button === 'right' ? 2 : 0;
        await this.pointerActions([{ type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y) },
          { type: 'pointerDown', button: code }, { type: 'pointerUp', button: code }], x, y);
      },
    };
    this.keyboard = {
      type: text => this.keyActions([...text].flatMap(value => [{ type: 'keyDown', value }, { type: 'keyUp', value }])),
      press: key => this.keyActions([{ type: 'keyDown', value: kKeys[key] ?? key }, { type: 'keyUp', value: kKeys[key] ?? key }]),
      down: key => this.keyActions([{ type: 'keyDown', value: kKeys[key] ?? key }]),
      up: key => this.keyActions([{ type: 'keyUp', value: kKeys[key] ?? key }]),
    };
  }

  async command(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok)
      throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  }

  browser() { return this.browserObject; }

  // Pointer actions keep their place between calls, as a mouse does.
  async pointerActions(actions, x, y) {
    if (x !== undefined)
      this.pointer = { x, y };
    const moved = actions[0].type === 'pointerMove' ? actions
      : [{ type: 'pointerMove', duration: 0, x: Math.round(this.pointer.x), y: Math.round(this.pointer.y) }, ...actions];
    await this.command('POST', '/actions',
      { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: moved }] });
  }

  // Keys held down (a modifier) stay held between calls; actions are released
  // by WebDriver only when told.
  async keyActions(actions) {
    await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async evaluate(code, ...args) {
    const source = typeof code === 'function' ? code.toString() : `() => (${code})`;
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source})(...arguments[0]))
        .then(value => done({ value: value === undefined ? null : value }), error => done({ error: String(error) }));`;
    const result = await this.command('POST', '/execute/async', { script, args: [args] });
    if (result?.error)
      throw new Error(result.error);
    return result?.value ?? undefined;
  }

  async goto(url) {
    await this.command('POST', '/url', { url });
  }

  url() { return this.evaluate(() => location.href); }

  // The page's size in CSS pixels, by the window's size around it.
  async setViewport({ width, height }) {
    for (let attempt = 0; attempt < 3; ++attempt) {
      const [innerWidth, innerHeight] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (innerWidth === width && innerHeight === height)
        return;
      const rect = await this.command('GET', '/window/rect');
      await this.command('POST', '/window/rect',
        { width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
    }
  }

  // A navigation has happened and ended: a new document, loaded.
  async waitForNavigation() {
    const before = await this.evaluate(() => performance.timeOrigin);
    for (;;) {
      try {
        const [origin, state] = await this.evaluate(() => [performance.timeOrigin, document.readyState]);
        if (origin !== before && state === 'complete')
          return;
      } catch {
        // between two documents
      }
      await new Promise(resolve => setTimeout(resolve, 50));
    }
  }

  async close() {
    await fetch(`${this.base}/session/${this.id}`, { method: 'DELETE' }).catch(() => {});
  }
}

// The driver, started once; a session (a fresh browser) for each scenario.
class WebKit {
  async start() {
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn(kDriver, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
    this.errors = '';
    this.driver.stderr.on('data', chunk => { this.errors = (this.errors + chunk).slice(-4000); });
    for (let tries = 0; ; ++tries) {
      try {
        const response = await fetch(`${this.base}/status`);
        if (response.ok)
          break;
      } catch {
        if (this.driver.exitCode !== null || tries > 200)
          throw new Error(`${kDriver} did not start: ${this.errors}`);
      }
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    return this;
  }

  async newPage() {
    const capabilities = {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] } } },
    };
    const response = await fetch(`${this.base}/session`, {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(capabilities),
      signal: AbortSignal.timeout(kSessionTimeout),
    });
    const { value } = await response.json();
    if (!response.ok)
      throw new Error(`no WebKit session: ${value?.message} ${this.errors}`);
    return new Session(this.base, value.sessionId, this);
  }

  async close() {
    this.driver.kill();
    await new Promise(resolve => this.driver.exitCode !== null ? resolve() : this.driver.once('exit', resolve));
  }
}

module.exports = { WebKit };
