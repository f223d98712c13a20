// Keeps a copy of the game so it starts and plays without a network after the first visit,
// and gives the page its cross-origin isolation headers when the host sends none.
// Each build's files live in a cache named after the build, and the page asks for them with
// its build in the query (?b=BUILD): a page always gets the files of the build it started
// with, never a mix of two.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'bistrova-' + BUILD;
// The page's own icon is kept (the page asks for it); the large ones are not: the game plays
// without them, and they would only add to a first visit's download.
const FILES = ['index.html', 'bistrova.js', 'bistrova.wasm', 'bistrova.data', 'bistrova.worker.js',
               'manifest.webmanifest', 'icon-192.png'];

self.addEventListener('install', (event) => {
  // A first copy may come from the HTTP cache once the server has confirmed it ('no-cache');
  // a new build's must not ('reload'), or an old file could be kept under the new name.
  const mode = self.registration.active ? 'reload' : 'no-cache';
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((file) =>
    fetch(new Request(file, {cache: mode})).then((response) => {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return cache.put(file, response);
    })))).then(() => {
    // The first copy takes over at once (the page waits for it to be isolated); a new
    // build waits for the player's reload (the page asks, see 'activate' below).
    if (!self.registration.active) return self.skipWaiting();
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

// Older builds' caches go once no other page may still be running one of them (the page
// that asked for this build reloads under it): until then each open page keeps its own files.
function dropOldBuilds() {
  return self.clients.matchAll({type: 'window', includeUncontrolled: true}).then((open) => {
    if (open.length > 1) return;
    return caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith('bistrova-') && n !== CACHE).map((n) => caches.delete(n))));
  });
}

self.addEventListener('activate', (event) => {
  event.waitUntil(dropOldBuilds().then(() => self.clients.claim()));
});

// The isolation headers the game's threads need, on every response the page gets through here.
function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

// Which file of the build a request names ('' for the page itself), and which build.
function fileOf(url) {
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = 'index.html';
  return {name, build: url.searchParams.get('b')};
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const {name, build} = fileOf(url);
  if (request.mode === 'navigate') event.waitUntil(dropOldBuilds());
  event.respondWith((async () => {
    if (name && FILES.includes(name)) {
      // The page's own build (the query string is otherwise the game's options).
      const cache = await caches.open(build && build !== BUILD && (await caches.has('bistrova-' + build)) ? 'bistrova-' + build : CACHE);
      const hit = await cache.match(name);
      if (hit) return isolated(hit);
    }
    return isolated(await fetch(request));
  })());
});
