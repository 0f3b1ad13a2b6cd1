#!/usr/bin/env python3
"""Smoke test of the real application binary on an X display.

Usage: lumiro_smoke.py LUMIRO SCREENSHOT.png   (run under xvfb-run)

Starts LUMIRO, waits for its 1280 x 720 window "Lumiro", and takes pictures
of it until the header (the red disc of its close button at its right end) and
the footer (the red dot of the scale sensor that is not connected) show. The
last picture is saved as SCREENSHOT.png for people to look at. The application
is stopped by its process id.
"""

import os
import re
import subprocess
import sys
import time

TIMEOUT_S = 30
CLOSE_DISC = (0xFC, 0x57, 0x53)
SENSOR_DOT = (0xE7, 0x4C, 0x3C)


def window_id():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for line in tree.splitlines():
        match = re.match(r'\s*(0x[0-9a-f]+) "Lumiro": .*\s1280x720\+', line)
        if match:
            return match.group(1)
    return None


def capture(window):
    """The window's picture as (width, height, rgb bytes), or None."""
    shot = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "ppm:-"], capture_output=True)
    data = shot.stdout
    if shot.returncode != 0 or not data.startswith(b"P6"):
        return None
    fields = data.split(maxsplit=4)
    width, height, maximum = int(fields[1]), int(fields[2]), int(fields[3])
    if maximum != 255:
        return None
    pixels = fields[4]
    return width, height, pixels[:width * height * 3]


def has_colour(picture, top, bottom, colour, tolerance=16):
    width, height, pixels = picture
    for y in range(max(0, top), min(height, bottom)):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width * 3, 3):
            if all(abs(row[x + i] - colour[i]) <= tolerance for i in range(3)):
                return True
    return False


def save_png(window, path):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    subprocess.run(["import", "-silent", "-window", window, path], check=False)


def main(binary, screenshot):
    app = subprocess.Popen([binary])
    try:
        deadline = time.monotonic() + TIMEOUT_S
        window = None
        header = footer = False
        while time.monotonic() < deadline:
            if app.poll() is not None:
                print("lumiro ended early with", app.returncode)
                return 1
            window = window or window_id()
            picture = capture(window) if window else None
            if picture:
                header = has_colour(picture, 0, 56, CLOSE_DISC)
                footer = has_colour(picture, picture[1] - 40, picture[1], SENSOR_DOT)
                if header and footer:
                    break
            time.sleep(0.2)
        if window:
            save_png(window, screenshot)
            print("screenshot:", screenshot)
        if not window:
            print("no 1280x720 window named Lumiro appeared")
            return 1
        if not (header and footer):
            print("header shown:", header, "footer shown:", footer)
            return 1
        return 0
    finally:
        app.terminate()
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
