import QtQuick
import Tarvos

// Reads the device parameters back: automatic upload off first (so that a
// stream of readings cannot bury the answers), then one query per parameter,
// each sent when the step before it ended, by its answer or after
// `timeoutMs`. There is never a second read-back at once: a start while one
// runs begins the queries again after the current step.
QtObject {
    id: readback

    required property SerialPortManager serialPort
    required property string lineEnding
    property int timeoutMs: 1500

    property bool running: false
    property var queue: []
    // {kind: "ok"} or {kind: "echo", key}; null between steps.
    property var expect: null
    property bool restartPending: false

    // The awaited key's echo arrived, with its value text.
    signal answered(string key, string value)
    // The last step ended.
    signal finished()

    function start() {
        if (running) {
            const nothingAskedYet = expect !== null && expect.kind === "ok"
                    && queue.length === ParameterRules.readbackSteps(lineEnding).length - 1
            restartPending = !nothingAskedYet
            return
        }
        if (!ScaleLink.isOpen(serialPort))
            return
        running = true
        _begin()
    }

    function _begin() {
        queue = ParameterRules.readbackSteps(lineEnding)
        expect = null
        // No "OK" or echo received earlier may pass for an answer.
        serialPort.clearReceivedData()
        _sendNext()
    }

    function _sendNext() {
        const step = queue[0]
        queue = queue.slice(1)
        expect = step.expect
        ScaleLink.send(serialPort, step.cmd)
        _timer.restart()
    }

    function tryConsume() {
        if (!running || expect === null)
            return
        const answer = ParameterRules.scanTailForExpected(serialPort.receivedData, expect)
        if (answer !== null)
            advance(false, answer)
    }

    // One change of the received text ends at most one step.
    function advance(timedOut, value) {
        _timer.stop()
        const ended = expect
        expect = null
        if (ended !== null && ended.kind === "echo" && !timedOut)
            answered(ended.key, value)
        if (restartPending) {
            restartPending = false
            if (ScaleLink.isOpen(serialPort)) {
                _begin()
                return
            }
        }
        if (queue.length === 0) {
            finish()
            return
        }
        _sendNext()
    }

    function finish() {
        _timer.stop()
        running = false
        queue = []
        expect = null
        restartPending = false
        finished()
    }

    property Timer _timer: Timer {
        interval: readback.timeoutMs
        onTriggered: readback.advance(true, null)
    }

    property Connections _receiver: Connections {
        target: readback.serialPort
        function onReceivedDataChanged() {
            if (readback.running)
                readback.tryConsume()
        }
    }
}
