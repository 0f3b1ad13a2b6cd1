import QtQuick
import QtTest
import Tarvos

// The product screens' value rules as plain functions: prices, the drop-down
// direction and the creation form's checks.
TestCase {
    name: "ProductRules"

    function test_formatPrice_data() {
        return [
            { tag: "one decimal", value: 12.5, text: "12.50" },
            { tag: "whole", value: 3, text: "3.00" },
            { tag: "tie rounds up", value: 0.125, text: "0.13" },
            { tag: "double just below the tie", value: 1.005, text: "1.00" },
            { tag: "three decimals", value: 1.239, text: "1.24" },
            { tag: "numeric text", value: "8", text: "8.00" },
            { tag: "not a number", value: "abc", text: "0.00" },
            { tag: "missing", value: undefined, text: "0.00" },
            { tag: "negative tie away from zero", value: -0.125, text: "-0.13" },
        ]
    }

    function test_formatPrice(row) {
        compare(ProductRules.formatPrice(row.value), row.text)
    }

    function test_roundPrice_data() {
        return [
            { tag: "tie", value: 0.125, rounded: 0.13 },
            { tag: "below the tie", value: 1.005, rounded: 1 },
            { tag: "three decimals", value: 1.239, rounded: 1.24 },
            { tag: "already two", value: 12.53, rounded: 12.53 },
        ]
    }

    function test_roundPrice(row) {
        compare(ProductRules.roundPrice(row.value), row.rounded)
    }

    function test_priceEditText_data() {
        return [
            { tag: "decimal", value: 12.5, text: "12.5" },
            { tag: "whole", value: 3, text: "3" },
            { tag: "missing", value: undefined, text: "0" },
            { tag: "null", value: null, text: "0" },
        ]
    }

    function test_priceEditText(row) {
        compare(ProductRules.priceEditText(row.value), row.text)
    }

    function test_priceFromText_data() {
        return [
            { tag: "empty", text: "", value: 0 },
            { tag: "blank", text: "  ", value: 0 },
            { tag: "decimal", text: "12.53", value: 12.53 },
            { tag: "open dot", text: "0.", value: 0 },
        ]
    }

    function test_priceFromText(row) {
        compare(ProductRules.priceFromText(row.text), row.value)
    }

    function test_estimatedPopupHeight_data() {
        return [
            { tag: "none", count: 0, height: 16 },
            { tag: "three", count: 3, height: 136 },
            { tag: "seven units", count: 7, height: 296 },
            { tag: "eight", count: 8, height: 336 },
            { tag: "twelve", count: 12, height: 336 },
        ]
    }

    function test_estimatedPopupHeight(row) {
        compare(ProductRules.estimatedPopupHeight(row.count), row.height)
    }

    function test_opensUpward_data() {
        return [
            { tag: "no room below, more above", pageHeight: 600, y: 520, height: 40, popup: 136, up: true },
            { tag: "room below", pageHeight: 600, y: 100, height: 40, popup: 136, up: false },
            { tag: "exactly enough below", pageHeight: 600, y: 412, height: 40, popup: 136, up: false },
            { tag: "less room above than below", pageHeight: 600, y: 60, height: 40, popup: 600, up: false },
            { tag: "missing arguments count as 0", pageHeight: 600, y: undefined, height: undefined,
              popup: undefined, up: false },
        ]
    }

    function test_opensUpward(row) {
        compare(ProductRules.opensUpward(row.pageHeight, row.y, row.height, row.popup), row.up)
    }

    function test_checkProductForm_data() {
        const valid = { name: " 白菜 ", unit: "斤", price: " 12.5 ", sort: "" }
        function withField(field, value) {
            const form = Object.assign({}, valid)
            form[field] = value
            return form
        }
        return [
            { tag: "valid", form: valid, price: 12.5, sort: 0 },
            { tag: "price 0", form: withField("price", "0"), price: 0, sort: 0 },
            { tag: "price 1e2", form: withField("price", "1e2"), price: 100, sort: 0 },
            { tag: "sort 3.0", form: withField("sort", "3.0"), price: 12.5, sort: 3 },
            { tag: "largest sort", form: withField("sort", "2147483647"), price: 12.5, sort: 2147483647 },
            { tag: "only the first failure",
              form: { name: "  ", unit: "", price: "", sort: "x" }, error: "请填写商品名称" },
            { tag: "unit of spaces", form: withField("unit", "  "), error: "请选择商品单位" },
            { tag: "no price", form: withField("price", " "), error: "请填写商品单价" },
            { tag: "negative price", form: withField("price", "-1"), error: "商品单价格式不正确" },
            { tag: "decimal comma", form: withField("price", "12,5"), error: "商品单价格式不正确" },
            { tag: "infinite price", form: withField("price", "Infinity"), error: "商品单价格式不正确" },
            { tag: "fraction sort", form: withField("sort", "2.5"), error: "排序必须为非负整数" },
            { tag: "negative sort", form: withField("sort", "-1"), error: "排序必须为非负整数" },
            { tag: "letters sort", form: withField("sort", "abc"), error: "排序必须为非负整数" },
            { tag: "infinite sort", form: withField("sort", "Infinity"), error: "排序必须为非负整数" },
            { tag: "sort beyond 32 bits", form: withField("sort", "2147483648"), error: "排序必须为非负整数" },
        ]
    }

    function test_checkProductForm(row) {
        const checked = ProductRules.checkProductForm(row.form)
        if (row.error) {
            compare(checked.error, row.error)
        } else {
            compare(checked.error, undefined)
            compare(checked.price, row.price)
            compare(checked.sort, row.sort)
        }
    }
}
