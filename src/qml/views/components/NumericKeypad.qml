import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// On-screen numeric keypad: twelve keys on a card. It keeps no text; every
// key press is reported through signals and the host edits its own text.
Control {
    id: keypad

    signal keyPressed(string key)
    signal numberPressed(int number)
    signal dotPressed()
    signal backspacePressed()

    property int columns: 3
    readonly property int rows: 4
    property real keySpacing: 8
    property int buttonWidth: 96
    property int buttonHeight: 72

    property real cardRadius: 10
    property color cardColor: Material.background
    property color cardBorderColor: Material.dividerColor
    property int cardBorderWidth: 1

    property real buttonRadius: 6
    property int numberFontPixelSize: 28
    property int actionFontPixelSize: 18
    property string numberFontFamily: Qt.platform.os === "android" ? "Roboto" : ""
    property int numberFontWeight: Font.DemiBold

    property color numberButtonColor: "#cfe8ff"
    property color numberButtonDownColor: Qt.darker(numberButtonColor, 1.08)
    property color numberTextColor: "#25597a"
    property color actionLeftButtonColor: "#caa0e8"
    property color actionLeftButtonDownColor: Qt.darker(actionLeftButtonColor, 1.10)
    property color actionLeftTextColor: "white"
    property color actionRightButtonColor: "#67d6a0"
    property color actionRightButtonDownColor: Qt.darker(actionRightButtonColor, 1.10)
    property color actionRightTextColor: "white"
    property color buttonBorderColor: Qt.rgba(1, 1, 1, 0.35)
    property int buttonBorderWidth: 1

    readonly property int _backspaceIconCode: _iconFont.code("BackSpaceQWERTY", 0xE750)
    property string dotText: "."
    property string backspaceText: _iconFont.ready ? iconChar(_backspaceIconCode) : "<-"
    readonly property var _keys: ["7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", "backspace"]

    function iconChar(code) {
        return String.fromCharCode(code)
    }

    function pressKey(key) {
        if (key === null || key === undefined)
            return
        const id = String(key)
        keyPressed(id)
        if (id === ".") {
            dotPressed()
        } else if (id === "backspace") {
            backspacePressed()
        } else {
            // Read as a whole number the way the keys' ids are written;
            // anything that does not start with one is only a keyPressed.
            const number = parseInt(id)
            if (!isNaN(number))
                numberPressed(number)
        }
    }

    padding: 12
    implicitWidth: columns * buttonWidth + (columns - 1) * keySpacing + leftPadding + rightPadding
    implicitHeight: rows * buttonHeight + (rows - 1) * keySpacing + topPadding + bottomPadding

    IconFont { id: _iconFont }

    background: Rectangle {
        objectName: "keypadCard"
        radius: keypad.cardRadius
        color: keypad.cardColor
        border.color: keypad.cardBorderColor
        border.width: keypad.cardBorderWidth
    }

    contentItem: Grid {
        columns: keypad.columns
        spacing: keypad.keySpacing

        Repeater {
            model: keypad._keys

            KeyButton {
                readonly property bool isDot: modelData === "."
                readonly property bool isBackspace: modelData === "backspace"
                readonly property bool isDigit: !isDot && !isBackspace

                objectName: "key_" + modelData
                keyId: modelData
                width: keypad.buttonWidth
                height: keypad.buttonHeight
                radius: keypad.buttonRadius
                borderColor: keypad.buttonBorderColor
                borderWidth: keypad.buttonBorderWidth
                label: isDot ? keypad.dotText : isBackspace ? keypad.backspaceText : modelData
                fillColor: isDigit ? keypad.numberButtonColor
                         : isDot ? keypad.actionLeftButtonColor : keypad.actionRightButtonColor
                downColor: isDigit ? keypad.numberButtonDownColor
                         : isDot ? keypad.actionLeftButtonDownColor : keypad.actionRightButtonDownColor
                textColor: isDigit ? keypad.numberTextColor
                         : isDot ? keypad.actionLeftTextColor : keypad.actionRightTextColor
                fontPixelSize: isDigit ? keypad.numberFontPixelSize : keypad.actionFontPixelSize
                fontWeight: isDigit ? keypad.numberFontWeight : Font.Medium
                fontFamily: isBackspace && _iconFont.ready ? _iconFont.family : keypad.numberFontFamily

                onClicked: keypad.pressKey(keyId)
            }
        }
    }
}
