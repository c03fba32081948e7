// Keeps the page working offline once it has been opened: a school network's
// gaps do not stop a game. Every file of the page is answered from the
// browser's cache when it is there, and fetched afresh behind it, so a new
// version on the web space is what the next visit gets.
'use strict';

const CACHE = 'scanslide-@BUILD@';
const FILES = ['./', 'index.html', 'page.js', 'scanslide.css', 'scanslide.js', 'scanslide.wasm', 'scanslide.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  // Earlier builds' caches go: only one copy of the game is kept.
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('scanslide-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The address's settings (?pace=3) do not make another page.
    const kept = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(request.url.split('?')[0], response.clone());
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => {}));
      return kept;
    }
    return fresh;
  }));
});
