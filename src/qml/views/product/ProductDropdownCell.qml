import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvos

// A product row's category or unit cell: a card showing the value, and a
// combo box without a face whose list opens next to the card, below it or,
// when there is no room below, above it.
Item {
    id: cell

    required property var page
    property string valueText: ""
    property bool editing: false
    property real textRightPadding: 30
    property real arrowRightMargin: 10
    property real minimumPopupWidth: 160
    property string cardName: ""
    property string editorName: ""
    property string hoverName: ""
    property alias model: editor.model
    property alias textRole: editor.textRole
    property alias currentIndex: editor.currentIndex
    property alias editor: editor
    property bool popupOpensUp: false
    readonly property real estimatedPopupHeight: ProductRules.estimatedPopupHeight(editor.count)
    // The list's own height, as the style lays its entries out.
    readonly property real listHeight: editor.popup.contentItem
                                       ? editor.popup.contentItem.implicitHeight + editor.popup.topPadding
                                         + editor.popup.bottomPadding
                                       : editor.popup.implicitHeight
    readonly property alias card: card
    readonly property bool hovered: hoverHandler.hovered

    signal tapped()
    signal chosen(int index)
    signal listClosed()

    // Opens the list on entry `index`, above the card when the page has no
    // room for it below.
    function openList(index) {
        currentIndex = index
        popupOpensUp = page.shouldOpenCategoryPopupUp(card.mapToItem(page, 0, 0).y,
                                                      card.height, estimatedPopupHeight)
        editor.popup.open()
    }

    Rectangle {
        id: card
        objectName: cell.cardName
        width: cell.width
        height: 40
        y: Math.round((cell.height - height) / 2)
        radius: 10
        border.width: 1
        color: cell.editing ? Qt.rgba(cell.page.primaryColor.r, cell.page.primaryColor.g, cell.page.primaryColor.b, 0.12)
             : cell.hovered ? Qt.rgba(cell.page.primaryColor.r, cell.page.primaryColor.g, cell.page.primaryColor.b, 0.05)
             : cell.page.surfaceColor
        border.color: cell.editing ? cell.page.primaryColor
                    : cell.hovered ? cell.page.editableCellBorderColor : cell.page.borderColor

        Text {
            objectName: "cardValue"
            anchors.fill: parent
            leftPadding: 10
            rightPadding: cell.textRightPadding
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: cell.valueText !== "" ? cell.valueText : "-"
            color: cell.page.textColor
        }

        Text {
            objectName: "cardArrow"
            anchors.right: parent.right
            anchors.rightMargin: cell.arrowRightMargin
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 10
            text: cell.editing ? "▲" : "▼"
            color: cell.editing || cell.hovered ? cell.page.primaryColor : cell.page.hintColor
        }

        HoverHandler {
            id: hoverHandler
            objectName: cell.hoverName
        }

        TapHandler {
            acceptedButtons: Qt.LeftButton
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: cell.tapped()
        }
    }

    ComboBox {
        id: editor
        objectName: cell.editorName
        x: 0
        y: 0
        width: 1
        height: 1
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        padding: 0
        indicator: Item {}
        contentItem: Item {}
        background: Item {}
        font.pixelSize: 13
        Material.accent: cell.page.primaryColor
        // The style's own entries take the style's font size, not the box's.
        delegate: MenuItem {
            required property var model
            required property int index
            width: ListView.view.width
            text: editor.textRole ? model[editor.textRole] : model.modelData
            font.pixelSize: 13
            Material.foreground: editor.currentIndex === index ? cell.page.primaryColor
                                                                : editor.Material.foreground
            highlighted: editor.highlightedIndex === index
            hoverEnabled: editor.hoverEnabled
        }
        onActivated: index => cell.chosen(index)

        Component.onCompleted: {
            popup.x = 0
            popup.width = Qt.binding(() => Math.max(card.width, cell.minimumPopupWidth))
            popup.y = Qt.binding(() => cell.popupOpensUp
                                 ? card.y - Math.min(cell.listHeight, cell.estimatedPopupHeight) - 6
                                 : card.y + card.height + 6)
        }

        Connections {
            target: editor.popup
            function onClosed() { cell.listClosed() }
        }
    }
}
