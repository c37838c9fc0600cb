"""The web phase of `make bench`: the game's site in headless Chromium beside a plain page
with the same five elements at the same places (plain_page.html), measured the same way.

    /usr/bin/python3 web_bench.py SITE_FOLDER OUT.json [--periods N] [--clicks N] [--rounds N]

- first visits: --rounds rounds, each loading the game's page and the plain page once, in
  turn first, each in a browser of its own with a fresh profile (nothing cached, no code
  cache, no service worker), as a player's first visit; from the start of navigation to the
  first frame with content (first-contentful-paint: for the game, its window), and to the
  first click on the target that scores (the page tries one at every frame and every change
  of the page until one moves the target); medians, and the medians of each round's ratios;
- bytes: what the server sent for one load, gzipped as a server would send it;
- click to move: a real click (Chromium's input events) on the target, from the button's
  release to the target's move (the change of its style, as on X11 the server's notice that
  its window moved) and to the first frame after it, --clicks times; key to move: the same
  with Space on the focused target, from the key's release. The frame comes at the page's
  frame clock, so where in the frame a release falls moves that figure by up to a frame,
  alike for both pages; the move is what the page's own handling decides;
- ticks at 600 ms: both pages at once, over --periods periods: each tick's distance from its
  place on the schedule of the first (|deviation|), seen when the target moves. On the game's
  page the score is kept off the multiples of ten that would change the interval.
"""

import argparse
import gzip
import io
import json
import statistics
import sys
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
# Chromium and the local server, as the web build's tests start them.
sys.path.insert(0, str(HERE.parents[1] / "tests" / "backends" / "web"))
from chromium import SiteHandler, serve, start_chromium, wait  # noqa: E402
PLAIN = "/plain/"

# Installed in a first visit's page before its own scripts: the first frame with content, and
# the first click on the target that scores. A click is tried at every frame and after every
# change of the page; it scores when it moves the target or changes the score.
FIRST_VISIT = """
window.firstVisit = {frame: null, scored: null};
(function () {
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name === 'first-contentful-paint') window.firstVisit.frame = entry.startTime;
    }
  }).observe({type: 'paint', buffered: true});
  const tryClick = () => {
    if (window.firstVisit.scored !== null) return;
    const target = [...document.querySelectorAll('button')].find(
        (b) => b.textContent === 'Button1');
    const box = document.querySelector('input');
    if (!target || !box) return;
    const place = target.style.cssText;
    const score = box.value;
    target.click();
    if (target.style.cssText !== place || box.value !== score) {
      window.firstVisit.scored = performance.now();
    }
  };
  new MutationObserver(tryClick).observe(document, {subtree: true, childList: true,
                                                    attributes: true});
  const everyFrame = () => {
    tryClick();
    if (window.firstVisit.scored === null) requestAnimationFrame(everyFrame);
  };
  requestAnimationFrame(everyFrame);
})();
"""

# Installed in each page before its own scripts: when the score box first shows, the moves of
# the target (the button reading "Button1"), and the releases of the mouse button and of keys.
OBSERVER = """
window.bench = {shown: null, moves: [], releases: [], keepScore: false};
(function () {
  const box = () => document.querySelector('input');
  const target = () => [...document.querySelectorAll('button')].find(
      (b) => b.textContent === 'Button1');
  const frame = (then) => requestAnimationFrame(() => requestAnimationFrame(then));
  const watch = () => {
    const shown = box() && box().offsetParent !== null && !box().closest('[inert]') && target();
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
  for (const kind of ['pointerup', 'keyup']) {
    document.addEventListener(kind, (event) => window.bench.releases.push(event.timeStamp), true);
  }
  requestAnimationFrame(watch);
})();
"""


class Site(SiteHandler):
    """The site, and the plain page under PLAIN, gzipped where the browser takes it, each
    file compressed once as a static host keeps it (compressing anew for every request would
    time this server's Python rather than the pages); counts the bytes it sends."""

    sent = 0
    lock = threading.Lock()
    zipped = {}  # the gzipped body of each file, by path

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
            with Site.lock:
                if path not in Site.zipped:
                    Site.zipped[path] = gzip.compress(body, 9)
                body = Site.zipped[path]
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


def first_visit(url: str) -> tuple[float, float]:
    """Loads `url` in a browser of its own, with a fresh profile; returns the milliseconds
    from the start of navigation to the first frame with content and to the first click
    that scores."""
    chrome = start_chromium((1280, 1024), "--disable-background-timer-throttling",
                            "--force-device-scale-factor=1")
    try:
        chrome.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_VISIT})
        chrome.get(url)
        seen = wait(lambda: chrome.execute_script(
            "const v = window.firstVisit; return v && v.frame !== null && v.scored !== null "
            "? [v.frame, v.scored] : null;"), 20, f"{url} to show and score")
        return seen[0], seen[1]
    finally:
        chrome.quit()


def first_visits(pages: dict, rounds: int) -> dict:
    """`rounds` rounds of a first visit to each page, interleaved, each page first in turn."""
    seen = {name: {"first_frame_ms": [], "first_score_ms": []} for name in pages}
    names = list(pages)
    for round_number in range(rounds):
        order = names if round_number % 2 == 0 else names[::-1]
        for name in order:
            frame, scored = first_visit(pages[name])
            seen[name]["first_frame_ms"].append(frame)
            seen[name]["first_score_ms"].append(scored)
    game, plain = seen["game"], seen["plain"]
    paired = lambda ours: [g / p for g, p in zip(ours, plain["first_frame_ms"])]
    results = {f"{name}_{key}": values for name in names for key, values in seen[name].items()}
    results.update({
        "rounds": rounds,
        "first_frame_ratios": paired(game["first_frame_ms"]),
        "first_score_to_plain_frame_ratios": paired(game["first_score_ms"]),
    })
    for key in list(results):
        if isinstance(results[key], list):
            results[key + "_median"] = statistics.median(results[key])
    return results


def browser():
    chrome = start_chromium((1280, 1024), "--disable-background-timer-throttling",
                            "--force-device-scale-factor=1")
    chrome.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": OBSERVER})
    chrome.execute_cdp_cmd("Network.enable", {})
    chrome.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    chrome.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    return chrome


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


TARGET = ("return (() => { const t = [...document.querySelectorAll('button')].find("
          "(b) => b.textContent === 'Button1'); const r = t.getBoundingClientRect();"
          " return [r.left + r.width / 2, r.top + r.height / 2]; })();")


def press_space(chrome) -> None:
    event = {"key": " ", "code": "Space", "windowsVirtualKeyCode": 32,
             "nativeVirtualKeyCode": 32}
    chrome.execute_cdp_cmd("Input.dispatchKeyEvent", {**event, "type": "keyDown", "text": " "})
    chrome.execute_cdp_cmd("Input.dispatchKeyEvent", {**event, "type": "keyUp"})


def press_to_move(chrome, presses: int, press) -> tuple[list[float], list[float]]:
    """`press` the target `presses` times; each time, from the release to the target's move
    and to the first frame after it."""
    to_move, to_frame = [], []
    for _ in range(presses):
        moves = chrome.execute_script("return window.bench.moves.length;")
        press()
        wait(lambda: chrome.execute_script(
            "const m = window.bench.moves; return m.length > arguments[0] && "
            "m[m.length - 1].frame !== null;", moves), 5, "the target to move")
        move, frame = chrome.execute_script(
            "const m = window.bench.moves[window.bench.moves.length - 1];"
            "const r = window.bench.releases[window.bench.releases.length - 1];"
            "return [m.at - r, m.frame - r];")
        to_move.append(move)
        to_frame.append(frame)
    return to_move, to_frame


def click_to_move(chrome, clicks: int) -> tuple[list[float], list[float]]:
    return press_to_move(chrome, clicks, lambda: click(chrome, *chrome.execute_script(TARGET)))


def key_to_move(chrome, keys: int) -> tuple[list[float], list[float]]:
    """Space on the target, which the last click gave the focus."""
    return press_to_move(chrome, keys, lambda: press_space(chrome))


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
    parser.add_argument("--rounds", type=int, default=30)
    options = parser.parse_args()

    server = serve(Site, str(options.site))
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    pages = {"game": origin + "/", "plain": origin + PLAIN + "plain_page.html"}
    print(f"first visits: {options.rounds} rounds", flush=True)
    results = {"first_visits": first_visits(pages, options.rounds)}
    chromes = {name: browser() for name in pages}
    try:
        for name, url in pages.items():
            chrome = chromes[name]
            load(chrome, url)
            time.sleep(1.0)
            Site.sent = 0
            load(chrome, url)
            time.sleep(1.0)
            results[f"{name}_bytes_gzipped"] = Site.sent
            widen(chrome, name == "game")
            for what, presses in (("click", click_to_move), ("key", key_to_move)):
                to_move, to_frame = presses(chrome, options.clicks)
                results[f"{name}_{what}_to_move_ms"] = percentiles(to_move)
                results[f"{name}_{what}_to_frame_ms"] = percentiles(to_frame)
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

    visits = results["first_visits"]
    print("| web (headless Chromium) | game | plain page | n |")
    print("|---|---|---|---|")
    for what, key in (("first visit: load to first frame, median", "first_frame_ms"),
                      ("first visit: load to first scoring click, median", "first_score_ms")):
        print(f"| {what} | {visits[f'game_{key}_median']:.2f} ms | "
              f"{visits[f'plain_{key}_median']:.2f} ms | {visits['rounds']} |")
    print(f"| first frame, paired ratio to the plain page's, median (<= 1.1) | "
          f"{visits['first_frame_ratios_median']:.3f} | | {visits['rounds']} |")
    print(f"| first scoring click over the plain page's first frame, paired median (<= 1.3) | "
          f"{visits['first_score_to_plain_frame_ratios_median']:.3f} | | {visits['rounds']} |")
    print(f"| bytes at load, gzipped | {results['game_bytes_gzipped']} | "
          f"{results['plain_bytes_gzipped']} | 1 |")
    row("click to move p50 / p99 / max", "click_to_move_ms")
    row("Space to move p50 / p99 / max", "key_to_move_ms")
    row("click to the frame after the move p50 / p99 / max", "click_to_frame_ms")
    row("Space to the frame after the move p50 / p99 / max", "key_to_frame_ms")
    gap = results["game_key_to_move_ms"]["p50"] - results["game_click_to_move_ms"]["p50"]
    print(f"| game: Space to move p50 minus click to move p50 (within 1 ms) | {gap:+.2f} ms | | |")
    row("tick at 600 ms, \\|deviation\\| p50 / p99 / max", "tick_600_ms")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
