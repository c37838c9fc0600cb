"""What every script that opens a page here shares: Debian's headless Chromium driven through
chromedriver (python3-selenium), and a quiet local server for a folder of the site's kind.

    browser = start_chromium((1280, 1024), "--force-device-scale-factor=1")
    server = serve(SiteHandler, folder)   # on 127.0.0.1, a free port, in a thread
    check = Checks()                      # a check script's findings and exit status
    with check.ending(browser.quit, server.shutdown):
        check(condition, "what it shows")
    return check.summary()
"""

import contextlib
import functools
import http.server
import socketserver
import threading
import time
from typing import Type


def start_chromium(size: tuple[int, int], *arguments: str, browser_log: bool = False):
    """Headless Chromium with a window of `size` and the further `arguments`; with
    `browser_log`, the page's console is kept for get_log("browser"). Selenium is imported
    here, so that scripts which only may open a page (the e2e suite) load without it."""
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service

    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     f"--window-size={size[0]},{size[1]}", *arguments):
        options.add_argument(argument)
    if browser_log:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files, WebAssembly with its own type (so browsers compile it as it streams in),
    and logs nothing."""

    def send_page(self, html: str) -> None:
        """Answers with `html`, a page made here rather than read from the folder."""
        body = html.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args) -> None:
        pass


SiteHandler.extensions_map[".wasm"] = "application/wasm"


def serve(handler: Type[SiteHandler], folder: str) -> socketserver.ThreadingTCPServer:
    """`folder` served by `handler` on 127.0.0.1 at a free port, from a thread of its own."""
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0),
                                             functools.partial(handler, directory=folder))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait(condition, timeout: float, what: str):
    """Polls `condition` until it returns something true, and returns that; after `timeout`
    seconds fails as a check does, with AssertionError."""
    ends = time.monotonic() + timeout
    while time.monotonic() < ends:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Checks:
    """What a check script found: each finding printed as it comes, the failed ones kept for
    the summary and the exit status."""

    def __init__(self):
        self.failures: list[str] = []

    def __call__(self, condition: bool, what: str) -> None:
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if not condition:
            self.failures.append(what)

    @contextlib.contextmanager
    def ending(self, *ends):
        """Runs the checks of its block: a wait that timed out or an assertion that failed
        there is one failed finding, and the rest of the block is skipped; then calls each of
        `ends` (the browser's quit, the server's shutdown), whatever happened."""
        try:
            yield
        except AssertionError as failure:
            self(False, str(failure))
        finally:
            for end in ends:
                end()

    def summary(self) -> int:
        print(f"{len(self.failures)} checks failed" if self.failures else "every check passed")
        return 1 if self.failures else 0
