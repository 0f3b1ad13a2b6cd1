import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The home page's scale link over a real pseudo-terminal with the scripted
// scale: the automatic connection to the stored port and the weight state.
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
        id: testCase
        name: "HomeScaleLink"
        when: windowShown

        property var home: null
        property var link: null

        function init() {
            SettingsStore.remove("serial/portName")
            SettingsStore.remove("serial/baudRate")
            FixturePorts.clear()
            FixturePorts.readDelayMs = 0
        }

        function cleanup() {
            if (home)
                home.destroy()
            home = null
            link = null
        }

        function startScale() {
            const scale = createTemporaryObject(scaleComponent, root)
            verify(scale.start(), scale.lastError)
            return scale
        }

        function makeHome() {
            home = homeComponent.createObject(root)
            verify(home)
            link = findChild(home, "serialPortManager")
            verify(link)
            return home
        }

        // One list change as an adapter that is plugged in gives.
        function changePortList(name) {
            if (FixturePorts.names.indexOf(name) < 0)
                FixturePorts.add(name)
            else
                FixturePorts.remove(name)
            link.refreshPorts()
        }

        function test_noStoredPort_staysIdle() {
            makeHome()
            compare(Router.serialPortManager, link)
            compare(home._autoPortName, "")
            compare(home._autoConnectPending, false)
            changePortList("ttyLumiroOther")
            wait(0) // a deferred attempt would run now
            compare(home._autoConnectAttempts, 0)
            compare(link.isConnected, false)
            compare(findChild(home, "sensorIndicator").text, "称重传感器：未连接")
        }

        function test_storedPortListedAtStart_opensOnTheFirstAttempt_data() {
            return [
                { tag: "no rate stored", rate: undefined, baud: 115200 },
                { tag: "rate 4800", rate: 4800, baud: 4800 },
                { tag: "rate as text", rate: "9600", baud: 9600 },
                { tag: "rate not a number", rate: "fast", baud: 115200 }
            ]
        }

        function test_storedPortListedAtStart_opensOnTheFirstAttempt(data) {
            const scale = startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            if (data.rate !== undefined)
                SettingsStore.setValue("serial/baudRate", data.rate)
            makeHome()
            compare(home._autoPortName, scale.portPath)
            compare(home._autoBaudRate, data.baud)
            tryCompare(link, "isConnected", true)
            compare(home._autoConnectAttempts, 1)
            compare(home._autoConnectPending, false)
            compare(findChild(home, "sensorIndicator").text, "称重传感器：已连接")
        }

        function test_portListReadLate_firstAttemptWaitsForIt() {
            const scale = startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            FixturePorts.readDelayMs = 500
            makeHome()
            // The page is there before its connection has read the ports.
            compare(link.portListReady, false)
            compare(link.portList, [])
            compare(home._autoConnectPending, true)
            wait(0) // a deferred attempt would run now
            compare(home._autoConnectAttempts, 0)
            tryCompare(link, "isConnected", true, 5000)
            verify(link.portListReady)
            compare(home._autoConnectAttempts, 1)
        }

        function test_portPluggedInLater_opensOnThatListChange() {
            const scale = createTemporaryObject(scaleComponent, root)
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeHome()
            tryCompare(home, "_autoConnectAttempts", 1)
            compare(home._autoConnectPending, true)
            verify(scale.start(), scale.lastError)
            // The connection's own 2 s re-read finds the new port.
            tryCompare(link, "isConnected", true, 5000)
            compare(home._autoConnectAttempts, 2)
            compare(home._autoConnectPending, false)
        }

        function test_unopenablePort_stopsAfterTwelveAttempts() {
            FixturePorts.add("ttyLumiroBusy") // listed, but there is no such device
            SettingsStore.setValue("serial/portName", "ttyLumiroBusy")
            makeHome()
            tryCompare(home, "_autoConnectAttempts", 1)
            for (let attempt = 2; attempt <= 12; ++attempt) {
                changePortList("ttyLumiroPlugged")
                tryCompare(home, "_autoConnectAttempts", attempt)
            }
            compare(home._autoConnectPending, true, "the 12th attempt failed")
            changePortList("ttyLumiroPlugged")
            tryCompare(home, "_autoConnectPending", false)
            compare(home._autoConnectAttempts, 12)
            compare(link.isConnected, false)
            verify(link.statusMessage.indexOf("连接失败") === 0, link.statusMessage)
        }

        function test_burstOfListChanges_makesOneAttempt() {
            FixturePorts.add("ttyLumiroBusy")
            SettingsStore.setValue("serial/portName", "ttyLumiroBusy")
            makeHome()
            tryCompare(home, "_autoConnectAttempts", 1)
            changePortList("ttyLumiroA")
            changePortList("ttyLumiroB")
            changePortList("ttyLumiroC")
            tryCompare(home, "_autoConnectAttempts", 2)
            wait(0) // any further deferred attempt would run now
            compare(home._autoConnectAttempts, 2)
        }

        function test_weightState_followsEveryFormat_data() {
            return [
                { tag: "native line", state: { format: 1, gross: 1.25, stable: true, overload: false, decimals: 3 },
                  weight: 1.25, status: "ST", stable: true, supported: true, overload: false, digits: 3 },
                { tag: "native line overloaded", state: { format: 1, gross: 2.5, stable: false, overload: true, decimals: 2 },
                  weight: 2.5, status: "OL", stable: false, supported: true, overload: true, digits: 2 },
                { tag: "native line negative", state: { format: 1, gross: -0.5, stable: true, overload: false, decimals: 3 },
                  weight: -0.5, status: "ST", stable: true, supported: true, overload: false, digits: 3 },
                { tag: "SG line", state: { format: 2, gross: 0.75, stable: false, overload: false, decimals: 3 },
                  weight: 0.75, status: "SG", stable: false, supported: true, overload: false, digits: 3 },
                { tag: "bare number", state: { format: 3, gross: 3.5, stable: true, overload: false, decimals: 1 },
                  weight: 3.5, status: "ASCII", stable: false, supported: false, overload: false, digits: 1 },
                { tag: "frame", state: { format: 4, gross: 1.5, stable: true, overload: false, decimals: 3 },
                  weight: 1.5, status: "S", stable: true, supported: true, overload: false, digits: 3 },
                { tag: "frame overloaded", state: { format: 4, gross: 12.5, stable: false, overload: true, decimals: 2 },
                  weight: 12.5, status: "U", stable: false, supported: true, overload: true, digits: 2 }
            ]
        }

        function test_weightState_followsEveryFormat(data) {
            const scale = startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeHome()
            tryCompare(link, "isConnected", true)
            verify(scale.setState(data.state))
            // Two readings split across reads: the page keeps the newest whole one.
            verify(scale.emitReading([3]).length > 0)
            verify(scale.writeNextPiece())
            tryCompare(home, "_scaleWeight", data.weight)
            compare(home._scaleStatusCode, data.status)
            compare(home._scaleStable, data.stable)
            compare(home._scaleStableSupported, data.supported)
            compare(home._scaleOverload, data.overload)
            compare(home._scaleFractionDigits, data.digits)
        }

        function test_repliesAfterAWeight_keepTheWeight() {
            const scale = startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeHome()
            tryCompare(link, "isConnected", true)
            verify(scale.setState({ format: 1, gross: 4.2, stable: true, decimals: 1 }))
            scale.emitReading()
            tryCompare(home, "_scaleWeight", 4.2)
            const changes = link.receivedData.length
            link.sendData("AT\r", false)
            tryVerify(function() { return link.receivedData.length > changes })
            compare(home._scaleWeight, 4.2)
            compare(home._scaleStatusCode, "ST")
        }

        function test_scaleVanishingAndComingBack_keepsTheWeightAndDoesNotReconnect() {
            const scale = startScale()
            SettingsStore.setValue("serial/portName", scale.portPath)
            makeHome()
            tryCompare(link, "isConnected", true)
            verify(scale.setState({ format: 4, gross: 2.5, stable: true, decimals: 3 }))
            scale.emitReading()
            tryCompare(home, "_scaleWeight", 2.5)

            scale.vanish()
            tryCompare(link, "isConnected", false, 5000)
            compare(findChild(home, "sensorIndicator").text, "称重传感器：未连接")
            compare(home._scaleWeight, 2.5)
            compare(home._scaleStable, true)

            const attempts = home._autoConnectAttempts
            verify(scale.start(), scale.lastError)
            tryVerify(function() { return link.portList.indexOf(scale.portPath) >= 0 }, 5000)
            wait(0) // a deferred attempt would run now
            compare(link.isConnected, false, "a lost connection is not reopened")
            compare(home._autoConnectAttempts, attempts)
        }

        function test_destruction_withdrawsOnlyItsOwnConnection() {
            makeHome()
            compare(Router.serialPortManager, link)
            home.destroy()
            home = null
            tryCompare(Router, "serialPortManager", null)

            makeHome()
            const other = { debugLog: null }
            Router.serialPortManager = other
            home.destroy()
            home = null
            tryVerify(function() { return findChild(root, "home") === null })
            compare(Router.serialPortManager, other)
            Router.serialPortManager = null
        }
    }
}
