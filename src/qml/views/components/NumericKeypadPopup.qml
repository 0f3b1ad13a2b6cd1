import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The numeric keypad as a floating pop-up next to the touched field. It keeps
// no text: it forwards the keypad's signals, and the host's KeypadEditSession
// commits the edit as the pop-up begins to close.
AnchoredPopup {
    id: popup

    signal keyPressed(string key)
    signal numberPressed(int number)
    signal dotPressed()
    signal backspacePressed()

    property string dotText: "."
    property string backspaceText: _iconFont.ready ? iconChar(_backspaceIconCode) : "<-"
    readonly property int _backspaceIconCode: _iconFont.code("BackSpaceQWERTY", 0xE750)
    readonly property int _closeIconCode: _iconFont.code("BackToWindow", 0xE73F)
    property real cardRadius: 10
    property color cardColor: Material.background
    property color cardBorderColor: Material.dividerColor
    property int cardBorderWidth: 1
    property real buttonRadius: 6
    property int buttonWidth: 96
    property int buttonHeight: 72
    property real keySpacing: 8

    function iconChar(code) {
        return String.fromCharCode(code)
    }

    IconFont { id: _iconFont }

    contentItem: Item {
        implicitWidth: keypad.implicitWidth
        implicitHeight: keypad.implicitHeight

        NumericKeypad {
            id: keypad
            objectName: "keypad"
            anchors.fill: parent
            dotText: popup.dotText
            backspaceText: popup.backspaceText
            cardRadius: popup.cardRadius
            cardColor: popup.cardColor
            cardBorderColor: popup.cardBorderColor
            cardBorderWidth: popup.cardBorderWidth
            buttonRadius: popup.buttonRadius
            buttonWidth: popup.buttonWidth
            buttonHeight: popup.buttonHeight
            keySpacing: popup.keySpacing

            onKeyPressed: key => popup.keyPressed(key)
            onNumberPressed: number => popup.numberPressed(number)
            onDotPressed: popup.dotPressed()
            onBackspacePressed: popup.backspacePressed()
        }

        ToolButton {
            id: closeButton
            objectName: "closeButton"
            width: 32
            height: 32
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: -20
            anchors.rightMargin: -20
            z: 20
            padding: 0
            hoverEnabled: true
            display: AbstractButton.IconOnly
            focusPolicy: Qt.NoFocus
            text: _iconFont.ready ? popup.iconChar(popup._closeIconCode) : "\u00D7"

            contentItem: Text {
                text: closeButton.text
                font.family: _iconFont.ready ? _iconFont.family : ""
                font.pixelSize: 16
                font.bold: true
                color: "#4B5563"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: closeButton.pressed ? Qt.rgba(0, 0, 0, 0.10) : Qt.rgba(1, 1, 1, 0.80)
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.12)
            }
            onClicked: popup.close()
        }
    }
}
