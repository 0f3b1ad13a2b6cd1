import QtQuick

// Stand-in for the product management work area until the real screen lands:
// it keeps the screen's contract with the home page.
Item {
    id: productManage
    objectName: "productManage"

    // The home page's synchronisation counter. The value the page is created
    // with is the baseline, so switching here starts nothing by itself; each
    // later rise above it is one request.
    property int demoImportRequestId: 0
    property int _handledImportRequestId: 0
    property bool _ready: false
    // Synchronisations started; the real screen starts one here.
    property int _syncStartCount: 0

    onDemoImportRequestIdChanged: {
        if (!_ready || demoImportRequestId <= _handledImportRequestId)
            return
        _handledImportRequestId = demoImportRequestId
        _syncStartCount += 1
    }

    Component.onCompleted: {
        _handledImportRequestId = demoImportRequestId
        _ready = true
    }

    Text {
        anchors.centerIn: parent
        text: qsTr("商品管理")
        font.pixelSize: 20
        color: "#9AA0A6"
    }
}
