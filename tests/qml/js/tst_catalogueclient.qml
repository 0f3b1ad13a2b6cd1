import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The catalogue client against a real HTTPS catalogue server on 127.0.0.1
// whose test authority the client trusts: the login form on the wire, the
// token in every answer shape, paging, failure texts, TLS and the log.
TestCase {
    id: testCase
    name: "CatalogueClient"

    CatalogueServer { id: server }
    CatalogueServer { id: imageHost }
    CatalogueServer { id: strangerServer; trusted: false }
    MessageLog { id: messages }
    FileProbe { id: files }

    readonly property string cacheFolder: LocalDatabase.databasePath.replace(/\/db\/[^\/]+$/, "")
                                          + "/client-test"

    function initTestCase() {
        verify(server.start(), "catalogue server")
        verify(imageHost.start(), "second server")
        verify(Tools.mkpath(cacheFolder))
    }

    function cleanupTestCase() {
        server.stop()
        imageHost.stop()
        strangerServer.stop()
    }

    function init() {
        verify(server.reset())
        verify(imageHost.reset())
    }

    function cleanup() {
        Network.openLog = false
    }

    function newState(overrides) {
        const env = Object.assign({ owner: testCase, network: Network, tools: Tools,
                                    account: "13800000000", password: "secret" },
                                  overrides && overrides.env)
        return Object.assign({ env: env, baseUrl: server.baseUrl, timeout: 10000, pageSize: 100,
                               verifyTls: true, token: "" },
                             overrides && overrides.state)
    }

    // Waits for the promise to settle and tells how it did.
    function settle(promise) {
        const outcome = { done: false, value: undefined, error: null }
        promise.then(value => { outcome.value = value; outcome.done = true },
                     error => { outcome.error = error; outcome.done = true })
        tryVerify(() => outcome.done, 20000, "the request settles")
        return outcome
    }

    function items(count, prefix) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ Id: i + 1, Name: prefix + (i + 1) })
        return list
    }

    function test_login_sendsTheFormByteForByte() {
        const statuses = []
        const outcome = settle(CatalogueClient.resolveToken(newState({
            env: { account: " 13800000000 ", machine: "称重台1", onStatus: text => statuses.push(text) }
        })))
        compare(outcome.error, null)
        compare(outcome.value, "test-token-7f3a")
        compare(statuses, ["使用系统配置账号登录...", "自动登录成功"])

        const logged = server.requests()
        compare(logged.length, 1)
        const login = logged[0]
        compare(login.method, "POST")
        compare(login.path, "/v1/session")
        compare(server.headerOf(login, "User-Agent"), CatalogueClient.LOGIN_USER_AGENT)
        compare(server.headerOf(login, "Accept"), "*/*")
        compare(server.headerOf(login, "Connection"), "keep-alive")
        const contentType = server.headerOf(login, "Content-Type")
        const match = /^multipart\/form-data; boundary=(-{24}[0-9a-f]{32})$/.exec(contentType)
        verify(match, contentType)
        const boundary = match[1]
        function part(name, value) {
            return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n"
                    + value + "\r\n"
        }
        compare(login.body, part("PhoneNumber", "13800000000")
                + part("Password", "5EBE2294ECD0E0F08EAB7690D2A6EE69")
                + part("Machine", "称重台1") + part("Device", "mac") + "--" + boundary + "--\r\n")
    }

    function test_login_defaultMachineAndDevice() {
        compare(settle(CatalogueClient.resolveToken(newState())).error, null)
        const body = server.requestsTo("/session")[0].body
        verify(body.indexOf("name=\"Machine\"\r\n\r\n" + CatalogueClient.DEFAULT_MACHINE + "\r\n") > 0, body)
        verify(body.indexOf("name=\"Device\"\r\n\r\nmac\r\n") > 0, body)
    }

    function test_login_findsTheTokenInEveryShape_data() {
        const token = "test-token-7f3a"
        return [
            { tag: "Token", shape: "Token", token: token },
            { tag: "token", shape: "token", token: token },
            { tag: "AccessToken", shape: "AccessToken", token: token },
            { tag: "access_token", shape: "access_token", token: token },
            { tag: "accessToken", shape: "accessToken", token: token },
            { tag: "Data.AccessToken", shape: "Data.AccessToken", token: token },
            { tag: "data.token", shape: "data.token", token: token },
            { tag: "Result.Token", shape: "Result.Token", token: token },
            { tag: "result.access_token", shape: "result.access_token", token: token },
            { tag: "a JSON text", shape: "text", token: token },
            { tag: "padded", shape: "padded", token: token },
            { tag: "array", shape: "array", token: token },
            { tag: "number", shape: "number", error: "登录成功但响应中未找到 token" },
            { tag: "none", shape: "none", error: "登录成功但响应中未找到 token" },
            { tag: "empty body", shape: "empty", error: "解析接口响应失败: /session" },
        ]
    }

    function test_login_findsTheTokenInEveryShape(row) {
        verify(server.configure({ switches: { tokenShape: row.shape } }))
        const outcome = settle(CatalogueClient.resolveToken(newState()))
        if (row.error) {
            compare(outcome.error.message, row.error)
        } else {
            compare(outcome.error, null)
            compare(outcome.value, row.token)
        }
    }

    function test_login_withoutCredentials_sendsNothing_data() {
        return [
            { tag: "no account", account: "", password: "secret" },
            { tag: "blank account", account: "   ", password: "secret" },
            { tag: "no password", account: "13800000000", password: "" },
            { tag: "neither", account: undefined, password: undefined },
        ]
    }

    function test_login_withoutCredentials_sendsNothing(row) {
        const outcome = settle(CatalogueClient.resolveToken(newState({
            env: { account: row.account, password: row.password }
        })))
        compare(outcome.error.message, "请先设置用户名密码")
        compare(server.requests().length, 0)
    }

    function test_login_failures_data() {
        return [
            { tag: "refused", env: { password: "wrong" }, status: 401, result: "账号或密码错误" },
            { tag: "server error", switches: { status: { "/session": 503 } }, status: 503 },
            { tag: "not JSON", switches: { notJson: ["/session"] }, message: "解析接口响应失败: /session" },
        ]
    }

    function test_login_failures(row) {
        if (row.switches)
            verify(server.configure({ switches: row.switches }))
        const outcome = settle(CatalogueClient.resolveToken(newState({ env: row.env })))
        verify(outcome.error)
        if (row.message) {
            compare(outcome.error.message, row.message)
            return
        }
        // The client's own error text, else the status.
        verify(outcome.error.message.length > 0)
        compare(outcome.error.status, row.status)
        if (row.result)
            verify(outcome.error.result.indexOf(row.result) >= 0, outcome.error.result)
    }

    function test_lists_pageThrough_data() {
        return [
            { tag: "250 with Total", count: 250, switches: {}, pages: ["0", "1", "2"] },
            { tag: "200 without Total", count: 200, switches: { omitTotal: true }, pages: ["0", "1", "2"] },
            { tag: "lower-case keys", count: 150, switches: { lowerCaseKeys: true }, pages: ["0", "1"] },
            { tag: "Total of letters", count: 200, switches: { total: "abc" }, pages: ["0", "1", "2"] },
            { tag: "Total below the items", count: 150, switches: { total: 100 }, pages: ["0"] },
            { tag: "empty list", count: 0, switches: {}, pages: ["0"] },
        ]
    }

    function test_lists_pageThrough(row) {
        verify(server.configure({ categories: items(row.count, "分类"), products: items(row.count, "商品"),
                                  switches: row.switches }))
        const state = newState({ state: { token: "test-token-7f3a" } })

        const categories = settle(CatalogueClient.fetchCategories(state))
        compare(categories.error, null)
        const products = settle(CatalogueClient.fetchProducts(state))
        compare(products.error, null)
        const expectedCount = row.switches.total === 100 ? 100 : row.count
        compare(categories.value.length, expectedCount)
        compare(products.value.length, expectedCount)
        if (expectedCount > 0)
            compare(products.value[expectedCount - 1].Name, "商品" + expectedCount)

        const categoryRequests = server.requestsTo("/sku/categorys")
        compare(categoryRequests.map(r => r.args.page_index), row.pages)
        for (const request of categoryRequests) {
            compare(request.method, "GET")
            compare(request.args.page_size, "100")
            compare(request.args.name, "")
            compare(request.args.kind_id, "0")
            compare(server.headerOf(request, "Authorization"), "Bearer test-token-7f3a")
            compare(server.headerOf(request, "Accept"), "application/json")
        }
        const productRequests = server.requestsTo("/sku/products")
        compare(productRequests.map(r => r.args.page_index), row.pages)
        for (const request of productRequests) {
            for (const key of ["name", "code", "barcode", "pinyin"])
                compare(request.args[key], "", key)
            compare(request.args.page_size, "100")
        }
    }

    function test_lists_failures_data() {
        return [
            { tag: "Data not an array", switches: { notArray: ["/sku/products"] },
              message: "接口返回 Data 不是数组: /sku/products" },
            { tag: "not JSON", switches: { notJson: ["/sku/products"] },
              message: "解析接口响应失败: %1/sku/products" },
            { tag: "server error", switches: { status: { "/sku/products": 500 } }, status: 500 },
            { tag: "token refused", token: "expired", status: 401 },
        ]
    }

    function test_lists_failures(row) {
        verify(server.configure({ products: items(3, "商品"), switches: row.switches }))
        const outcome = settle(CatalogueClient.fetchProducts(
                                   newState({ state: { token: row.token || "test-token-7f3a" } })))
        verify(outcome.error)
        if (row.message)
            compare(outcome.error.message, row.message.replace("%1", server.baseUrl))
        else
            compare(outcome.error.status, row.status)
    }

    function test_stall_endsWithTheTimeout() {
        verify(server.configure({ categories: items(3, "分类"), switches: { stall: { "/sku/categorys": 3 } } }))
        const outcome = settle(CatalogueClient.fetchCategories(
                                   newState({ state: { token: "test-token-7f3a", timeout: 300 } })))
        verify(outcome.error)
        verify(outcome.error.message.length > 0)
    }

    function test_download_urlForms_data() {
        return [
            { tag: "below the base", url: () => "/img/a.png", route: "/img/a.png" },
            { tag: "scheme-relative", url: () => server.origin.replace("https:", "") + "/v1/img/b.png",
              route: "/img/b.png" },
            { tag: "http becomes https", url: () => server.origin.replace("https:", "http:") + "/v1/img/c.png",
              route: "/img/c.png" },
        ]
    }

    function test_download_urlForms(row) {
        const state = newState({ state: { token: "test-token-7f3a" } })
        const dest = cacheFolder + "/" + row.tag + ".png"
        compare(settle(CatalogueClient.downloadFile(state, row.url(), dest)).error, null)
        const logged = server.requestsTo(row.route)
        compare(logged.length, 1)
        compare(server.headerOf(logged[0], "Authorization"), "Bearer test-token-7f3a")
        compare(files.headHex(dest, 8), "89504e470d0a1a0a")
    }

    // The token is the catalogue's credential: an image elsewhere never sees it.
    function test_download_tokenOnlyToTheCataloguesOwnOrigin_data() {
        return [
            { tag: "other port", url: () => imageHost.baseUrl + "/img/x.png" },
            { tag: "other port, scheme-relative", url: () => imageHost.baseUrl.replace("https:", "") + "/img/x.png" },
            { tag: "other port, http", url: () => imageHost.baseUrl.replace("https:", "http:") + "/img/x.png" },
        ]
    }

    function test_download_tokenOnlyToTheCataloguesOwnOrigin(row) {
        const state = newState({ state: { token: "test-token-7f3a" } })
        compare(settle(CatalogueClient.downloadFile(state, row.url(), cacheFolder + "/x.png")).error, null)
        const logged = imageHost.requestsTo("/img/x.png")
        compare(logged.length, 1)
        compare(server.headerOf(logged[0], "Authorization"), "")
        compare(server.requests().length, 0)
    }

    function test_download_missingImage_failsWithTheStatus() {
        verify(server.configure({ switches: { missingImages: ["gone.png"] } }))
        const outcome = settle(CatalogueClient.downloadFile(newState({ state: { token: "t" } }),
                                                            "/img/gone.png", cacheFolder + "/gone.png"))
        compare(outcome.error.status, 404)
        verify(outcome.error.message.length > 0)
    }

    // Verification stays on unless a caller turns it off; a download keeps it
    // on even then.
    function test_tls_unknownAuthority() {
        verify(strangerServer.start())
        verify(strangerServer.configure({ categories: items(2, "分类") }))
        const verified = settle(CatalogueClient.resolveToken(
                                    newState({ state: { baseUrl: strangerServer.baseUrl } })))
        verify(verified.error)
        compare(verified.error.status, 0)
        compare(strangerServer.requests().length, 0)

        const state = newState({ state: { baseUrl: strangerServer.baseUrl, verifyTls: false } })
        const login = settle(CatalogueClient.resolveToken(state))
        compare(login.error, null)
        state.token = login.value
        compare(settle(CatalogueClient.fetchCategories(state)).value.length, 2)
        const image = settle(CatalogueClient.downloadFile(state, "/img/a.png", cacheFolder + "/s.png"))
        verify(image.error)
        compare(strangerServer.requestsTo("/img/a.png").length, 0)
    }

    function test_log_neverShowsTheTokenOrThePasswordDigest() {
        verify(server.configure({ categories: items(2, "分类") }))
        Network.openLog = true
        messages.clear()
        const state = newState()
        const login = settle(CatalogueClient.resolveToken(state))
        compare(login.error, null)
        state.token = login.value
        compare(settle(CatalogueClient.fetchCategories(state)).error, null)
        compare(settle(CatalogueClient.downloadFile(state, "/img/a.png", cacheFolder + "/l.png")).error, null)

        const logged = messages.messages.map(m => m.text).join("\n")
        verify(logged.indexOf("/sku/categorys") >= 0, "the lists are logged")
        verify(logged.indexOf("/session") < 0, "the login is not logged")
        verify(logged.indexOf("test-token-7f3a") < 0)
        verify(logged.indexOf("5EBE2294ECD0E0F08EAB7690D2A6EE69") < 0)
        verify(logged.indexOf("secret") < 0)
    }
}
