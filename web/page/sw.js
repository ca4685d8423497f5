// Keeps the game for offline play: every file of the build is cached when
// the worker installs, and requests are answered from that cache first. The
// cache is named after the build (scripts/web.sh fills in the version), so a
// new build installs beside the old one and takes over once it is whole.
const CACHE = "frostline-@VERSION@";
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith("frostline-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  // The page's switches (?trace, ?seed) are the same page offline.
  event.respondWith(
    caches.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request)));
});
