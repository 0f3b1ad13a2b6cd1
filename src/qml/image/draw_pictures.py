#!/usr/bin/env python3
"""Draws the bar pictures of the home page (standard library only).

Usage: draw_pictures.py [FOLDER]   (default: the folder of this script)

btn_close_normal.png, btn_close_hovered.png, btn_close_pushed.png: the
header's close button, a 24 x 24 red disc, with a dark cross when hovered and
darker when pressed. btn_debug.png: the footer's debug button, a 35 x 34
violet beetle with a faint shadow. Shapes are signed distances, sampled 4 x 4
per pixel for smooth edges, composited over a transparent ground.
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (alpha,)


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Distance scaled by the smaller radius: close enough for drawing.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def segment(x0, y0, x1, y1, width):
    def distance(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - width / 2.0
    return distance


def draw(width, height, layers):
    """layers: (distance, colour, softness) from bottom to top."""
    pixels = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    sr = sg = sb = sa = 0.0
                    for distance, colour, soft in layers:
                        d = distance(x, y)
                        cover = max(0.0, min(1.0, 0.5 - d / soft)) if soft > 0 else float(d <= 0)
                        ca = colour[3] * cover
                        if ca <= 0:
                            continue
                        # "over" with premultiplied sums
                        sr = colour[0] * ca + sr * (1 - ca)
                        sg = colour[1] * ca + sg * (1 - ca)
                        sb = colour[2] * ca + sb * (1 - ca)
                        sa = ca + sa * (1 - ca)
                    r, g, b, a = r + sr, g + sg, b + sb, a + sa
            n = SAMPLES * SAMPLES
            r, g, b, a = r / n, g / n, b / n, a / n
            if a > 0:
                r, g, b = r / a, g / a, b / a
            row.append(tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a)))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def close_button(disc_colour, crossed):
    layers = [(disc(12, 12, 11), hex_colour(disc_colour), 1.0)]
    if crossed:
        cross = hex_colour("#7A1F1C")
        layers.append((segment(8, 8, 16, 16, 1.8), cross, 1.0))
        layers.append((segment(16, 8, 8, 16, 1.8), cross, 1.0))
    return draw(24, 24, layers)


def beetle():
    body = hex_colour("#E574F3")
    dark = hex_colour("#9C3FAA")
    cx = 17.5
    layers = [
        # shadow: the body's outline, shifted and blurred
        (ellipse(cx + 1.0, 20.5, 9.0, 10.5), (0, 0, 0, 0.18), 4.0),
    ]
    for side in (-1, 1):
        for y0, y1, reach in ((14.5, 11.0, 7.0), (19.5, 19.5, 8.5), (24.0, 28.5, 7.0)):
            layers.append((segment(cx + side * 6.0, y0, cx + side * (6.0 + reach), y1, 1.5), dark, 1.0))
        layers.append((segment(cx + side * 1.5, 5.0, cx + side * 5.5, 1.0, 1.2), dark, 1.0))
    layers += [
        (disc(cx, 7.0, 4.2), dark, 1.0),                  # head
        (ellipse(cx, 19.5, 8.5, 10.5), body, 1.0),        # wing cases
        (segment(cx, 10.0, cx, 29.5, 1.1), dark, 1.0),    # the split between them
        (disc(cx - 4.0, 16.0, 1.6), dark, 1.0),           # spots
        (disc(cx + 4.0, 16.0, 1.6), dark, 1.0),
        (disc(cx - 4.2, 23.5, 1.4), dark, 1.0),
        (disc(cx + 4.2, 23.5, 1.4), dark, 1.0),
        (ellipse(cx - 3.5, 13.5, 1.6, 2.6), (1, 1, 1, 0.45), 1.0),  # shine
    ]
    return draw(35, 34, layers)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(folder, "btn_close_normal.png"), close_button("#FC5753", False))
    write_png(os.path.join(folder, "btn_close_hovered.png"), close_button("#FC5753", True))
    write_png(os.path.join(folder, "btn_close_pushed.png"), close_button("#BF4744", True))
    write_png(os.path.join(folder, "btn_debug.png"), beetle())


if __name__ == "__main__":
    main()
