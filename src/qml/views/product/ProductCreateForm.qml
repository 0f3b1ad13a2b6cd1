import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The two cards of the product creation drawer: the image preview and the
// grid of fields. It holds the typed texts; the drawer checks and submits.
ColumnLayout {
    id: form

    required property var drawer
    readonly property alias nameText: productNameField.text
    readonly property alias priceText: priceField.text
    readonly property alias codeText: codeField.text
    readonly property alias barcodeText: barcodeField.text
    readonly property alias sortText: sortField.text
    property alias unitText: unitCombo.editText
    property alias categoryIndex: categoryCombo.currentIndex

    signal imageBoxClicked()
    signal categoryChosen(int categoryId)
    signal unitEdited(string unit)

    function clear() {
        for (const field of [productNameField, priceField, codeField, barcodeField, sortField])
            field.clear()
    }

    spacing: 12

    component FieldLabel: Text {
        font.pixelSize: 14
        font.bold: true
        color: form.drawer.textColor
        Layout.alignment: Qt.AlignVCenter
    }

    component FieldBox: Rectangle {
        radius: 8
        color: form.drawer.surfaceColor
        border.width: 1
        border.color: form.drawer.borderColor
    }

    component FormField: TextField {
        font.pixelSize: 14
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        topInset: 0
        bottomInset: 0
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        background: FieldBox {}
    }

    Rectangle {
        objectName: "imageCard"
        Layout.fillWidth: true
        Layout.preferredHeight: imageRow.implicitHeight + 28
        radius: 8
        color: form.drawer.panelColor
        border.width: 1
        border.color: form.drawer.borderColor

        Row {
            id: imageRow
            anchors.fill: parent
            anchors.margins: 14
            spacing: 14

            FieldLabel {
                text: qsTr("商品图片：")
                anchors.top: parent.top
            }

            Rectangle {
                objectName: "imagePreviewBox"
                width: 124
                height: 124
                radius: 8
                color: form.drawer.surfaceColor
                border.width: 1
                border.color: form.drawer.borderColor
                clip: true

                Text {
                    anchors.centerIn: parent
                    visible: form.drawer.imagePreviewUrl === ""
                    text: qsTr("请上传图片")
                    font.pixelSize: 13
                    color: form.drawer.hintColor
                }

                Image {
                    objectName: "imagePreview"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: form.drawer.imagePreviewUrl !== ""
                    source: form.drawer.imagePreviewUrl
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }

                TapHandler {
                    onTapped: form.imageBoxClicked()
                }
            }
        }
    }

    Rectangle {
        objectName: "formCard"
        Layout.fillWidth: true
        Layout.preferredHeight: fieldGrid.implicitHeight + 28
        radius: 8
        color: form.drawer.panelColor
        border.width: 1
        border.color: form.drawer.borderColor

        GridLayout {
            id: fieldGrid
            anchors.fill: parent
            anchors.margins: 14
            columns: 2
            rowSpacing: 10
            columnSpacing: 12

            FieldLabel { text: qsTr("* 商品名称：") }
            FormField {
                id: productNameField
                objectName: "productNameField"
                placeholderText: qsTr("商品名称")
            }

            FieldLabel { text: qsTr("* 所属分类：") }
            ComboBox {
                id: categoryCombo
                objectName: "categoryCombo"
                model: form.drawer.categoryModel
                textRole: "name"
                font.pixelSize: 14
                topInset: 0
                bottomInset: 0
                Material.accent: form.drawer.primaryColor
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                background: FieldBox {}
                onActivated: index => form.categoryChosen(form.categoryIdAt(index))
                onCurrentIndexChanged: {
                    if (currentIndex >= 0 && currentIndex < count)
                        form.categoryChosen(form.categoryIdAt(currentIndex))
                }
            }

            FieldLabel { text: qsTr("* 商品单位：") }
            ComboBox {
                id: unitCombo
                objectName: "unitCombo"
                editable: true
                model: form.drawer.unitOptions
                font.pixelSize: 14
                topInset: 0
                bottomInset: 0
                Material.accent: form.drawer.primaryColor
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                background: FieldBox {}
                property bool _followingText: false

                // The list's current entry follows the field's text (none for
                // a unit typed that is not in the list), so that the list
                // marks what the field holds. Moving the entry rewrites the
                // field with the entry's text, so the text is put back.
                onEditTextChanged: {
                    if (_followingText)
                        return
                    const entry = find(editText)
                    if (currentIndex !== entry) {
                        const text = editText
                        _followingText = true
                        currentIndex = entry
                        editText = text
                        _followingText = false
                    }
                    form.unitEdited(editText)
                }
                // A pick of the entry already current changes no index:
                // its text still goes into the field.
                onActivated: index => {
                    editText = textAt(index)
                    form.unitEdited(editText)
                }
            }

            FieldLabel { text: qsTr("* 商品单价：") }
            FormField {
                id: priceField
                objectName: "priceField"
                placeholderText: qsTr("商品单价")
                inputMethodHints: Qt.ImhFormattedNumbersOnly
            }

            FieldLabel { text: qsTr("商品编码：") }
            FormField {
                id: codeField
                objectName: "codeField"
                placeholderText: qsTr("商品编码")
            }

            FieldLabel { text: qsTr("商品条码：") }
            FormField {
                id: barcodeField
                objectName: "barcodeField"
                placeholderText: qsTr("商品条码")
            }

            FieldLabel { text: qsTr("排序：") }
            FormField {
                id: sortField
                objectName: "sortField"
                placeholderText: qsTr("排序")
                inputMethodHints: Qt.ImhDigitsOnly
            }
        }
    }

    function categoryIdAt(index) {
        const entry = form.drawer.categoryModel.get(index)
        return entry && entry.categoryId ? Number(entry.categoryId) : 0
    }
}
