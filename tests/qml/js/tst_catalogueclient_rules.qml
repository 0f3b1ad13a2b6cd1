import QtQuick
import QtTest
import Tarvos

// The catalogue client's rules as plain functions: URLs, origins, the login
// form and where a login answer keeps its token.
TestCase {
    name: "CatalogueClientRules"

    readonly property var state: ({ baseUrl: "https://cat.example:8001/v1" })

    function test_normalizeHttpsUrl_data() {
        return [
            { tag: "http becomes https", input: " http://a.example/b ", expected: "https://a.example/b" },
            { tag: "https stays", input: "https://a.example", expected: "https://a.example" },
            { tag: "capital scheme stays", input: "HTTP://a.example", expected: "HTTP://a.example" },
            { tag: "other scheme stays", input: "ftp://a.example", expected: "ftp://a.example" },
            { tag: "empty", input: "", expected: "" },
            { tag: "missing", input: undefined, expected: "" },
        ]
    }

    function test_normalizeHttpsUrl(row) {
        compare(CatalogueClient.normalizeHttpsUrl(row.input), row.expected)
    }

    function test_normalizeBaseUrl_data() {
        return [
            { tag: "one trailing slash goes", input: " http://h:8001/v1/ ", expected: "https://h:8001/v1" },
            { tag: "only one", input: "https://h/v1//", expected: "https://h/v1/" },
            { tag: "unchanged", input: "https://h:8001/v1", expected: "https://h:8001/v1" },
        ]
    }

    function test_normalizeBaseUrl(row) {
        compare(CatalogueClient.normalizeBaseUrl(row.input), row.expected)
    }

    function test_normalizeRequestUrl_data() {
        return [
            { tag: "empty", input: "  ", expected: "" },
            { tag: "scheme-relative", input: "//img.example/a.png", expected: "https://img.example/a.png" },
            { tag: "below the base", input: " /img/a.png", expected: "https://cat.example:8001/v1/img/a.png" },
            { tag: "http", input: "http://img.example/a.png", expected: "https://img.example/a.png" },
            { tag: "capital scheme", input: "HTTPS://IMG.example/a.png", expected: "HTTPS://IMG.example/a.png" },
        ]
    }

    function test_normalizeRequestUrl(row) {
        compare(CatalogueClient.normalizeRequestUrl(state, row.input), row.expected)
    }

    function test_isSameOrigin_data() {
        const base = "https://127.0.0.1:8001/v1"
        return [
            { tag: "below the base", base: base, url: "https://127.0.0.1:8001/v1/img/a.png", same: true },
            { tag: "other path", base: base, url: "https://127.0.0.1:8001/files/a.png", same: true },
            { tag: "other port", base: base, url: "https://127.0.0.1:8002/v1/img/a.png", same: false },
            { tag: "other scheme", base: base, url: "http://127.0.0.1:8001/v1/img/a.png", same: false },
            { tag: "other host", base: base, url: "https://localhost:8001/v1/img/a.png", same: false },
            { tag: "user info is not the host", base: base, url: "https://127.0.0.1:8001@evil.example/a", same: false },
            { tag: "default port spelled out", base: "https://h.example/v1", url: "https://h.example:443/a", same: true },
            { tag: "case of scheme and host", base: "https://h.example:8001", url: "HTTPS://H.EXAMPLE:8001/a", same: true },
            { tag: "not a URL", base: base, url: "img/a.png", same: false },
            { tag: "empty", base: base, url: "", same: false },
            { tag: "no base", base: "", url: "https://127.0.0.1:8001/a", same: false },
        ]
    }

    function test_isSameOrigin(row) {
        compare(CatalogueClient.isSameOrigin(row.base, row.url), row.same)
    }

    function test_hasConfiguredCredentials_data() {
        return [
            { tag: "both", env: { account: " 138 ", password: "p" }, expected: true },
            { tag: "blank password counts", env: { account: "138", password: " " }, expected: true },
            { tag: "blank account", env: { account: "  ", password: "p" }, expected: false },
            { tag: "empty password", env: { account: "138", password: "" }, expected: false },
            { tag: "nothing", env: {}, expected: false },
            { tag: "no options", env: undefined, expected: false },
        ]
    }

    function test_hasConfiguredCredentials(row) {
        compare(CatalogueClient.hasConfiguredCredentials(row.env), row.expected)
    }

    function test_encodeMultipartForm_isByteExact() {
        const tools = { uuid: () => "0123456789abcdef0123456789abcdef" }
        const form = CatalogueClient.encodeMultipartForm([
            { name: "PhoneNumber", value: "138" },
            { name: "Password", value: "5EBE2294ECD0E0F08EAB7690D2A6EE69" },
            { name: "Machine", value: "称重台" },
            { name: "Device", value: "mac" },
        ], tools)
        const boundary = "------------------------0123456789abcdef0123456789abcdef"
        compare(form.boundary, boundary)
        compare(form.body,
                "--" + boundary + "\r\n"
                + "Content-Disposition: form-data; name=\"PhoneNumber\"\r\n\r\n138\r\n"
                + "--" + boundary + "\r\n"
                + "Content-Disposition: form-data; name=\"Password\"\r\n\r\n"
                + "5EBE2294ECD0E0F08EAB7690D2A6EE69\r\n"
                + "--" + boundary + "\r\n"
                + "Content-Disposition: form-data; name=\"Machine\"\r\n\r\n称重台\r\n"
                + "--" + boundary + "\r\n"
                + "Content-Disposition: form-data; name=\"Device\"\r\n\r\nmac\r\n"
                + "--" + boundary + "--\r\n")
    }

    function test_extractToken_data() {
        return [
            { tag: "text", payload: "  abc ", token: "abc" },
            { tag: "Token", payload: { Token: " t1 " }, token: "t1" },
            { tag: "token", payload: { token: "t2" }, token: "t2" },
            { tag: "AccessToken", payload: { AccessToken: "t3" }, token: "t3" },
            { tag: "access_token", payload: { access_token: "t4" }, token: "t4" },
            { tag: "accessToken", payload: { accessToken: "t5" }, token: "t5" },
            { tag: "key order", payload: { access_token: "late", AccessToken: "early" }, token: "early" },
            { tag: "blank skipped", payload: { Token: "  ", token: "second" }, token: "second" },
            { tag: "number skipped", payload: { Token: 12345, accessToken: "x" }, token: "x" },
            { tag: "only a number", payload: { Token: 12345 }, token: "" },
            { tag: "under Data", payload: { Data: { AccessToken: " d " } }, token: "d" },
            { tag: "under data", payload: { data: { token: "d2" } }, token: "d2" },
            { tag: "under Result as text", payload: { Result: "r1" }, token: "r1" },
            { tag: "under result", payload: { Data: {}, result: { token: "r2" } }, token: "r2" },
            { tag: "direct before nested", payload: { Data: { Token: "b" }, Token: "a" }, token: "a" },
            { tag: "nested array", payload: { Data: [{ token: "arr" }] }, token: "arr" },
            { tag: "array", payload: [{}, "  ", { token: "x" }], token: "x" },
            { tag: "empty array", payload: [], token: "" },
            { tag: "number", payload: 12345, token: "" },
            { tag: "boolean", payload: true, token: "" },
            { tag: "null", payload: null, token: "" },
            { tag: "no token", payload: { Code: 0, Message: "ok" }, token: "" },
        ]
    }

    function test_extractToken(row) {
        compare(CatalogueClient.extractToken(row.payload), row.token)
    }

    function test_parseJson_namesTheUrlOnFailure() {
        compare(CatalogueClient.parseJson("{\"a\":1}", "/x").a, 1)
        let message = ""
        try {
            CatalogueClient.parseJson("<html>", "https://h/v1/sku/products")
        } catch (error) {
            message = error.message
        }
        compare(message, "解析接口响应失败: https://h/v1/sku/products")
    }

    function test_defaults() {
        compare(CatalogueClient.DEFAULT_DEVICE, "mac")
        compare(CatalogueClient.DEFAULT_TIMEOUT, 30000)
        compare(CatalogueClient.DEFAULT_PAGE_SIZE, 100)
        verify(CatalogueClient.DEFAULT_MACHINE.length > 0)
        // Built in at configure time, and always https.
        verify(/^https:\/\/\S+$/.test(CatalogueClient.DEFAULT_BASE_URL),
               CatalogueClient.DEFAULT_BASE_URL)
    }

    function test_shallowCopy_isANewObjectWithTheSameEntries() {
        const source = { a: 1, b: { c: 2 } }
        const copy = CatalogueClient.shallowCopy(source)
        verify(copy !== source)
        compare(copy.a, 1)
        verify(copy.b === source.b)
        compare(Object.keys(CatalogueClient.shallowCopy(undefined)).length, 0)
    }
}
