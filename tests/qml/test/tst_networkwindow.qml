import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures
import "WindowDriver.js" as Driver

// The HTTP window against the loopback server: one GET with its status,
// response and the request's log lines.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        NetworkTest {}
    }

    LoopbackHttpServer { id: server }

    MessageLog { id: messages }

    TestCase {
        id: testCase
        name: "NetworkWindow"
        when: windowShown

        property var window: null

        function initTestCase() {
            verify(server.start())
        }

        function cleanupTestCase() {
            server.stop()
        }

        function init() {
            window = createTemporaryObject(windowComponent, root)
            verify(window)
            window.requestActivate()
            tryCompare(window, "active", true)
            messages.clear()
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function status() { return child("statusLabel").text }

        function typeUrl(url) {
            Driver.replaceText(testCase, child("urlField"), url)
            compare(window.urlText, url)
        }

        function test_startsReady() {
            compare(window.title, "Network Test")
            compare(status(), "Status: Ready")
            verify(window.urlText.indexOf("https://") === 0 && window.urlText.endsWith("/get"), window.urlText)
        }

        function test_get_showsTheBodyAndLogsTheExchange() {
            typeUrl(server.url("/echo"))
            const pressedAt = Date.now()
            mouseClick(child("getButton"))
            compare(status(), "Status: Sending GET...")
            tryVerify(() => status().indexOf("Status: Success (len=") === 0, 10000)
            const body = child("responseArea").text
            compare(status(), "Status: Success (len=" + body.length + ")")
            const echo = JSON.parse(body)
            compare(echo.method, "GET")
            const t = Number(/(?:^|&)t=(\d+)/.exec(echo.query)[1])
            verify(t >= pressedAt && t <= Date.now(), "t is the press time: " + t)
            compare(server.requestCount("/echo"), 1) // a single attempt

            const log = messages.texts("debug").concat(messages.texts("info")).join("\n")
            verify(log.indexOf(server.url("/echo")) >= 0, "the request is in the debug log")
        }

        function test_get_ofAMissingPage_showsStatusAndBody() {
            typeUrl(server.url("/status/404"))
            mouseClick(child("getButton"))
            tryVerify(() => status().indexOf("Status: Error 404: ") === 0, 10000)
            compare(child("responseArea").text, "status 404")
        }

        function test_get_withoutAnyServer_showsStatusZero() {
            typeUrl("http://127.0.0.1:1/get")
            mouseClick(child("getButton"))
            tryVerify(() => status().indexOf("Status: Error 0: ") === 0, 10000)
            compare(child("responseArea").text, "")
        }
    }
}
