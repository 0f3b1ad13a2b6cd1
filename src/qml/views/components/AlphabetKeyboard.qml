import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// On-screen letter keyboard: three staggered QWERTY rows with backspace and
// confirm. Every press is reported through signals and, while `autoInput` is
// on, applied to `text`.
Control {
    id: keyboard

    signal keyPressed(string key)
    signal letterPressed(string letter)
    signal backspacePressed()
    signal confirmPressed()

    property string text: ""
    property bool autoInput: true
    property bool uppercase: true
    property string backspaceText: "\u232B"
    property string confirmText: "\u21A9"

    property real keySpacing: 8
    property int buttonWidth: 64
    property int buttonHeight: 56
    property real cardRadius: 10
    property color cardColor: Material.background
    property color cardBorderColor: Material.dividerColor
    property int cardBorderWidth: 1
    property real buttonRadius: 8

    property int keyFontPixelSize: 20
    property string keyFontFamily: Qt.platform.os === "android" ? "Roboto" : ""
    property int keyFontWeight: Font.DemiBold
    property color keyButtonColor: "#e9f3ff"
    property color keyButtonDownColor: Qt.darker(keyButtonColor, 1.08)
    property color keyTextColor: "#2b4c66"
    property color backspaceButtonColor: "#ffd7c2"
    property color backspaceButtonDownColor: Qt.darker(backspaceButtonColor, 1.12)
    property color backspaceTextColor: "#7a3b1f"
    property color confirmButtonColor: "#a7f0c2"
    property color confirmButtonDownColor: Qt.darker(confirmButtonColor, 1.12)
    property color confirmTextColor: "#1f5b3a"

    readonly property var _row1: ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"]
    readonly property var _row2: ["A", "S", "D", "F", "G", "H", "J", "K", "L"]
    readonly property var _row3: ["Z", "X", "C", "V", "B", "N", "M"]

    function _normalizeKey(key) {
        if (key === null || key === undefined)
            return ""
        const raw = String(key)
        const lower = raw.toLowerCase()
        if (lower === "backspace" || lower === "confirm")
            return lower
        return uppercase ? raw.toUpperCase() : lower
    }

    function pressKey(key) {
        if (key === null || key === undefined)
            return
        const raw = String(key)
        const k = _normalizeKey(raw)
        keyPressed(k)
        if (k === "backspace")
            backspacePressed()
        else if (k === "confirm")
            confirmPressed()
        else
            letterPressed(k)
        // Handlers above may have changed autoInput, uppercase or text: the
        // edit reads them afresh.
        _applyKey(raw)
    }

    // `text` without its last character; a character outside the Basic
    // Multilingual Plane (two UTF-16 code units) goes as a whole.
    function _withoutLastCharacter(value) {
        let cut = value.length - 1
        const last = value.charCodeAt(cut)
        if (cut > 0 && last >= 0xDC00 && last <= 0xDFFF) {
            const before = value.charCodeAt(cut - 1)
            if (before >= 0xD800 && before <= 0xDBFF)
                cut -= 1
        }
        return value.substring(0, cut)
    }

    function _applyKey(key) {
        if (!autoInput)
            return
        const k = _normalizeKey(key)
        if (k === "backspace") {
            if (text.length > 0)
                text = _withoutLastCharacter(text)
        } else if (k !== "confirm") {
            text = text + k
        }
    }

    padding: 12
    implicitWidth: 10 * buttonWidth + 9 * keySpacing + leftPadding + rightPadding
    implicitHeight: topPadding + bottomPadding + 2 * keySpacing + 3 * buttonHeight

    background: Rectangle {
        objectName: "keyboardCard"
        radius: keyboard.cardRadius
        color: keyboard.cardColor
        border.color: keyboard.cardBorderColor
        border.width: keyboard.cardBorderWidth
    }

    component LetterKey: KeyButton {
        objectName: "key_" + keyId
        width: keyboard.buttonWidth
        height: keyboard.buttonHeight
        radius: keyboard.buttonRadius
        label: keyboard._normalizeKey(keyId)
        fillColor: keyboard.keyButtonColor
        downColor: keyboard.keyButtonDownColor
        textColor: keyboard.keyTextColor
        fontPixelSize: keyboard.keyFontPixelSize
        fontFamily: keyboard.keyFontFamily
        fontWeight: keyboard.keyFontWeight
        onClicked: keyboard.pressKey(keyId)
    }

    contentItem: Column {
        spacing: keyboard.keySpacing

        Row {
            spacing: keyboard.keySpacing
            Repeater {
                model: keyboard._row1
                LetterKey { keyId: modelData }
            }
        }
        Row {
            spacing: keyboard.keySpacing
            Item { width: (keyboard.buttonWidth + keyboard.keySpacing) / 2; height: 1 }
            Repeater {
                model: keyboard._row2
                LetterKey { keyId: modelData }
            }
            Item { width: (keyboard.buttonWidth + keyboard.keySpacing) / 2; height: 1 }
        }
        Row {
            spacing: keyboard.keySpacing
            Item { width: keyboard.buttonWidth + keyboard.keySpacing; height: 1 }
            Repeater {
                model: keyboard._row3
                LetterKey { keyId: modelData }
            }
            LetterKey {
                keyId: "backspace"
                label: keyboard.backspaceText
                fillColor: keyboard.backspaceButtonColor
                downColor: keyboard.backspaceButtonDownColor
                textColor: keyboard.backspaceTextColor
            }
            LetterKey {
                keyId: "confirm"
                label: keyboard.confirmText
                fillColor: keyboard.confirmButtonColor
                downColor: keyboard.confirmButtonDownColor
                textColor: keyboard.confirmTextColor
            }
        }
    }
}
