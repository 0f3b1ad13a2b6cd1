import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The strip across the top of the home page. It navigates nowhere itself:
// every control emits a signal and the host decides what follows.
Rectangle {
    id: header
    objectName: "header"

    // Handed in by the home page; the bar itself never reads it.
    property var debugWindow: null
    readonly property Item popupParent: (Window.window && Window.window.contentItem)
                                        ? Window.window.contentItem : header

    signal dataStatsRequested()
    signal homeRequested()
    signal productEntryRequested()
    signal productInventoryRequested()
    signal demoDataRequested()
    signal weighSensorRequested()
    signal printerRequested()
    signal systemSettingsRequested()
    signal closeRequested()

    implicitHeight: 56
    color: Material.background
    border.width: 1
    border.color: Material.dividerColor

    function updateSystemManageMenuPosition() {
        _placeMenu(systemManageMenu, systemManageButton)
    }

    function updateProductManageMenuPosition() {
        _placeMenu(productManageMenu, productManageButton)
    }

    // Left-aligned with its button, 8 px below the button's lower edge.
    function _placeMenu(menu, button) {
        if (!button || !popupParent)
            return
        const corner = button.mapToGlobal(0, button.height)
        const local = popupParent.mapFromGlobal(corner.x, corner.y)
        menu.x = local.x
        menu.y = local.y + 8
    }

    // A press on a menu's own button closes the open menu as a press outside
    // it, before the button sees the press; the click that follows must then
    // not open the menu again. The mark lasts until the event loop runs on.
    property var _menuClosedByPress: null
    property var _suppressClickOf: null

    function _menuClosing(menu) {
        _menuClosedByPress = menu
        Qt.callLater(function() { header._menuClosedByPress = null })
    }

    function _buttonPressed(menu) {
        _suppressClickOf = (_menuClosedByPress === menu) ? menu : null
    }

    function _toggleMenu(menu, place) {
        if (_suppressClickOf === menu) {
            _suppressClickOf = null
            return
        }
        if (menu.opened) {
            menu.close()
            return
        }
        place()
        menu.open()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 12

        Item { Layout.fillWidth: true }

        Rectangle {
            id: buttonGroup
            objectName: "buttonGroup"
            Layout.alignment: Qt.AlignVCenter
            implicitHeight: 40
            implicitWidth: groupRow.implicitWidth + 4
            radius: 20
            color: header.Material.background
            border.width: 1
            border.color: header.Material.dividerColor

            RowLayout {
                id: groupRow
                anchors.fill: parent
                anchors.margins: 2
                spacing: 6

                MenuTextButton {
                    objectName: "homeButton"
                    text: qsTr("主页")
                    onClicked: header.homeRequested()
                }
                MenuTextButton {
                    objectName: "dataStatsButton"
                    text: qsTr("数据统计")
                    onClicked: header.dataStatsRequested()
                }
                MenuTextButton {
                    id: productManageButton
                    objectName: "productManageButton"
                    text: qsTr("商品管理")
                    onPressed: header._buttonPressed(productManageMenu)
                    onClicked: header._toggleMenu(productManageMenu, header.updateProductManageMenuPosition)
                }
                MenuTextButton {
                    id: systemManageButton
                    objectName: "systemManageButton"
                    text: qsTr("系统管理")
                    onPressed: header._buttonPressed(systemManageMenu)
                    onClicked: header._toggleMenu(systemManageMenu, header.updateSystemManageMenuPosition)
                }
                Rectangle {
                    objectName: "groupDivider"
                    Layout.fillHeight: true
                    implicitWidth: 1
                    color: header.Material.dividerColor
                    opacity: 0.8
                }
                MenuIconButton {
                    objectName: "closeButton"
                    iconNormal: "../../image/btn_close_normal.png"
                    iconHovered: "../../image/btn_close_hovered.png"
                    iconPressed: "../../image/btn_close_pushed.png"
                    onClicked: {
                        header.closeRequested()
                        Qt.exit(0)
                    }
                }
            }
        }
    }

    HeaderMenu {
        id: productManageMenu
        objectName: "productManageMenu"
        parent: header.popupParent
        onAboutToShow: header.updateProductManageMenuPosition()
        onAboutToHide: header._menuClosing(productManageMenu)

        SubMenuItem {
            objectName: "productEntryItem"
            width: parent.width
            text: qsTr("录入商品")
            onClicked: { productManageMenu.close(); header.productEntryRequested() }
        }
        SubMenuItem {
            objectName: "productInventoryItem"
            width: parent.width
            text: qsTr("商品库存")
            onClicked: { productManageMenu.close(); header.productInventoryRequested() }
        }
        SubMenuItem {
            objectName: "demoDataItem"
            width: parent.width
            text: qsTr("同步数据")
            onClicked: { productManageMenu.close(); header.demoDataRequested() }
        }
    }

    HeaderMenu {
        id: systemManageMenu
        objectName: "systemManageMenu"
        parent: header.popupParent
        onAboutToShow: header.updateSystemManageMenuPosition()
        onAboutToHide: header._menuClosing(systemManageMenu)

        SubMenuItem {
            objectName: "weighSensorItem"
            width: parent.width
            text: qsTr("电子称")
            onClicked: { systemManageMenu.close(); header.weighSensorRequested() }
        }
        SubMenuItem {
            objectName: "printerItem"
            width: parent.width
            text: qsTr("打印机")
            onClicked: { systemManageMenu.close(); header.printerRequested() }
        }
        SubMenuItem {
            objectName: "systemSettingsItem"
            width: parent.width
            text: qsTr("系统设置")
            onClicked: { systemManageMenu.close(); header.systemSettingsRequested() }
        }
    }
}
