import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The product page after a synchronisation from the HTTPS catalogue server,
// in the work area's size, saved to the build folder's screenshots/ for people
// to look at (run on a virtual display: shadows and Material backgrounds need
// OpenGL). Nothing compares pixels.
Item {
    id: root
    width: 1280
    height: 619

    Component {
        id: pageComponent
        ProductManage { anchors.fill: parent }
    }

    CatalogueServer { id: server }

    ProductPageHarness {
        id: testCase
        name: "ProductManageScreen"
        host: root
        pageComponent: pageComponent

        function initTestCase() {
            verify(server.start())
        }

        function cleanupTestCase() {
            server.stop()
        }

        function test_synchronisedCatalogue() {
            clearCatalogue()
            verify(server.configure({ generate: { categories: 6, products: 14, images: 10 } }))
            SettingsStore.setValue("system/authAccount", "13800000000")
            SettingsStore.setValue("system/authPassword", "secret")
            makePage({ demoImportBaseUrl: server.baseUrl })
            page.demoImportRequestId = 1
            tryCompare(page, "demoImportRunning", false, 30000)
            compare(toast().messageText, "同步数据完成，分类 6 条，商品 14 条")
            compare(page.productModel.count, 14)
            mouseClick(rowChild(2, "nameCell"))
            const withImage = [...Array(8).keys()].filter(i => page.productModel.get(i).imgUrl !== "")
            verify(withImage.length > 0)
            for (const index of withImage)
                tryVerify(() => findChild(row(index), "productImage").status === Image.Ready)
            child("productListView").positionViewAtBeginning()
            waitForRendering(page)
            grabImage(root).save(TestPaths.screenshotPath("product-manage"))
        }
    }
}
