.pragma library
.import "CatalogueDefaults.js" as CatalogueDefaults

// Client of the remote catalogue service: the login, the paged category and
// product lists and the image downloads, each run through the QML HTTP client
// (Network, NetworkParams, NetworkCallable). Every request operation takes the
// run's state and returns a promise; a failure rejects with an Error whose
// message is the text shown to the operator.

var DEFAULT_BASE_URL = CatalogueDefaults.BASE_URL
var DEFAULT_MACHINE = "lumiro-station"
var DEFAULT_DEVICE = "mac"
var DEFAULT_TIMEOUT = 30000
var DEFAULT_PAGE_SIZE = 100

// The login announces itself with its own agent instead of the client's default.
var LOGIN_USER_AGENT = "LumiroCatalogueSync/1.0"
var BOUNDARY_PREFIX = "------------------------"

function shallowCopy(source) {
    var copy = {}
    if (source) {
        for (var key in source)
            copy[key] = source[key]
    }
    return copy
}

function updateStatus(state, text) {
    var env = state && state.env
    if (env && typeof env.onStatus === "function")
        env.onStatus(text)
}

function failure(message) {
    return new Error(message)
}

function textOf(value) {
    return value === undefined || value === null ? "" : String(value)
}

// --- URL rules ---------------------------------------------------------------

function normalizeHttpsUrl(text) {
    var url = textOf(text).trim()
    return url.indexOf("http://") === 0 ? "https://" + url.slice("http://".length) : url
}

function normalizeBaseUrl(text) {
    var url = normalizeHttpsUrl(textOf(text).trim())
    return url.charAt(url.length - 1) === "/" ? url.slice(0, -1) : url
}

function normalizeRequestUrl(state, text) {
    var url = textOf(text).trim()
    if (url === "")
        return ""
    if (url.indexOf("//") === 0)
        return "https:" + url
    if (url.charAt(0) === "/")
        return state.baseUrl + url
    return normalizeHttpsUrl(url)
}

// Scheme, host and port, the port spelled out even when it is the default.
function originOf(text) {
    var url
    try {
        url = new URL(textOf(text))
    } catch (error) {
        return ""
    }
    var scheme = url.protocol.toLowerCase()
    var port = url.port || (scheme === "https:" ? "443" : scheme === "http:" ? "80" : "")
    return url.hostname === "" ? "" : scheme + "//" + url.hostname.toLowerCase() + ":" + port
}

// The token is a credential of the catalogue service: it goes only to the
// service's own scheme, host and port, never to an image host elsewhere.
function isSameOrigin(baseUrl, url) {
    var origin = originOf(baseUrl)
    return origin !== "" && origin === originOf(url)
}

// --- single requests ---------------------------------------------------------

function requestError(status, errorString, result) {
    var error = failure(errorString ? errorString : "HTTP 错误: " + status)
    error.status = status
    error.result = result
    return error
}

function executeNetworkCall(state, buildParams) {
    return new Promise(function (resolve, reject) {
        var env = state.env
        var params
        try {
            params = buildParams()
        } catch (error) {
            reject(error)
            return
        }
        var callable = Qt.createQmlObject("import Tarvos; NetworkCallable {}", env.owner)
        var resultText = ""
        var requestFailure = null
        callable.success.connect(function (result) { resultText = result })
        callable.error.connect(function (status, errorString, result) {
            requestFailure = requestError(status, errorString, result)
        })
        callable.finish.connect(function () {
            callable.destroy()
            if (requestFailure)
                reject(requestFailure)
            else
                resolve(resultText)
        })
        params.bind(env.bindTarget || env.owner).go(callable)
    })
}

function requestText(state, spec) {
    return executeNetworkCall(state, function () {
        var network = state.env.network
        var url = normalizeRequestUrl(state, spec.url)
        var params = spec.method === "POST_BODY"
                ? network.postBody(url).setBody(spec.body === undefined ? "" : spec.body)
                : network.get(url)
        var headers = spec.headers || {}
        for (var name in headers)
            params.addHeader(name, headers[name])
        var query = spec.query || {}
        for (var key in query)
            params.addQuery(key, query[key])
        if (spec.openLog !== undefined)
            params.openLog(spec.openLog)
        return params.setTimeout(state.timeout).setRetry(1).setVerifyTls(state.verifyTls)
    })
}

function parseJson(text, url) {
    try {
        return JSON.parse(text)
    } catch (error) {
        throw failure("解析接口响应失败: " + url)
    }
}

function requestJson(state, spec) {
    return requestText(state, spec).then(function (text) {
        return parseJson(text, spec.url)
    })
}

function downloadFile(state, url, destPath) {
    return executeNetworkCall(state, function () {
        var target = normalizeRequestUrl(state, url)
        var params = state.env.network.get(target)
        if (isSameOrigin(state.baseUrl, target))
            params.addHeader("Authorization", "Bearer " + state.token)
        return params.toDownload(destPath, false)
    })
}

// --- login -------------------------------------------------------------------

function hasConfiguredCredentials(env) {
    return textOf(env && env.account).trim() !== "" && textOf(env && env.password) !== ""
}

function encodeMultipartForm(fields, tools) {
    var boundary = BOUNDARY_PREFIX + tools.uuid()
    var lines = []
    for (var i = 0; i < fields.length; ++i) {
        lines.push("--" + boundary)
        lines.push("Content-Disposition: form-data; name=\"" + fields[i].name + "\"")
        lines.push("")
        lines.push(textOf(fields[i].value))
    }
    lines.push("--" + boundary + "--")
    lines.push("")
    return { boundary: boundary, body: lines.join("\r\n") }
}

function extractToken(payload) {
    if (typeof payload === "string")
        return payload.trim()
    if (Array.isArray(payload)) {
        for (var i = 0; i < payload.length; ++i) {
            var found = extractToken(payload[i])
            if (found !== "")
                return found
        }
        return ""
    }
    if (payload === null || typeof payload !== "object")
        return ""
    var tokenKeys = ["Token", "token", "AccessToken", "access_token", "accessToken"]
    for (var k = 0; k < tokenKeys.length; ++k) {
        var value = payload[tokenKeys[k]]
        if (typeof value === "string" && value.trim() !== "")
            return value.trim()
    }
    var nestedKeys = ["Data", "data", "Result", "result"]
    for (var n = 0; n < nestedKeys.length; ++n) {
        if (!(nestedKeys[n] in payload))
            continue
        var nested = extractToken(payload[nestedKeys[n]])
        if (nested !== "")
            return nested
    }
    return ""
}

function loginWithAccount(state) {
    var env = state.env
    var form = encodeMultipartForm([
        { name: "PhoneNumber", value: textOf(env.account).trim() },
        { name: "Password", value: env.tools.md5(textOf(env.password)).toUpperCase() },
        { name: "Machine", value: env.machine ? env.machine : DEFAULT_MACHINE },
        { name: "Device", value: env.device ? env.device : DEFAULT_DEVICE }
    ], env.tools)
    return requestText(state, {
        method: "POST_BODY",
        url: state.baseUrl + "/session",
        body: form.body,
        headers: {
            "User-Agent": LOGIN_USER_AGENT,
            "Accept": "*/*",
            "Connection": "keep-alive",
            "Content-Type": "multipart/form-data; boundary=" + form.boundary
        },
        // The body holds the password digest and the answer the token.
        openLog: false
    }).then(function (text) {
        var token = extractToken(parseJson(text, "/session"))
        if (token === "")
            throw failure("登录成功但响应中未找到 token")
        updateStatus(state, "自动登录成功")
        return token
    })
}

function resolveToken(state) {
    if (!hasConfiguredCredentials(state.env))
        return Promise.reject(failure("请先设置用户名密码"))
    updateStatus(state, "使用系统配置账号登录...")
    return loginWithAccount(state)
}

// --- paged lists -------------------------------------------------------------

function fetchPaged(state, path, query) {
    var items = []
    function fetchPage(page) {
        var pageQuery = shallowCopy(query)
        pageQuery.page_index = page
        pageQuery.page_size = state.pageSize
        return requestJson(state, {
            method: "GET",
            url: state.baseUrl + path,
            query: pageQuery,
            headers: { "Authorization": "Bearer " + state.token, "Accept": "application/json" }
        }).then(function (answer) {
            var isObject = answer !== null && typeof answer === "object"
            var pageItems = !isObject ? undefined : "Data" in answer ? answer.Data : answer.data
            var total = !isObject ? undefined : "Total" in answer ? answer.Total : answer.total
            if (!Array.isArray(pageItems))
                throw failure("接口返回 Data 不是数组: " + path)
            for (var i = 0; i < pageItems.length; ++i)
                items.push(pageItems[i])
            if (total !== undefined && total !== null && items.length >= Number(total))
                return items
            if (pageItems.length < state.pageSize)
                return items
            return fetchPage(page + 1)
        })
    }
    return fetchPage(0)
}

function fetchCategories(state) {
    return fetchPaged(state, "/sku/categorys", { name: "", kind_id: 0 })
}

function fetchProducts(state) {
    return fetchPaged(state, "/sku/products", { name: "", code: "", barcode: "", pinyin: "" })
}
