// Keeps the game's files so that it starts without a network after the first visit. Each
// file is fetched from the network first and the copy renewed, so a new version replaces
// the old one on the next start with a network; without one the kept copy answers.
'use strict';
const CACHE = 'coachway-@PROJECT_VERSION@';
const FILES = ['./', 'index.html', 'coachway-page.js', 'coachway.js', 'coachway.wasm', 'coachway.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('coachway-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true })));
});
