import QtQuick

// The layers over a selected product card, bottom to top: a tint, the primary
// frame, a thin white frame and a gloss along the top edge.
Item {
    id: layers

    property real radius: 4
    property color primary: "#3B82F6"

    Rectangle {
        anchors.fill: parent
        radius: layers.radius
        color: layers.primary
        opacity: 0.10
    }

    Rectangle {
        anchors.fill: parent
        radius: layers.radius
        color: "transparent"
        border.width: 2
        border.color: layers.primary
        opacity: 0.95
    }

    Rectangle {
        anchors.fill: parent
        radius: layers.radius
        color: "transparent"
        border.width: 1
        border.color: "white"
        opacity: 0.55
    }

    Rectangle {
        width: parent.width
        height: Math.round(0.38 * parent.height)
        radius: layers.radius
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.45) }
            GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
