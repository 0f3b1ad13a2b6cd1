import QtQuick
import QtTest
import Tarvos

// The debug console as the main window hosts it: an overlay over a page.
Item {
    id: root
    width: 1280
    height: 720

    // The page below the overlay.
    MouseArea {
        id: page
        anchors.fill: parent
        property int presses: 0
        property int wheels: 0
        onPressed: presses += 1
        onWheel: function(wheel) { wheels += 1 }
    }

    Item {
        id: host
        width: 1280
        height: 720

        Debug {
            id: console_
            anchors.fill: parent
            z: 10000
        }
    }

    // What the home page publishes: a connection with a debugLog signal.
    QtObject {
        id: connection
        signal debugLog(string line)
    }

    TestCase {
        name: "Debug"
        when: windowShown

        property var panel: findChild(console_, "panel")
        property var logText: findChild(console_, "logText")
        property var logView: findChild(console_, "logView")

        function init() {
            host.width = 1280
            host.height = 720
            console_.visible = false
            console_._posInited = false
            console_.paused = false
            console_.autoScroll = true
            console_.maxChars = 200000
            console_.clear()
            Router.serialPortManager = connection
            page.presses = 0
            page.wheels = 0
        }

        function cleanupTestCase() {
            Router.serialPortManager = null
        }

        // Drags by the title bar, in the page's coordinates: the bar moves
        // with the panel during the drag.
        function dragTitleBar(dx, dy) {
            const start = findChild(console_, "titleBar").mapToItem(root, 20, 17)
            mouseDrag(root, start.x, start.y, dx, dy)
        }

        function show() {
            console_.visible = true
            tryCompare(panel, "visible", true)
        }

        function test_append_joinsLines_data() {
            return [
                { tag: "one line", lines: ["a"], log: "a" },
                { tag: "two lines", lines: ["a", "b"], log: "a\nb" },
                { tag: "no second separator", lines: ["a\n", "b"], log: "a\nb" },
                { tag: "nothing from empties", lines: [null, undefined, "", "a", "", null], log: "a" },
                { tag: "numbers as text", lines: [12, 3.5], log: "12\n3.5" },
                { tag: "markup stays text", lines: ["<b>x</b>"], log: "<b>x</b>" }
            ]
        }

        function test_append_joinsLines(data) {
            show()
            for (const line of data.lines)
                console_.append(line)
            compare(logText.text, data.log)
            compare(logText.textFormat, TextEdit.PlainText)
        }

        function test_append_trimsToMaxChars_data() {
            return [
                { tag: "cut inside a line", max: 10, lines: ["12345", "67890", "abc"], log: "\n67890\nabc" },
                { tag: "exactly at the cap", max: 11, lines: ["12345", "67890"], log: "12345\n67890" },
                { tag: "no cap at 0", max: 0, lines: ["12345", "67890"], log: "12345\n67890" },
                { tag: "no cap below 0", max: -1, lines: ["12345", "67890"], log: "12345\n67890" }
            ]
        }

        function test_append_trimsToMaxChars(data) {
            show()
            console_.maxChars = data.max
            for (const line of data.lines)
                console_.append(line)
            compare(logText.text, data.log)
        }

        function test_defaultCap_keepsTheNewest200000Characters() {
            show()
            const block = "x".repeat(999)
            for (let i = 0; i < 201; ++i)
                console_.append(block)
            console_.append("newest")
            compare(logText.length, 200000)
            verify(logText.text.endsWith("\nnewest"))
        }

        function test_feed_recordsOnlyWhileShownAndRunning() {
            connection.debugLog("hidden")
            show()
            connection.debugLog("[SerialPort RX] TEXT ST,+0001.250kg\\r\\n")
            console_.paused = true
            connection.debugLog("paused")
            console_.append("paused too")
            console_.paused = false
            connection.debugLog("resumed")
            console_.visible = false
            console_.append("hidden again")
            connection.debugLog("hidden again")
            compare(logText.text, "[SerialPort RX] TEXT ST,+0001.250kg\\r\\n\nresumed")
        }

        function test_feed_followsThePublishedConnection() {
            show()
            Router.serialPortManager = null
            connection.debugLog("unpublished")
            Router.serialPortManager = { name: "no signal here" }
            Router.serialPortManager = connection
            connection.debugLog("published")
            compare(logText.text, "published")
        }

        function test_buttons_clearPauseAndClose() {
            show()
            console_.append("a")
            const pause = findChild(console_, "pauseButton")
            compare(pause.text, "暂停")
            mouseClick(pause)
            compare(console_.paused, true)
            compare(pause.text, "恢复")
            mouseClick(findChild(console_, "clearButton"))
            compare(logText.text, "")
            compare(console_.paused, true, "clearing keeps the pause")
            mouseClick(pause)
            compare(console_.paused, false)
            mouseClick(findChild(console_, "closeButton"))
            compare(console_.visible, false)
        }

        function test_closeButton_showsTheCloseGlyph() {
            show()
            const close = findChild(console_, "closeButton")
            compare(close.text, String.fromCharCode(0xE8BB))
            compare(console_.iconChar(IconsDef.Type.ChromeClose), "\uE8BB")
            tryCompare(close, "fontFamily", "Lumiro Icons")
        }

        function test_placement_data() {
            return [
                { tag: "main window", w: 1280, h: 720, pw: 800, ph: 400, x: 456, y: 72 },
                { tag: "848 wide", w: 848, h: 720, pw: 800, ph: 400, x: 24, y: 72 },
                { tag: "600 wide", w: 600, h: 720, pw: 552, ph: 400, x: 24, y: 72 },
                { tag: "340 wide", w: 340, h: 720, pw: 320, ph: 400, x: 24, y: 72 },
                { tag: "496 high", w: 1280, h: 496, pw: 800, ph: 400, x: 456, y: 72 },
                { tag: "480 high", w: 1280, h: 480, pw: 800, ph: 400, x: 456, y: 56 },
                { tag: "448 high", w: 1280, h: 448, pw: 800, ph: 400, x: 456, y: 24 },
                { tag: "260 high", w: 1280, h: 260, pw: 800, ph: 220, x: 456, y: 24 }
            ]
        }

        function test_placement(data) {
            host.width = data.w
            host.height = data.h
            show()
            compare(panel.width, data.pw)
            compare(panel.height, data.ph)
            compare(panel.x, data.x)
            compare(panel.y, data.y)
        }

        function test_placement_waitsForASize() {
            host.width = 0
            console_.visible = true
            wait(0) // lets the deferred placement run
            compare(console_._posInited, false)
            compare(panel.visible, false)
            console_.visible = false
            host.width = 1280
            show()
            compare(panel.x, 456)
        }

        function test_showingAgain_keepsThePosition() {
            show()
            dragTitleBar(-100, 50)
            compare(panel.x, 356)
            compare(panel.y, 122)
            console_.visible = false
            show()
            compare(panel.x, 356)
            compare(panel.y, 122)
        }

        function test_drag_staysInBounds_data() {
            return [
                { tag: "left and up", dx: -2000, dy: -2000, x: 24, y: 24 },
                { tag: "right and down", dx: 2000, dy: 2000, x: 456, y: 296 },
                { tag: "inside", dx: -200, dy: 100, x: 256, y: 172 }
            ]
        }

        function test_drag_staysInBounds(data) {
            show()
            dragTitleBar(data.dx, data.dy)
            compare(panel.x, data.x)
            compare(panel.y, data.y)
        }

        function test_resize_clampsThePanelBackIn() {
            show()
            dragTitleBar(2000, 2000)
            host.width = 1000
            host.height = 600
            tryCompare(panel, "x", 176)
            tryCompare(panel, "y", 176)
        }

        function test_pressesOutsideThePanel_reachThePage() {
            show()
            mouseClick(root, 100, 600)
            compare(page.presses, 1)
            mouseWheel(root, 100, 600, 0, -120)
            compare(page.wheels, 1)
            mouseClick(panel, 400, 200)
            mouseWheel(panel, 400, 200, 0, -120)
            compare(page.presses, 1, "the panel keeps its presses")
            compare(page.wheels, 1, "and its wheel turns")
        }

        function test_autoScroll_followsTheNewestLineOnlyWhenOn() {
            show()
            for (let i = 0; i < 100; ++i)
                console_.append("line " + i)
            verify(logView.contentHeight > logView.height)
            fuzzyCompare(logView.contentY, logView.contentHeight - logView.height, 1)
            console_.autoScroll = false
            logView.contentY = 0
            console_.append("one more")
            compare(logView.contentY, 0)
        }
    }
}
