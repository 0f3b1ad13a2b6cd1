import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The HTTP client as QML uses it: chained builders, the interceptor and the
// registered types, against the loopback server.
TestCase {
    id: testCase
    name: "NetworkFromQml"

    LoopbackHttpServer { id: server }

    Component {
        id: callableComponent
        NetworkCallable {}
    }

    function initTestCase() {
        verify(server.start())
    }

    function cleanupTestCase() {
        server.stop()
    }

    function cleanup() {
        Network.setInterceptor(null)
    }

    // Runs the request to its finish and returns what its callable reported.
    function run(request) {
        const outcome = { names: [], result: "", error: null }
        const callable = callableComponent.createObject(testCase)
        callable.start.connect(() => outcome.names.push("start"))
        callable.success.connect(result => { outcome.names.push("success"); outcome.result = result })
        callable.error.connect((status, text, result) => {
            outcome.names.push("error")
            outcome.error = [status, text, result]
        })
        callable.cache.connect(() => outcome.names.push("cache"))
        callable.finish.connect(() => outcome.names.push("finish"))
        request.go(callable)
        tryVerify(() => outcome.names.indexOf("finish") >= 0, 10000)
        callable.destroy()
        return outcome
    }

    function echoedHeader(outcome, name) {
        const echo = JSON.parse(outcome.result)
        const pair = echo.headers.find(h => h[0].toLowerCase() === name.toLowerCase())
        return pair ? pair[1] : undefined
    }

    function test_builderChain_runsAndReportsInOrder() {
        const outcome = run(Network.get(server.url("/echo")).addQuery("t", Date.now()).setTimeout(8000)
                            .setRetry(1).openLog(false).bind(testCase))
        compare(outcome.names, ["start", "success", "finish"])
        compare(JSON.parse(outcome.result).method, "GET")
    }

    function test_scriptArraysAndObjects_goOutAsJson() {
        const outcome = run(Network.postJson(server.url("/echo")).add("list", ["a", "b"])
                            .add("object", { inner: [1, 2] }))
        compare(JSON.parse(JSON.parse(outcome.result).body),
                { list: ["a", "b"], object: { inner: [1, 2] } })
    }

    function test_interceptor_seesAndExtendsEveryRequest() {
        const seen = []
        Network.setInterceptor(request => {
            seen.push(request)
            request.addHeader("X-Station", "7")
        })
        const get = Network.get(server.url("/echo"))
        const first = run(get)
        const second = run(Network.postJson(server.url("/echo")).add("a", 1))
        compare(seen.length, 2)
        verify(seen[0] === get)
        compare(echoedHeader(first, "X-Station"), "7")
        compare(echoedHeader(second, "X-Station"), "7")
    }

    function test_interceptorThatThrows_stillLetsTheRequestStart() {
        Network.setInterceptor(request => {
            request.addHeader("X-Before", "yes")
            throw new Error("interceptor failure")
        })
        const outcome = run(Network.get(server.url("/echo")))
        compare(outcome.names, ["start", "success", "finish"])
        compare(echoedHeader(outcome, "X-Before"), "yes")
    }

    function test_interceptorCallingToDownload_turnsTheRequestIntoADownload() {
        const path = Network.cacheDir + "/../intercepted/echo.json"
        Network.setInterceptor(request => request.toDownload(path))
        const outcome = run(Network.postJson(server.url("/echo")).add("a", 1))
        compare(outcome.names, ["start", "success", "finish"])
        compare(outcome.result, path)
        compare(server.lastRequest("/echo").method, "GET")
    }

    function test_nonFunctionInterceptor_leavesRequestsUnchanged_data() {
        return [
            { tag: "null", value: null },
            { tag: "undefined", value: undefined },
            { tag: "number", value: 42 },
            { tag: "text", value: "function" },
            { tag: "object", value: { call: () => {} } },
        ]
    }

    function test_nonFunctionInterceptor_leavesRequestsUnchanged(row) {
        Network.setInterceptor(request => request.addHeader("X-Station", "7"))
        Network.setInterceptor(row.value)
        const outcome = run(Network.get(server.url("/echo")))
        compare(outcome.names, ["start", "success", "finish"])
        compare(echoedHeader(outcome, "X-Station"), undefined)
    }

    function test_cacheModes_areNamedConstants() {
        compare(NetworkType.NoCache, 0)
        compare(NetworkType.RequestFailedReadCache, 1)
        compare(NetworkType.IfNoneCacheRequest, 2)
        compare(NetworkType.FirstCacheThenRequest, 4)
    }

    function test_callable_canBeMadeFromQmlText() {
        const callable = Qt.createQmlObject("import Tarvos; NetworkCallable {}", testCase)
        verify(callable)
        verify(callable.toString().startsWith("NetworkCallable"))
        compare(typeof callable.finish, "function")
        callable.destroy()
    }

    function test_defaults_areWritableProperties() {
        const before = Network.timeout
        Network.timeout = before + 1
        compare(Network.timeout, before + 1)
        Network.timeout = before
        verify(typeof Network.online === "boolean")
    }
}
