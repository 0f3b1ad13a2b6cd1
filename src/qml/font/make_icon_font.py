#!/usr/bin/env python3
"""Builds the application's icon font from an installed icon font.

Usage: make_icon_font.py SOURCE.ttf OUTPUT.ttf

The screens address their icons by private-use code points (see IconsDef.qml).
This takes the glyphs of the same meaning from SOURCE (the Material Icons font
of Debian's fonts-material-design-icons-iconfont), keeps only those, places
each one at the code point the screens use and names the result "Lumiro Icons".
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Lumiro Icons"

# Code point the screens use -> code point of the glyph in the source font.
GLYPHS = {
    0xE711: 0xE14C,  # Cancel: a plain cross ("clear")
    0xE73F: 0xE5D1,  # BackToWindow: leave full screen ("fullscreen_exit")
    0xE750: 0xE14A,  # BackSpaceQWERTY: the backspace key ("backspace")
    0xE8BB: 0xE5CD,  # ChromeClose: a window's close cross ("close")
}


def main(source_path, output_path):
    font = TTFont(source_path)
    source_cmap = font.getBestCmap()
    missing = [hex(cp) for cp in GLYPHS.values() if cp not in source_cmap]
    if missing:
        sys.exit("make_icon_font: %s lacks %s" % (source_path, ", ".join(missing)))

    options = subset.Options()
    options.layout_features = []      # the ligatures that spell icon names go
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(GLYPHS.values()))
    subsetter.subset(font)

    mapping = {target: source_cmap[source] for target, source in GLYPHS.items()}
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = dict(mapping)

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17):
            names.removeNames(nameID=record.nameID)
    names.setName(FAMILY, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(FAMILY + " Regular", 3, 3, 1, 0x409)
    names.setName(FAMILY, 4, 3, 1, 0x409)
    names.setName(FAMILY.replace(" ", "") + "-Regular", 6, 3, 1, 0x409)

    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(GLYPHS)
    os2.usLastCharIndex = max(GLYPHS)

    # The same input gives the same file.
    font.recalcTimestamp = False
    font["head"].modified = font["head"].created
    font.save(output_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
