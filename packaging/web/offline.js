// Once loaded, the game plays offline and can be installed: a service worker keeps the site's
// files. It is registered after the page has loaded, so its copying never slows the start.
// Pages opened from files have none.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => navigator.serviceWorker.register('service-worker.js'));
}
