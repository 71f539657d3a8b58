// Completes the web build's folder after the game is linked: the page, its
// loading art and icons, the web app manifest, the service worker with the
// list and digest of the files it keeps offline, and a gzip and a brotli copy
// of every file worth compressing, for the local server and for any static
// host that serves pre-compressed files.
//
// usage: node finish_site.mjs SITE SOURCE   (SOURCE: the checkout)
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [site, source] = process.argv.slice(2);
if (!site || !source) {
  console.error('usage: node finish_site.mjs SITE SOURCE');
  process.exit(2);
}
const web = join(source, 'host/web');

// Files copied as they are: [from, to in the site].
const COPIED = [
  [join(web, 'index.html'), 'index.html'],
  [join(source, 'res/Loading/bg.png'), 'loading.png'],
  [join(web, 'icons/zevrali-192.png'), 'icon-192.png'],
  [join(web, 'icons/zevrali-512.png'), 'icon-512.png'],
];
const COMPRESSED = ['.html', '.js', '.wasm', '.data', '.webmanifest'];

const MANIFEST = {
  name: 'Zevrali',
  short_name: 'Zevrali',
  description: 'A morning routine to play: tidy the room, wash the face, make breakfast, dress up.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: '#B9A2E8',
  theme_color: '#B9A2E8',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
  ],
};

function write(name, contents) {
  writeFileSync(join(site, name), contents);
}

for (const [from, to] of COPIED) copyFileSync(from, join(site, to));
write('manifest.webmanifest', `${JSON.stringify(MANIFEST, null, 2)}\n`);

// Everything the page loads, the page itself as "./".
const kept = ['index.html', 'zevrali.js', 'zevrali.wasm', 'zevrali.data', 'manifest.webmanifest',
  'loading.png', 'icon-192.png', 'icon-512.png'];
const digest = createHash('sha256');
for (const name of kept) digest.update(name).update(readFileSync(join(site, name)));
const version = digest.digest('hex').slice(0, 16);
const worker = readFileSync(join(web, 'sw.js'), 'utf8')
  .replace("const VERSION = 'unbuilt';", `const VERSION = '${version}';`)
  .replace('const FILES = [];', `const FILES = ${JSON.stringify(['./', ...kept])};`);
if (!worker.includes(version)) throw new Error('sw.js: no VERSION line to fill in');
write('sw.js', worker);

for (const name of [...kept, 'sw.js']) {
  const file = join(site, name);
  rmSync(`${file}.gz`, { force: true });
  rmSync(`${file}.br`, { force: true });
  if (!COMPRESSED.some((ending) => name.endsWith(ending))) continue;
  const raw = readFileSync(file);
  writeFileSync(`${file}.gz`, gzipSync(raw, { level: 9 }));
  writeFileSync(`${file}.br`, brotliCompressSync(raw, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
  }));
}
console.log(`web site finished in ${site} (version ${version})`);
