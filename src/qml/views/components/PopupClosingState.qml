import QtQml

// Whether a pop-up, dialog or drawer is on its way out: from the start of its
// closing transition to its next opening. Its controls still take taps during
// that transition, so a confirmation tapped again then must not act again.
QtObject {
    id: state

    required property var popup
    readonly property bool closing: _closing
    property bool _closing: false

    property Connections _transitions: Connections {
        target: state.popup
        function onAboutToShow() { state._closing = false }
        function onAboutToHide() { state._closing = true }
    }
}
