// Once loaded, the game plays offline and can be installed: a service worker keeps the site's
// files. Pages opened from files have none.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js');
}
