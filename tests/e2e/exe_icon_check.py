"""Checks the icon inside the Windows program's resources against the icon's PNG files.

    /usr/bin/python3 tests/e2e/exe_icon_check.py build/windows/src/aimclick.exe src/resources/icon

The program's first icon group (RT_GROUP_ICON) must list six images of 256, 128, 64, 48, 32
and 16 pixels, each 32 bits a pixel; the 256-pixel image (RT_ICON) is stored as a PNG file,
the others as 32-bit bitmaps with their mask; every image's pixels, alpha included, equal
those of aimclick-<size>.png. The resources are read with pefile, apart from the tools that
wrote them. Exit status 0 when all holds, 1 when not, 77 (skipped) when there is no program.
"""

from __future__ import annotations

import struct
import sys
import zlib
from pathlib import Path

import pefile

SIZES = [256, 128, 64, 48, 32, 16]
STORED_AS_PNG = 256
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SKIPPED = 77


class Image:
    """Square 8-bit RGBA pixels, top row first."""

    def __init__(self, size: int, rgba: bytes):
        self.size, self.rgba = size, rgba


def paeth(left: int, up: int, up_left: int) -> int:
    estimate = left + up - up_left
    near_left, near_up, near_up_left = (abs(estimate - left), abs(estimate - up),
                                        abs(estimate - up_left))
    if near_left <= near_up and near_left <= near_up_left:
        return left
    return up if near_up <= near_up_left else up_left


def decode_png(data: bytes) -> Image:
    """A non-interlaced 8-bit RGBA or RGB PNG file, the kinds the icon is drawn in."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    at, header, compressed = len(PNG_SIGNATURE), b"", b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    channels = {6: 4, 2: 3}.get(colour)
    if depth != 8 or channels is None or interlace or width != height:
        raise ValueError(f"an unexpected PNG: {width} x {height}, depth {depth}, "
                         f"colour type {colour}, interlace {interlace}")
    raw, stride = zlib.decompress(compressed), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up_left = previous[x - channels] if x >= channels else 0
            predicted = (0, left, previous[x], (left + previous[x]) // 2,
                         paeth(left, previous[x], up_left))[kind]
            line[x] = (line[x] + predicted) & 0xFF
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 3:
        pixels = b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))
    return Image(width, pixels)


def decode_bitmap(data: bytes) -> Image:
    """A 32-bit icon bitmap: its header, BGRA rows bottom to top, then its mask, whose bits
    must be set exactly where the image is wholly transparent."""
    size, width, height, planes, bits, compression = struct.unpack("<IiiHHI", data[:20])
    if size != 40 or height != 2 * width or planes != 1 or bits != 32 or compression != 0:
        raise ValueError(f"not a 32-bit icon bitmap: header {size}, {width} x {height}, "
                         f"{planes} planes, {bits} bits, compression {compression}")
    colour = data[size:size + width * width * 4]
    rows = [colour[y * width * 4:(y + 1) * width * 4] for y in reversed(range(width))]
    bgra = b"".join(rows)
    rgba = bytearray(bgra)
    rgba[0::4], rgba[2::4] = bgra[2::4], bgra[0::4]
    mask_stride = (width + 31) // 32 * 4
    mask = data[size + width * width * 4:]
    if len(mask) != mask_stride * width:
        raise ValueError(f"a mask of {len(mask)} bytes for {width} x {width} pixels")
    for y in range(width):
        row = mask[(width - 1 - y) * mask_stride:]
        for x in range(width):
            transparent = rgba[(y * width + x) * 4 + 3] == 0
            if bool(row[x // 8] & (0x80 >> x % 8)) != transparent:
                raise ValueError(f"the mask at {x}, {y} does not match the alpha")
    return Image(width, bytes(rgba))


def resources(pe: pefile.PE, kind: int) -> dict[int, bytes]:
    """The resources of one type by id, each in its first language."""
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)  # absent without resources
    for entry in directory.entries if directory else []:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            data = named.directory.entries[0].data.struct
            found[named.id] = pe.get_data(data.OffsetToData, data.Size)
    return found


def check(exe: Path, icon_folder: Path) -> list[str]:
    """What is wrong with the program's icon, if anything."""
    pe = pefile.PE(str(exe))
    kinds = pefile.RESOURCE_TYPE
    groups = resources(pe, kinds["RT_GROUP_ICON"])
    if not groups:
        return ["the program has no icon group"]
    icons = resources(pe, kinds["RT_ICON"])
    group = groups[min(groups)]
    _, kind, count = struct.unpack("<HHH", group[:6])
    entries = [struct.unpack("<BBBBHHIH", group[6 + 14 * i:20 + 14 * i]) for i in range(count)]
    sizes = [width or 256 for width, *_ in entries]
    faults = []
    if kind != 1 or sorted(sizes, reverse=True) != SIZES:
        faults.append(f"the icon group (type {kind}) holds images of {sizes}, not {SIZES}")
    for width, height, _, _, _, bits, _, icon_id in entries:
        size = width or 256
        where = f"the {size}-pixel image (RT_ICON {icon_id})"
        if (height or 256) != size or bits != 32:
            faults.append(f"{where} is listed as {width} x {height}, {bits} bits a pixel")
        data = icons.get(icon_id)
        if data is None:
            faults.append(f"{where} is missing")
            continue
        if data.startswith(PNG_SIGNATURE) != (size == STORED_AS_PNG):
            faults.append(f"{where} is {'' if data.startswith(PNG_SIGNATURE) else 'not '}"
                          "stored as PNG")
        try:
            image = decode_png(data) if data.startswith(PNG_SIGNATURE) else decode_bitmap(data)
        except (ValueError, struct.error, zlib.error) as fault:
            faults.append(f"{where}: {fault}")
            continue
        expected = decode_png((icon_folder / f"aimclick-{size}.png").read_bytes())
        if image.size != size:
            faults.append(f"{where} is {image.size} pixels wide")
        elif image.rgba != expected.rgba:
            differ = sum(image.rgba[i:i + 4] != expected.rgba[i:i + 4]
                         for i in range(0, len(image.rgba), 4))
            faults.append(f"{where}: {differ} pixels differ from aimclick-{size}.png")
    return faults


def main(arguments: list[str]) -> int:
    if len(arguments) != 2:
        print(__doc__)
        return 2
    exe, icon_folder = Path(arguments[0]), Path(arguments[1])
    if not exe.is_file():
        print(f"skipped: {exe} was not built (the build has no Windows backend)")
        return SKIPPED
    faults = check(exe, icon_folder)
    for fault in faults:
        print(f"FAIL {fault}")
    if not faults:
        print(f"the icon of {exe.name} holds the six images of {icon_folder}, pixel for pixel")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
