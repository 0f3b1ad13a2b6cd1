.pragma library

// The status badge of a weight display, one rule for every screen that shows
// the scale: the first condition that holds decides text and colour.

var Grey = "#9AA0A6";
var Red = "#E53935";
var Green = "#2ECC71";
var Orange = "#F39C12";

// { text, color } for the scale state; the status code is compared exactly
// as it arrives (the home page upper-cases it).
function badge(statusCode, overload, stableSupported, stable) {
    if (statusCode === "F")
        return { text: "异常", color: Grey };
    if (overload)
        return { text: "超载", color: Red };
    if (!stableSupported)
        return { text: "稳定", color: Grey };
    if (stable)
        return { text: "稳定", color: Green };
    return { text: "不稳定", color: Orange };
}

function text(statusCode, overload, stableSupported, stable) {
    return badge(statusCode, overload, stableSupported, stable).text;
}

function color(statusCode, overload, stableSupported, stable) {
    return badge(statusCode, overload, stableSupported, stable).color;
}
