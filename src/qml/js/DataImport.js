.pragma library
.import "CatalogueClient.js" as CatalogueClient
.import "ProductCatalog.js" as ProductCatalog
.import "ProductRules.js" as ProductRules

// One catalogue synchronisation: log in, read the remote categories and
// products, download the product images into a cache folder, then merge
// everything into the local database by name. Nothing is kept between runs;
// each run carries its own state. runImport returns a promise that resolves
// with the counts or rejects with an Error whose message is shown as it is.
//
// The remote catalogue is read and checked completely before the first write,
// so a run that fails while talking to the service, or on a remote record it
// cannot use, leaves the local catalogue as it was. Whatever happens, the
// downloaded files do not outlive the run.

// --- value rules ---------------------------------------------------------------

// A remote text field: missing, null, false, 0 and "" all read as no text.
function remoteText(value) {
    return value ? String(value).trim() : ""
}

function normalizeIntId(value, fieldName) {
    if (value === undefined || value === null || typeof value === "boolean")
        throw CatalogueClient.failure(fieldName + " 为空")
    var number = Number(value)
    if (!isFinite(number) || Math.floor(number) !== number)
        throw CatalogueClient.failure(fieldName + " 不是整数: " + String(value))
    return number
}

function normalizeNumber(value) {
    var number = Number(value || 0)
    return isFinite(number) ? number : 0
}

function normalizeIntegerOrDefault(value, defaultValue) {
    var number = Number(value)
    return ProductRules.isSortValue(number) ? number : defaultValue
}

// The remote category id of a product as a map key; null when it has none.
function remoteCategoryKey(product) {
    var value = product.CategoryId
    if (value === undefined || value === null || (typeof value === "string" && value.trim() === ""))
        return null
    return String(normalizeIntId(value, "product.CategoryId"))
}

function resolveLocalCategoryId(state, product) {
    var key = remoteCategoryKey(product)
    if (key === null)
        return 0
    var localId = state.remoteCategoryToLocalId[key]
    return localId === undefined ? 0 : localId
}

function normalizeLocalPath(tools, text) {
    var path = text === undefined || text === null ? "" : String(text).trim()
    return path.indexOf("file://") === 0 ? String(tools.toLocalPath(path)).trim() : path
}

function guessImageSuffix(url) {
    var path = String(url).split("?")[0].toLowerCase()
    var suffixes = [".jpg", ".jpeg", ".png", ".webp", ".gif"]
    for (var i = 0; i < suffixes.length; ++i) {
        if (path.length >= suffixes[i].length
                && path.lastIndexOf(suffixes[i]) === path.length - suffixes[i].length)
            return suffixes[i]
    }
    return ".img"
}

function joinPath(left, right) {
    if (left === "")
        return right
    return left.charAt(left.length - 1) === "/" ? left + right : left + "/" + right
}

function countNonEmptyValues(map) {
    var count = 0
    for (var key in map) {
        if (String(map[key]) !== "")
            ++count
    }
    return count
}

// --- remote records ----------------------------------------------------------------

function readRemoteCategory(category) {
    var name = remoteText(category.Name)
    if (name === "")
        throw CatalogueClient.failure("分类名称不能为空")
    return { id: normalizeIntId(category.Id, "category.Id"), name: name }
}

function readRemoteProduct(state, product) {
    var id = normalizeIntId(product.Id, "product.Id")
    var name = remoteText(product.Name)
    if (name === "")
        throw CatalogueClient.failure("商品名称不能为空")
    var unit = remoteText(product.UnitType)
    if (unit === "")
        throw CatalogueClient.failure("商品单位不能为空: " + name)
    return {
        id: id,
        name: name,
        unit: unit,
        categoryId: resolveLocalCategoryId(state, product),
        price: normalizeNumber(product.UnitPrice),
        sort: normalizeIntegerOrDefault(product.Sort, 0),
        image: state.productImageMap[String(id)] || "",
        searchText: remoteText(product.Pinyin),
        code: remoteText(product.Code),
        barcode: remoteText(product.Barcode)
    }
}

// Every record the merge will read is read once before anything is written.
function checkRemoteCatalogue(state) {
    for (var c = 0; c < state.categories.length; ++c)
        readRemoteCategory(state.categories[c])
    for (var p = 0; p < state.products.length; ++p)
        readRemoteProduct(state, state.products[p])
}

// --- images ------------------------------------------------------------------------

function syncImages(state) {
    var products = state.products
    var total = products.length
    function downloadFrom(index) {
        for (; index < total; ++index) {
            var id = String(normalizeIntId(products[index].Id, "product.Id"))
            var url = CatalogueClient.normalizeRequestUrl(state, remoteText(products[index].ImgUrl))
            CatalogueClient.updateStatus(state, "下载商品图片 " + (index + 1) + "/" + total)
            if (url === "") {
                state.productImageMap[id] = ""
                continue
            }
            var destPath = joinPath(state.tempDir, id + guessImageSuffix(url))
            state.tempFiles.push(destPath)
            return CatalogueClient.downloadFile(state, url, destPath).then(function () {
                state.productImageMap[id] = destPath
                return downloadFrom(index + 1)
            })
        }
        return Promise.resolve(state.productImageMap)
    }
    return new Promise(function (resolve) { resolve(downloadFrom(0)) })
}

function cleanupTempImages(state) {
    var tools = state.env.tools
    var removed = {}
    function remove(path) {
        if (path !== "" && !removed[path]) {
            removed[path] = true
            tools.removeFile(path)
        }
    }
    for (var key in state.productImageMap)
        remove(String(state.productImageMap[key]))
    // Also a file whose download failed or was replaced by a later product of the same id.
    for (var i = 0; i < state.tempFiles.length; ++i)
        remove(state.tempFiles[i])
}

// --- categories ----------------------------------------------------------------------

function localCategoryIdsByName(localDatabase) {
    var rows = localDatabase.getCategoryList() || []
    var byName = new Map()
    for (var i = 0; i < rows.length; ++i) {
        var row = rows[i] || {}
        var name = row.Name === undefined || row.Name === null ? "" : String(row.Name).trim()
        if (name !== "")
            byName.set(name, normalizeIntId(row.Id, "localCategory.Id"))
    }
    return byName
}

function createCategories(state) {
    var localDatabase = state.env.localDatabase
    state.remoteCategoryToLocalId = Object.create(null)
    var byName = localCategoryIdsByName(localDatabase)
    var created = false
    for (var i = 0; i < state.categories.length; ++i) {
        var name = readRemoteCategory(state.categories[i]).name
        if (byName.has(name))
            continue
        if (!localDatabase.createCategory(name))
            throw CatalogueClient.failure(localDatabase.lastError || "创建分类失败")
        // A name the remote list repeats is created once.
        byName.set(name, 0)
        created = true
    }
    if (created)
        byName = localCategoryIdsByName(localDatabase)
    for (var j = 0; j < state.categories.length; ++j) {
        var category = readRemoteCategory(state.categories[j])
        var localId = byName.get(category.name)
        if (!localId)
            throw CatalogueClient.failure("分类同步后未找到: " + category.name)
        state.remoteCategoryToLocalId[String(category.id)] = localId
    }
}

// --- products ------------------------------------------------------------------------

function loadAllProducts(localDatabase) {
    return ProductCatalog.readRows(function(page, pageSize) {
        return localDatabase.getProductList("", page, pageSize)
    })
}

// The id of the newest product of exactly this name; 0 when there is none.
function newestProductIdByName(localDatabase, name) {
    var rows = ProductCatalog.readRows(function(page, pageSize) {
        return localDatabase.getProductList(name, page, pageSize)
    })
    var newest = 0
    for (var i = 0; i < rows.length; ++i) {
        if (String(rows[i].Name).trim() === name)
            newest = Math.max(newest, Number(rows[i].Id))
    }
    return newest
}

function mergeProduct(state, localIdsByName, index) {
    var localDatabase = state.env.localDatabase
    var position = (index + 1) + "/" + state.products.length
    var product = readRemoteProduct(state, state.products[index])
    var localId = localIdsByName.get(product.name)
    // A product created earlier in this run is looked up only when its name comes again.
    if (localId === 0) {
        localId = newestProductIdByName(localDatabase, product.name)
        localIdsByName.set(product.name, localId)
    }
    if (localId) {
        CatalogueClient.updateStatus(state, "更新商品 " + position)
        if (!localDatabase.updateProduct(localId, product.name, product.categoryId, product.unit,
                                         product.price, product.code, product.barcode, product.sort,
                                         product.image, product.searchText))
            throw CatalogueClient.failure(localDatabase.lastError || "更新商品失败: " + product.name)
        return
    }
    CatalogueClient.updateStatus(state, "创建商品 " + position)
    if (!localDatabase.createProduct(product.name, product.categoryId, product.unit, product.price,
                                     product.code, product.barcode, product.sort, product.image,
                                     product.searchText))
        throw CatalogueClient.failure(localDatabase.lastError || "创建商品失败: " + product.name)
    localIdsByName.set(product.name, 0)
}

function createProducts(state) {
    var localIdsByName = new Map()
    var locals = loadAllProducts(state.env.localDatabase)
    for (var i = 0; i < locals.length; ++i) {
        var name = locals[i].Name === undefined || locals[i].Name === null
                ? "" : String(locals[i].Name).trim()
        if (name !== "" && !localIdsByName.has(name))
            localIdsByName.set(name, normalizeIntId(locals[i].Id, "localProduct.Id"))
    }
    return new Promise(function (resolve, reject) {
        // One product per turn of the event loop, so the window stays responsive.
        function step(index) {
            try {
                if (index >= state.products.length) {
                    cleanupTempImages(state)
                    resolve()
                    return
                }
                mergeProduct(state, localIdsByName, index)
            } catch (error) {
                reject(error)
                return
            }
            Qt.callLater(function () { step(index + 1) })
        }
        step(0)
    })
}

// --- the run -------------------------------------------------------------------------

function makeState(env, tempDir) {
    return {
        env: env,
        baseUrl: CatalogueClient.normalizeBaseUrl(env.baseUrl ? env.baseUrl
                                                              : CatalogueClient.DEFAULT_BASE_URL),
        tempDir: tempDir,
        timeout: env.timeout ? Number(env.timeout) : CatalogueClient.DEFAULT_TIMEOUT,
        pageSize: env.pageSize ? Number(env.pageSize) : CatalogueClient.DEFAULT_PAGE_SIZE,
        verifyTls: env.verifyTls !== false,
        token: "",
        categories: [],
        products: [],
        productImageMap: Object.create(null),
        remoteCategoryToLocalId: Object.create(null),
        tempFiles: []
    }
}

function runImport(options) {
    var env = options || {}
    return new Promise(function (resolve) {
        var tempDir = normalizeLocalPath(env.tools, env.tempDir)
        if (tempDir === "" || !env.tools.mkpath(tempDir))
            throw CatalogueClient.failure("无法创建商品图片目录")
        var state = makeState(env, tempDir)
        var run = CatalogueClient.resolveToken(state).then(function (token) {
            state.token = token
            CatalogueClient.updateStatus(state, "[1/3] 拉取分类...")
            return CatalogueClient.fetchCategories(state)
        }).then(function (categories) {
            state.categories = categories
            CatalogueClient.updateStatus(state, "[2/3] 拉取商品...")
            return CatalogueClient.fetchProducts(state)
        }).then(function (products) {
            state.products = products
            CatalogueClient.updateStatus(state, "[3/3] 下载商品图片...")
            return syncImages(state)
        }).then(function () {
            checkRemoteCatalogue(state)
            CatalogueClient.updateStatus(state, "同步分类...")
            createCategories(state)
            CatalogueClient.updateStatus(state, "同步商品...")
            return createProducts(state)
        }).then(function () {
            var result = {
                categoryCount: state.categories.length,
                productCount: state.products.length,
                inventoryCount: 0,
                imageCount: countNonEmptyValues(state.productImageMap)
            }
            CatalogueClient.updateStatus(state, "同步数据完成")
            return result
        }, function (error) {
            cleanupTempImages(state)
            throw error
        })
        resolve(run)
    })
}
