"""Checks the game's page as a screen reader meets it: axe-core finds no violation at start,
during play, with the error report open and after the end, on a desktop's page and on a
phone's; and the accessibility tree Chromium gives a screen reader names every control,
labels the score box, reads the label's caption as text in a polite live region, and makes
the report an alert dialog labelled by its title and described by its text.

    /usr/bin/python3 accessibility_check.py SITE_FOLDER AXE_SCRIPT

AXE_SCRIPT is axe-core's axe.min.js (scripts/install-npm.sh puts it in build/npm). Headless
Chromium, through Debian's chromium-driver and python3-selenium.
"""

import sys
from pathlib import Path

from chromium import Checks, SiteHandler, serve, start_chromium, wait

# A desktop's page, and a phone's: 390 x 844 at 3, with touch.
VIEWPORTS = {
    "desktop": {"width": 1280, "height": 1024, "deviceScaleFactor": 1, "mobile": False},
    "phone": {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True},
}

# The window's native controls in the page's order: the box, the target, the start button.
TARGET, START_BUTTON = 1, 2
# The page says a new score at most this often (seconds).
SAY_EVERY = 5


class Page:
    """The game's page in a fresh tab of `browser`, at a viewport of VIEWPORTS."""

    def __init__(self, browser, url: str, axe: str, viewport: dict):
        self.browser, self.axe = browser, axe
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", viewport)
        browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                {"enabled": viewport["mobile"], "maxTouchPoints": 5})
        browser.get(url)
        wait(lambda: self.script("return document.querySelectorAll("
                                 "'.tk-window:not([hidden]) .tk-native').length === 3"),
             10, "the game's window")

    def script(self, code: str, *arguments):
        return self.browser.execute_script(code, *arguments)

    def violations(self) -> list[str]:
        """axe-core's violations on the page as it is, one line each."""
        if not self.script("return typeof axe !== 'undefined';"):
            self.script(self.axe)
        found = self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then((r) => done(r.violations.map((v) => v.impact + ' ' + v.id"
            " + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))),"
            " (e) => done(['axe failed: ' + e]));")
        return found

    def tree(self) -> list[dict]:
        """What a screen reader is given: each node of the accessibility tree that is not
        ignored, with its role, name, description and live setting."""
        nodes = self.browser.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        shown = []
        for node in nodes:
            if node.get("ignored"):
                continue
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            shown.append({"role": node.get("role", {}).get("value"),
                          "name": node.get("name", {}).get("value", ""),
                          "description": node.get("description", {}).get("value", ""),
                          "live": properties.get("live")})
        return shown

    def in_view(self, selector: str, index: int) -> bool:
        """Whether the middle of the index-th element that `selector` finds shows on the page,
        uncovered."""
        return self.script("const e = document.querySelectorAll(arguments[0])[arguments[1]];"
                           "const r = e.getBoundingClientRect(); return document.elementFromPoint("
                           "r.x + r.width / 2, r.y + r.height / 2) === e;", selector, index)

    def tap(self, selector: str, index: int = 0, count: int = 1) -> None:
        """Clicks the middle of the index-th element that `selector` finds `count` times in a
        row as a pointer does: the mouse, or a finger on a phone."""
        x, y = self.script("const r = document.querySelectorAll(arguments[0])[arguments[1]]"
                           ".getBoundingClientRect(); return [r.x + r.width / 2,"
                           " r.y + r.height / 2];", selector, index)
        touch = self.script("return matchMedia('(pointer: coarse)').matches;")
        for click in range(1, count + 1):
            if touch:
                for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
                    self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                                 {"type": kind, "touchPoints": points})
                continue
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                self.browser.execute_cdp_cmd("Input.dispatchMouseEvent", {
                    "type": kind, "x": x, "y": y, "button": "left", "clickCount": click})


def main(site: Path, axe_script: Path) -> int:
    check = Checks()

    def no_violations(page: Page, when: str) -> None:
        found = page.violations()
        check(not found, f"{when}: no axe-core violations ({'; '.join(found)})")

    axe = axe_script.read_text()
    server = serve(SiteHandler, str(site))
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = start_chromium((1280, 1024), "--disable-background-timer-throttling")
    browser.set_script_timeout(30)
    with check.ending(browser.quit, server.shutdown):
        for viewport, metrics in VIEWPORTS.items():
            page = Page(browser, url, axe, metrics)
            no_violations(page, f"{viewport}, at start")
            nodes = page.tree()
            named = {(node["role"], node["name"]) for node in nodes}
            check(("button", "Button1") in named and ("button", "Button2") in named,
                  f"{viewport}: the buttons are named by their captions")
            boxes = [node for node in nodes if node["role"] == "textbox"]
            check(len(boxes) == 1 and boxes[0]["name"] != "",
                  f"{viewport}: the score box is labelled ({boxes})")
            live = [node for node in nodes if node["live"] == "polite"]
            check(any("Интервал: " in node["name"] for node in live)
                  or any(node["role"] == "StaticText" and "Интервал:" in node["name"]
                         for node in nodes),
                  f"{viewport}: the label's caption is text a screen reader reads")
            captions = page.script("return [...document.querySelectorAll('[aria-live=polite]')]"
                                   ".map((e) => e.textContent);")
            check("Интервал: " in captions,
                  f"{viewport}: the caption is in a polite live region ({captions})")

            if not page.in_view(".tk-native", START_BUTTON):
                page.tap(".tk-title", count=2)  # a double click on the title fills the page
                wait(lambda: page.in_view(".tk-native", START_BUTTON), 5, "the window to fill "
                     "the page")
            # Each time the score is said.
            page.script("window.said = []; new MutationObserver(() => window.said.push("
                        "performance.now())).observe(document.querySelector('[role=status]'),"
                        " {childList: true, characterData: true, subtree: true});")
            # The first hit starts the clock, so no tick's miss can come before it.
            page.tap(".tk-native", TARGET)
            wait(lambda: page.script("return document.querySelector('input.tk-native').value")
                 == "1", 5, "the hit to score")
            check(page.script("return document.querySelector('[role=status]').textContent;")
                  == "Score: 1", f"{viewport}: the first new score is said at once")
            page.tap(".tk-native", START_BUTTON)
            wait(lambda: "Интервал: 3000 мс " in page.script(
                "return [...document.querySelectorAll('[aria-live=polite]')]"
                ".map((e) => e.textContent);"), 5, "the new caption in the live region")
            check(True, f"{viewport}: the start button's new caption reaches the live region")
            no_violations(page, f"{viewport}, during play")
            # Then it is said at most every SAY_EVERY, and what is said last is the box's text,
            # however fast that changed.
            for _ in range(5):
                page.tap(".tk-native", TARGET)
            wait(lambda: page.script("return document.querySelector('[role=status]').textContent"
                                     " === 'Score: ' + document.querySelector('input.tk-native')"
                                     ".value;"), 3 * SAY_EVERY, "the latest score to be said")
            said = page.script("return window.said;")
            gaps = [later - earlier for earlier, later in zip(said, said[1:])]
            check(len(said) >= 2 and all(gap >= SAY_EVERY * 1000 - 20 for gap in gaps),
                  f"{viewport}: six fast hits are said at most every {SAY_EVERY} s (gaps in ms: "
                  f"{[round(gap) for gap in gaps]})")

            # Text that is no number brings up the report at once.
            page.script("const e = document.querySelector('input.tk-native'); e.value = 'x';"
                        "e.dispatchEvent(new InputEvent('input', {bubbles: true}));")
            wait(lambda: page.script("return !!document.querySelector('dialog.tk-report[open]')"),
                 5, "the error report")
            no_violations(page, f"{viewport}, with the report open")
            dialogs = [node for node in page.tree() if node["role"] == "alertdialog"]
            check(len(dialogs) == 1 and dialogs[0]["name"] == "aimclick"
                  and "Press OK to ignore" in dialogs[0]["description"],
                  f"{viewport}: the report is an alert dialog labelled by its title and "
                  f"described by its text ({dialogs})")

            page.tap("dialog.tk-report .tk-report-buttons button", 1)  # Cancel
            wait(lambda: page.script("return !!document.querySelector('.tk-ended')"), 5,
                 "the end")
            no_violations(page, f"{viewport}, after the end")
            alerts = [node for node in page.tree() if node["role"] == "alert"]
            check(len(alerts) == 1, f"{viewport}: the end is an alert ({alerts})")
    return check.summary()


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1]), Path(sys.argv[2])))
