// Keeps the files of one build of the page, so that the next visit loads from the phone, with or
// without a network. The page puts the game's own files (script, code, data) in the cache as it fetches
// them; this worker adds the small ones and answers from the cache, network second. A new build has a
// new name: its worker takes over and drops the old build's cache.
var BUILD = 'eightfronts-__EF_BUILD__';
var SMALL = ['index.html', 'manifest.webmanifest', 'favicon.png', 'apple-touch-icon.png', 'icon-192.png',
             'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', function (event) {
    event.waitUntil(caches.open(BUILD).then(function (cache) { return cache.addAll(SMALL); })
        .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
    event.waitUntil(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (n) { return n.indexOf('eightfronts-') === 0 && n !== BUILD; })
            .map(function (n) { return caches.delete(n); }));
    }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
    var request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    // The page, with or without a query, is the one page of the build.
    var key = request.mode === 'navigate' ? 'index.html' : request;
    event.respondWith(caches.open(BUILD).then(function (cache) {
        return cache.match(key, { ignoreSearch: true }).then(function (kept) {
            return kept || fetch(request);
        });
    }));
});
