import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// Whole synchronisation runs from the HTTPS catalogue server into the real
// database: the merge by trimmed name, the image copies, the emptied cache
// folder, and failures that leave the local catalogue as it was.
TestCase {
    id: testCase
    name: "DataImportSync"

    CatalogueServer { id: server }
    CatalogueServer { id: imageHost }
    CatalogueServer { id: strangerServer; trusted: false }
    FileProbe { id: files }

    readonly property string dataFolder: LocalDatabase.databasePath.replace(/\/db\/[^\/]+$/, "")
    readonly property string cacheFolder: dataFolder + "/images/demo-import-cache"

    function initTestCase() {
        verify(server.start())
        verify(imageHost.start())
    }

    function cleanupTestCase() {
        server.stop()
        imageHost.stop()
        strangerServer.stop()
    }

    function init() {
        if (!server.running)
            verify(server.start())
        verify(server.reset())
        verify(imageHost.reset())
        clearCatalogue()
    }

    function clearCatalogue() {
        for (const product of DataImport.loadAllProducts(LocalDatabase))
            verify(LocalDatabase.deleteProduct(product.Id))
        for (const category of LocalDatabase.getCategoryList())
            verify(LocalDatabase.deleteCategory(category.Id))
    }

    function snapshot() {
        return JSON.stringify({ categories: LocalDatabase.getCategoryList(),
                                products: DataImport.loadAllProducts(LocalDatabase) })
    }

    function categoryId(name) {
        const row = LocalDatabase.getCategoryList().find(c => c.Name === name)
        return row ? row.Id : 0
    }

    function productsNamed(name) {
        return DataImport.loadAllProducts(LocalDatabase).filter(p => p.Name === name)
    }

    function localPath(fileUrl) {
        return Tools.toLocalPath(fileUrl)
    }

    function run(overrides) {
        const outcome = { done: false, value: undefined, error: null, statuses: [] }
        const options = Object.assign({
            owner: testCase, network: Network, tools: Tools, localDatabase: LocalDatabase,
            account: "13800000000", password: "secret", tempDir: "file://" + cacheFolder,
            baseUrl: server.baseUrl, timeout: 10000,
            onStatus: text => outcome.statuses.push(text)
        }, overrides)
        DataImport.runImport(options).then(value => { outcome.value = value; outcome.done = true },
                                           error => { outcome.error = error; outcome.done = true })
        tryVerify(() => outcome.done, 30000, "the run settles")
        return outcome
    }

    function seedLocalCatalogue() {
        verify(LocalDatabase.createCategory("蔬菜"))
        verify(LocalDatabase.createCategory("本地分类"))
        verify(LocalDatabase.createProduct("白菜", 0, "斤", 1))
        verify(LocalDatabase.createProduct("本地独有", categoryId("本地分类"), "瓶", 5, "L-1"))
    }

    function remoteCatalogue() {
        return {
            categories: [{ Id: 11, Name: " 蔬菜 " }, { Id: 12, Name: "水果" }],
            products: [
                { Id: 101, Name: " 白菜 ", UnitType: "斤", UnitPrice: "2.5", Code: "BC1", Barcode: "690001",
                  Sort: 3, Pinyin: " bc baicai ", ImgUrl: "/img/101.png", CategoryId: 11 },
                { Id: 102, Name: "苹果", UnitType: "公斤", UnitPrice: 8,
                  ImgUrl: server.baseUrl + "/img/apple.JPG?v=2", CategoryId: "12" },
                { Id: 103, Name: "香蕉", UnitType: " 斤 ", UnitPrice: 3, CategoryId: 999 },
                { Id: 104, Name: "苹果", UnitType: "箱", UnitPrice: 80, Sort: -4 },
            ]
        }
    }

    function test_run_mergesTheCatalogueByTrimmedName() {
        seedLocalCatalogue()
        const vegetables = categoryId("蔬菜")
        const cabbageId = productsNamed("白菜")[0].Id
        const untouched = JSON.stringify(productsNamed("本地独有"))
        verify(server.configure(remoteCatalogue()))

        const outcome = run()
        compare(outcome.error, null)
        compare(outcome.value, { categoryCount: 2, productCount: 4, inventoryCount: 0, imageCount: 2 })
        compare(outcome.statuses, [
            "使用系统配置账号登录...", "自动登录成功", "[1/3] 拉取分类...", "[2/3] 拉取商品...",
            "[3/3] 下载商品图片...", "下载商品图片 1/4", "下载商品图片 2/4", "下载商品图片 3/4",
            "下载商品图片 4/4", "同步分类...", "同步商品...", "更新商品 1/4", "创建商品 2/4",
            "创建商品 3/4", "更新商品 4/4", "同步数据完成"])

        compare(LocalDatabase.getCategoryList().map(c => c.Name).sort(), ["本地分类", "水果", "蔬菜"])
        compare(categoryId("蔬菜"), vegetables)

        const cabbage = productsNamed("白菜")
        compare(cabbage.length, 1)
        compare(cabbage[0].Id, cabbageId)
        compare(cabbage[0].CategoryId, vegetables)
        compare(cabbage[0].UnitPrice, 2.5)
        compare(cabbage[0].Code, "BC1")
        compare(cabbage[0].Barcode, "690001")
        compare(cabbage[0].Sort, 3)
        compare(cabbage[0].Pinyin, "bc baicai")
        compare(files.headHex(localPath(cabbage[0].ImgUrl), 8), "89504e470d0a1a0a")
        verify(localPath(cabbage[0].ImgUrl).indexOf(dataFolder + "/images/products/") === 0)

        // The second 苹果 updates the one the run created: one product, its values, no image.
        const apples = productsNamed("苹果")
        compare(apples.length, 1)
        compare(apples[0].UnitType, "箱")
        compare(apples[0].UnitPrice, 80)
        compare(apples[0].Sort, 0)
        compare(apples[0].CategoryId, null)
        compare(apples[0].ImgUrl, "")

        const bananas = productsNamed("香蕉")
        compare(bananas[0].UnitType, "斤")
        compare(bananas[0].CategoryId, null)
        compare(JSON.stringify(productsNamed("本地独有")), untouched)

        compare(server.requestsTo("/img/101.png").length, 1)
        compare(server.requestsTo("/img/apple.JPG").length, 1)
        compare(files.files(cacheFolder), [])
    }

    function test_run_again_updatesEverythingAndDropsRemovedImages() {
        verify(server.configure(remoteCatalogue()))
        compare(run().error, null)
        const before = DataImport.loadAllProducts(LocalDatabase)
        const catalogue = remoteCatalogue()
        catalogue.products[0].ImgUrl = ""
        verify(server.configure(catalogue))

        const outcome = run()
        compare(outcome.error, null)
        compare(outcome.value.imageCount, 1)
        const after = DataImport.loadAllProducts(LocalDatabase)
        compare(after.map(p => p.Id), before.map(p => p.Id))
        compare(productsNamed("白菜")[0].ImgUrl, "")
        compare(LocalDatabase.getCategoryList().length, 2)
        compare(files.files(cacheFolder), [])
    }

    function test_run_duplicateCategoryNames_createEachNameOnce() {
        const catalogue = remoteCatalogue()
        // The server lists each category again as Id + 50000.
        catalogue.products[0].CategoryId = 50011
        verify(server.configure(Object.assign(catalogue, { switches: { duplicateCategoryNames: true } })))

        const outcome = run()
        compare(outcome.error, null)
        compare(outcome.value.categoryCount, 4)
        compare(LocalDatabase.getCategoryList().map(c => c.Name).sort(), ["水果", "蔬菜"])
        compare(productsNamed("白菜")[0].CategoryId, categoryId("蔬菜"))
    }

    function test_run_twoLocalProductsOfOneName_updatesTheFirstInDatabaseOrder() {
        verify(LocalDatabase.createProduct("土豆", 0, "斤", 1, "OLD-1"))
        verify(LocalDatabase.createProduct("土豆", 0, "斤", 1, "OLD-2"))
        verify(server.configure({ products: [{ Id: 1, Name: "土豆", UnitType: "公斤", UnitPrice: 4 }] }))

        compare(run().error, null)
        const potatoes = productsNamed("土豆")
        compare(potatoes.length, 2)
        // Newest first at equal sort values: the second one made is updated.
        compare(potatoes.map(p => [p.Code, p.UnitType]), [["", "公斤"], ["OLD-1", "斤"]])
    }

    function test_run_sendsTheTokenOnlyToTheCataloguesOrigin() {
        const catalogue = remoteCatalogue()
        catalogue.products[1].ImgUrl = imageHost.baseUrl + "/img/apple.png"
        verify(server.configure(catalogue))

        compare(run().error, null)
        compare(server.headerOf(server.requestsTo("/img/101.png")[0], "Authorization"),
                "Bearer test-token-7f3a")
        const foreign = imageHost.requestsTo("/img/apple.png")
        compare(foreign.length, 1)
        compare(server.headerOf(foreign[0], "Authorization"), "")
        verify(productsNamed("苹果").length === 1)
    }

    // Every failure before the merge: the catalogue stays exactly as it was,
    // the downloaded files are gone and the reason is the error's message.
    function test_failureBeforeTheMerge_changesNothing_data() {
        return [
            { tag: "login refused", options: { password: "wrong" }, status: 401 },
            { tag: "no account", options: { account: "" }, message: "请先设置用户名密码" },
            { tag: "category list fails", switches: { status: { "/sku/categorys": 500 } }, status: 500 },
            { tag: "product list cut off", switches: { cutOff: ["/sku/products"] }, anyMessage: true },
            { tag: "product list not JSON", switches: { notJson: ["/sku/products"] },
              message: "解析接口响应失败: %1/sku/products" },
            { tag: "product list stalls", switches: { stall: { "/sku/products": 3 } },
              options: { timeout: 300 }, anyMessage: true },
            { tag: "image 404 after another image", switches: { missingImages: ["apple.JPG"] }, status: 404 },
            { tag: "server gone during the images", stopAt: "下载商品图片 2/4", anyMessage: true },
            { tag: "non-integer product id", switches: { nonIntegerId: "product" },
              message: "product.Id 不是整数: 1.5" },
            { tag: "non-integer category id", switches: { nonIntegerId: "category" },
              message: "category.Id 不是整数: 1.5" },
            { tag: "category without name", categoryName: "  ", message: "分类名称不能为空" },
            { tag: "product without unit", unit: "", message: "商品单位不能为空: 香蕉" },
            { tag: "unknown certificate authority", stranger: true, anyMessage: true },
        ]
    }

    function test_failureBeforeTheMerge_changesNothing(row) {
        seedLocalCatalogue()
        const before = snapshot()
        const catalogue = remoteCatalogue()
        if (row.categoryName !== undefined)
            catalogue.categories[1].Name = row.categoryName
        if (row.unit !== undefined)
            catalogue.products[2].UnitType = row.unit
        const target = row.stranger ? strangerServer : server
        if (row.stranger)
            verify(strangerServer.start())
        verify(target.configure(Object.assign(catalogue, { switches: row.switches || {} })))

        const options = Object.assign({ baseUrl: target.baseUrl }, row.options)
        if (row.stopAt) {
            options.onStatus = text => {
                if (text === row.stopAt)
                    server.stop()
            }
        }
        const outcome = run(options)
        verify(outcome.error, "the run fails")
        if (row.message)
            compare(outcome.error.message, row.message.replace("%1", target.baseUrl))
        else
            verify(outcome.error.message.length > 0)
        if (row.status)
            compare(outcome.error.status, row.status)
        compare(snapshot(), before)
        compare(files.files(cacheFolder), [])
    }

    function test_imageOver3MiB_stopsAtThatProduct() {
        verify(server.configure(Object.assign(remoteCatalogue(), { switches: { largeImages: ["apple.JPG"] } })))
        const outcome = run()
        compare(outcome.error.message, "商品图片大小不能超过 3M")
        compare(productsNamed("白菜").length, 1)
        compare(productsNamed("苹果").length, 0)
        compare(productsNamed("香蕉").length, 0)
        compare(files.files(cacheFolder), [])
    }

    function test_negativePrice_isRefusedByTheDatabase() {
        verify(server.configure({ products: [{ Id: 1, Name: "坏价", UnitType: "斤", UnitPrice: -1 }] }))
        compare(run().error.message, "商品单价不能小于 0")
        compare(productsNamed("坏价").length, 0)
    }

    function test_theCacheFolderIsMadeEvenWhenTheRunCannotStart() {
        const folder = dataFolder + "/images/fresh-cache"
        compare(files.exists(folder), false)
        compare(run({ tempDir: folder, account: "" }).error.message, "请先设置用户名密码")
        verify(files.exists(folder))
        compare(server.requests().length, 0)
    }
}
