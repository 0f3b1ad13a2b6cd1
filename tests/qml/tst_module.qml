import QtQuick
import QtTest
import Tarvos

TestCase {
    name: "Module"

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
}
