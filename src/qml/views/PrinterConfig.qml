import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// Printer and label template choice. The dialog keeps nothing of its own: it
// mirrors the print service and hands every choice straight to it (the
// printer for this run only, the template stored by the service).
Dialog {
    id: root
    objectName: "printerConfig"

    required property var printServiceRef

    property var printerList: []
    property var printerIds: []
    // Follows the list only until the first synchronisation assigns it.
    property int selectedPrinterIndex: printerList.length > 0 ? 0 : -1
    property var templateList: []
    property string selectedTemplateId: ""

    signal backRequested()

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    topPadding: 0
    width: parent ? Math.min(980, parent.width - 60) : 980
    height: parent ? Math.min(720, parent.height - 30) : 720
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0

    Material.theme: Material.Light
    Material.accent: Qt.rgba(0.23, 0.51, 0.96, 1.0)
    readonly property color _panelBlue: Qt.rgba(0.23, 0.51, 0.96, 1.0)

    background: Rectangle {
        color: "white"
        radius: 4
    }

    function previewPixelsPerMillimeter() {
        return LabelPreview.pixelsPerMillimeter
    }

    function previewFontPixelSize(element, pixelsPerMillimeter, itemHeight) {
        return LabelPreview.fontPixelSize(element, pixelsPerMillimeter, itemHeight)
    }

    function previewHorizontalAlignment(element) {
        const align = LabelPreview.horizontalAlignment(element)
        return align === "center" ? Text.AlignHCenter : align === "right" ? Text.AlignRight : Text.AlignLeft
    }

    function previewElementText(element) {
        return LabelPreview.elementText(element)
    }

    // Printers without a display name get no card; when the service's current
    // printer has none, the first named printer is made current.
    function syncPrinterList() {
        if (!printServiceRef) {
            printerList = []
            printerIds = []
            selectedPrinterIndex = -1
            return
        }
        const ids = printServiceRef.printerIds || []
        const names = printServiceRef.printerNames || []
        const current = printServiceRef.currentPrinterId
        const keptIds = []
        const keptNames = []
        for (let i = 0; i < Math.min(ids.length, names.length); ++i) {
            const name = names[i] === undefined || names[i] === null ? "" : String(names[i])
            if (name.length === 0)
                continue
            keptIds.push(String(ids[i]))
            keptNames.push(name)
        }
        printerIds = keptIds
        printerList = keptNames
        let index = keptIds.indexOf(current)
        if (index < 0 && keptIds.length > 0) {
            index = 0
            // The service answers with currentPrinterChanged, which runs this again.
            printServiceRef.selectPrinter(keptIds[0])
        }
        selectedPrinterIndex = keptIds.length > 0 ? index : -1
    }

    function refreshPrinters() {
        if (printServiceRef)
            printServiceRef.refreshPrinters()
    }

    function withPreview(templateDefinition) {
        const entry = templateDefinition || {}
        const id = entry.id ? String(entry.id) : ""
        const displayName = entry.displayName ? String(entry.displayName) : id
        return {
            id: id,
            displayName: displayName,
            preview: printServiceRef && id.length > 0 ? printServiceRef.templatePreview(id) : {}
        }
    }

    // Settles the selection on a catalogue id: the service's choice when the
    // catalogue has it, else the first template, which then replaces it.
    function syncTemplateList() {
        if (!printServiceRef) {
            templateList = []
            selectedTemplateId = ""
            return
        }
        const entries = printServiceRef.availableTemplates() || []
        const items = []
        for (let i = 0; i < entries.length; ++i)
            items.push(withPreview(entries[i]))
        templateList = items
        if (items.length === 0) {
            selectedTemplateId = ""
            return
        }
        const serviceChoice = printServiceRef.selectedTemplateId ? String(printServiceRef.selectedTemplateId) : ""
        const preferred = serviceChoice.length > 0 ? serviceChoice : selectedTemplateId
        const listed = preferred.length > 0 && items.some(item => item.id === preferred)
        _chooseTemplate(listed ? preferred : items[0].id)
    }

    // The service stores every change of its choice; an unchanged id is not
    // handed over, so a choice that stands is never written again.
    function _chooseTemplate(templateId) {
        selectedTemplateId = templateId
        if (printServiceRef && printServiceRef.selectedTemplateId !== templateId)
            printServiceRef.setSelectedTemplateId(templateId)
    }

    function _choosePrinter(index) {
        selectedPrinterIndex = index
        if (printServiceRef && index >= 0 && index < printerIds.length)
            printServiceRef.selectPrinter(printerIds[index])
    }

    function onTestPrint(templateId) {
        if (!printServiceRef)
            return
        _chooseTemplate(templateId)
        printServiceRef.testPrint(templateId)
    }

    Connections {
        target: root.printServiceRef
        ignoreUnknownSignals: true
        function onPrintersChanged() { root.syncPrinterList() }
        function onCurrentPrinterChanged() { root.syncPrinterList() }
        function onSelectedTemplateIdChanged() { root.selectedTemplateId = root.printServiceRef.selectedTemplateId }
    }

    Timer {
        id: refreshTimer
        objectName: "refreshTimer"
        interval: 2000
        repeat: true
        running: root.visible
        onTriggered: root.refreshPrinters()
    }

    Component.onCompleted: {
        refreshPrinters()
        syncTemplateList()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 10

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 36

            ToolButton {
                objectName: "closeButton"
                anchors.right: parent.right
                width: 36
                height: 36
                padding: 0
                text: "×"
                font.pixelSize: 20
                font.bold: true
                Accessible.name: "关闭"
                onClicked: {
                    root.backRequested()
                    root.close()
                }
            }
        }

        PrinterPanel {
            objectName: "printerPanel"
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            panelColor: root._panelBlue
            accentColor: root.Material.accent
            printerNames: root.printerList
            selectedIndex: root.selectedPrinterIndex
            onPrinterClicked: index => root._choosePrinter(index)
        }

        Text {
            text: "模板"
            font.pixelSize: 14
            font.bold: true
            color: root.Material.foreground
        }

        TemplatePanel {
            objectName: "templatePanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            accentColor: root.Material.accent
            cardHeight: Math.max(320, root.height * 0.5)
            templates: root.templateList
            selectedTemplateId: root.selectedTemplateId
            onTemplateClicked: templateId => root._chooseTemplate(templateId)
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 52

            TestPrintButton {
                objectName: "testPrintButton"
                anchors.centerIn: parent
                baseColor: root._panelBlue
                enabled: !!root.printServiceRef && root.selectedTemplateId.length > 0
                onClicked: root.onTestPrint(root.selectedTemplateId)
            }
        }
    }
}
