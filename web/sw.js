// Keeps the game for offline play: everything it needs is cached when the worker installs,
// and served from the cache first. A new build brings a new version (written here by
// tools/web/site.sh), so a new worker installs, takes over, and drops the old cache.
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'brickhop-' + VERSION;
var FILES = [
  './',
  'index.html',
  'boot.js?v=' + VERSION,
  'style.css?v=' + VERSION,
  'brickhop.js?v=' + VERSION,
  'brickhop.wasm',
  'brickhop.data',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('brickhop-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: false }).then(function (hit) {
      if (hit) return hit;
      // The page itself under any query, or a new file: the network, kept for next time.
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      }).catch(function () {
        return cache.match('./').then(function (page) {
          return request.mode === 'navigate' && page ? page : Response.error();
        });
      });
    });
  }));
});
