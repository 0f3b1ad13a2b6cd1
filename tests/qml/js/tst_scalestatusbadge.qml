import QtQuick
import QtTest
import Tarvos

// The badge of a weight display from the scale state: the first rule that
// holds decides, so the status code beats overload and overload beats the
// stability fields.
TestCase {
    name: "ScaleStatusBadge"

    function test_badge_data() {
        return [
            { tag: "F with overload", status: "F", overload: true, supported: true, stable: true, text: "异常", color: "#9AA0A6" },
            { tag: "F unstable", status: "F", overload: false, supported: true, stable: false, text: "异常", color: "#9AA0A6" },
            { tag: "lower-case f is not F", status: "f", overload: false, supported: true, stable: true, text: "稳定", color: "#2ECC71" },
            { tag: "overload", status: "ST", overload: true, supported: true, stable: true, text: "超载", color: "#E53935" },
            { tag: "overload without stability", status: "", overload: true, supported: false, stable: false, text: "超载", color: "#E53935" },
            { tag: "no stability, stable", status: "", overload: false, supported: false, stable: true, text: "稳定", color: "#9AA0A6" },
            { tag: "no stability, unstable", status: "", overload: false, supported: false, stable: false, text: "稳定", color: "#9AA0A6" },
            { tag: "ST stable", status: "ST", overload: false, supported: true, stable: true, text: "稳定", color: "#2ECC71" },
            { tag: "S stable", status: "S", overload: false, supported: true, stable: true, text: "稳定", color: "#2ECC71" },
            { tag: "U unstable", status: "U", overload: false, supported: true, stable: false, text: "不稳定", color: "#F39C12" },
            { tag: "ST but unstable", status: "ST", overload: false, supported: true, stable: false, text: "不稳定", color: "#F39C12" },
            // The weighing area's inputs before the first weight arrives.
            { tag: "defaults", status: "", overload: false, supported: true, stable: false, text: "不稳定", color: "#F39C12" }
        ]
    }

    function test_badge(row) {
        var badge = ScaleStatusBadge.badge(row.status, row.overload, row.supported, row.stable)
        compare(badge.text, row.text)
        compare(badge.color, row.color)
        compare(ScaleStatusBadge.text(row.status, row.overload, row.supported, row.stable), row.text)
        compare(ScaleStatusBadge.color(row.status, row.overload, row.supported, row.stable), row.color)
    }
}
