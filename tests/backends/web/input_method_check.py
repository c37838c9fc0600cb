"""Checks that the score box takes text from an input method as a desktop's box does: what the
method is still composing is no edit, so no report comes up while a word is being composed
and none when a composed number is converted before it is committed; the text committed is
one edit.

    /usr/bin/python3 input_method_check.py SITE_FOLDER

Headless Chromium, through Debian's chromium-driver and python3-selenium; the input method
through the DevTools protocol (Input.imeSetComposition, Input.insertText to commit).
"""

import sys
from pathlib import Path

from accessibility_check import TARGET, Page
from chromium import Checks, SiteHandler, serve, start_chromium, wait

DESKTOP = {"width": 1280, "height": 1024, "deviceScaleFactor": 1, "mobile": False}
BOX = "input.tk-native"
REPORT = ("const d = document.querySelector('dialog.tk-report[open]');"
          " return d && d.querySelector('.tk-report-text').textContent;")


def main(site: Path) -> int:
    check = Checks()

    server = serve(SiteHandler, str(site))
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = start_chromium((1280, 1024), "--disable-background-timer-throttling")
    with check.ending(browser.quit, server.shutdown):
        page = Page(browser, url, "", DESKTOP)
        page.tap(".tk-title", count=2)  # the window fills the page, the target in view
        wait(lambda: page.in_view(".tk-native", TARGET), 5, "the target to show")

        def compose(*steps: str, commit: str) -> list:
            """Composes `steps` in the selected box, then commits `commit`; returns what the
            report said at each step (None while there is none) and after the commit."""
            page.script("const b = document.querySelector(arguments[0]); b.focus(); b.select();",
                        BOX)
            said = []
            for step in steps:
                browser.execute_cdp_cmd("Input.imeSetComposition", {
                    "text": step, "selectionStart": len(step), "selectionEnd": len(step)})
                said.append(page.script(REPORT))
            browser.execute_cdp_cmd("Input.insertText", {"text": commit})
            said.append(page.script(REPORT))
            return said

        # Pinyin composed letter by letter, committed as a character that is no number.
        said = compose("n", "ni", commit="你")
        check(said[:2] == [None, None] and said[2] is not None and '"你"' in said[2],
              f"no report while composing, one for the committed text ({said})")
        page.tap("dialog.tk-report[open] .tk-report-buttons button")  # OK
        wait(lambda: page.script(REPORT) is None, 5, "the report to close")

        # Full-width digits converted to plain ones before the commit: a score, and a hit on it.
        said = compose("１", "１２", "12", commit="12")
        check(said == [None, None, None, None], f"a converted number brings up no report ({said})")
        page.tap(".tk-native", TARGET)
        score = wait(lambda: (lambda value: value if value != "12" else None)(
            page.script("return document.querySelector(arguments[0]).value;", BOX)), 5,
            "the hit to score")
        check(score == "13", f"the committed 12 is the score a hit adds to ({score})")
    return check.summary()


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
