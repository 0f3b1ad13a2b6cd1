import QtQuick
import QtTest
import Tarvos

TestCase {
    id: testCase
    name: "SettingsStoreFromQml"

    readonly property string _document: '
        import QtQml
        import Tarvos
        QtObject {
            property var seen: []
            property Connections watcher: Connections {
                target: SettingsStore
                function onValueChanged(key, value) { seen.push([key, value]) }
            }
            function put(key, value) { SettingsStore.setValue(key, value) }
            function read(key) { return SettingsStore.value(key) }
        }'

    function init() {
        SettingsStore.clear()
    }

    function test_twoDocumentsShareOneStore() {
        const first = Qt.createQmlObject(_document, testCase, "first")
        const second = Qt.createQmlObject(_document, testCase, "second")

        first.put("serial/portName", "ttyUSB1")

        compare(second.read("serial/portName"), "ttyUSB1")
        compare(first.seen, [["serial/portName", "ttyUSB1"]])
        compare(second.seen, [["serial/portName", "ttyUSB1"]])
        first.destroy()
        second.destroy()
    }

    function test_valuesKeepTheirJavaScriptTypes_data() {
        return [
            { tag: "number", value: 1 },
            { tag: "fraction", value: 0.5 },
            { tag: "boolean", value: false },
            { tag: "text", value: "公斤" },
            { tag: "array", value: [1, "a", true] },
            { tag: "object", value: { copies: 2, on: true } }
        ]
    }

    function test_valuesKeepTheirJavaScriptTypes(data) {
        SettingsStore.setValue("typed/" + data.tag, data.value)
        const back = SettingsStore.value("typed/" + data.tag)
        compare(typeof back, typeof data.value)
        compare(back, data.value)
    }

    function test_absentKey_isUndefinedOrTheDefault() {
        verify(SettingsStore.value("scale/unit") === undefined)
        compare(SettingsStore.value("scale/unit", 0), 0)
        verify(!SettingsStore.contains("scale/unit"))
    }

    function test_remove_announcesUndefined() {
        const watcher = Qt.createQmlObject(_document, testCase, "watcher")
        SettingsStore.remove("user/token")
        compare(watcher.seen.length, 1)
        compare(watcher.seen[0][0], "user/token")
        verify(watcher.seen[0][1] === undefined)
        watcher.destroy()
    }
}
