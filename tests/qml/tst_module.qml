import QtQuick
import QtTest
import Tarvos

TestCase {
    id: testCase
    name: "Module"

    // Message of the error a document gets when it declares `typeName {}`,
    // or "" when the object was created.
    function creationError(typeName) {
        try {
            const object = Qt.createQmlObject("import Tarvos; " + typeName + " {}", testCase, typeName)
            object.destroy()
            return ""
        } catch (e) {
            return e.qmlErrors.length ? e.qmlErrors[0].message : String(e)
        }
    }

    function test_mainDocumentIsAnApplicationWindow() {
        const component = Qt.createComponent("qrc:/qt/qml/Tarvos/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        const window = component.createObject(null, { visible: false })
        verify(window)
        compare(window.title, "Lumiro")
        compare(window.width, 1280)
        compare(window.height, 720)
        window.destroy()
    }

    function test_creatableTypes_data() {
        return [
            { tag: "CustomRectangle" },
            { tag: "QrCodeItem" },
            { tag: "SerialPortManager" },
            { tag: "NetworkParams" },
            { tag: "NetworkCallable" }
        ]
    }

    function test_creatableTypes(data) {
        compare(creationError(data.tag), "")
    }

    function test_singletons_areOneObjectAndNotCreatable_data() {
        return [
            { tag: "LocalDatabase", instance: LocalDatabase },
            { tag: "Network", instance: Network },
            { tag: "SettingsStore", instance: SettingsStore },
            { tag: "Tools", instance: Tools }
        ]
    }

    function test_singletons_areOneObjectAndNotCreatable(data) {
        verify(data.instance)
        compare(typeof data.instance, "object")
        compare(creationError(data.tag), "Element is not creatable.")
    }

    function test_networkType_isAnEnumerationNamespace() {
        compare(NetworkType.NoCache, 0)
        compare(NetworkType.RequestFailedReadCache, 1)
        compare(NetworkType.IfNoneCacheRequest, 2)
        compare(NetworkType.FirstCacheThenRequest, 4)
        compare(creationError("NetworkType"), "Element is not creatable.")
    }

    function test_unregisteredClasses_areNoTypes_data() {
        return [
            { tag: "PrintService" },
            { tag: "DownloadParam" },
            { tag: "PrintDocument" },
            { tag: "TsplEncoder" }
        ]
    }

    function test_unregisteredClasses_areNoTypes(data) {
        compare(creationError(data.tag), data.tag + " is not a type")
    }
}
