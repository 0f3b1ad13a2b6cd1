import QtQuick
import QtTest
import Tarvos

// The home page gives every product without a search text one when it is
// complete: in batches between the other work of the event loop, on the real
// database, and only once per start.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: homeComponent
        Home { anchors.fill: parent }
    }

    TestCase {
        id: testCase
        name: "HomeSearchTextBackfill"
        when: windowShown

        readonly property var names: ["苹果", "米", "五常大米", "绿豆", "  白菜 "]

        function missing() {
            return LocalDatabase.getProductsMissingPinyin(1000).length
        }

        function searchTextOf(name) {
            const rows = LocalDatabase.getProductList(name, 0, 1000).Data.filter(row => row.Name === name)
            return rows.length ? rows[0].Pinyin : undefined
        }

        function test_backfill_fillsEveryProductInBatchesAfterTheStart() {
            for (let i = 0; i < 450; ++i)
                verify(LocalDatabase.createProduct(names[i % names.length], 0, "斤", 1))
            compare(missing(), 450)

            const home = createTemporaryObject(homeComponent, root)
            verify(home)
            // Deferred: nothing is filled while the page is being made.
            verify(home._productPinyinBackfillRunning)
            compare(missing(), 450)
            compare(home._productPinyinBackfillBatchSize, 200)

            // A second request while it runs starts nothing.
            home._ensureProductPinyinBackfilled()
            tryVerify(() => !home._productPinyinBackfillRunning, 30000)
            compare(missing(), 0)
            compare(searchTextOf("苹果"), "pg pingguo ping guo")
            compare(searchTextOf("米"), "m mi")
            compare(searchTextOf("白菜"), "bc baicai bai cai")

            // A product added later waits for the next start, or for a new request.
            verify(LocalDatabase.createProduct("香蕉", 0, "斤", 1))
            compare(missing(), 1)
            home._ensureProductPinyinBackfilled()
            tryVerify(() => !home._productPinyinBackfillRunning, 30000)
            compare(searchTextOf("香蕉"), "xj xiangjiao xiang jiao")
        }

        function test_buildProductSearchPinyin_isTheSharedRule() {
            const home = createTemporaryObject(homeComponent, root)
            compare(home._buildProductSearchPinyin("苹果"), "pg pingguo ping guo")
            compare(home._buildProductSearchPinyin("   "), "")
            tryVerify(() => !home._productPinyinBackfillRunning, 30000)
        }
    }
}
