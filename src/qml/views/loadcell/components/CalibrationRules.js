.pragma library

// The calibration wizard's rules over text and numbers: matching the device's
// progress texts, reading its weight prompt, the weight the operator enters
// and what the section shows at each stage.

function normalizeForMatch(text) {
    if (text === null || text === undefined)
        return "";
    return String(text).replace(/[\r\n\t]/g, " ").replace(/\s+/g, " ").trim();
}

// Case-sensitive: the device's texts are recognised only as it writes them.
function containsNormalized(haystack, needle) {
    var n = normalizeForMatch(needle);
    return n.length > 0 && normalizeForMatch(haystack).indexOf(n) >= 0;
}

// Kilograms of the first "please place the N g standard weight" prompt in the
// text, any letter case; 0 when there is none or it asks for 0 g.
function extractExpectedWeightKg(text) {
    var match = /please\s+place\s+the\s+(\d+)\s*g\s+standard\s+weight/i.exec(normalizeForMatch(text));
    if (!match)
        return 0;
    var grams = parseInt(match[1], 10);
    return grams > 0 ? grams / 1000 : 0;
}

function formatKg(kg) {
    if (kg === undefined || kg === null || !(kg > 0))
        return "";
    return Number(kg).toFixed(3).replace(/0+$/, "").replace(/\.$/, "");
}

// The decimal number at the start of the text (blanks, a sign, digits with a
// point, an exponent); NaN when there is none.
function leadingNumber(text) {
    var match = /^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)/.exec(text === undefined || text === null ? "" : String(text));
    return match ? parseFloat(match[1]) : NaN;
}

// The device takes the standard weight in whole grams. Entries that would
// send 0 g, or a number too large to be written digit for digit, give NaN.
var maxGramsExclusive = 1e15;

function gramsForEntry(text) {
    var kg = leadingNumber(text);
    if (!(kg > 0))
        return NaN;
    var grams = Math.floor(kg * 1000 + 0.5);
    return isFinite(grams) && grams >= 1 && grams < maxGramsExclusive ? grams : NaN;
}

// 0 not started, 1 active, 2 completed, for step card `step` (1 to 3).
function cardState(stage, step) {
    if (stage > step)
        return 2;
    return stage === step ? 1 : 0;
}

function actionLabel(stage) {
    if (stage === 0)
        return "开始校准";
    return stage === 4 ? "重新校准" : "下一步";
}

// s: {zcalDone, wcalIssued, wcalDone}
function actionEnabled(stage, s) {
    if (stage === 1)
        return s.zcalDone;
    if (stage === 2)
        return !(s.wcalIssued && !s.wcalDone);
    return true;
}

// s: {zcalInProgress, weightPlacedConfirmed, wcalIssued, wcalInProgress, wcalExpectedKg}
function statusText(stage, s) {
    switch (stage) {
    case 0:
        return "点击开始校准，按步骤完成流程";
    case 1:
        return s.zcalInProgress ? "校准中，请保持平台清空" : "请进行第一步：校准零点";
    case 2:
        if (!s.wcalIssued)
            return s.weightPlacedConfirmed ? "请放入校准使用的砝码" : "零点校准完成,请进行下一步";
        if (s.wcalExpectedKg > 0 && !s.wcalInProgress)
            return "您未放入 " + formatKg(s.wcalExpectedKg) + "Kg的标准砝码";
        return "校准中，请等待...";
    case 3:
        return "请进行第三步：校准完成";
    case 4:
        return "校准流程已完成";
    }
    return "";
}
