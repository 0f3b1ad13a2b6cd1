import QtQuick
import QtTest
import Tarvos

// The database as the screens use it: synchronous calls on the singleton,
// results as arrays of plain objects, reasons in lastError.
TestCase {
    name: "LocalDatabaseFromQml"

    SignalSpy {
        id: errorSpy
        target: LocalDatabase
        signalName: "lastErrorChanged"
    }

    function categoryId(name) {
        const rows = LocalDatabase.getCategoryList()
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].Name === name)
                return rows[i].Id
        }
        return 0
    }

    function productId(name) {
        const rows = LocalDatabase.getProductList(name).Data
        return rows.length > 0 ? rows[0].Id : 0
    }

    function test_1_initialiseOpensTheFile() {
        verify(LocalDatabase.initialize())
        verify(LocalDatabase.ready)
        verify(LocalDatabase.databasePath.endsWith("/db/tarvos.sqlite3"), LocalDatabase.databasePath)
        compare(LocalDatabase.lastError, "")
    }

    function test_2_catalogueMaintenanceAndSearch() {
        verify(LocalDatabase.createCategory(" 饮料 "))
        const drinks = categoryId("饮料")
        verify(drinks > 0)
        verify(LocalDatabase.createProduct("可乐", drinks, "瓶", 3.5, "KL-1"))
        verify(LocalDatabase.createProduct("矿泉水", 0, "瓶", 2, "", "", 0, "", "KQS"))

        let page = LocalDatabase.getProductList("kl")
        compare(page.Total, 1)
        compare(page.Data[0].Name, "可乐")
        compare(page.Data[0].CategoryName, "饮料")
        compare(page.Data[0].UnitPrice, 3.5)
        compare(page.Data[0].Pinyin, "")

        page = LocalDatabase.getProductList("kqs", 0, 60)
        compare(page.Data[0].Pinyin, "kqs")
        compare(page.Data[0].CategoryId, null)
        compare(page.Data[0].CategoryName, "")

        compare(LocalDatabase.getProductList().Total, 2)
        compare(LocalDatabase.getProductList("", 1, 1).Data[0].Name, "可乐")
        compare(LocalDatabase.getProductsMissingPinyin()[0].Name, "可乐")

        verify(LocalDatabase.updateProductUnitPrice(productId("可乐"), 4))
        verify(LocalDatabase.updateProductPinyin(productId("可乐"), " KL Ke Le "))
        compare(LocalDatabase.getProductList("ke le").Data[0].UnitPrice, 4)
    }

    function test_3_refusalsCarryTheirReason() {
        errorSpy.clear()
        verify(!LocalDatabase.createProduct("  ", 0, "斤", 1))
        compare(LocalDatabase.lastError, "商品名称不能为空")
        compare(errorSpy.count, 1)
        verify(!LocalDatabase.deleteCategory(0))
        compare(LocalDatabase.lastError, "无效的分类 ID")
        verify(!LocalDatabase.addInventory(productId("可乐"), -1))
        compare(LocalDatabase.lastError, "库存数量不能小于 0")
        verify(LocalDatabase.getCategoryList().length > 0)
        compare(LocalDatabase.lastError, "")
    }

    function test_4_stockMovementsAndTheirLog() {
        const cola = productId("可乐")
        verify(LocalDatabase.createInventory(cola))
        verify(LocalDatabase.addInventory(cola, 2))
        verify(LocalDatabase.subInventory(cola, 0.5))
        verify(!LocalDatabase.subInventory(cola, 5))
        compare(LocalDatabase.lastError, "库存不足，无法完成出库")

        const stock = LocalDatabase.getInventoryList("可乐").Data[0]
        compare(stock.ProductId, cola)
        compare(stock.Quantity, 1.5)
        compare(stock.LastMovementType, "OUT")

        const log = LocalDatabase.getLogList().Data
        compare(log.length, 2)
        compare(log[0].Type, "出库")
        compare(log[0].Weight, 0.5)
        compare(log[0].TotalAmount, 2)
        compare(log[1].Type, "入库")
        compare(log[0].OccurredAt, stock.UpdatedAt)
    }

    function test_5_weighingLogWithTimeRange() {
        verify(LocalDatabase.appendLogEntry("可乐", 1, "瓶", 4, 4, "称重", "2024-01-02T03:04"))
        const page = LocalDatabase.getLogList("2024-01-02 03:04", "2024-01-02 03:04:00", 0, 500)
        compare(page.Total, 1)
        compare(page.Data[0].OccurredAt, "2024-01-02 03:04:00")
        compare(page.Data[0].Name, "可乐")
    }

    function test_6_deleteProductTakesItsStockRow() {
        verify(LocalDatabase.deleteProduct(productId("可乐")))
        compare(LocalDatabase.getInventoryList().Total, 0)
        verify(!LocalDatabase.deleteProduct(999999))
        compare(LocalDatabase.lastError, "商品不存在或已删除")
    }
}
