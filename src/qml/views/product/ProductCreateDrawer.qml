import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Dialogs
import Tarvos

// The form that adds one product: a drawer from the right edge with the image,
// name, category, unit, price, codes and sort value. It checks the form,
// builds the search text and creates the product; the page reloads on
// productCreated.
Drawer {
    id: drawer

    signal productCreated()

    property bool submitting: false
    property string imageSourcePath: ""
    property string imagePreviewUrl: ""
    property int selectedCategoryId: 0
    property string selectedUnit: "斤"

    // The catalogue products are created in; tests hand in one that fails on demand.
    property var database: LocalDatabase

    readonly property var unitOptions: ProductRules.UNIT_OPTIONS

    readonly property color pageBackground: "#f5f5f5"
    readonly property color panelColor: ProductRules.styleColor(Material.background, "#FFFFFF")
    readonly property color surfaceColor: Qt.rgba(1, 1, 1, 1)
    readonly property color borderColor: Qt.rgba(0, 0, 0, 0.08)
    readonly property color primaryColor: ProductRules.styleColor(Material.primary, "#2563EB")
    readonly property color secondaryColor: "#10B981"
    readonly property color textColor: ProductRules.styleColor(Material.foreground, "#222222")
    readonly property color hintColor: ProductRules.styleColor(Material.hintTextColor, "#7A7A7A")

    property alias categoryModel: categoryModel

    function showMessage(message, type) {
        messagePopup.notify(message === undefined || message === null ? "" : String(message),
                            type ? type : "warning")
    }

    function reloadCategories() {
        categoryModel.clear()
        categoryModel.append(ProductCatalog.categoryEntries(database.getCategoryList()))
    }

    function resetForm() {
        imageSourcePath = ""
        imagePreviewUrl = ""
        form.clear()
        selectedUnit = "斤"
        form.unitText = selectedUnit
        form.categoryIndex = categoryModel.count > 0 ? 0 : -1
        selectedCategoryId = categoryModel.count > 0 ? categoryModel.get(0).categoryId : 0
    }

    function openDrawer() {
        reloadCategories()
        resetForm()
        open()
    }

    // A tap on "确定" while the drawer slides out (after a successful
    // submission) must not store the product a second time.
    function submit() {
        if (closingState.closing)
            return
        const name = form.nameText.trim()
        const checked = ProductRules.checkProductForm({
            name: name, unit: form.unitText, price: form.priceText, sort: form.sortText
        })
        if (checked.error) {
            showMessage(checked.error, "warning")
            return
        }
        const searchText = ProductSearchPinyin.searchText(name, Pinyin)
        submitting = true
        const created = database.createProduct(name, selectedCategoryId, form.unitText.trim(),
                                                    checked.price, form.codeText.trim(),
                                                    form.barcodeText.trim(), checked.sort,
                                                    imageSourcePath, searchText)
        submitting = false
        if (!created) {
            showMessage(database.lastError !== "" ? database.lastError : qsTr("创建商品失败"),
                        "error")
            return
        }
        showMessage(qsTr("商品已新增"), "success")
        close()
        productCreated()
    }

    edge: Qt.RightEdge
    modal: true
    interactive: true
    width: parent ? Math.min(parent.width * 0.48, 440) : 440
    height: parent ? parent.height : 900
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0

    background: Rectangle {
        color: drawer.pageBackground
        border.width: 1
        border.color: drawer.borderColor
    }

    ListModel { id: categoryModel }

    FileDialog {
        id: imageDialog
        objectName: "imageDialog"
        title: qsTr("选择商品图片")
        nameFilters: [qsTr("图片文件 (*.png *.jpg *.jpeg *.webp *.bmp)")]
        onAccepted: {
            const chosen = String(selectedFile)
            if (chosen === "")
                return
            drawer.imageSourcePath = chosen
            drawer.imagePreviewUrl = chosen
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Flickable {
            objectName: "drawerScrollArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: form.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ProductCreateForm {
                id: form
                drawer: drawer
                x: 16
                y: 16
                width: parent.width - 32
                onImageBoxClicked: imageDialog.open()
                onCategoryChosen: categoryId => drawer.selectedCategoryId = categoryId
                onUnitEdited: unit => drawer.selectedUnit = unit
            }
        }

        Rectangle {
            objectName: "drawerFooter"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: drawer.panelColor
            border.width: 1
            border.color: drawer.borderColor

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                Item { Layout.fillWidth: true }

                Button {
                    objectName: "cancelButton"
                    text: qsTr("取消")
                    font.pixelSize: 14
                    topInset: 0
                    bottomInset: 0
                    Layout.preferredWidth: 88
                    Layout.preferredHeight: 36
                    background: Rectangle {
                        radius: height / 2
                        color: drawer.surfaceColor
                        border.width: 1
                        border.color: drawer.borderColor
                    }
                    onClicked: drawer.close()
                }

                Button {
                    id: submitButton
                    objectName: "submitButton"
                    enabled: !drawer.submitting
                    text: drawer.submitting ? qsTr("提交中...") : qsTr("确定")
                    topInset: 0
                    bottomInset: 0
                    Layout.preferredWidth: 88
                    Layout.preferredHeight: 36
                    background: Rectangle {
                        radius: height / 2
                        color: submitButton.enabled ? drawer.secondaryColor
                                                    : Qt.lighter(drawer.secondaryColor, 1.2)
                    }
                    contentItem: Text {
                        text: submitButton.text
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: drawer.submit()
                }
            }
        }

        Message {
            id: messagePopup
            objectName: "messagePopup"
        }
    }

    PopupClosingState {
        id: closingState
        popup: drawer
    }

    Component.onCompleted: form.unitText = selectedUnit
}
