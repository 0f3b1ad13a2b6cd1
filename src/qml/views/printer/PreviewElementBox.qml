import QtQuick
import Tarvos

// One element of a template preview: a box at the element's place, drawn as
// its kind says (caption, line, outline, placeholder or QR placeholder).
Rectangle {
    id: box

    property var element: ({})
    readonly property var _geometry: LabelPreview.elementBox(element)
    readonly property string _kind: LabelPreview.drawKind(element)

    x: _geometry.x
    y: _geometry.y
    width: _geometry.width
    height: _geometry.height
    radius: _geometry.radius
    color: "transparent"
    border.width: _kind === "outline" ? 1 : 0
    border.color: Qt.rgba(0.1, 0.1, 0.1, 0.55)
    clip: true

    Text {
        objectName: "caption"
        anchors.fill: parent
        anchors.margins: 2
        visible: box._kind !== "line" && box._kind !== "outline"
        text: LabelPreview.elementText(box.element)
        textFormat: Text.PlainText
        color: Qt.rgba(0.08, 0.08, 0.08, 0.88)
        clip: true
        elide: Text.ElideNone
        readonly property bool _isText: box._kind === "caption"
        wrapMode: _isText ? Text.NoWrap : Text.WordWrap
        verticalAlignment: _isText ? Text.AlignTop : Text.AlignVCenter
        horizontalAlignment: {
            if (!_isText)
                return Text.AlignHCenter
            const align = LabelPreview.horizontalAlignment(box.element)
            return align === "center" ? Text.AlignHCenter : align === "right" ? Text.AlignRight : Text.AlignLeft
        }
        font.pixelSize: Math.round(_isText
                ? LabelPreview.fontPixelSize(box.element, LabelPreview.pixelsPerMillimeter, box.height)
                : LabelPreview.placeholderPixelSize(box.height))
    }

    Rectangle {
        objectName: "lineBar"
        visible: box._kind === "line"
        readonly property var _bar: LabelPreview.lineBar(box.width, box.height)
        x: _bar.x
        y: _bar.y
        width: _bar.width
        height: _bar.height
        radius: 1
        color: Qt.rgba(0.1, 0.1, 0.1, 0.9)
    }

    Repeater {
        model: box._kind === "qrcode" ? LabelPreview.qrSquares(box.width) : []
        delegate: Rectangle {
            objectName: "qrSquare"
            x: modelData.x
            y: modelData.y
            width: modelData.side
            height: modelData.side
            color: modelData.dark ? "black" : "white"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.15)
        }
    }
}
