import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// "同步数据" on the product page against the HTTPS catalogue server: one run
// per request, the outcome in the toast, the lists reloaded after success.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: pageComponent
        ProductManage { anchors.fill: parent }
    }

    CatalogueServer { id: server }
    CatalogueServer { id: strangerServer; trusted: false }
    FileProbe { id: files }

    ProductPageHarness {
        id: testCase
        name: "ProductManageSync"
        host: root
        pageComponent: pageComponent

        readonly property var catalogue: ({
            categories: [{ Id: 11, Name: "蔬菜" }, { Id: 12, Name: "水果" }],
            products: [
                { Id: 1, Name: "白菜", UnitType: "斤", UnitPrice: 2.5, CategoryId: 11, ImgUrl: "/img/1.png" },
                { Id: 2, Name: "苹果", UnitType: "公斤", UnitPrice: 8, CategoryId: 12 },
                { Id: 3, Name: "香蕉", UnitType: "斤", UnitPrice: 3, CategoryId: 12 },
            ]
        })

        function initTestCase() {
            verify(server.start())
        }

        function cleanupTestCase() {
            server.stop()
            strangerServer.stop()
        }

        function init() {
            clearCatalogue()
            verify(server.reset())
            verify(server.configure(catalogue))
            SettingsStore.setValue("system/authAccount", " 13800000000 ")
            SettingsStore.setValue("system/authPassword", "secret")
        }

        function makeSyncPage(properties) {
            return makePage(Object.assign({ demoImportBaseUrl: server.baseUrl }, properties))
        }

        function waitForTheRun() {
            tryCompare(page, "demoImportRunning", false, 20000)
        }

        function test_members() {
            makeSyncPage()
            compare(page.demoImportAuthAccountKey, "system/authAccount")
            compare(page.demoImportAuthPasswordKey, "system/authPassword")
            const dataFolder = LocalDatabase.databasePath.replace(/\/db\/[^\/]+$/, "")
            compare(page.demoImportTempDir, "file://" + dataFolder + "/images/demo-import-cache")
        }

        function test_requests_theValueAtCreationIsTheBaseline() {
            makeSyncPage({ demoImportRequestId: 3 })
            compare(page.demoImportRunning, false)
            compare(server.requests().length, 0, "opening the page starts nothing")

            page.demoImportRequestId = 4
            compare(page.demoImportRunning, true)
            expectToast("开始同步数据，请稍候", "success")
            page.demoImportRequestId = 5
            expectToast("同步数据正在进行中", "warning")
            compare(page._syncStartCount, 2)
            waitForTheRun()
            compare(server.requestsTo("/session").length, 1, "one run for two requests")
        }

        function test_success_reloadsTheListsAndCountsWhatWasReceived() {
            verify(LocalDatabase.createCategory("蔬菜"))
            makeSyncPage()
            compare(page.productModel.count, 0)
            page.demoImportRequestId = 1
            waitForTheRun()
            expectToast("同步数据完成，分类 2 条，商品 3 条", "success")
            compare(page.categoryModel.count, 2)
            compare(page.productModel.count, 3)
            const session = server.requestsTo("/session")[0]
            verify(session.body.indexOf("\r\n\r\n13800000000\r\n") > 0, "the account is trimmed")
            verify(row(0).imgUrl !== "" || row(1).imgUrl !== "" || row(2).imgUrl !== "")
            compare(files.files(page.demoImportTempDir.replace("file://", "")), [])
        }

        function test_failure_showsTheReasonAndKeepsTheLists_data() {
            return [
                { tag: "no password", password: "", text: "请先设置用户名密码" },
                { tag: "not JSON", switches: { notJson: ["/sku/categorys"] },
                  text: "解析接口响应失败: %1/sku/categorys" },
                { tag: "image missing", switches: { missingImages: ["1.png"] }, anyText: true },
            ]
        }

        function test_failure_showsTheReasonAndKeepsTheLists(row) {
            verify(LocalDatabase.createProduct("本地", 0, "斤", 1))
            if (row.switches)
                verify(server.configure({ switches: row.switches }))
            if (row.password !== undefined)
                SettingsStore.setValue("system/authPassword", row.password)
            makeSyncPage()
            page.demoImportRequestId = 1
            waitForTheRun()
            compare(toast().type, "error")
            if (row.anyText)
                verify(toast().messageText.length > 0)
            else
                compare(toast().messageText, row.text.replace("%1", server.baseUrl))
            compare(page.productModel.count, 1)
            compare(DataImport.loadAllProducts(LocalDatabase).length, 1)
        }

        // The page never turns verification off: a service whose certificate
        // nobody vouches for is refused before anything is sent.
        function test_tlsVerificationStaysOn() {
            verify(strangerServer.start())
            verify(strangerServer.configure({ categories: catalogue.categories,
                                              products: [{ Id: 2, Name: "苹果", UnitType: "公斤", UnitPrice: 8 }] }))
            makeSyncPage({ demoImportBaseUrl: strangerServer.baseUrl })
            page.demoImportRequestId = 1
            waitForTheRun()
            compare(toast().type, "error")
            compare(strangerServer.requests().length, 0)
            compare(DataImport.loadAllProducts(LocalDatabase).length, 0)
        }
    }
}
