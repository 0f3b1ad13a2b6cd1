import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The footer status bar over the fake print service.
Item {
    id: root
    width: 1280
    height: 200

    Component {
        id: footerComponent
        Footer { width: root.width }
    }

    Component {
        id: serviceComponent
        FakePrintService {}
    }

    // Stands in for the debug console: the footer only toggles `visible`.
    Item {
        id: fakeConsole
        visible: false
    }

    TestCase {
        id: testCase
        name: "Footer"
        when: windowShown

        property var footer: null
        property var service: null

        function makeFooter(properties, printers) {
            service = createTemporaryObject(serviceComponent, root,
                                            { discoverablePrinters: printers || [] })
            const all = Object.assign({ printServiceRef: service }, properties || {})
            footer = createTemporaryObject(footerComponent, root, all)
            verify(footer)
            return footer
        }

        function child(name) { return findChild(footer, name) }

        function test_geometryAndCaption() {
            makeFooter()
            compare(footer.height, 40)
            compare(child("caption").text, "状态")
            compare(child("caption").font.bold, true)
        }

        function test_refreshOnCompletion_setsThePrinterIndicator_data() {
            return [
                { tag: "one printer", printers: [{ id: "p1", name: "Shop" }], connected: true },
                { tag: "no printer", printers: [], connected: false },
                { tag: "only a stopped printer", printers: [{ id: "p1", available: false }], connected: false },
                { tag: "one of two available",
                  printers: [{ id: "p1", available: false }, { id: "p2" }], connected: true }
            ]
        }

        function test_refreshOnCompletion_setsThePrinterIndicator(data) {
            makeFooter({ printerConnected: !data.connected }, data.printers)
            compare(service.callCount("refreshPrinters"), 1)
            compare(footer.printerConnected, data.connected)
        }

        // A service that does not tell availability: every discovered
        // printer counts.
        function test_serviceWithoutAvailability_countsDiscoveredPrinters() {
            const plain = createTemporaryQmlObject(
                    "import QtQml; QtObject { property var printerIds: []; signal printersChanged();"
                    + " function refreshPrinters() { printerIds = ['p1']; printersChanged(); return true } }",
                    root)
            footer = createTemporaryObject(footerComponent, root, { printServiceRef: plain })
            compare(footer.printerConnected, true)
            plain.printerIds = []
            plain.printersChanged()
            compare(footer.printerConnected, false)
        }

        function test_withoutService_neverRefreshes() {
            footer = createTemporaryObject(footerComponent, root, {})
            compare(child("refreshTimer").running, false)
            compare(footer.printerConnected, false)
            compare(child("printerIndicator").text, "打印机：不可用")
        }

        function test_indicators_data() {
            return [
                { tag: "both up", sensor: true, printer: true,
                  sensorText: "称重传感器：已连接", printerText: "打印机：可用",
                  sensorDot: "#2ecc71", printerDot: "#2ecc71" },
                { tag: "both down", sensor: false, printer: false,
                  sensorText: "称重传感器：未连接", printerText: "打印机：不可用",
                  sensorDot: "#e74c3c", printerDot: "#e74c3c" }
            ]
        }

        function test_indicators(data) {
            footer = createTemporaryObject(footerComponent, root,
                                           { sensorConnected: data.sensor, printerConnected: data.printer })
            const sensor = child("sensorIndicator")
            const printer = child("printerIndicator")
            compare(sensor.text, data.sensorText)
            compare(printer.text, data.printerText)
            compare(String(sensor.dotColor), data.sensorDot)
            compare(String(printer.dotColor), data.printerDot)
            compare(findChild(sensor, "dot").width, 10)
            compare(findChild(sensor, "dot").radius, 5)
            compare(findChild(sensor, "label").font.pixelSize, 14)
        }

        function test_sensorIndicator_defaultsToConnected() {
            footer = createTemporaryObject(footerComponent, root, {})
            compare(child("sensorIndicator").text, "称重传感器：已连接")
        }

        function test_visibleFooter_refreshesEveryTwoSeconds() {
            makeFooter({}, [{ id: "p1" }])
            tryVerify(function() { return service.callCount("refreshPrinters") >= 3 }, 7000)
            const times = service.callsOf("refreshPrinters").map(function(c) { return c.at })
            for (let i = 2; i < times.length; ++i)
                fuzzyCompare(times[i] - times[i - 1], 2000, 300)
        }

        function test_hiddenFooter_stopsAndRestartsAFullIntervalLater() {
            makeFooter({}, [{ id: "p1" }])
            footer.visible = false
            compare(child("refreshTimer").running, false)

            // A refresh started elsewhere (the printer dialog) still moves the
            // indicator of the hidden footer.
            service.discoverablePrinters = []
            service.refreshPrinters()
            compare(footer.printerConnected, false)
            const before = service.callCount("refreshPrinters")

            const shownAt = Date.now()
            footer.visible = true
            compare(service.callCount("refreshPrinters"), before, "no refresh at the moment of showing")
            tryVerify(function() { return service.callCount("refreshPrinters") > before }, 4000)
            fuzzyCompare(service.calls[service.calls.length - 1].at - shownAt, 2000, 300)
        }

        function test_clearedService_stopsTheTimer() {
            makeFooter({}, [{ id: "p1" }])
            compare(child("refreshTimer").running, true)
            footer.printServiceRef = null
            compare(child("refreshTimer").running, false)
            footer.refreshPrinterStatus()
            compare(service.callCount("refreshPrinters"), 1)
        }

        function test_failedRefresh_leavesTheIndicator() {
            makeFooter({}, [{ id: "p1" }])
            compare(footer.printerConnected, true)
            service.failures = { refreshPrinters: "Print discovery is not configured for this platform." }
            footer.refreshPrinterStatus()
            compare(service.callCount("refreshPrinters"), 2)
            compare(footer.printerConnected, true, "no printersChanged, no change")
        }

        function test_debugButton_togglesTheConsole() {
            makeFooter({ debugWindow: fakeConsole })
            const button = child("debugButton")
            compare(button.width, 32)
            mouseClick(button)
            compare(fakeConsole.visible, true)
            mouseClick(button)
            compare(fakeConsole.visible, false)
        }

        function test_debugButton_withoutConsoleDoesNothing() {
            makeFooter()
            mouseClick(child("debugButton"))
            compare(fakeConsole.visible, false)
        }

        function test_statusText_shownLeftOfTheDebugButtonOnlyWhenSet() {
            makeFooter()
            const label = child("statusLabel")
            compare(label.visible, false)
            footer.statusText = "<b>打印中</b>"
            compare(label.visible, true)
            compare(label.textFormat, Text.PlainText)
            const button = child("debugButton")
            waitForRendering(footer)
            const labelRight = label.mapToItem(footer, label.width, 0).x
            const buttonLeft = button.mapToItem(footer, 0, 0).x
            compare(buttonLeft - labelRight, 16)
            compare(label.font.pixelSize, 12)
        }
    }
}
