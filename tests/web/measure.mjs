// Measures the web build in headless Chromium (a benchmark, not a test):
// the bytes a first visit takes over the wire, the first frame and the main
// menu on an unthrottled, a 10 Mbit/s and a 1.5 Mbit/s link (Chromium's
// network throttling), a second visit with the server stopped, and frames a
// second and the game's work per frame during an activity (the room).
// Every first visit is on a fresh browser profile.
//
// usage: node tests/web/measure.mjs   (after ./dev web; ZEVRALI_SITE names
// another build folder)
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../host/web/serve.mjs';
import { launchBrowser, openTab } from './browser.mjs';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ZEVRALI_SITE || join(source, 'build/web/game/site');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// [name, download bits a second (0: unthrottled), round trip in ms]
const LINKS = [['unthrottled', 0, 0], ['10 Mbit/s', 10e6, 40], ['1.5 Mbit/s', 1.5e6, 150]];

async function throttle(tab, bits, latency) {
  await tab.client.Network.enable();
  await tab.client.Network.emulateNetworkConditions({
    offline: false, latency, downloadThroughput: bits ? bits / 8 : -1, uploadThroughput: bits ? bits / 8 : -1,
  });
}

// Milliseconds from the navigation to the first frame and to the main menu.
async function visit(tab, url, reload = false) {
  if (reload) await tab.reload();
  else await tab.open(url);
  await tab.until('zevrali.firstFrameAt() > 0', { timeout: 120000, what: 'the first frame' });
  const menu = await tab.until('zevrali.screen() === "HelloWorld" && performance.now()',
    { timeout: 120000, what: 'the menu' });
  return { firstFrame: await tab.value('zevrali.firstFrameAt()'), menu };
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const s = (ms) => `${(ms / 1000).toFixed(1)} s`;

let server = await startServer(site, 0);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;
console.log(`${cpus().length} cores, load ${loadavg().map((l) => l.toFixed(1)).join(' ')}, wall clock`);
try {
  for (const [name, bits, latency] of LINKS) {
    const browser = await launchBrowser();
    try {
      const tab = await openTab(browser);
      await throttle(tab, bits, latency);
      const before = server.bytesSent();
      const times = await visit(tab, url);
      const toMenu = server.bytesSent() - before;
      await tab.until('navigator.serviceWorker.ready.then((r) => !!r.active)', { timeout: 120000, what: 'the offline copy' });
      await sleep(1000);
      const all = server.bytesSent() - before;
      console.log(`first visit, ${name}: first frame ${s(times.firstFrame)}, menu ${s(times.menu)}; ` +
        `${mb(toMenu)} over the wire to the menu, ${mb(all)} with the offline copy`);
      if (name !== 'unthrottled') continue;

      await server.stop();
      const offline = await visit(tab, url, true);
      console.log(`second visit, server stopped: first frame ${s(offline.firstFrame)}, menu ${s(offline.menu)}`);
      server = await startServer(site, port);

      await tab.tap('play');
      await tab.until('zevrali.screen() === "Select"');
      await tab.click('0');
      await tab.until('zevrali.screen() === "SoftRoom"');
      await sleep(1000);
      const start = await tab.value('[zevrali.framesDrawn(), zevrali.frameWork(), performance.now()]');
      await sleep(5000);
      const end = await tab.value('[zevrali.framesDrawn(), zevrali.frameWork(), performance.now()]');
      const frames = end[0] - start[0];
      console.log(`the room, 5 s: ${(frames / ((end[2] - start[2]) / 1000)).toFixed(1)} frames a second, ` +
        `${((end[1] - start[1]) / frames).toFixed(2)} ms of the game's work a frame (page thread)`);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}
