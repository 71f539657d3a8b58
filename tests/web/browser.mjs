// Headless Chromium driven over its DevTools protocol: starts the browser on
// a profile of its own, opens a page and plays it with real touch and mouse
// events at the page's own coordinates.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import CDP from 'chrome-remote-interface';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
export const WIDTH = 1136;
export const HEIGHT = 640;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'zevrali-chromium-'));
  const browser = spawn(CHROMIUM, [
    '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    `--window-size=${WIDTH},${HEIGHT}`, '--hide-scrollbars', '--mute-audio',
    // Sound only after a touch, as for a person; WebGL on the CPU.
    '--autoplay-policy=user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const port = await new Promise((done, fail) => {
    let said = '';
    const timer = setTimeout(() => {
      process.kill(-browser.pid, 'SIGTERM');
      fail(new Error(`chromium did not start:\n${said}`));
    }, 20000);
    browser.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (found) {
        clearTimeout(timer);
        done(Number(found[1]));
      }
    });
    browser.once('exit', (code) => fail(new Error(`chromium exited with ${code}:\n${said}`)));
  });
  browser.stderr.resume();
  // Detached, the browser is not in our process group: it goes with us.
  const endGroup = () => {
    try {
      process.kill(-browser.pid, 'SIGTERM');
    } catch {
      browser.kill();
    }
  };
  process.once('exit', endGroup);
  return {
    port,
    async close() {
      // The browser's helper processes write to the profile after the main
      // one has gone: end the whole process group, and let the removal try
      // again while the last of them let go.
      const exited = new Promise((done) => (browser.exitCode !== null ? done() : browser.once('exit', done)));
      process.off('exit', endGroup);
      endGroup();
      await exited;
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

// One tab of the browser, with what its console said. `beforePage` is a
// script run in every page it opens before the page's own.
export async function openTab(browser, { beforePage } = {}) {
  const target = await CDP.New({ port: browser.port });
  const client = await CDP({ port: browser.port, target });
  const { Page, Runtime, Emulation } = client;
  const console = [];
  Runtime.consoleAPICalled(({ type, args }) => console.push({ type, text: args.map((a) => a.value).join(' ') }));
  Runtime.exceptionThrown(({ exceptionDetails }) =>
    console.push({ type: 'exception', text: exceptionDetails.exception?.description || exceptionDetails.text }));
  await Promise.all([Page.enable(), Runtime.enable()]);
  if (beforePage) await Page.addScriptToEvaluateOnNewDocument({ source: beforePage });
  await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 1 });
  const tab = new Tab(client, console, target, browser.port);
  await tab.screen(WIDTH, HEIGHT, 1);
  return tab;
}

export class Tab {
  constructor(client, console, target, port) {
    this.client = client;
    this.console = console;
    this.target = target;
    this.port = port;
    // Input events sent and not yet acknowledged (see send()).
    this.unacknowledged = [];
  }

  // The page's size in page pixels and the screen's pixel ratio.
  async screen(width, height, ratio) {
    await this.client.Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: ratio, mobile: false });
  }

  // Loads `url` and resolves once the page's load event fired.
  async open(url) {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.navigate({ url });
    await loaded;
  }

  async reload() {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.reload({ ignoreCache: false });
    await loaded;
  }

  // The value of a page expression; a throw in the page fails here.
  async value(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls `expression` until it is truthy; returns its value.
  async until(expression, { timeout = 15000, what = expression } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.value(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) {
        const screen = await this.value('window.zevrali && zevrali.screen()').catch(() => '?');
        throw new Error(`waited ${timeout} ms for ${what} (screen ${screen}); console:\n${this.consoleText()}`);
      }
      await sleep(50);
    }
  }

  consoleText() {
    return this.console.map((line) => `  ${line.type}: ${line.text}`).join('\n');
  }

  // Page pixels of the centre of the shown node at `path`.
  async locate(path) {
    const at = await this.until(`zevrali.locate(${JSON.stringify(path)})`, { what: `a shown "${path}"` });
    return at;
  }

  // Page pixels of a target: a node path, a design point [x, y] (origin
  // bottom-left, 1136 x 640) or a page point {x, y}.
  async at(target) {
    if (typeof target === 'string') return this.locate(target);
    if (Array.isArray(target)) return this.value(`zevrali.designToPage(${target[0]}, ${target[1]})`);
    return target;
  }

  // Resolves once the page has drawn `count` more frames.
  async frames(count) {
    await this.value(`new Promise((done) => {
      let left = ${count};
      const next = () => (--left > 0 ? requestAnimationFrame(next) : done(true));
      requestAnimationFrame(next);
    })`);
  }

  // Sends an input event. The browser acknowledges one a few frames after
  // the page handled it; input is paced by the page's frames instead, one
  // event a frame as from a person's finger, and a gesture ends by awaiting
  // the acknowledgements (acknowledged()), so that a refused event fails it.
  send(method, event) {
    this.unacknowledged.push(this.client.Input[method](event).then(() => null, (error) => error));
  }

  async acknowledged() {
    const errors = (await Promise.all(this.unacknowledged.splice(0))).filter(Boolean);
    if (errors.length) throw errors[0];
  }

  touch(type, at) {
    const points = type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1, radiusX: 1, radiusY: 1 }];
    this.send('dispatchTouchEvent', { type, touchPoints: points });
  }

  // A finger down and up on `target` (a node path or page point), a few frames apart.
  async tap(target) {
    const at = await this.at(target);
    this.touch('touchStart', at);
    await this.frames(2);
    this.touch('touchEnd', at);
    await this.frames(2);
    await this.acknowledged();
  }

  // The same with the mouse's left button.
  async click(target) {
    const at = await this.at(target);
    this.send('dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y });
    this.send('dispatchMouseEvent', { type: 'mousePressed', x: at.x, y: at.y, button: 'left', clickCount: 1 });
    await this.frames(2);
    this.send('dispatchMouseEvent', { type: 'mouseReleased', x: at.x, y: at.y, button: 'left', clickCount: 1 });
    await this.frames(2);
    await this.acknowledged();
  }

  // A finger pressed on `from`, moved a step a frame to `to`, lifted there.
  async drag(from, to, steps = 12) {
    const a = await this.at(from);
    const b = await this.at(to);
    this.touch('touchStart', a);
    for (let i = 1; i <= steps; ++i) {
      await this.frames(1);
      this.touch('touchMove', { x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps });
    }
    await this.frames(2);
    this.touch('touchEnd', b);
    await this.frames(2);
    await this.acknowledged();
  }

  // A finger rubbing the shown node at `path` a few pixels to and fro, one
  // movement a frame, until the page expression `done` is true (by default:
  // the node is gone), at most `most` movements.
  async rubAway(path, { done = `!zevrali.locate(${JSON.stringify(path)})`, most = 1000 } = {}) {
    const at = await this.locate(path);
    this.touch('touchStart', at);
    let moves = 0;
    for (; moves < most && (moves % 8 || !(await this.value(done))); ++moves) {
      await this.frames(1);
      this.touch('touchMove', { x: at.x + (moves % 2 ? 3 : -3), y: at.y + (moves % 3) - 1 });
    }
    await this.frames(1);
    this.touch('touchEnd', at);
    await this.frames(2);
    await this.acknowledged();
    if (moves >= most) throw new Error(`${done} still false after ${most} movements rubbing "${path}"`);
  }

  async key(key, code, keyCode) {
    this.send('dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode });
    await this.frames(2);
    this.send('dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
    await this.frames(2);
    await this.acknowledged();
  }

  // A PNG of the page as shown.
  async screenshot() {
    const { data } = await this.client.Page.captureScreenshot({ format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.client.close();
  }

  // Closes the page itself, as a person closing the tab.
  async closePage() {
    await this.client.close();
    await CDP.Close({ port: this.port, id: this.target.id });
  }
}
