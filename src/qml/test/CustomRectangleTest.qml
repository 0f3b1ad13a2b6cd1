import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos
import "DashPatternText.js" as DashPatternText

// Tries the painted rectangle: three fixed samples and a preview with every
// corner, border and dash setting.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 900
    height: 700
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "CustomRectangle Test"

    component Sample: ColumnLayout {
        property alias caption: captionLabel.text
        default property alias content: holder.data
        spacing: 6
        Label { id: captionLabel }
        Item {
            id: holder
            implicitWidth: 200
            implicitHeight: 120
        }
    }

    component Caption: Label {
        font.bold: true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            spacing: 16

            Sample {
                caption: "Basic"
                CustomRectangle {
                    objectName: "basicSample"
                    anchors.fill: parent
                    color: "#3498db"
                    radius: [8, 8, 8, 8]
                    borderWidth: 2
                    borderColor: "#2c3e50"
                }
            }
            Sample {
                caption: "Rounded + Dash"
                CustomRectangle {
                    objectName: "dashSample"
                    anchors.fill: parent
                    color: "#e74c3c"
                    radius: [24, 24, 24, 24]
                    borderWidth: 3
                    borderColor: "#8b0000"
                    borderStyle: Qt.DashLine
                    dashPattern: [6, 4]
                }
            }
            Sample {
                caption: "Mixed Radius"
                CustomRectangle {
                    objectName: "mixedSample"
                    anchors.fill: parent
                    color: "#27ae60"
                    radius: [0, 24, 12, 24]
                    borderWidth: 2
                    borderColor: "black"
                }
            }
        }

        GroupBox {
            id: previewGroup
            objectName: "previewGroup"
            title: "Interactive Preview"
            Layout.fillWidth: true
            Layout.preferredHeight: 320

            property string previewColor: "#3498db"
            property string previewBorderColor: "#2c3e50"

            RowLayout {
                anchors.fill: parent
                spacing: 16

                Item {
                    Layout.preferredWidth: 340
                    Layout.fillHeight: true
                    CustomRectangle {
                        id: preview
                        objectName: "preview"
                        width: 340
                        height: 280
                        anchors.verticalCenter: parent.verticalCenter
                        color: previewGroup.previewColor
                        borderColor: previewGroup.previewBorderColor
                        borderWidth: borderWidthSlider.value
                        // Whole pixels, rounded: the item keeps integer radii.
                        radius: [Math.round(topLeftSlider.value), Math.round(topRightSlider.value),
                                 Math.round(bottomRightSlider.value), Math.round(bottomLeftSlider.value)]
                        borderStyle: borderStyleBox.currentIndex === 0 ? Qt.SolidLine : Qt.DashLine
                        dashPattern: DashPatternText.parse(dashField.text)
                    }
                }

                ScrollView {
                    objectName: "controlsView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth

                    ColumnLayout {
                        width: parent.width
                        spacing: 4

                        Caption { text: "Fill Color" }
                        RowLayout {
                            ComboBox {
                                objectName: "fillColorBox"
                                Layout.preferredWidth: 140
                                model: ["#3498db", "#e74c3c", "#27ae60", "#f1c40f", "#ffffff", "#000000"]
                                onCurrentTextChanged: previewGroup.previewColor = currentText
                            }
                            TextField {
                                objectName: "fillColorField"
                                Layout.fillWidth: true
                                placeholderText: "#rrggbb"
                                onAccepted: previewGroup.previewColor = text
                            }
                        }

                        Caption { text: "Border Color" }
                        RowLayout {
                            ComboBox {
                                objectName: "borderColorBox"
                                Layout.preferredWidth: 140
                                model: ["#2c3e50", "#8b0000", "black", "#444444", "#ffffff"]
                                onCurrentTextChanged: previewGroup.previewBorderColor = currentText
                            }
                            TextField {
                                objectName: "borderColorField"
                                Layout.fillWidth: true
                                placeholderText: "#rrggbb"
                                onAccepted: previewGroup.previewBorderColor = text
                            }
                        }

                        Caption { text: "Border Width" }
                        Slider {
                            id: borderWidthSlider
                            objectName: "borderWidthSlider"
                            Layout.fillWidth: true
                            from: 0
                            to: 12
                            value: 2
                        }

                        Caption { text: "Radius TL,TR,BR,BL" }
                        RowLayout {
                            Slider { id: topLeftSlider; objectName: "topLeftSlider"; Layout.preferredWidth: 80; from: 0; to: 64; value: 12 }
                            Slider { id: topRightSlider; objectName: "topRightSlider"; Layout.preferredWidth: 80; from: 0; to: 64; value: 12 }
                            Slider { id: bottomRightSlider; objectName: "bottomRightSlider"; Layout.preferredWidth: 80; from: 0; to: 64; value: 12 }
                            Slider { id: bottomLeftSlider; objectName: "bottomLeftSlider"; Layout.preferredWidth: 80; from: 0; to: 64; value: 12 }
                        }

                        Caption { text: "Border Style" }
                        ComboBox {
                            id: borderStyleBox
                            objectName: "borderStyleBox"
                            model: ["Solid", "Dash"]
                        }

                        Caption { text: "Dash Pattern (comma separated)" }
                        TextField {
                            id: dashField
                            objectName: "dashField"
                            Layout.fillWidth: true
                            placeholderText: "6,4"
                        }
                    }
                }
            }
        }

        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Notes: CustomRectangle is a QQuickPaintedItem — resizing or heavy animations may be costly."
        }

        Item { Layout.fillHeight: true }
    }
}
