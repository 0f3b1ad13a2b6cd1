import QtQml

// A print service for dialog tests: the members the printer dialog uses,
// behaving as the real service does (a refresh keeps the current printer
// while it is listed, else takes the first; a template choice is stored only
// when it changes), with every call counted.
QtObject {
    id: service

    property var printerIds: []
    property var printerNames: []
    property string currentPrinterId: ""
    property string selectedTemplateId: ""
    // What availableTemplates() returns, and the preview of each id.
    property var templates: []
    property var previews: ({})
    // When set, selectPrinter refuses every id.
    property bool refuseSelection: false

    property int refreshCount: 0
    property int availableTemplatesCount: 0
    property var selectPrinterCalls: []
    property var setSelectedTemplateIdCalls: []
    property var templatePreviewCalls: []
    property var testPrintCalls: []
    // Stores of the template choice (the real service writes its settings).
    property int templateWrites: 0

    signal printersChanged()
    signal currentPrinterChanged()

    // A discovery that finds ids and names.
    function discover(ids, names) {
        printerIds = ids
        printerNames = names
        return refreshPrinters()
    }

    function refreshPrinters() {
        refreshCount += 1
        printersChanged()
        if (printerIds.length === 0) {
            currentPrinterId = ""
            currentPrinterChanged()
        } else if (printerIds.indexOf(currentPrinterId) < 0) {
            currentPrinterId = printerIds[0]
            currentPrinterChanged()
        }
        return true
    }

    function selectPrinter(printerId) {
        selectPrinterCalls = selectPrinterCalls.concat([printerId])
        if (refuseSelection || printerIds.indexOf(printerId) < 0)
            return false
        if (currentPrinterId !== printerId) {
            currentPrinterId = printerId
            currentPrinterChanged()
        }
        return true
    }

    function availableTemplates() {
        availableTemplatesCount += 1
        return templates
    }

    function templatePreview(templateId) {
        templatePreviewCalls = templatePreviewCalls.concat([templateId])
        return previews[templateId] || { templateId: templateId, error: "Unknown template id." }
    }

    function setSelectedTemplateId(templateId) {
        setSelectedTemplateIdCalls = setSelectedTemplateIdCalls.concat([templateId])
        const trimmed = String(templateId).trim()
        if (trimmed === selectedTemplateId)
            return
        selectedTemplateId = trimmed
        templateWrites += 1
    }

    function testPrint(templateId) {
        testPrintCalls = testPrintCalls.concat([templateId])
        return true
    }
}
