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
            SettingsStore.setValue("system/authAccount", "13800000000")
            SettingsStore.setValue("system/authPassword", "secret")
        }

        function cleanupTestCase() {
            server.stop()
        }

        function test_synchronisedCatalogue() {
            clearCatalogue()
            verify(server.configure({ generate: { categories: 6, products: 14, images: 10 } }))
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
            shoot("product-manage")
        }

        // The page's pop-ups over the same catalogue, each opened by a click.
        function test_openOverlays_data() {
            return [
                { tag: "product-category-dropdown", open: () => mouseClick(rowChild(1, "categoryCard")),
                  shown: () => rowChild(1, "categoryEditor").popup, close: () => mouseClick(page, 5, 5) },
                { tag: "product-unit-dropdown-upward", open: () => mouseClick(rowChild(6, "unitCard")),
                  shown: () => rowChild(6, "unitEditor").popup, close: () => mouseClick(page, 5, 5) },
                { tag: "product-price-keypad", open: () => mouseClick(rowChild(2, "unitPriceField")),
                  shown: () => keypad(), close: () => closeKeypad() },
                { tag: "product-create-drawer", open: () => mouseClick(child("addProductButton")),
                  shown: () => child("productCreateDrawer"), close: () => keyClick(Qt.Key_Escape) },
            ]
        }

        function test_openOverlays(overlay) {
            // The catalogue of the synchronisation above, or a fresh one when run alone.
            if (DataImport.loadAllProducts(LocalDatabase).length < 14) {
                clearCatalogue()
                verify(server.configure({ generate: { categories: 6, products: 14, images: 10 } }))
                makePage({ demoImportBaseUrl: server.baseUrl })
                page.demoImportRequestId = 1
                tryCompare(page, "demoImportRunning", false, 30000)
            } else {
                makePage()
            }
            for (let i = 0; i < 8; ++i)
                tryVerify(() => page.productModel.get(i).imgUrl === ""
                                 || findChild(row(i), "productImage").status === Image.Ready)
            child("productListView").positionViewAtBeginning()
            clearToast()
            overlay.open()
            tryCompare(overlay.shown(), "opened", true)
            shoot(overlay.tag)
            overlay.close()
            tryCompare(overlay.shown(), "visible", false)
        }

        function shoot(name) {
            waitForRendering(page)
            grabImage(root).save(TestPaths.screenshotPath(name))
        }
    }
}
