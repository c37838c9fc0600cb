"""Checks the web site as a player's browser meets it: served from a sub-path of a plain static
server, the page shows the window's first look before any script has run, inert until the
program takes it over, the program's first frames change no pixel of it, and the window the
program adopts ends up as the one it builds on a page without that look; without the program's
code the page says the game could not start (opened from a file, that it needs a server; once
the runtime aborts, that it stopped); a browser without streaming compilation starts the game
from the whole file; the game starts without a single console error (a Content-Security-Policy
violation is one), every request stays on the site, the manifest names the game and its icons
exist, the service worker registers only once the program's window shows and takes the page
over, and the game starts again with the server gone.

    /usr/bin/python3 site_check.py SITE_FOLDER

Headless Chromium, through Debian's chromium-driver and python3-selenium.
"""

import json
import socketserver
import sys
from pathlib import Path
from urllib.parse import urlsplit

from chromium import Checks, SiteHandler, serve, start_chromium, wait

SUB_PATH = "/games/aimclick/"


def serve_under_sub_path(site: Path) -> socketserver.TCPServer:
    """The site under SUB_PATH, nothing else."""

    class Handler(SiteHandler):
        def translate_path(self, path: str) -> str:
            path = path.split("?")[0]
            if not path.startswith(SUB_PATH):
                return str(site / "no such file")
            return super().translate_path("/" + path[len(SUB_PATH):])

    return serve(Handler, str(site))


# The window as the page holds it, its canvas's pixels aside: tags, attributes (in one order,
# as their order means nothing) and texts, a box's text as it is now rather than as the
# markup began it.
WINDOW_MARKUP = """
const window = document.querySelector('.tk-window');
const copy = window.cloneNode(true);
delete copy.dataset.e2e;
const boxes = window.querySelectorAll('input');
copy.querySelectorAll('input').forEach((box, i) => {
  box.removeAttribute('value');
  box.dataset.text = boxes[i].value;
});
// Written out by hand: setting a style attribute anew would break the page's policy.
const written = (node) => node.nodeType === Node.TEXT_NODE ? node.textContent
    : node.nodeType !== Node.ELEMENT_NODE ? ''
    : '<' + node.localName + [...node.attributes].map((a) => ` ${a.name}="${a.value}"`).sort().join('')
      + '>' + [...node.childNodes].map(written).join('') + '</' + node.localName + '>';
return written(copy);
"""
# Run before the page's scripts: notes whether the program's window was awake when the
# service worker was registered; with `strip`, drops the pre-drawn window before the
# program starts, so the backend builds its own.
BEFORE_SCRIPTS = """
window.registeredAwake = null;
const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
navigator.serviceWorker.register = (...args) => {
  window.registeredAwake = !!document.querySelector('.tk-window:not([hidden]):not([inert])');
  return register(...args);
};
if (%s) {
  document.addEventListener('readystatechange', () => {
    if (document.readyState !== 'interactive') return;
    for (const drawn of document.querySelectorAll('.tk-predrawn')) drawn.remove();
  });
}
"""
# Resolves once the page's font and images are in and two more frames have been drawn.
SETTLED = """
const done = arguments[arguments.length - 1];
const images = [...document.images].map((image) => image.decode().catch(() => null));
Promise.all([document.fonts.ready, ...images]).then(() =>
    requestAnimationFrame(() => requestAnimationFrame(() => done(true))));
"""
AWAKE = "return document.querySelectorAll('.tk-window:not([hidden]):not([inert]) .tk-native').length"
FIRST_LOOK = """
const w = document.querySelector('.tk-window');
if (!w) return null;
const box = w.querySelector('.tk-client').getBoundingClientRect();
const frame = w.getBoundingClientRect();
return {inert: w.inert, shown: w.offsetParent !== null, left: frame.left, top: frame.top,
        width: box.width, height: box.height, box: w.querySelector('input').value,
        natives: w.querySelectorAll('.tk-native').length,
        caption: w.querySelector('.tk-caption').textContent};
"""


# The notice a page shows once its program is gone, if any, and the windows still shown.
FAILED = """
const notice = document.querySelector('.tk-ended');
return notice && {windows: document.querySelectorAll('.tk-window:not([hidden])').length,
                  notice: notice.querySelector('p').textContent, role: notice.getAttribute('role'),
                  focused: document.activeElement.textContent};
"""


def before_scripts(browser, strip: bool) -> str:
    return browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": BEFORE_SCRIPTS % ("true" if strip else "false")})["identifier"]


def main(site: Path) -> int:
    check = Checks()

    server = serve_under_sub_path(site)
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    url = origin + SUB_PATH
    browser = start_chromium((1000, 800), browser_log=True)
    window_shown = AWAKE
    with check.ending(browser.quit):
        # The program's script held back: what the page alone shows.
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*aimclick.js"]})
        browser.get(url)
        look = wait(lambda: browser.execute_script(FIRST_LOOK), 10, "the page's first look")
        expected = {"inert": True, "shown": True, "left": 301, "top": 160, "width": 139,
                    "height": 353, "box": "0", "natives": 3, "caption": "Form1"}
        check(look == expected, f"without the program, the page shows the window's first look, "
              f"inert ({look})")
        browser.execute_async_script(SETTLED)
        first_look = browser.get_screenshot_as_png()

        # The program's code not to be had: the page says so instead of showing a dead window.
        browser.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*aimclick.wasm"]})
        browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.get(url)
        failed = wait(lambda: browser.execute_script(FAILED), 10, "the page to give up")
        check(failed == {"windows": 0, "notice": "aimclick could not start.",
                         "role": "alert", "focused": "Start again"},
              f"without the program's code, the page says it could not start ({failed})")
        browser.get(f"file://{site.resolve()}/index.html")
        failed = wait(lambda: browser.execute_script(FAILED), 10, "the file's page to give up")
        check(failed and failed["notice"] == "aimclick could not start: it needs to be opened "
              "from a web server.", f"opened from a file, the page says it needs a server "
              f"({failed})")
        browser.get_log("browser")  # the failed fetches' errors, which these loads are about
        browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})
        browser.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
        browser.execute_cdp_cmd("Network.disable", {})

        # A browser that cannot compile as the code streams in: the program from the whole file.
        older = browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "delete WebAssembly.instantiateStreaming;"})["identifier"]
        browser.get(url)
        wait(lambda: browser.execute_script(window_shown) == 3, 10,
             "the game's window without streaming compilation")
        check(True, "without streaming compilation, the game starts from the whole file")
        browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": older})

        built = before_scripts(browser, True)
        browser.get(url)
        wait(lambda: browser.execute_script(window_shown) == 3, 10, "the built window")
        built_markup = browser.execute_script(WINDOW_MARKUP)
        browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                {"identifier": built})
        before_scripts(browser, False)
        browser.get(url)
        wait(lambda: browser.execute_script(window_shown) == 3, 10, "the game's window")
        check(True, f"the game's window shows, served from {SUB_PATH}")
        adopted_markup = browser.execute_script(WINDOW_MARKUP)
        browser.execute_async_script(SETTLED)
        check(browser.get_screenshot_as_png() == first_look,
              "the program's first frames show the page exactly as its first look did")
        check(adopted_markup == built_markup,
              "the adopted window is the one the program builds without a first look"
              + ("" if adopted_markup == built_markup
                 else f"\n  adopted: {adopted_markup}\n  built:   {built_markup}"))
        errors = [entry["message"] for entry in browser.get_log("browser")
                  if entry["level"] == "SEVERE"]
        check(not errors, f"no console errors ({errors[:3]})")
        requested = browser.execute_script(
            "return performance.getEntriesByType('resource').map((r) => r.name);")
        foreign = [address for address in requested
                   if not address.startswith(url)]
        check(bool(requested) and not foreign, f"every request stays under {url} "
              f"({len(requested)} requests; elsewhere: {foreign})")
        manifest = json.loads((site / "manifest.webmanifest").read_text())
        check(manifest["name"] == "aimclick", "the manifest names the game")
        missing = [icon["src"] for icon in manifest["icons"] if not (site / icon["src"]).is_file()]
        check(not missing, f"the manifest's icons exist ({missing})")
        # What a phone's launcher asks for: both sizes plain and maskable, and either way up.
        offered = {(icon["sizes"], icon.get("purpose", "any")) for icon in manifest["icons"]}
        wanted = {(size, purpose) for size in ("192x192", "512x512")
                  for purpose in ("any", "maskable")}
        check(wanted <= offered, f"192 and 512 pixel icons, plain and maskable "
              f"(missing {sorted(wanted - offered)})")
        check(manifest.get("orientation") == "any", "the manifest allows either orientation")
        touch_icon = browser.execute_script(
            "const l = document.querySelector('link[rel=\"apple-touch-icon\"]');"
            "return l && l.getAttribute('href');")
        check(bool(touch_icon) and (site / touch_icon).is_file(),
              f"the page names an apple-touch-icon that exists ({touch_icon})")
        controlled = wait(lambda: browser.execute_script(
            "return navigator.serviceWorker.ready.then(() => true);"), 10, "the service worker")
        awake = browser.execute_script("return window.registeredAwake;")
        check(awake is True, f"the service worker registers once the window shows ({awake})")
        browser.get(url)
        scope = wait(lambda: browser.execute_script(
            "return navigator.serviceWorker.controller && "
            "navigator.serviceWorker.controller.scriptURL;"), 10, "the worker to take over")
        check(controlled and urlsplit(scope).path == SUB_PATH + "service-worker.js",
              f"the service worker of {SUB_PATH} takes the page over ({scope})")
        errors = browser.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        errors = errors.get("installabilityErrors", [])
        check(not errors, f"Chromium can install it as an app ({errors})")
        server.shutdown()
        server.server_close()
        browser.get(url)
        wait(lambda: browser.execute_script(window_shown) == 3, 10, "the game offline")
        check(True, "with the server gone, the game starts from what the worker kept")
        browser.execute_script("Module.onAbort('out of memory');")  # as the runtime calls it
        stopped = wait(lambda: browser.execute_script(FAILED), 10, "the page to give up")
        check(stopped == {"windows": 0, "notice": "aimclick has stopped working.",
                          "role": "alert", "focused": "Start again"},
              f"once the runtime aborts in play, the page says the game stopped ({stopped})")
    return check.summary()


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
