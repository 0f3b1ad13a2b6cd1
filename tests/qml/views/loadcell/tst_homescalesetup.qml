import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The set-up dialog as the running application hosts it, against the
// scripted scale: the home page's connection at start reads nothing from the
// device; the dialog opened from the header menu reads it back, and the home
// page's weight goes on following the scale afterwards.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: homeComponent
        Home { anchors.fill: parent }
    }

    Component {
        id: scaleComponent
        ScriptedScale {}
    }

    TestCase {
        name: "HomeScaleSetup"
        when: windowShown

        property var home: null

        function init() {
            SettingsStore.clear()
            FixturePorts.clear()
        }

        function cleanup() {
            if (home)
                home.destroy()
            home = null
        }

        function child(name) { return findChild(home, name) }

        function openFromTheMenu() {
            mouseClick(child("systemManageButton"))
            const entry = child("weighSensorItem")
            tryVerify(() => entry.visible && entry.width > 0)
            mouseClick(entry)
            tryCompare(child("scaleSensorConfig"), "opened", true)
        }

        function test_weightFollowsTheScaleAfterTheReadBack() {
            const scale = createTemporaryObject(scaleComponent, root)
            verify(scale.start(), scale.lastError)
            verify(scale.setState({ format: 1, gross: 1.5, stable: true, decimals: 3,
                                    settings: { AUTO: "1", REPORTRT: "20", UNIT: "1" } }))
            SettingsStore.setValue("serial/portName", scale.portPath)
            home = homeComponent.createObject(root)
            verify(home)
            const link = child("serialPortManager")
            tryCompare(link, "isConnected", true)
            tryCompare(home, "_scaleWeight", 1.5, 5000)
            // The dialog is closed: the start-up connection asks the device nothing.
            compare(scale.received, "")

            openFromTheMenu()
            const dialog = child("scaleSensorConfig")
            const form = findChild(dialog.contentItem, "scaleParameters")
            tryVerify(() => scale.received.endsWith("AT+BAUD?\rAT+AUTO=1\r") && !form._bootstrapRunning, 20000,
                      "read-back did not end: " + JSON.stringify(scale.received))
            compare(scale.received.indexOf("AT+AUTO=0\rAT+UNIT?\r"), 0)
            compare(SettingsStore.value("scale/unit", ""), 1)
            verify(findChild(form, "autoUploadSwitch").checked)

            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            verify(scale.setState({ gross: 2.75 }))
            tryCompare(home, "_scaleWeight", 2.75, 5000)
        }
    }
}
