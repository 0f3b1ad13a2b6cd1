import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// Every code point of the icon font's range as a grid of samples. Code points
// the font has no glyph for show an empty sample, never a glyph of another
// font.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 1280
    height: 800
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase

    readonly property int codeStart: 0xE700
    readonly property int codeEnd: 0xF8B3
    readonly property var iconList: buildIconList()

    function buildIconList() {
        const list = []
        for (let code = codeStart; code <= codeEnd; ++code)
            list.push({ name: "U+" + code.toString(16).toUpperCase(), code: code })
        return list
    }

    // Once the font is loaded, only its own glyphs: another font's glyph at
    // the same code point would pass for an icon of ours.
    function glyph(code) {
        if (fluentFont.status !== FontLoader.Ready)
            return String.fromCharCode(code)
        return Tools.fontHasGlyph(fluentFont.name, code) ? String.fromCharCode(code) : ""
    }

    IconFont {
        id: fluentFont
        objectName: "fluentFont"
    }

    background: Rectangle { color: "#F7F8FA" }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Label {
            text: qsTr("IconsDef 字体测试")
            font.pixelSize: 18
            font.bold: true
            color: "#1A1A1A"
        }
        Label {
            objectName: "statusLabel"
            text: fluentFont.status === FontLoader.Ready ? qsTr("字体已加载") : qsTr("字体加载中...")
            font.pixelSize: 12
            color: "#666"
        }
        Label {
            objectName: "countLabel"
            text: qsTr("图标数量：") + window.iconList.length
            font.pixelSize: 12
            color: "#666"
        }

        GridView {
            id: grid
            objectName: "grid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            cellWidth: 216
            cellHeight: 96
            model: window.iconList
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

            delegate: Item {
                width: grid.cellWidth
                height: grid.cellHeight
                clip: true

                Rectangle {
                    width: 200
                    height: 88
                    radius: 10
                    color: "white"
                    border.width: 1
                    border.color: "#E6E8EB"

                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12

                        Text {
                            objectName: "glyph"
                            Layout.alignment: Qt.AlignVCenter
                            Layout.preferredWidth: 32
                            text: window.glyph(modelData.code)
                            font.family: fluentFont.status === FontLoader.Ready ? fluentFont.name : ""
                            font.pixelSize: 28
                            color: "#3A6BEA"
                            verticalAlignment: Text.AlignVCenter
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: modelData.name
                                font.pixelSize: 12
                                color: "#222"
                                elide: Text.ElideRight
                            }
                            Text {
                                text: "0x" + modelData.code.toString(16)
                                font.pixelSize: 11
                                color: "#888"
                            }
                        }
                    }
                }
            }
        }
    }

    Component.onCompleted: console.log("Icon count:", iconList.length, "Font status:", fluentFont.status)
}
