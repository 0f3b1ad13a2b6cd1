import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The letter keyboard as a floating pop-up next to a search field. It carries
// the edited text, mirrored both ways with the keyboard's own.
AnchoredPopup {
    id: popup

    signal keyPressed(string key)
    signal letterPressed(string letter)
    signal backspacePressed()
    signal confirmPressed()

    property string text: ""
    property bool autoInput: true
    property bool uppercase: true
    property string backspaceText: "\u232B"
    property string confirmText: "\u21A9"
    property real cardRadius: 10
    property color cardColor: Material.background
    property color cardBorderColor: Material.dividerColor
    property int cardBorderWidth: 1
    property real buttonRadius: 8
    property real keySpacing: 8
    property int buttonWidth: 64
    property int buttonHeight: 56

    // A host's value reaches the keyboard even after the keyboard's own
    // edits have replaced the binding below with a plain value.
    onTextChanged: {
        if (keyboard.text !== text)
            keyboard.text = text
    }

    contentItem: AlphabetKeyboard {
        id: keyboard
        objectName: "keyboard"
        text: popup.text
        autoInput: popup.autoInput
        uppercase: popup.uppercase
        backspaceText: popup.backspaceText
        confirmText: popup.confirmText
        cardRadius: popup.cardRadius
        cardColor: popup.cardColor
        cardBorderColor: popup.cardBorderColor
        cardBorderWidth: popup.cardBorderWidth
        buttonRadius: popup.buttonRadius
        keySpacing: popup.keySpacing
        buttonWidth: popup.buttonWidth
        buttonHeight: popup.buttonHeight

        onTextChanged: {
            if (popup.text !== text)
                popup.text = text
        }
        onKeyPressed: key => popup.keyPressed(key)
        onLetterPressed: letter => popup.letterPressed(letter)
        onBackspacePressed: popup.backspacePressed()
        // The host searches and closes on a confirmation: a second one
        // while the pop-up closes would search again.
        onConfirmPressed: {
            if (!popup.closing)
                popup.confirmPressed()
        }
    }
}
