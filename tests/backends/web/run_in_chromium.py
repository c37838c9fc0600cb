"""Runs a program built with emscripten for web pages in headless Chromium, as a command-line
test: its output is printed, and its exit status is this script's.

    /usr/bin/python3 run_in_chromium.py PROGRAM.js [--timeout SECONDS] [-- ARGUMENT...]

The program's folder is served on 127.0.0.1; a page with the web backend's style loads it,
with the arguments as its command line. Chromium comes from Debian (chromium, chromium-driver,
python3-selenium).
"""

import argparse
import functools
import http.server
import json
import socketserver
import sys
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

STYLE = Path(__file__).resolve().parents[3] / "toolkit" / "backends" / "web" / "web_page.css"
PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>{style}</style></head>
<body><main id="desktop"></main>
<script>
var Module = {{
  arguments: {arguments},
  print: (line) => window.programOutput.push(line),
  printErr: (line) => window.programOutput.push(line),
  onExit: (status) => {{ window.programStatus = status; }},
  onAbort: (what) => {{ window.programOutput.push('aborted: ' + what); window.programStatus = 134; }},
}};
window.programOutput = [];
window.programStatus = null;
window.addEventListener('error', (event) => {{
  window.programOutput.push('uncaught: ' + event.message);
  window.programStatus = 1;
}});
</script>
<script src="{program}"></script>
</body></html>
"""


class Site(http.server.SimpleHTTPRequestHandler):
    page = b""

    def do_GET(self):
        if self.path.split("?")[0] == "/__run__.html":
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(self.page)))
            self.end_headers()
            self.wfile.write(self.page)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


Site.extensions_map[".wasm"] = "application/wasm"


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("program", type=Path)
    parser.add_argument("--timeout", type=float, default=1200)
    parser.add_argument("arguments", nargs="*")
    options = parser.parse_args()

    Site.page = PAGE.format(style=STYLE.read_text(), program=options.program.name,
                            arguments=json.dumps(options.arguments)).encode()
    handler = functools.partial(Site, directory=str(options.program.parent))
    with socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler) as server:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        chrome = Options()
        chrome.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--window-size=1280,1024", "--disable-background-timer-throttling"):
            chrome.add_argument(argument)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=chrome)
        try:
            browser.get(f"http://127.0.0.1:{server.server_address[1]}/__run__.html")
            printed = 0
            ended = time.monotonic() + options.timeout
            status = None
            while status is None and time.monotonic() < ended:
                time.sleep(0.2)
                lines, status = browser.execute_script(
                    "return [window.programOutput.slice(arguments[0]), window.programStatus];",
                    printed)
                for line in lines:
                    print(line, flush=True)
                printed += len(lines)
            if status is None:
                print(f"{options.program.name} did not end within {options.timeout:.0f} s")
                return 1
            return int(status)
        finally:
            browser.quit()
            server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
