// The page's service worker (tavro_sw.js in the browser build, written from this file by
// cmake/web_worker.cmake): it keeps the page's files in the browser on the first visit and
// serves them from there, so that the program starts without the network. A new build
// has a new cache name; its worker fetches every file afresh and drops the old cache.

const CACHE = '@TAVRO_CACHE@';
const FILES = [@TAVRO_FILES@];
const OWN_PREFIX = 'tavro-'; // the caches of this program's builds, not of other pages of the site

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(OWN_PREFIX) && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept files come from the cache (the page's parameters, ?hercules, ?hints, ?seed= and
// ?problems-only=, do not make another file; the site's folder itself is its index.html);
// anything else goes to the network. The site's problems, problems/index.json and the files
// it names, are among the kept files when the site carries them.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const kept = url.origin + url.pathname === self.registration.scope ? 'index.html' : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(kept, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
