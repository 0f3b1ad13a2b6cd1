import QtQuick
import QtQuick.Layouts
import Tarvos

// The application's only page. It owns the one connection to the scale and
// keeps the newest weight the scale sent, lays out header, work area and
// footer, switches between the four work areas and hosts the three settings
// dialogs.
Item {
    id: home
    objectName: "home"

    // Set by the router.
    property string _route: ""
    property var argument

    // Weight state, changed only by _updateScaleFromReceivedData.
    property real _scaleWeight: 0
    property string _scaleStatusCode: ""
    property bool _scaleStable: false
    property bool _scaleStableSupported: true
    property bool _scaleOverload: false
    property int _scaleFractionDigits: 0

    // Automatic connection to the stored port at start.
    property string _autoPortName: ""
    property int _autoBaudRate: 115200
    property bool _autoConnectPending: false
    property int _autoConnectAttempts: 0
    readonly property int _autoConnectMaxAttempts: 12

    property string _scenarioKey: "weigh"
    readonly property bool _showHeader: true
    readonly property bool _showFooter: _scenarioKey === "weigh"
    // Documents loaded without the application's start-up have no print service.
    readonly property var printServiceRef: typeof printService !== "undefined" ? printService : null
    property int _demoDataImportRequestId: 0

    // Search texts for the products that have none, once per start.
    property bool _productPinyinBackfillRunning: false
    readonly property int _productPinyinBackfillBatchSize: 200
    property var _productPinyinBackfill: null

    SerialPortManager {
        id: serialPortManager
        objectName: "serialPortManager"
    }

    Connections {
        target: serialPortManager
        function onPortListChanged() { Qt.callLater(home._tryAutoConnect) }
        // The first attempt waits for the first list, read off the GUI thread.
        function onPortListReadyChanged() { Qt.callLater(home._tryAutoConnect) }
        function onConnectionChanged() {
            if (serialPortManager.isConnected)
                home._autoConnectPending = false
        }
        function onReceivedDataChanged() {
            home._updateScaleFromReceivedData(serialPortManager.receivedData)
        }
    }

    function _updateScaleFromReceivedData(rawText) {
        const frame = WeighProtocol.parseLatestWeightFromBuffer(rawText, 2048)
        if (!frame)
            return
        _scaleWeight = frame.weight
        _scaleStatusCode = (frame.status === undefined || frame.status === null)
                ? "" : String(frame.status).toUpperCase()
        _scaleStable = !!frame.stable
        _scaleStableSupported = frame.stableSupported !== false
        _scaleOverload = !!frame.overload
        _scaleFractionDigits = frame.fractionDigits ? frame.fractionDigits : 0
    }

    function _loadAutoConnectConfig() {
        _autoPortName = String(SettingsStore.value("serial/portName", ""))
        const rate = SettingValues.wholeNumber(SettingsStore.value("serial/baudRate", "115200"))
        _autoBaudRate = isNaN(rate) ? 115200 : rate
    }

    // One attempt. There is no timer: the next attempt comes with the next
    // change of the port list (the connection re-reads it every 2 s).
    function _tryAutoConnect() {
        if (!_autoConnectPending)
            return
        if (serialPortManager.isConnected || _autoPortName.length === 0
                || _autoConnectAttempts >= _autoConnectMaxAttempts) {
            _autoConnectPending = false
            return
        }
        _autoConnectAttempts += 1
        if (serialPortManager.portList.indexOf(_autoPortName) < 0) {
            serialPortManager.refreshPorts()
            return
        }
        serialPortManager.connectSerialPort(_autoPortName, _autoBaudRate, 8, 0, 1, 0)
    }

    function _setScenario(key) {
        if (!key)
            return
        _scenarioKey = key
    }

    // Switch first, so the product page is created with the counter's old
    // value as its baseline; the increment is then its one request.
    function _triggerDemoDataImport() {
        _setScenario("productManage")
        _demoDataImportRequestId += 1
    }

    // The search text of a product name; the product form builds its own by
    // the same rule.
    function _buildProductSearchPinyin(name) {
        return ProductSearchPinyin.searchText(name, Pinyin)
    }

    function _ensureProductPinyinBackfilled() {
        if (_productPinyinBackfillRunning)
            return
        _productPinyinBackfillRunning = true
        _productPinyinBackfill = ProductSearchPinyin.createBackfill(
                    LocalDatabase, _buildProductSearchPinyin, _productPinyinBackfillBatchSize)
        Qt.callLater(home._backfillNextProductPinyinBatch)
    }

    // One batch, then the next from the event loop, so the operator's input is
    // handled in between; it ends when a fetch brings no product it has not
    // tried (a product that cannot get a search text does not keep it going).
    function _backfillNextProductPinyinBatch() {
        if (_productPinyinBackfill && _productPinyinBackfill.nextBatch()) {
            Qt.callLater(home._backfillNextProductPinyinBatch)
            return
        }
        _productPinyinBackfill = null
        _productPinyinBackfillRunning = false
    }

    function _workAreaFor(key) {
        switch (key) {
        case "productManage": return productManageArea
        case "inventory": return inventoryArea
        case "logs": return logsArea
        default: return weighArea
        }
    }

    Component.onCompleted: {
        Router.serialPortManager = serialPortManager
        _ensureProductPinyinBackfilled()
        _loadAutoConnectConfig()
        if (_autoPortName.length > 0) {
            _autoConnectPending = true
            _autoConnectAttempts = 0
            // Until the connection's first list is there, its arrival brings
            // the first attempt.
            if (serialPortManager.portListReady) {
                serialPortManager.refreshPorts()
                Qt.callLater(home._tryAutoConnect)
            }
        }
    }

    Component.onDestruction: {
        if (Router.serialPortManager === serialPortManager)
            Router.serialPortManager = null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 5

        Header {
            id: header
            objectName: "header"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 56 : 0
            visible: home._showHeader
            debugWindow: Router.debugWindow

            onHomeRequested: home._setScenario("weigh")
            onDataStatsRequested: home._setScenario("logs")
            onProductEntryRequested: home._setScenario("productManage")
            onProductInventoryRequested: home._setScenario("inventory")
            onDemoDataRequested: home._triggerDemoDataImport()
            onWeighSensorRequested: scaleSensorConfig.open()
            onPrinterRequested: printerConfig.open()
            onSystemSettingsRequested: systemConfig.open()
            onCloseRequested: Qt.exit(0)
        }

        Loader {
            id: scenarioView
            objectName: "scenarioView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: home._workAreaFor(home._scenarioKey)
        }

        Footer {
            id: footer
            objectName: "footer"
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 40 : 0
            visible: home._showFooter
            debugWindow: Router.debugWindow
            printServiceRef: home.printServiceRef
            sensorConnected: serialPortManager.isConnected
        }
    }

    Component {
        id: weighArea
        Weight {
            serialPort: serialPortManager
            printServiceRef: home.printServiceRef
            scaleWeight: home._scaleWeight
            scaleStatusCode: home._scaleStatusCode
            scaleStable: home._scaleStable
            scaleStableSupported: home._scaleStableSupported
            scaleOverload: home._scaleOverload
            scaleFractionDigits: home._scaleFractionDigits
        }
    }

    Component {
        id: productManageArea
        ProductManage {
            demoImportRequestId: home._demoDataImportRequestId
        }
    }

    Component {
        id: inventoryArea
        Stock {
            serialPort: serialPortManager
            scaleWeight: home._scaleWeight
            scaleStatusCode: home._scaleStatusCode
            scaleStable: home._scaleStable
            scaleStableSupported: home._scaleStableSupported
            scaleOverload: home._scaleOverload
            scaleFractionDigits: home._scaleFractionDigits
        }
    }

    Component {
        id: logsArea
        Logs {}
    }

    ScaleSensorConfig {
        id: scaleSensorConfig
        objectName: "scaleSensorConfig"
        serialPort: serialPortManager
        onBackRequested: close()
    }

    PrinterConfig {
        id: printerConfig
        objectName: "printerConfig"
        printServiceRef: home.printServiceRef
        onBackRequested: close()
    }

    SystemConfig {
        id: systemConfig
        objectName: "systemConfig"
        onBackRequested: close()
    }
}
