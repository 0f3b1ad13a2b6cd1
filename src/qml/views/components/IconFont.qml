import QtQuick
import Tarvos

// The icon font, loaded by each document that shows an icon, and the code
// points of its glyphs by name. Until the font is ready (or when it cannot be
// loaded) `ready` is false and the documents show their text fallbacks.
FontLoader {
    readonly property bool ready: status === FontLoader.Ready
    readonly property string family: ready ? font.family : ""

    // The code point named `name` in IconsDef.Type, or `fallback` (the same
    // code point written out) for a name the table does not have.
    function code(name, fallback) {
        const value = IconsDef.Type[name]
        return typeof value === "number" ? value : fallback
    }

    source: "../../font/icons.ttf"
}
