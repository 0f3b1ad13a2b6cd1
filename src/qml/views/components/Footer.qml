import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The status strip at the bottom of the weighing area: scale link, printer
// availability, an optional status text and the debug console's button. While
// it is visible it has the print service rediscover the printers every 2 s,
// which also keeps the service's current printer valid for the ticket.
Rectangle {
    id: footer
    objectName: "footer"

    property var debugWindow: null
    property var printServiceRef: null
    property bool sensorConnected: true
    property bool printerConnected: false
    property string statusText: ""
    property color successColor: "#2ecc71"
    property color errorColor: "#e74c3c"
    property color warningColor: "#f39c12"
    property color textColor: Material.foreground

    implicitHeight: 40
    color: Material.background
    border.width: 1
    border.color: Material.dividerColor

    function refreshPrinterStatus() {
        if (!printServiceRef)
            return
        printServiceRef.refreshPrinters()
    }

    Component.onCompleted: refreshPrinterStatus()

    // A timer that starts again waits a full interval: showing the footer
    // causes no immediate refresh.
    Timer {
        id: refreshTimer
        objectName: "refreshTimer"
        interval: 2000
        repeat: true
        running: footer.visible && !!footer.printServiceRef
        onTriggered: footer.refreshPrinterStatus()
    }

    // Whoever started the refresh (this footer or the printer dialog), and
    // whether or not the footer is shown. A service that tells which printers
    // can take a job (availablePrinterIds) is asked that; otherwise every
    // discovered printer counts.
    Connections {
        target: footer.printServiceRef || null
        ignoreUnknownSignals: true
        function onPrintersChanged() {
            const service = footer.printServiceRef
            const ids = !service ? null
                      : (service.availablePrinterIds !== undefined ? service.availablePrinterIds
                                                                   : service.printerIds)
            footer.printerConnected = !!ids && ids.length > 0
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 16

        Text {
            objectName: "caption"
            text: qsTr("状态")
            font.pixelSize: 14
            font.bold: true
            color: footer.textColor
        }
        FooterDivider {}
        StatusIndicator {
            objectName: "sensorIndicator"
            dotColor: footer.sensorConnected ? footer.successColor : footer.errorColor
            text: qsTr("称重传感器：") + (footer.sensorConnected ? qsTr("已连接") : qsTr("未连接"))
            textColor: footer.textColor
        }
        FooterDivider {}
        StatusIndicator {
            objectName: "printerIndicator"
            dotColor: footer.printerConnected ? footer.successColor : footer.errorColor
            text: qsTr("打印机：") + (footer.printerConnected ? qsTr("可用") : qsTr("不可用"))
            textColor: footer.textColor
        }
        FooterDivider {}
        Item { Layout.fillWidth: true }
        Text {
            objectName: "statusLabel"
            visible: footer.statusText.length > 0
            text: footer.statusText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 12
            color: footer.Material.hintTextColor
        }
        AbstractButton {
            id: debugButton
            objectName: "debugButton"
            implicitWidth: 32
            implicitHeight: 32
            hoverEnabled: true
            onClicked: {
                if (footer.debugWindow)
                    footer.debugWindow.visible = !footer.debugWindow.visible
            }

            background: Rectangle {
                radius: 8
                border.width: 0
                readonly property color _foreground: footer.Material.foreground
                color: debugButton.pressed ? Qt.rgba(0, 0, 0, 0.06)
                     : debugButton.hovered ? Qt.rgba(_foreground.r, _foreground.g, _foreground.b, 0.08)
                     : "transparent"
            }
            contentItem: Item {
                Image {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    source: "../../image/btn_debug.png"
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
            }
        }
    }

    component FooterDivider: Rectangle {
        implicitWidth: 1
        implicitHeight: footer.height - 8
        color: footer.Material.dividerColor
    }
}
