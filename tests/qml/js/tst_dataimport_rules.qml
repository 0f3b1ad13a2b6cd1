import QtQuick
import QtTest
import Tarvos

// How the synchronisation reads remote values and names its files, as plain
// functions.
TestCase {
    name: "DataImportRules"

    function thrownMessage(action) {
        try {
            action()
        } catch (error) {
            return error.message
        }
        return null
    }

    function test_normalizeIntId_data() {
        return [
            { tag: "number", value: 42, expected: 42 },
            { tag: "numeric text with blanks", value: " 7 ", expected: 7 },
            { tag: "empty text reads 0", value: "", expected: 0 },
            { tag: "negative", value: -3, expected: -3 },
            { tag: "whole float", value: 3.0, expected: 3 },
            { tag: "missing", value: undefined, error: "product.Id 为空" },
            { tag: "null", value: null, error: "product.Id 为空" },
            { tag: "boolean", value: true, error: "product.Id 为空" },
            { tag: "fraction", value: 1.5, error: "product.Id 不是整数: 1.5" },
            { tag: "letters", value: "abc", error: "product.Id 不是整数: abc" },
            { tag: "infinite", value: "Infinity", error: "product.Id 不是整数: Infinity" },
        ]
    }

    function test_normalizeIntId(row) {
        if (row.error) {
            compare(thrownMessage(() => DataImport.normalizeIntId(row.value, "product.Id")), row.error)
        } else {
            compare(DataImport.normalizeIntId(row.value, "product.Id"), row.expected)
        }
    }

    function test_normalizeNumber_data() {
        return [
            { tag: "number", value: 12.5, expected: 12.5 },
            { tag: "text", value: "3.25", expected: 3.25 },
            { tag: "missing", value: undefined, expected: 0 },
            { tag: "null", value: null, expected: 0 },
            { tag: "false", value: false, expected: 0 },
            { tag: "empty", value: "", expected: 0 },
            { tag: "letters", value: "abc", expected: 0 },
            { tag: "infinite", value: "Infinity", expected: 0 },
            { tag: "negative passes", value: -2, expected: -2 },
        ]
    }

    function test_normalizeNumber(row) {
        compare(DataImport.normalizeNumber(row.value), row.expected)
    }

    function test_normalizeIntegerOrDefault_data() {
        return [
            { tag: "integer", value: 5, expected: 5 },
            { tag: "integer text", value: "12", expected: 12 },
            { tag: "missing", value: undefined, expected: 9 },
            { tag: "null reads 0", value: null, expected: 0 },
            { tag: "empty reads 0", value: "", expected: 0 },
            { tag: "fraction", value: 2.5, expected: 9 },
            { tag: "negative", value: -1, expected: 9 },
            { tag: "letters", value: "abc", expected: 9 },
            { tag: "largest the database holds", value: 2147483647, expected: 2147483647 },
            { tag: "beyond the database", value: 2147483648, expected: 9 },
        ]
    }

    function test_normalizeIntegerOrDefault(row) {
        compare(DataImport.normalizeIntegerOrDefault(row.value, 9), row.expected)
    }

    function test_resolveLocalCategoryId_data() {
        return [
            { tag: "known", categoryId: 11, expected: 3 },
            { tag: "known as text", categoryId: " 11 ", expected: 3 },
            { tag: "not received", categoryId: 99, expected: 0 },
            { tag: "missing", categoryId: undefined, expected: 0 },
            { tag: "null", categoryId: null, expected: 0 },
            { tag: "blank text", categoryId: "  ", expected: 0 },
            { tag: "fraction", categoryId: 1.5, error: "product.CategoryId 不是整数: 1.5" },
        ]
    }

    function test_resolveLocalCategoryId(row) {
        const state = { remoteCategoryToLocalId: { "11": 3 } }
        const product = row.categoryId === undefined ? {} : { CategoryId: row.categoryId }
        if (row.error)
            compare(thrownMessage(() => DataImport.resolveLocalCategoryId(state, product)), row.error)
        else
            compare(DataImport.resolveLocalCategoryId(state, product), row.expected)
    }

    function test_remoteText_data() {
        return [
            { tag: "trimmed", value: "  可乐 ", expected: "可乐" },
            { tag: "number", value: 12, expected: "12" },
            { tag: "zero", value: 0, expected: "" },
            { tag: "false", value: false, expected: "" },
            { tag: "null", value: null, expected: "" },
            { tag: "missing", value: undefined, expected: "" },
        ]
    }

    function test_remoteText(row) {
        compare(DataImport.remoteText(row.value), row.expected)
    }

    function test_normalizeLocalPath_data() {
        return [
            { tag: "plain path", value: " /tmp/cache ", expected: "/tmp/cache" },
            { tag: "file URL", value: "file:///tmp/a%20b/cache", expected: "/tmp/a b/cache" },
            { tag: "empty", value: "", expected: "" },
            { tag: "missing", value: undefined, expected: "" },
        ]
    }

    function test_normalizeLocalPath(row) {
        compare(DataImport.normalizeLocalPath(Tools, row.value), row.expected)
    }

    function test_guessImageSuffix_data() {
        return [
            { tag: "capital JPG with query", url: "https://h/a/B.JPG?x=1.png", expected: ".jpg" },
            { tag: "jpeg", url: "https://h/a.jpeg", expected: ".jpeg" },
            { tag: "png", url: "https://h/a.png", expected: ".png" },
            { tag: "webp", url: "https://h/a.webp", expected: ".webp" },
            { tag: "gif", url: "https://h/a.gif", expected: ".gif" },
            { tag: "unknown", url: "https://h/a.bmp", expected: ".img" },
            { tag: "none", url: "https://h/image?id=3", expected: ".img" },
        ]
    }

    function test_guessImageSuffix(row) {
        compare(DataImport.guessImageSuffix(row.url), row.expected)
    }

    function test_joinPath_data() {
        return [
            { tag: "plain", left: "/a", right: "1.png", expected: "/a/1.png" },
            { tag: "trailing slash", left: "/a/", right: "1.png", expected: "/a/1.png" },
            { tag: "no folder", left: "", right: "1.png", expected: "1.png" },
        ]
    }

    function test_joinPath(row) {
        compare(DataImport.joinPath(row.left, row.right), row.expected)
    }

    function test_countNonEmptyValues() {
        compare(DataImport.countNonEmptyValues({ "1": "/a/1.png", "2": "", "3": "/a/3.png" }), 2)
        compare(DataImport.countNonEmptyValues({}), 0)
    }

    function test_sortRule_data() {
        return [
            { tag: "zero", value: 0, expected: true },
            { tag: "largest", value: 2147483647, expected: true },
            { tag: "beyond", value: 2147483648, expected: false },
            { tag: "negative", value: -1, expected: false },
            { tag: "fraction", value: 2.5, expected: false },
            { tag: "infinite", value: Infinity, expected: false },
            { tag: "not a number", value: NaN, expected: false },
            { tag: "text", value: "3", expected: false },
        ]
    }

    function test_sortRule(row) {
        compare(ProductRules.isSortValue(row.value), row.expected)
    }

    function test_runImport_withoutACacheFolder_failsBeforeAnything() {
        let message = null
        DataImport.runImport({ tools: Tools, tempDir: "  " }).catch(error => { message = error.message })
        tryVerify(() => message !== null, 5000)
        compare(message, "无法创建商品图片目录")
    }
}
