// Once loaded, the game plays offline and can be installed: a service worker keeps the site's
// files. It is registered once the game's window has been on screen for a frame (the page's
// 'aimclick-shown'), so its copying never slows the start. Pages opened from files have none.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('aimclick-shown', () => navigator.serviceWorker.register('service-worker.js'),
                          {once: true});
}
