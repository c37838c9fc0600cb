"""Checks that the game's window fits any page: on pages of phones, a tablet, a desktop and a
desktop's browser zoomed in, the window filling the page keeps everything its controls cover
in view, scaled down alike where the page is too small, with a canvas of the screen's own
pixels; a tap or a click on the start button and on the target does what it does on a
desktop; after the page changes size no window lies off it and a filling one fills it
again; a window narrower than its title bar fills the whole page; and a corner dragged off
the page stops at its edges.

    /usr/bin/python3 page_fit_check.py SITE_FOLDER

Headless Chromium, through Debian's chromium-driver and python3-selenium; touch through the
DevTools protocol's touch events. A browser zoomed to N00 % is what it makes of the page: the
page has 1/N of its CSS pixels each way, and N screen pixels to each.
"""

import sys
from pathlib import Path

from accessibility_check import START_BUTTON, TARGET, Page
from chromium import Checks, SiteHandler, serve, start_chromium, wait

# What the window's controls cover from the client area's corner, in the form's pixels: the
# start button's right edge and the play area's bottom edge.
EXTENT = (659, 544)
# Width, height, screen pixels per CSS pixel, touch; and whether the window opens filling the
# page (a touch screen too small for it).
PAGES = [
    ("portrait phone", 390, 844, 3, True, True),
    ("small portrait phone", 360, 640, 2, True, True),
    ("landscape phone", 844, 390, 3, True, True),
    ("tablet", 820, 1180, 2, True, False),
    ("desktop", 1280, 1024, 1, False, False),
    ("desktop at 200 %", 640, 512, 2, False, False),
    ("desktop at 300 %", 427, 341, 3, False, False),
]

WINDOW = ("const r = document.querySelector('.tk-window').getBoundingClientRect();"
          " return [r.left, r.top, r.right, r.bottom];")
SHAPE = """
const w = document.querySelector('.tk-window:not([hidden])');
const client = w.querySelector('.tk-client').getBoundingClientRect();
const canvas = w.querySelector('.tk-surface');
const zoom = w.getBoundingClientRect().width / w.offsetWidth;
return {zoom, client: [client.left, client.top, client.right, client.bottom],
        page: [innerWidth, innerHeight],
        canvas: [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight],
        window: [w.offsetLeft, w.offsetTop], ratio: devicePixelRatio};
"""


def mouse_drag(browser, start: tuple[float, float], end: tuple[float, float]) -> None:
    """The mouse's left button pressed at `start`, moved to `end` and let go there."""
    for kind, (x, y) in (("mouseMoved", start), ("mousePressed", start), ("mouseMoved", end),
                         ("mouseReleased", end)):
        browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1,
            "buttons": 1 if kind != "mouseReleased" else 0})


def main(site: Path) -> int:
    check = Checks()

    server = serve(SiteHandler, str(site))
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = start_chromium((1280, 1024), "--disable-background-timer-throttling",
                             "--hide-scrollbars")
    with check.ending(browser.quit, server.shutdown):
        for name, width, height, ratio, touch, opens_filling in PAGES:
            page = Page(browser, url, "", {"width": width, "height": height,
                                          "deviceScaleFactor": ratio, "mobile": touch})
            check(page.in_view(".tk-native", START_BUTTON) == opens_filling,
                  f"{name}: the window opens {'filling' if opens_filling else 'as laid out'}")
            if not opens_filling:
                page.tap(".tk-title", count=2)
            wait(lambda: page.in_view(".tk-native", START_BUTTON), 5, f"{name}: the window "
                 "to fill the page")
            shape = page.script(SHAPE)
            zoom, (left, top, right, bottom) = shape["zoom"], shape["client"]
            check(shape["page"] == [width, height], f"{name}: the page keeps its size "
                  f"{width} x {height} ({shape['page']}), as nothing lies beyond it")
            fits = min(1, width / (EXTENT[0] + 10), height / (EXTENT[1] + 32))
            check(abs(zoom - fits) < 0.01 and left >= 0 and top >= 0 and right <= width + 0.01
                  and bottom <= height + 0.01, f"{name}: the window lies within the page, "
                  f"scaled by {zoom:.3f} (client {shape['client']})")
            check(left + EXTENT[0] * zoom <= width + 0.01
                  and top + EXTENT[1] * zoom <= height + 0.01,
                  f"{name}: all that the controls cover shows ({EXTENT[0] * zoom:.1f} x "
                  f"{EXTENT[1] * zoom:.1f} from {left:.1f}, {top:.1f})")
            pixels, css = shape["canvas"][:2], shape["canvas"][2:]
            # (The zoom read back is rounded, so a pixel either way.)
            check(all(abs(have - side * zoom * ratio) <= 1 for have, side in zip(pixels, css)),
                  f"{name}: the canvas has the screen's pixels ({pixels} for {css} at "
                  f"{zoom:.3f} x {ratio})")

            page.tap(".tk-native", START_BUTTON)
            wait(lambda: "Интервал: 3000 мс " in page.script(
                "return document.querySelector('.tk-label-text').textContent;"), 5,
                f"{name}: the start button to start the clock")
            check(True, f"{name}: the start button takes a {'tap' if touch else 'click'}")
            target = "const t = document.querySelectorAll('.tk-native')[1]; " \
                     "return [t.style.left, t.style.top];"
            place = page.script(target)
            page.tap(".tk-native", TARGET)
            wait(lambda: page.script(target) != place, 5, f"{name}: the target to jump")
            score = page.script("return document.querySelector('input.tk-native').value;")
            check(score == "1", f"{name}: one {'tap' if touch else 'click'} on the target "
                  f"scores one ({score})")

        # The page changes size: a window far to the right stays on the page, one filling the
        # page fills the new one.
        page = Page(browser, url, "", {"width": 1920, "height": 1080, "deviceScaleFactor": 1,
                                      "mobile": False})
        title = page.script("const r = document.querySelector('.tk-title')"
                            ".getBoundingClientRect(); return [r.x + 10, r.y + 10];")
        mouse_drag(browser, title, (1900, title[1]))
        for size in ((1280, 800), (390, 844)):
            browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": False})

            def on_page():
                shown = page.script("const r = document.querySelector('.tk-title')"
                                    ".getBoundingClientRect(); return innerWidth === arguments[0]"
                                    " && [r.left, r.top, r.right, r.bottom];", size[0])
                return shown if shown and shown[0] < size[0] - 20 and shown[1] < size[1] - 20 \
                    and shown[2] > 20 and shown[3] > 0 else None

            shown = wait(on_page, 5, f"the title bar of a window dragged right on 1920 x 1080 "
                         f"to be on a page of {size[0]} x {size[1]}")
            check(True, f"the title bar of a window dragged right on 1920 x 1080 stays on a page "
                  f"of {size[0]} x {size[1]} ({shown})")
        for click in (1, 2):  # on the part of the title bar on the page
            for kind in ("mousePressed", "mouseReleased"):
                browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
                    "type": kind, "x": shown[0] + 10, "y": shown[1] + 10, "button": "left",
                    "clickCount": click})
        for size in ((1280, 800), (844, 390), (1920, 1080)):
            browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": False})

            def filling():
                shape = page.script(SHAPE)
                box = [round(side) for side in page.script(
                    "const r = document.querySelector('.tk-window').getBoundingClientRect();"
                    " return [r.left, r.top, r.right, r.bottom];")]
                return shape if (box[0], box[1]) == (0, 0) and abs(box[2] - size[0]) <= 1 and \
                    abs(box[3] - size[1]) <= 1 else None

            shape = wait(filling, 5, f"the filling window to fill {size[0]} x {size[1]}")
            check(True, f"a filling window fills the page once it is {size[0]} x {size[1]} "
                  f"(scaled by {shape['zoom']:.3f})")

        # A window narrower than its title bar fills all of the page too: the title bar's
        # width counts once.
        page = Page(browser, url, "", {"width": 1280, "height": 800, "deviceScaleFactor": 1,
                                      "mobile": False})
        box = page.script(WINDOW)
        corner, narrow = (box[2] - 2, box[3] - 2), (box[0] + 3, box[3] - 2)
        mouse_drag(browser, corner, narrow)
        client = page.script("return document.querySelector('.tk-client').clientWidth;")
        page.tap(".tk-title", count=2)
        box = wait(lambda: (lambda found: found if found[:2] == [0, 0] else None)(
            [round(side) for side in page.script(WINDOW)]), 5, "the narrow window to fill")
        check(box == [0, 0, 1280, 800], f"a window {client} px wide fills a page of 1280 x 800 "
              f"({box})")

        # A corner dragged off the page stops at the page's edges, where it can be taken back.
        page = Page(browser, url, "", {"width": 1280, "height": 800, "deviceScaleFactor": 1,
                                      "mobile": False})
        box = page.script(WINDOW)
        corner = (box[2] - 2, box[3] - 2)
        for far in ((5000, 4000), (1000, 4000), (5000, 600)):
            mouse_drag(browser, corner, far)
            box = [round(side) for side in page.script(WINDOW)]
            expected = [min(far[0] + 2, 1280), min(far[1] + 2, 800)]
            check(box[2:] == expected, f"the window's corner dragged to {far} stops at "
                  f"{expected} on a page of 1280 x 800 ({box})")
            corner = (box[2] - 2, box[3] - 2)
        back = (box[0] + 400, box[1] + 300)
        mouse_drag(browser, corner, back)
        box = [round(side) for side in page.script(WINDOW)]
        check(box[2:] == [back[0] + 2, back[1] + 2], f"the corner at the page's edge drags back "
              f"to {back} ({box})")
    return check.summary()


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
