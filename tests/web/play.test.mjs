// Plays the WebAssembly build in headless Chromium, on one browser profile
// from a fresh start: the intro and menu, a high-density screen, the room,
// the face washing, the breakfast, the dress-up and its photo, the album with
// that photo, a reload that keeps progress and photo, a second tab, a visit
// without a network, the site's storage cleared during play, a small quota,
// the exit prompt, and a browser that refuses IndexedDB. The tests run in
// order, each going on from where the last one left the game. Screenshots of
// the screens go to build/web/screenshots/.
//
// usage: node --test tests/web/   (after ./dev web; ZEVRALI_SITE names
// another build folder, ZEVRALI_SHOTS another screenshot folder)
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { startServer } from '../../host/web/serve.mjs';
import { HEIGHT, WIDTH, launchBrowser, openTab } from './browser.mjs';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ZEVRALI_SITE || join(source, 'build/web/game/site');
const shots = process.env.ZEVRALI_SHOTS || join(source, 'build/web/screenshots');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let server;
let port;
let browser;
let tab;
let url;

before(async () => {
  assert.ok(existsSync(join(site, 'sw.js')), `no web build in ${site}: run ./dev web`);
  mkdirSync(shots, { recursive: true });
  server = await startServer(site, 0);
  port = server.address().port;
  url = `http://127.0.0.1:${port}/`;
  browser = await launchBrowser();
  tab = await openTab(browser);
});

after(async () => {
  await tab?.close();
  await browser?.close();
  await server?.stop();
});

async function shot(name) {
  writeFileSync(join(shots, `${name}.png`), await tab.screenshot());
}

async function screenIs(name, timeout = 15000, on = tab) {
  await on.until(`zevrali.screen() === ${JSON.stringify(name)}`, { timeout, what: `the ${name} screen` });
}

async function flags(keys, on = tab) {
  return on.value(`${JSON.stringify(keys)}.map((key) => zevrali.flag(key))`);
}

// The paths kept in the page's IndexedDB, read as the page would.
async function stored(on = tab) {
  return on.value(`new Promise((done, fail) => {
    const request = indexedDB.open('/data');
    request.onerror = () => fail(request.error);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done([]); }
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { db.close(); done(keys.result.sort()); };
      keys.onerror = () => fail(keys.error);
    };
  })`);
}

async function saved(on = tab) {
  await on.until('!zevrali.saving()', { what: 'the saves done' });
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

// From the selection screen: one look dressed and shown, its photo taken,
// back to the selection screen. Resolves to the photo's stored path.
async function takePhoto(number, picks) {
  await tab.tap('3');
  await screenIs('DressGirl');
  for (const pick of picks) await tab.tap(pick);
  await tab.tap('showBtn');
  await tab.locate('agian');
  await tab.tap('agian');
  await screenIs('Select');
  return `/data/screen${number}.png`;
}

// From the main menu: the album's slots (the pictures they show).
async function albumSlots(count) {
  await tab.tap('look');
  await tab.locate('PhotoLayer/d0');
  const slots = [];
  for (let i = 0; i < count; ++i) slots.push(await tab.value(`zevrali.picture('PhotoLayer/d${i}')`));
  return slots;
}

async function closeAlbum() {
  await tab.tap('back');
  await tab.until('!zevrali.locate("PhotoLayer/d0")', { what: 'the album closed' });
}

test('the intro is drawn after the page loads and the menu follows it', async () => {
  await tab.open(url);
  await tab.until('zevrali.framesDrawn() > 0', { what: 'the first frame' });
  assert.equal(await tab.value('zevrali.screen()'), 'LoadingLayer');
  assert.equal(await tab.value('getComputedStyle(document.getElementById("loading")).display'), 'none',
    'the loading screen gives way to the game');
  await shot('intro');
  await screenIs('HelloWorld', 15000);
  const menu = await tab.screenshot();
  writeFileSync(join(shots, 'menu.png'), menu);
  assert.ok(varied(menu) > 0.2, 'the menu is a picture, not a blank canvas');
  const logged = tab.console.map((line) => line.text).join('\n');
  assert.match(logged, /D\/main:/, 'the start-up line reaches the console');
  assert.doesNotMatch(logged, /E\/engine/, 'no engine errors');
  assert.equal(await tab.value('zevrali.notice()'), '', 'nothing to tell the parent');
});

test('the drawing buffer follows the pixel ratio up to its budget and touches map through it', async () => {
  const cases = [
    // page size, pixel ratio, drawing buffer
    [[568, 320], 3, [1704, 960]],
    [[1136, 640], 3, [2272, 1280]],
    [[1024, 600], 2, [2048, 1200]],
    [[WIDTH, HEIGHT], 1, [WIDTH, HEIGHT]],
  ];
  for (const [[width, height], ratio, buffer] of cases) {
    await tab.screen(width, height, ratio);
    const what = `${width} x ${height} at ${ratio}`;
    await tab.until(`zevrali.canvasSize().buffer.join() === "${buffer.join()}"`,
      { what: `a ${buffer.join(' x ')} drawing buffer for ${what}` });
    assert.deepEqual(await tab.value('zevrali.canvasSize().page'), [width, height], what);
    if (ratio === 3 && width === 568) {
      await tab.tap('play');
      await screenIs('Select');
      await tab.tap('home');
      await screenIs('HelloWorld');
    }
  }
});

test('a touch on "play" opens the selection screen and starts the sound', async () => {
  assert.deepEqual(await flags(['isOK_0']), [false], 'a fresh browser profile');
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

test('the face washing is played to its end: four stages of rubbing', async () => {
  await tab.tap('1');
  await screenIs('CleanFace');
  await shot('face');
  // Each stage: its tool, then every spot or target rubbed until it is gone
  // or the stage is over (its bar hidden).
  const stages = [['xl', ['face/y0', 'face/y1', 'face/y2', 'face/y3', 'face/y4', 'face/y5']],
    ['pt', ['face/x0', 'face/x1', 'face/x2', 'face/x3', 'face/x4', 'face/x5']], ['sy', ['zui2']], ['pt', ['zui1']]];
  for (const [tool, spots] of stages) {
    // A tool's button answers only once the stage before has ended (its bar
    // hidden); on a slow machine that can be a while after its last spot went.
    await tab.until('!zevrali.locate("bar")', { what: `the stage of "${tool}" waiting for its tool` });
    await tab.tap(tool);
    await tab.until('zevrali.locate("bar")', { what: `the rubbing with "${tool}" started` });
    for (const spot of spots) {
      if (await tab.value('zevrali.locate("bar")')) {
        await tab.rubAway(spot, { done: `!zevrali.locate(${JSON.stringify(spot)}) || !zevrali.locate("bar")` });
      }
    }
  }
  await tab.until('zevrali.flag("isOK_1")', { what: 'the face washing stored as done' });
  await screenIs('Select', 5000);
  await tab.until('!zevrali.locate("2/s")', { what: 'activity 2 unlocked' });
});

test('the breakfast is cooked, served and eaten', async () => {
  await tab.tap('2');
  await screenIs('MakeFood');
  // Each step of the cooking: its taps, then the hand showing the next.
  const cooking = [['btn0', 'btn2'], ['btn1'], ['btn2', 'btn0'], ['btn3', 'btn7'], ['btn4', 'btn7'],
    ['btn5', 'btn7'], ['btn6', 'btn7'], ['btn5', 'btn7']];
  for (const taps of cooking) {
    for (const button of taps) await tab.tap(button);
    await sleep(150);
    await tab.locate('shou');
  }
  await shot('food');
  await tab.tap('btn10');
  // The cucumber's six strokes and the bread's five, down the bar.
  await tab.tap('btn9');
  for (const x of [663, 628, 593, 558, 523, 488]) await tab.drag([x, 372], [x, 200]);
  await tab.tap('btn8');
  for (const x of [608, 593, 578, 563, 548]) await tab.drag([x, 372], [x, 200]);
  // Serving: the plate onto the mat, then each thing onto the plate.
  for (const button of ['btn4', 'btn0', 'btn1', 'btn2', 'btn3', 'btn4']) {
    await tab.tap(button);
    await tab.tap('btn5');
  }
  await shot('food-serving');
  for (let bite = 0; bite < 10; ++bite) await tab.tap([568, 320]);
  await tab.until('zevrali.flag("isOK_2")', { what: 'the breakfast stored as done' });
  await screenIs('Select', 5000);
  await tab.until('!zevrali.locate("3/s")', { what: 'activity 3 unlocked' });
});

test('the dress-up shows a look and its photo is kept', async () => {
  const photo = await takePhoto(0, ['tf/right', 'tf/1', 'fs/2', 'xz/1']);
  assert.ok(await tab.value('zevrali.flag("isOK_3")'), 'the dress-up stored as done');
  await saved();
  assert.ok((await stored()).includes(photo), 'the photo is in IndexedDB');
});

test('the album shows that photo, enlarged on a touch', async () => {
  await tab.tap('home');
  await screenIs('HelloWorld');
  const slots = await albumSlots(2);
  assert.match(slots[0], /screen0\.png$/, 'the first slot is the photo');
  assert.equal(slots[1], 'image/di.png', 'the second slot is empty');
  await tab.tap('PhotoLayer/d0');
  await tab.until('zevrali.picture("PhotoLayer/show").endsWith("screen0.png")', { what: 'the photo enlarged' });
  await shot('album-photo');
  await tab.tap('out');
  await closeAlbum();
});

test('a reload keeps the progress and the photo', async () => {
  await saved();
  await tab.reload();
  await screenIs('HelloWorld', 20000);
  assert.deepEqual(await flags(['isOK_0', 'isOK_1', 'isOK_2', 'isOK_3']), [true, true, true, true]);
  assert.match((await albumSlots(1))[0], /screen0\.png$/, 'the photo after the reload');
  await closeAlbum();
});

test('a second tab says the game is open elsewhere and plays once the first one closes', async () => {
  const second = await openTab(browser);
  await second.open(url);
  await second.until('zevrali.notice()', { what: 'the second tab saying why it waits' });
  assert.match(await second.value('zevrali.notice()'), /open in another tab/);
  await sleep(500);
  assert.equal(await second.value('zevrali.framesDrawn()'), 0, 'the second tab does not play');
  const firstTab = tab;
  tab = second;
  await firstTab.closePage();
  await screenIs('HelloWorld', 20000);
  assert.equal(await tab.value('zevrali.notice()'), '', 'the notice goes once it plays');
  assert.deepEqual(await flags(['isOK_3']), [true], 'it reads what the first tab saved');
});

test('a second visit without a network reaches the menu', async () => {
  await tab.until('navigator.serviceWorker.controller && navigator.serviceWorker.ready.then((r) => !!r.active)',
    { timeout: 30000, what: 'the offline copy kept' });
  await server.stop();
  try {
    await tab.reload();
    await screenIs('HelloWorld', 20000);
    assert.deepEqual(await flags(['isOK_3']), [true]);
  } finally {
    server = await startServer(site, port);
  }
});

// What became of a photo taken on a small quota: 'notice' once the page says
// the save failed, 'saved' once the photo is stored all the same, 'neither'
// after 15 s.
async function noticeOrSaved(photo) {
  const end = Date.now() + 15000;
  while (Date.now() < end) {
    if (await tab.value('zevrali.notice()')) return 'notice';
    if (!(await tab.value('zevrali.saving()')) && (await stored()).includes(photo)) return 'saved';
    await sleep(100);
  }
  return 'neither';
}

test('a small quota: the page says so, and the photo is saved once there is room again', async (t) => {
  const origin = url.slice(0, -1);
  await tab.client.Storage.overrideQuotaForOrigin({ origin, quotaSize: 60 * 1024 });
  try {
    // A connection opened before keeps the quota it had: the page starts
    // anew on the small quota, as in a browser short of room.
    await tab.reload();
    await screenIs('HelloWorld', 20000);
    await tab.tap('play');
    await screenIs('Select');
    const photo = await takePhoto(1, ['wz/0']);
    const outcome = await noticeOrSaved(photo);
    // Chromium now and then leaves an overridden quota unenforced (a probe
    // wrote 192 KB to a fresh database under a 60 KB override): the photo is
    // then saved and there is no full disk to test.
    if (outcome === 'saved') {
      t.skip('the browser did not enforce the 60 KB quota: the photo was saved');
      return;
    }
    assert.equal(outcome, 'notice', 'waited 15000 ms for the notice of a failed save');
    assert.match(await tab.value('zevrali.notice()'), /full|not letting the game save/);
    await shot('storage-full');
    const layout = await tab.value(`(() => {
      const line = document.getElementById('notice').getBoundingClientRect();
      const picture = Module.canvas.getBoundingClientRect();
      return { lineBottom: line.bottom, pictureTop: picture.top, buffer: Module.canvas.height, page: picture.height };
    })()`);
    assert.ok(layout.pictureTop >= layout.lineBottom, 'the line is above the picture, not over it');
    assert.equal(layout.buffer, Math.floor(layout.page), 'the picture fits the room left');
    assert.ok(!(await stored()).includes(photo), 'the photo did not fit');
    await tab.client.Storage.overrideQuotaForOrigin({ origin });
    await tab.until('zevrali.notice() === ""', { timeout: 40000, what: 'the notice gone once saving works' });
    await saved();
    assert.ok((await stored()).includes(photo), 'the photo saved by a later try');
  } finally {
    await tab.client.Storage.overrideQuotaForOrigin({ origin });
  }
});

test('storage cleared during play: what is in memory is written again, and later progress too', async () => {
  await saved();
  const before = await stored();
  assert.ok(before.includes('/data/screen1.png'));
  await tab.client.Storage.clearDataForOrigin({ origin: url.slice(0, -1), storageTypes: 'indexeddb' });
  const photo = await takePhoto(2, ['fs/3']);
  await saved();
  const after = await stored();
  for (const path of [...before, photo]) assert.ok(after.includes(path), `${path} kept after the storage was cleared`);
  await tab.reload();
  await screenIs('HelloWorld', 20000);
  assert.deepEqual(await flags(['isOK_0', 'isOK_3']), [true, true]);
  const slots = await albumSlots(3);
  slots.forEach((slot, i) => assert.match(slot, new RegExp(`screen${i}\\.png$`), `photo ${i} after the reload`));
  await closeAlbum();
});

test('back navigation and Escape open the exit prompt; its yes shows the goodbye', async () => {
  await tab.value('history.back()');
  await tab.locate('exit');
  await shot('exit-prompt');
  await tab.key('Escape', 'Escape', 27);
  await tab.until('!zevrali.locate("exit")', { what: 'the prompt closed by Escape' });
  await tab.key('Escape', 'Escape', 27);
  await tab.locate('exit');
  await tab.tap([468, 320]);
  await tab.until('zevrali.ended()', { what: 'the goodbye' });
  const framesAtEnd = await tab.value('zevrali.framesDrawn()');
  await sleep(300);
  assert.equal(await tab.value('zevrali.framesDrawn()'), framesAtEnd, 'no frames after the end');
  await shot('goodbye');
});

test('a browser that refuses IndexedDB: the game plays and the page says progress is not kept', async () => {
  await tab.closePage();
  // What a browser with site storage blocked does.
  tab = await openTab(browser, {
    beforePage: `IDBFactory.prototype.open = function () {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };`,
  });
  await tab.open(url);
  await screenIs('HelloWorld', 20000);
  assert.match(await tab.value('zevrali.notice()'), /does not let the game keep/);
  await tab.tap('play');
  await screenIs('Select');
  assert.deepEqual(await flags(['isOK_0']), [false], 'nothing was read');
});
