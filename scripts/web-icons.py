#!/usr/bin/python3
"""Draws the page's home-screen icons as PNGs from web/page/icon.svg, so the pictures a phone
installs are the page's own drawing: web/page/icon-192.png and web/page/icon-512.png.
The drawing holds only filled rectangles (rounded by rx) and circles, which is all this reads.

    /usr/bin/python3 scripts/web-icons.py   (run again after changing icon.svg; commit the PNGs)"""

import os
import struct
import xml.etree.ElementTree as ET
import zlib

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "page")
SIZES = (192, 512)


def colour(text):
    text = text.lstrip("#")
    if len(text) == 3:
        text = "".join(c * 2 for c in text)
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def shapes(svg_path):
    root = ET.parse(svg_path).getroot()
    box = [float(v) for v in root.get("viewBox").split()]
    found = []
    for el in root:
        tag = el.tag.split("}")[-1]
        f = lambda k, d=0.0: float(el.get(k, d))  # noqa: E731
        if tag == "rect":
            found.append(("rect", (f("x"), f("y"), f("width"), f("height"), f("rx")), colour(el.get("fill"))))
        elif tag == "circle":
            found.append(("circle", (f("cx"), f("cy"), f("r")), colour(el.get("fill"))))
        else:
            raise SystemExit(f"{svg_path}: cannot draw <{tag}>")
    return box, found


def distance(kind, geometry, x, y):
    """Signed distance (in drawing units) from the shape's edge; negative inside."""
    if kind == "circle":
        cx, cy, r = geometry
        return ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r
    rx0, ry0, w, h, rr = geometry
    rr = min(rr, w / 2, h / 2)
    hx, hy = w / 2 - rr, h / 2 - rr
    qx = abs(x - (rx0 + w / 2)) - hx
    qy = abs(y - (ry0 + h / 2)) - hy
    outside = (max(qx, 0) ** 2 + max(qy, 0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0) - rr


def bounds(kind, geometry):
    if kind == "circle":
        cx, cy, r = geometry
        return cx - r, cy - r, cx + r, cy + r
    x, y, w, h, _ = geometry
    return x, y, x + w, y + h


def render(box, found, size):
    """RGBA rows, each shape laid over the ones before with its edge's coverage."""
    scale = size / box[2]
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for kind, geometry, rgb in found:
        x0, y0, x1, y1 = bounds(kind, geometry)
        px0, py0 = max(0, int((x0 - box[0]) * scale) - 1), max(0, int((y0 - box[1]) * scale) - 1)
        px1, py1 = min(size, int((x1 - box[0]) * scale) + 2), min(size, int((y1 - box[1]) * scale) + 2)
        for py in range(py0, py1):
            y = box[1] + (py + 0.5) / scale
            for px in range(px0, px1):
                cover = min(1.0, max(0.0, 0.5 - distance(kind, geometry, box[0] + (px + 0.5) / scale, y) * scale))
                if cover <= 0:
                    continue
                p = pixels[py * size + px]
                a = cover + p[3] * (1 - cover)
                for i in range(3):
                    p[i] = (rgb[i] * cover + p[i] * p[3] * (1 - cover)) / a
                p[3] = a
    rows = []
    for py in range(size):
        row = bytearray([0])  # no filter
        for p in pixels[py * size:(py + 1) * size]:
            row += bytes((round(p[0]), round(p[1]), round(p[2]), round(p[3] * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    box, found = shapes(os.path.join(PAGE, "icon.svg"))
    for size in SIZES:
        path = os.path.join(PAGE, f"icon-{size}.png")
        with open(path, "wb") as f:
            f.write(png(size, render(box, found, size)))
        print(path)


if __name__ == "__main__":
    main()
