"""Runs a program built with emscripten for web pages in headless Chromium, as a command-line
test: its output is printed, and its exit status is this script's.

    /usr/bin/python3 run_in_chromium.py PROGRAM.js [--timeout SECONDS] [-- ARGUMENT...]

The program's folder is served on 127.0.0.1; a page with the web backend's style loads it,
with the arguments as its command line. Chromium comes from Debian (chromium, chromium-driver,
python3-selenium).
"""

import argparse
import json
import sys
import time
from pathlib import Path

from chromium import SiteHandler, serve, start_chromium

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


class Site(SiteHandler):
    page = ""

    def do_GET(self):
        if self.path.split("?")[0] == "/__run__.html":
            self.send_page(self.page)
            return
        super().do_GET()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("program", type=Path)
    parser.add_argument("--timeout", type=float, default=1200)
    parser.add_argument("arguments", nargs="*")
    options = parser.parse_args()

    Site.page = PAGE.format(style=STYLE.read_text(), program=options.program.name,
                            arguments=json.dumps(options.arguments))
    with serve(Site, str(options.program.parent)) as server:
        browser = start_chromium((1280, 1024), "--disable-background-timer-throttling")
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
