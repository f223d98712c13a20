// Keeps a copy of the game so it starts and plays without a network after the first visit.
// The cache is named after the build; a new build replaces it.
'use strict';
const CACHE = 'bistrova-@BUILD@';
const FILES = ['./', 'index.html', 'bistrova.js', 'bistrova.wasm', 'bistrova.data', 'bistrova.worker.js',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('bistrova-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The copy first (it carries the isolation headers it was served with), the network for
// anything not kept; the query string is the game's options, not another file.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
