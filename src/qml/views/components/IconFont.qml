import QtQuick

// The icon font, loaded by each document that shows an icon, and the code
// points of its glyphs by name. Until the font is ready (or when it cannot be
// loaded) `ready` is false and the documents show their text fallbacks.
FontLoader {
    readonly property bool ready: status === FontLoader.Ready
    readonly property string family: ready ? font.family : ""

    // The code point named `name` in the icon table, or `fallback` (the same
    // code point written out) where the table cannot be reached.
    function code(name, fallback) {
        try {
            const value = IconsDef.Type[name]
            if (typeof value === "number")
                return value
        } catch (error) {
            // No icon table in this module: the written-out code point serves.
        }
        return fallback
    }

    source: "../../font/icons.ttf"
}
