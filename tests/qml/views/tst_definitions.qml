import QtQuick
import QtTest
import Tarvos

// The shared names: settings keys, icon code points and the icon font that
// holds glyphs at them.
Item {
    width: 200
    height: 100

    FontLoader {
        id: iconFont
        source: "qrc:/qt/qml/Tarvos/font/icons.ttf"
    }

    Text {
        id: glyph
        font.family: iconFont.name
        font.pixelSize: 32
    }

    TestCase {
        name: "Definitions"
        when: windowShown

        function test_settingsKeys_data() {
            return [
                { tag: "serialPortName", key: "serial/portName" },
                { tag: "serialBaudRate", key: "serial/baudRate" },
                { tag: "systemPrintCopies", key: "system/printCopies" },
                { tag: "systemPrintSelectedRow", key: "system/printSelectedRow" },
                { tag: "systemPrintAutoRecord", key: "system/printAutoRecord" },
                { tag: "systemPrintAutoClear", key: "system/printAutoClear" },
                { tag: "weightUnit", key: "scale/unit" },
                { tag: "scaleDecimalPlaces", key: "scale/decimalPlaces" },
                { tag: "scaleFullScaleKg", key: "scale/fullScaleKg" },
                { tag: "scaleFilterStrength", key: "scale/filterStrength" },
                { tag: "scaleSampleRate", key: "scale/sampleRate" },
                { tag: "scaleUploadRateIndex", key: "scale/uploadRateIndex" },
                { tag: "scaleOutputFormatIndex", key: "scale/outputFormatIndex" },
                { tag: "scaleDivisionValue", key: "scale/divisionValue" },
                { tag: "scaleZeroTracking", key: "scale/zeroTracking" },
                { tag: "scalePowerOnZero", key: "scale/powerOnZero" },
                { tag: "scaleBaudPortIndex", key: "scale/baudPortIndex" },
                { tag: "scaleBaudRateUsart1", key: "scale/baudRateUsart1" },
                { tag: "scaleBaudRateUsart2", key: "scale/baudRateUsart2" }
            ]
        }

        function test_settingsKeys(data) {
            compare(Def[data.tag], data.key)
        }

        function test_settingsKeys_areReadOnly() {
            let refused = false
            try {
                Def.weightUnit = "x"
            } catch (e) {
                refused = true
            }
            verify(refused)
            compare(Def.weightUnit, "scale/unit")
        }

        function test_iconCodePoints_data() {
            return [
                { tag: "Cancel", code: 0xE711 },
                { tag: "BackToWindow", code: 0xE73F },
                { tag: "BackSpaceQWERTY", code: 0xE750 },
                { tag: "ChromeClose", code: 0xE8BB }
            ]
        }

        function test_iconCodePoints(data) {
            compare(IconsDef.Type[data.tag], data.code)
        }

        // The picture of one code point in the icon font: which of a grid of
        // pixels are dark.
        function picture(code) {
            glyph.text = String.fromCharCode(code)
            const image = grabImage(glyph)
            let dark = ""
            for (let y = 0; y < image.height; y += 2) {
                for (let x = 0; x < image.width; x += 2) {
                    const c = image.pixel(x, y)
                    dark += (c.r + c.g + c.b) / 3 < 0.5 ? "1" : "0"
                }
            }
            return dark
        }

        // Every code point has a glyph with ink that is not what a code point
        // without a glyph shows; the two crosses may look alike.
        function test_iconFont_hasAGlyphAtEveryCodePoint() {
            tryCompare(iconFont, "status", FontLoader.Ready)
            compare(iconFont.name, "Lumiro Icons")
            const missing = picture(0xE712)
            const pictures = {}
            for (const code of [0xE711, 0xE73F, 0xE750, 0xE8BB]) {
                const dark = picture(code)
                verify(dark.split("1").length > 6, "glyph " + code.toString(16) + " has ink")
                verify(dark !== missing, "glyph " + code.toString(16) + " is in the font")
                pictures[code] = dark
            }
            verify(pictures[0xE750] !== pictures[0xE73F] && pictures[0xE750] !== pictures[0xE8BB]
                   && pictures[0xE73F] !== pictures[0xE8BB], "backspace, back-to-window and close differ")
        }
    }
}
