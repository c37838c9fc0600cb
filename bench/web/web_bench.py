"""The web phase of `make bench`: the game's site in headless Chromium beside a plain page
with the same five elements at the same places (plain_page.html), measured the same way.

    /usr/bin/python3 web_bench.py SITE_FOLDER OUT.json [--periods N] [--clicks N] [--loads N]

- load: from the start of navigation to the first frame that shows the score box, each page
  loaded anew (no cache, no service worker) --loads times;
- bytes: what the server sent for one load, gzipped as a server would send it;
- click to move: a real click (Chromium's input events) on the target, from the event's time
  to the first frame after the target moved, --clicks times;
- ticks at 600 ms: both pages at once, over --periods periods: each tick's distance from its
  place on the schedule of the first (|deviation|), seen when the target moves. On the game's
  page the score is kept off the multiples of ten that would change the interval.
"""

import argparse
import gzip
import io
import json
import sys
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
# Chromium and the local server, as the web build's tests start them.
sys.path.insert(0, str(HERE.parents[1] / "tests" / "backends" / "web"))
from chromium import SiteHandler, serve, start_chromium  # noqa: E402
PLAIN = "/plain/"

# Installed in each page before its own scripts: when the score box first shows, the moves of
# the target (the button reading "Button1"), and the presses.
OBSERVER = """
window.bench = {shown: null, moves: [], presses: [], keepScore: false};
(function () {
  const box = () => document.querySelector('input');
  const target = () => [...document.querySelectorAll('button')].find(
      (b) => b.textContent === 'Button1');
  const frame = (then) => requestAnimationFrame(() => requestAnimationFrame(then));
  const watch = () => {
    const shown = box() && box().offsetParent !== null && target();
    if (!shown) { requestAnimationFrame(watch); return; }
    frame(() => { window.bench.shown = performance.now(); });
    new MutationObserver(() => {
      const at = performance.now();
      window.bench.moves.push({at, frame: null});
      const move = window.bench.moves[window.bench.moves.length - 1];
      requestAnimationFrame((when) => { move.frame = performance.now(); });
      if (window.bench.keepScore) {
        box().value = '1';
        box().dispatchEvent(new InputEvent('input', {bubbles: true}));
      }
    }).observe(target(), {attributes: true, attributeFilter: ['style']});
  };
  document.addEventListener('pointerdown', (event) => window.bench.presses.push(event.timeStamp),
                            true);
  requestAnimationFrame(watch);
})();
"""


class Site(SiteHandler):
    """The site, and the plain page under PLAIN, gzipped where the browser takes it; counts
    the bytes it sends."""

    sent = 0
    lock = threading.Lock()

    def translate_path(self, path: str) -> str:
        if path.startswith(PLAIN):
            return str(HERE / Path(path.split("?")[0]).name)
        return super().translate_path(path)

    def send_head(self):
        path = self.translate_path(self.path)
        if Path(path).is_dir():
            path = str(Path(path) / "index.html")
        try:
            body = Path(path).read_bytes()
        except OSError:
            self.send_error(404)
            return None
        zipped = "gzip" in self.headers.get("Accept-Encoding", "")
        if zipped:
            body = gzip.compress(body, 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        with Site.lock:
            Site.sent += len(body)
        return io.BytesIO(body)


def browser():
    chrome = start_chromium((1280, 1024), "--disable-background-timer-throttling",
                            "--force-device-scale-factor=1")
    chrome.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": OBSERVER})
    chrome.execute_cdp_cmd("Network.enable", {})
    chrome.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    chrome.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    return chrome


def wait(condition, timeout: float, what: str):
    ends = time.monotonic() + timeout
    while time.monotonic() < ends:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise TimeoutError(f"timed out waiting for {what}")


def percentiles(values: list[float]) -> dict:
    ordered = sorted(values)
    pick = lambda q: ordered[min(len(ordered) - 1, int(q * len(ordered)))]
    return {"n": len(ordered), "p50": pick(0.5), "p99": pick(0.99), "max": ordered[-1]}


def load(chrome, url: str) -> float:
    chrome.get("about:blank")
    chrome.get(url)
    return wait(lambda: chrome.execute_script("return window.bench.shown;"), 20,
                f"{url} to show its controls")


def widen(chrome, game: bool) -> None:
    """The game's window as wide as the plain page's area."""
    if game:
        chrome.execute_script(
            "const c = document.querySelector('.tk-client'); c.style.width = '700px';"
            "c.style.height = '560px';")
        time.sleep(0.3)


def click(chrome, x: float, y: float) -> None:
    for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
        chrome.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1,
            "buttons": 1 if kind == "mousePressed" else 0})


def click_to_move(chrome, clicks: int) -> list[float]:
    target = ("return (() => { const t = [...document.querySelectorAll('button')].find("
              "(b) => b.textContent === 'Button1'); const r = t.getBoundingClientRect();"
              " return [r.left + r.width / 2, r.top + r.height / 2]; })();")
    latencies = []
    for _ in range(clicks):
        moves = chrome.execute_script("return window.bench.moves.length;")
        click(chrome, *chrome.execute_script(target))
        wait(lambda: chrome.execute_script(
            "const m = window.bench.moves; return m.length > arguments[0] && "
            "m[m.length - 1].frame !== null;", moves), 5, "the target to move")
        latencies.append(chrome.execute_script(
            "const m = window.bench.moves; return m[m.length - 1].frame - "
            "window.bench.presses[window.bench.presses.length - 1];"))
    return latencies


def start_ticks(chrome, game: bool) -> None:
    """The game down its ladder to 600 ms (10, 20, ... 60 typed in), then its start button."""
    if not game:
        return
    for score in ("10", "20", "30", "40", "50", "60"):
        chrome.execute_script(
            "const b = document.querySelector('input'); b.value = arguments[0];"
            "b.dispatchEvent(new InputEvent('input', {bubbles: true}));", score)
    chrome.execute_script("window.bench.keepScore = true;")
    start = chrome.execute_script(
        "const s = [...document.querySelectorAll('button')].find((b) => b.textContent === "
        "'Button2'); const r = s.getBoundingClientRect(); return [r.left + 10, r.top + 10];")
    click(chrome, *start)


def tick_deviations(chrome, periods: int, interval: float) -> list[float]:
    moves = chrome.execute_script("return window.bench.moves.map((m) => m.at);")
    ticks = moves[-(periods + 1):]
    first = ticks[0]
    return [abs(at - (first + k * interval)) for k, at in enumerate(ticks)][1:]


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=Path)
    parser.add_argument("out", type=Path)
    parser.add_argument("--periods", type=int, default=200)
    parser.add_argument("--clicks", type=int, default=200)
    parser.add_argument("--loads", type=int, default=10)
    options = parser.parse_args()

    server = serve(Site, str(options.site))
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    pages = {"game": origin + "/", "plain": origin + PLAIN + "plain_page.html"}
    results = {}
    chromes = {name: browser() for name in pages}
    try:
        for name, url in pages.items():
            chrome = chromes[name]
            Site.sent = 0
            loads = [load(chrome, url) for _ in range(options.loads)]
            results[f"{name}_load_ms"] = percentiles(loads)
            load(chrome, url)
            time.sleep(1.0)
            Site.sent = 0
            load(chrome, url)
            time.sleep(1.0)
            results[f"{name}_bytes_gzipped"] = Site.sent
            widen(chrome, name == "game")
            results[f"{name}_click_to_move_ms"] = percentiles(click_to_move(chrome,
                                                                            options.clicks))
        # The ticks of both at once, over the same span.
        chromes["game"].get(pages["game"])
        wait(lambda: chromes["game"].execute_script("return window.bench.shown;"), 20, "game")
        widen(chromes["game"], True)
        start_ticks(chromes["game"], True)
        chromes["plain"].get(pages["plain"] + "?interval=600")
        seconds = (options.periods + 3) * 0.6
        print(f"ticks at 600 ms: {seconds:.0f} s", flush=True)
        time.sleep(seconds)
        for name in pages:
            results[f"{name}_tick_600_ms"] = percentiles(
                tick_deviations(chromes[name], options.periods, 600.0))
    finally:
        for chrome in chromes.values():
            chrome.quit()
        server.shutdown()
    options.out.write_text(json.dumps(results, indent=2))

    def row(what: str, key: str, fields=("p50", "p99", "max"), unit="ms") -> None:
        game, plain = results[f"game_{key}"], results[f"plain_{key}"]
        shown = lambda r: " / ".join(f"{r[f]:.2f}" for f in fields) + f" {unit}"
        print(f"| {what} | {shown(game)} | {shown(plain)} | {game['n']} |")

    print("| web (headless Chromium) | game | plain page | n |")
    print("|---|---|---|---|")
    row("load to first frame p50 / p99 / max", "load_ms")
    print(f"| bytes at load, gzipped | {results['game_bytes_gzipped']} | "
          f"{results['plain_bytes_gzipped']} | 1 |")
    row("click to move p50 / p99 / max", "click_to_move_ms")
    row("tick at 600 ms, \\|deviation\\| p50 / p99 / max", "tick_600_ms")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
