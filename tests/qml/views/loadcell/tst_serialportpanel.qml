import QtQuick
import QtTest
import Tarvos

// The serial port panel against the scripted scale: preselection from the
// stored port and rate, the port list followed live, and each connect storing
// both keys and opening the pty with 8 data bits, no parity, one stop bit.
Item {
    width: 1280
    height: 720

    Item {
        id: page
        anchors.fill: parent
    }

    ScaleSetupTestCase {
        name: "SerialPortPanel"
        page: page

        function portCombo() { return panelChild("serialPortPanel", "portComboBox") }
        function baudCombo() { return panelChild("serialPortPanel", "baudRateComboBox") }
        function connectButton() { return panelChild("serialPortPanel", "connectButton") }
        function refreshButton() { return panelChild("serialPortPanel", "refreshButton") }

        function test_shownBaudFromTheStoredRate_data() {
            return [
                { tag: "absent", stored: undefined, shown: "115200" },
                { tag: "9600", stored: 9600, shown: "9600" },
                { tag: "as text", stored: "38400", shown: "38400" },
                { tag: "no number", stored: "abc", shown: "9600" },
                { tag: "rate not listed", stored: 4800, shown: "57600" },
                { tag: "hexadecimal", stored: "0x4B00", shown: "19200" }
            ]
        }

        function test_shownBaudFromTheStoredRate(data) {
            if (data.stored !== undefined)
                SettingsStore.setValue("serial/baudRate", data.stored)
            makeDialog()
            compare(baudCombo().currentText, data.shown)
        }

        function test_storedPortIsPreselected() {
            startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeDialog()
            compare(portCombo().currentText, scale.portPath)
        }

        function test_noStoredPortShowsTheFirstListedPort() {
            startScale()
            makeDialog()
            compare(portCombo().currentText, manager.portList[0])
        }

        function test_storedPortListedLaterIsSelectedAtTheNextChange() {
            startScale()
            scale.stop()
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeDialog()
            openDialog()
            compare(portCombo().find(scale.portPath), -1)
            verify(scale.start(), scale.lastError)
            click(refreshButton())
            tryCompare(portCombo(), "currentText", scale.portPath)
        }

        function test_pickedPortStaysPreferredWhileListed() {
            startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeDialog()
            openDialog()
            choosePort(portCombo(), absentPort)
            compare(child("serialPortPanel").preferredPortName, absentPort)
            listPorts(["ttyLumiroOther", absentPort])
            manager.refreshPorts()
            tryVerify(() => portCombo().find("ttyLumiroOther") >= 0)
            compare(portCombo().currentText, absentPort)
            // Picking stores nothing.
            compare(SettingsStore.value("serial/portName", ""), scale.portPath)
        }

        function test_connectStoresBothKeysAndOpensThePtyWithTheLineSettings() {
            startScale()
            makeDialog()
            openDialog()
            choosePort(portCombo(), scale.portPath)
            chooseEntry(baudCombo(), 1)
            compare(baudCombo().currentText, "19200")
            compare(SettingsStore.contains("serial/portName"), false)
            click(connectButton())
            tryCompare(manager, "isConnected", true)
            compare(SettingsStore.value("serial/portName", ""), scale.portPath)
            compare(SettingsStore.value("serial/baudRate", ""), 19200)
            compare(child("serialPortPanel").preferredBaudRate, 19200)
            compare(scale.lineSettings(), { open: true, baud: 19200, inputBaud: 19200, dataBits: 8,
                                            parity: "none", stopBits: 1, flowControl: "none" })
        }

        function test_connectedLook() {
            startScale()
            makeDialog()
            openDialog()
            choosePort(portCombo(), scale.portPath)
            compare(connectButton().text, "连接")
            compare(String(connectButton().fillColor), "#2ecc71")
            click(connectButton())
            tryCompare(connectButton(), "text", "断开连接")
            compare(String(connectButton().fillColor), "#e74c3c")
            verify(!portCombo().enabled)
            verify(!baudCombo().enabled)
            verify(!refreshButton().enabled)
            compare(portCombo().currentText, scale.portPath)
        }

        function test_disconnectLeavesTheStoredValues() {
            startScale()
            makeDialog()
            openDialog()
            choosePort(portCombo(), scale.portPath)
            click(connectButton())
            tryCompare(manager, "isConnected", true)
            SettingsStore.setValue("serial/baudRate", 4800)
            click(connectButton())
            tryCompare(manager, "isConnected", false)
            compare(SettingsStore.value("serial/baudRate", ""), 4800)
            compare(SettingsStore.value("serial/portName", ""), scale.portPath)
            verify(portCombo().enabled)
            compare(connectButton().text, "连接")
        }

        function test_failedConnectStoresButStaysDisconnected() {
            makeDialog()
            openDialog()
            listPorts([absentPort])
            click(refreshButton())
            choosePort(portCombo(), absentPort)
            click(connectButton())
            compare(manager.isConnected, false)
            compare(SettingsStore.value("serial/portName", ""), absentPort)
            compare(connectButton().text, "连接")
        }

        function test_noPortListedConnectDoesNothing() {
            makeDialog()
            if (manager.portList.length > 0)
                skip("this machine lists serial ports of its own")
            openDialog()
            compare(portCombo().count, 0)
            click(connectButton())
            compare(SettingsStore.contains("serial/portName"), false)
            compare(SettingsStore.contains("serial/baudRate"), false)
            compare(manager.statusMessage, "")
        }

        function test_portErrorReturnsToTheDisconnectedLook() {
            startScale()
            makeDialog()
            openDialog()
            choosePort(portCombo(), scale.portPath)
            click(connectButton())
            tryCompare(manager, "isConnected", true)
            scale.vanish()
            tryCompare(manager, "isConnected", false, 5000)
            compare(connectButton().text, "连接")
            verify(portCombo().enabled)
        }

        function test_connectedAtAnUnlistedRateShowsTheStoredChoice() {
            startScale()
            SettingsStore.setValue("serial/baudRate", 4800)
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeManager()
            verify(manager.connectSerialPort(scale.portPath, 4800, 8, 0, 1, 0))
            makeDialog()
            openDialog()
            compare(connectButton().text, "断开连接")
            compare(baudCombo().currentText, "57600")
        }
    }
}
