import QtQuick
import Tarvos

// The drawn preview of one template, centred in the space it is given and
// shrunk to fit (never enlarged); "暂无预览元素" over a canvas without elements.
Item {
    id: viewport

    property var previewData: ({})
    readonly property var _size: LabelPreview.canvasSize(previewData)
    readonly property var _elements: LabelPreview.elements(previewData)

    clip: true

    Rectangle {
        id: canvas
        objectName: "previewCanvas"
        anchors.centerIn: parent
        width: viewport._size.width
        height: viewport._size.height
        scale: LabelPreview.fitScale(viewport.width, viewport.height, width, height)
        color: "white"
        radius: 3
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.18)

        Repeater {
            model: viewport._elements
            delegate: PreviewElementBox {
                objectName: "previewElement"
                element: modelData
            }
        }
    }

    Text {
        objectName: "emptyPreviewLabel"
        anchors.centerIn: canvas
        visible: viewport._elements.length === 0
        text: "暂无预览元素"
        color: Qt.rgba(0, 0, 0, 0.45)
        font.pixelSize: 12
    }
}
