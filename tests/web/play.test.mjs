// Plays the WebAssembly build in headless Chromium: the intro, the main menu,
// the selection screen and the whole room, then a reload that must keep the
// room's completion, and the exit prompt's yes. Screenshots of each screen go
// to docs/screenshots/web-*.png.
//
// usage: node --test tests/web/   (after ./dev web; ZEVRALI_SITE names
// another build folder)
import assert from 'node:assert/strict';
import { existsSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { startServer } from '../../host/web/serve.mjs';
import { launchBrowser, openTab, Tab } from './browser.mjs';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ZEVRALI_SITE || join(source, 'build/web/game/site');
const shots = join(source, 'docs/screenshots');

let server;
let browser;
let tab;
let url;

before(async () => {
  assert.ok(existsSync(join(site, 'zevrali.wasm')), `no web build in ${site}: run ./dev web`);
  server = await startServer(site, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchBrowser();
  tab = await openTab(browser);
});

after(async () => {
  await tab?.close();
  await browser?.close();
  server?.close();
});

async function shot(name) {
  writeFileSync(join(shots, `web-${name}.png`), await tab.screenshot());
}

async function screenIs(name, timeout) {
  await tab.until(`zevrali.screen() === ${JSON.stringify(name)}`, { timeout, what: `the ${name} screen` });
}

// Share of pixels of `png` that are not the most common colour: a dead or
// blank canvas is one colour.
function varied(png) {
  const { data } = PNG.sync.read(png);
  const counts = new Map();
  for (let i = 0; i < data.length; i += 4) {
    const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return 1 - Math.max(...counts.values()) / (data.length / 4);
}

test('the intro is drawn within 3 s of the page load and the menu follows it', async () => {
  await tab.open(url);
  await tab.until('zevrali.framesDrawn() > 0', { what: 'the first frame' });
  assert.equal(await tab.value('zevrali.screen()'), 'LoadingLayer');
  const firstFrame = await tab.value('zevrali.firstFrameAt()');
  const ready = await tab.value("performance.getEntriesByName('zevrali-runtime-ready')[0].startTime");
  console.log(`runtime ready ${Math.round(ready)} ms, first frame of the intro ${Math.round(firstFrame)} ms after navigation`);
  assert.ok(firstFrame > 0 && firstFrame < 3000, `first frame after ${firstFrame} ms`);
  await shot('intro');

  await screenIs('HelloWorld', 10000);
  const framesBefore = await tab.value('zevrali.framesDrawn()');
  await new Promise((done) => setTimeout(done, 1000));
  const perSecond = (await tab.value('zevrali.framesDrawn()')) - framesBefore;
  console.log(`${perSecond} frames drawn in a second of the main menu`);
  assert.ok(perSecond >= 20, `only ${perSecond} frames a second`);
  const menu = await tab.screenshot();
  writeFileSync(join(shots, 'web-menu.png'), menu);
  assert.ok(varied(menu) > 0.2, 'the menu is a picture, not a blank canvas');
  const logged = tab.console.map((line) => line.text).join('\n');
  assert.match(logged, /D\/main:/, 'the start-up line reaches the console');
  assert.doesNotMatch(logged, /E\/engine/, 'no engine errors');
});

test('a touch on "play" opens the selection screen and starts the sound', async () => {
  assert.equal(await tab.value('zevrali.flag("isOK_0")'), false, 'a fresh browser profile');
  await tab.tap('play');
  await screenIs('Select');
  await tab.until('Module.SDL2.audioContext.state === "running"', { what: 'the audio running after a touch' });
  assert.ok(await tab.value('zevrali.musicPlaying()'), 'the menu music is playing');
  assert.ok(await tab.value('zevrali.locate("1/s")'), 'activity 1 is still locked');
  await shot('select');
});

test('the room is played to its end by touch and mouse', async () => {
  await tab.click('0');
  await screenIs('SoftRoom');
  await shot('room');
  for (const item of ['m0', 'm1', 'm2', 'm3', 'm4', 'm5', '0', '1', '2', '3', 'x0', 'x1', 'x2', 't0']) await tab.tap(item);
  await tab.tap('bao');
  await tab.locate('return');
  for (let i = 0; i < 10; ++i) await tab.drag(`x${i}`, `${i}`);
  await tab.until('zevrali.flag("isOK_0")', { what: 'the room stored as done' });
  await shot('room-done');
  await screenIs('Select', 5000);
  await tab.until('!zevrali.locate("1/s")', { what: 'activity 1 unlocked' });
});

test('a reload keeps the room done: activity 1 stays unlocked', async () => {
  await tab.until('!zevrali.saving() && zevrali.savesDone() > 0', { what: 'the progress saved' });
  await tab.reload();
  await tab.until('zevrali.screen() === "LoadingLayer"', { what: 'the intro again' });
  assert.equal(await tab.value('zevrali.flag("isOK_0")'), true, 'isOK_0 kept across the reload');
  await screenIs('HelloWorld', 10000);
  await tab.tap('play');
  await screenIs('Select');
  assert.equal(await tab.value('zevrali.locate("1/s")'), null, 'activity 1 unlocked after the reload');
});

// The page as the browser shows it when its tab is left and taken up again.
async function setPageHidden(hidden) {
  await tab.value(`Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'))`);
}

test('a hidden page is the background: no frames until it is shown again', async () => {
  await setPageHidden(true);
  const framesHidden = await tab.value('zevrali.framesDrawn()');
  await new Promise((done) => setTimeout(done, 400));
  assert.equal(await tab.value('zevrali.framesDrawn()'), framesHidden, 'the frame loop stopped');
  await setPageHidden(false);
  await tab.until(`zevrali.framesDrawn() > ${framesHidden + 5}`, { what: 'frames again in the foreground' });
  assert.equal(await tab.value('zevrali.screen()'), 'Select', 'the same screen goes on');
});

test('back navigation and Escape open the exit prompt; its yes shows the goodbye', async () => {
  await tab.value('history.back()');
  await tab.locate('exit');
  await shot('exit-prompt');
  await tab.key('Escape', 'Escape', 27);
  await tab.until('!zevrali.locate("exit")', { what: 'the prompt closed by Escape' });
  await tab.key('Escape', 'Escape', 27);
  await tab.locate('exit');
  await tab.tap(Tab.designToPage(468, 320));
  await tab.until('zevrali.ended()', { what: 'the goodbye' });
  const framesAtEnd = await tab.value('zevrali.framesDrawn()');
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await tab.value('zevrali.framesDrawn()'), framesAtEnd, 'no frames after the end');
  await shot('goodbye');
});
