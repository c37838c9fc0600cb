"""Checks that the game's window takes a finger as a player uses one: on a tablet a finger
moves the window by its title bar and resizes it by the margin outside its corner, all the
way and not only the first move; a double tap on the title bar fills the page, and the
filling window follows the tablet when it is turned; two quick taps on the target score two
and the page never zooms; and a phone turned during play keeps the window filling it, with
the target still in reach.

    /usr/bin/python3 touch_check.py SITE_FOLDER

Headless Chromium, through Debian's chromium-driver and python3-selenium; fingers through
the DevTools protocol's touch events, in CSS pixels of the page.
"""

import sys
from pathlib import Path

from accessibility_check import START_BUTTON, TARGET, Page
from chromium import Checks, SiteHandler, serve, start_chromium, wait

TABLET = {"width": 820, "height": 1180, "deviceScaleFactor": 2, "mobile": True}
TURNED_TABLET = {**TABLET, "width": 1180, "height": 820}
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
TURNED_PHONE = {**PHONE, "width": 844, "height": 390}
# Where the window opens, and its client size, in CSS pixels of an unscaled page.
OPENS_AT, CLIENT = (301, 160), (139, 353)
# Moves of a finger's drag: many, as a real finger gives, so that a gesture the browser
# takes over after the first one shows.
MOVES = 10

RECT = ("const e = document.querySelectorAll(arguments[0])[arguments[1] || 0]; "
        "const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];")


def main(site: Path) -> int:
    check = Checks()

    server = serve(SiteHandler, str(site))
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = start_chromium((1280, 1024), "--disable-background-timer-throttling",
                             "--hide-scrollbars")

    def touch(kind: str, *points: tuple[float, float]) -> None:
        browser.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})

    def finger_drag(start: tuple[float, float], by: tuple[float, float]) -> None:
        touch("touchStart", start)
        for step in range(1, MOVES + 1):
            touch("touchMove", (start[0] + by[0] * step / MOVES, start[1] + by[1] * step / MOVES))
        touch("touchEnd")

    def tap(x: float, y: float) -> None:
        touch("touchStart", (x, y))
        touch("touchEnd")

    def rect(selector: str, index: int = 0) -> list[float]:
        return browser.execute_script(RECT, selector, index)

    def settled(read, expected, timeout: float = 5):
        """What `read()` gives once it gives `expected`, or at the end of `timeout`: a drag's
        last moves may reach the page a frame after the finger lifted."""
        try:
            wait(lambda: read() == expected, timeout, "")
        except AssertionError:
            pass
        return read()

    def client_size() -> list[int]:
        client = rect(".tk-client")
        return [round(client[2] - client[0]), round(client[3] - client[1])]

    def corner() -> list[int]:
        return [round(side) for side in rect(".tk-window")[:2]]

    def score() -> str:
        return browser.execute_script("return document.querySelector('input.tk-native').value;")

    def tap_target() -> int:
        """Taps the middle of the target, waits until it has jumped and returns what the
        score gained: 1 for the hit, or -2 where a tick's miss came between the hit and the
        look. A tick that moved the target before the finger came down (-3) leaves the tap
        on an empty place, so the target is tapped again where it went."""
        for _ in range(3):
            before, place = int(score()), rect(".tk-native", TARGET)
            tap((place[0] + place[2]) / 2, (place[1] + place[3]) / 2)
            wait(lambda: rect(".tk-native", TARGET) != place, 5, "the target to jump")
            gained = int(score()) - before
            if gained != -3:
                return gained
        return gained

    def hit_once(gained: int) -> bool:
        return gained in (1, -2)

    def turn(metrics: dict) -> None:
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)

    def fills(metrics: dict) -> bool:
        box = rect(".tk-window")
        return (abs(box[0]) < 0.5 and abs(box[1]) < 0.5 and metrics["width"] - 1 <= box[2]
                <= metrics["width"] + 0.01 and metrics["height"] - 1 <= box[3]
                <= metrics["height"] + 0.01)

    def reachable(selector: str, index: int) -> bool:
        box = rect(selector, index)
        return browser.execute_script(
            "return document.elementFromPoint(arguments[0], arguments[1]) === "
            "document.querySelectorAll(arguments[2])[arguments[3]];",
            (box[0] + box[2]) / 2, (box[1] + box[3]) / 2, selector, index)

    with check.ending(browser.quit, server.shutdown):
        Page(browser, url, "", TABLET)
        window = rect(".tk-window")
        check(corner() == list(OPENS_AT),
              f"tablet: the window opens as laid out at {OPENS_AT} ({window})")
        # The margin outside the lower right corner takes a finger that misses the thin frame.
        finger_drag((window[2] + 6, window[3] + 6), (300, 300))
        grown = settled(client_size, [CLIENT[0] + 300, CLIENT[1] + 300])
        check(grown == [CLIENT[0] + 300, CLIENT[1] + 300],
              f"tablet: a finger dragging the corner 300 px each way resizes the client area "
              f"from {CLIENT} to {grown}")
        title = rect(".tk-title")
        finger_drag((title[0] + 60, title[1] + 10), (-200, -100))
        moved = settled(corner, [OPENS_AT[0] - 200, OPENS_AT[1] - 100])
        check(moved == [OPENS_AT[0] - 200, OPENS_AT[1] - 100],
              f"tablet: a finger dragging the title bar moves the window by -200, -100 "
              f"({moved})")

        title = rect(".tk-title")
        for _ in range(2):
            tap(title[0] + 60, title[1] + 10)
        wait(lambda: fills(TABLET), 5, "a double tap on the title bar to fill the page")
        check(True, "tablet: a double tap on the title bar fills the page")
        turn(TURNED_TABLET)
        wait(lambda: fills(TURNED_TABLET), 5, "the filling window to follow the turned tablet")
        check(True, "tablet: the filling window follows the tablet turned")

        # Two quick taps on the target are two hits; a double tap on the play area zooms
        # nothing.
        gains = [tap_target(), tap_target()]
        check(all(map(hit_once, gains)), f"tablet: two quick taps on the target are a hit "
              f"each (the score gained {gains})")
        area = rect(".tk-surface")
        for _ in range(2):
            tap(area[0] + 40, area[1] + 200)
        zoom = browser.execute_script("return visualViewport.scale;")
        check(zoom == 1, f"tablet: a double tap on the play area leaves the page unzoomed "
              f"({zoom})")

        Page(browser, url, "", PHONE)
        start = rect(".tk-native", START_BUTTON)
        tap((start[0] + start[2]) / 2, (start[1] + start[3]) / 2)
        check(hit_once(tap_target()), "phone: a tap on the target is a hit")
        for metrics, name in ((TURNED_PHONE, "landscape"), (PHONE, "portrait")):
            turn(metrics)
            wait(lambda: fills(metrics), 5, f"the window to fill the phone turned {name}")
            check(reachable(".tk-native", TARGET) and reachable(".tk-native", START_BUTTON),
                  f"phone turned {name} during play: the window fills it and the target and "
                  "the start button are in reach")
            gained = tap_target()
            check(hit_once(gained), f"phone turned {name}: a tap on the target is a hit (the "
                  f"score gained {gained})")
    return check.summary()


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
