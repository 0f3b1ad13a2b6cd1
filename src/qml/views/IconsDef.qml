pragma Singleton
import QtQml

// Code points of the icon font's glyphs (font/icons.ttf, built from an
// installed icon font by font/make_icon_font.py). Only the glyphs the screens
// show are named; the font holds exactly these.
QtObject {
    enum Type {
        Cancel = 59153,             // 0xE711, a plain cross
        BackToWindow = 59199,       // 0xE73F, leave full screen
        BackSpaceQWERTY = 59216,    // 0xE750, the backspace key
        ChromeClose = 59579         // 0xE8BB, a window's close cross
    }
}
