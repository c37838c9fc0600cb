"""The game's stored layout (src/resources/unit1.layout), for tools that need a control's
place or size: the same numbers the program is built with, never a copy of them.

    controls()["Button1"]["Width"]        -> 24
    /usr/bin/python3 tests/e2e/stored_layout.py Button1 Width Height   prints "24 23"

Reads the blocks ("Name: Class {" or "form Name: Class {") and their "Property = value"
lines; the build has already checked the layout itself.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path
from typing import Union

LAYOUT = Path(__file__).resolve().parents[2] / "src" / "resources" / "unit1.layout"
BLOCK = re.compile(r"^(?:form\s+)?(\w+)\s*:\s*\w+\s*\{$")
PROPERTY = re.compile(r"^(\w+)\s*=\s*(.+)$")

Value = Union[int, str]


def controls(path: Path = LAYOUT) -> dict[str, dict[str, Value]]:
    """Every block of the layout, the form's included, by name: its properties by name."""
    blocks: dict[str, dict[str, Value]] = {}
    open_blocks: list[str] = []
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line == "}":
            open_blocks.pop()
        elif block := BLOCK.match(line):
            open_blocks.append(block.group(1))
            blocks[block.group(1)] = {}
        elif (prop := PROPERTY.match(line)) and open_blocks:
            blocks[open_blocks[-1]][prop.group(1)] = value(prop.group(2))
    return blocks


def value(text: str) -> Value:
    """A whole number as int, a quoted string unquoted, an identifier as it stands."""
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if text.startswith('"') and text.endswith('"'):
        return re.sub(r'\\(["\\])', r"\1", text[1:-1])
    return text


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: stored_layout.py NAME PROPERTY...")
    block = controls()[sys.argv[1]]
    print(*(block[name] for name in sys.argv[2:]))
