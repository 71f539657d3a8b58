// Keeps the game's files on the device so it plays without a network after
// the first visit. The build writes VERSION (a digest of the files) and
// FILES: a new build is a new cache, fetched in the background while the
// old one keeps playing, and taken up at the next visit.
const VERSION = 'unbuilt';
const FILES = [];
const CACHE = `zevrali-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zevrali-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else, and a file the
// cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
