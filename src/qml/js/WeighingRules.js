.pragma library
.import "TwoDecimals.js" as TwoDecimals

// Units, conversion and the weigh and accumulate steps of a weighed row: one
// rule each for every screen that weighs goods (the weighing ticket, stock).

// "kg", "jin" or "g" for a product's unit text. The order matters: "公斤"
// contains "斤" and "千克" contains "克", and both are kilograms.
function normalizeUnit(unitText) {
    if (unitText === null || unitText === undefined || unitText === "")
        return "kg";
    var unit = String(unitText).trim().toLowerCase();
    if (unit.indexOf("公斤") >= 0 || unit.indexOf("千克") >= 0 || unit === "kg")
        return "kg";
    if (unit.indexOf("斤") >= 0)
        return "jin";
    if (unit.indexOf("克") >= 0 || unit === "g")
        return "g";
    return "kg";
}

// The weight in the target unit (1 kg = 2 斤 = 1000 g), unrounded; a weight
// that is not a number gives 0.
function convertWeight(weightValue, fromUnitText, toUnitText) {
    var value = Number(weightValue);
    if (weightValue === null || weightValue === undefined || isNaN(value))
        return 0;
    var from = normalizeUnit(fromUnitText);
    var to = normalizeUnit(toUnitText);
    if (from === to)
        return value;
    var kg = from === "jin" ? value / 2 : from === "g" ? value / 1000 : value;
    return to === "jin" ? kg * 2 : to === "g" ? kg * 1000 : kg;
}

// What a screen reads of its weight display: the unit text and the number
// behind the shown text, each from the first property the display has.
function displayReading(display) {
    var unit = "";
    var candidates = [display.displayUnitText, display._displayUnitText, display.unitText];
    for (var i = 0; i < candidates.length && unit === ""; ++i) {
        if (candidates[i] !== undefined && candidates[i] !== null)
            unit = String(candidates[i]);
    }
    var value = display.displayWeight !== undefined ? display.displayWeight
              : display._displayWeight !== undefined ? display._displayWeight
              : display.weightValue;
    return { unit: unit, value: TwoDecimals.toNumber(value) };
}

// Why the scale's reading may not be taken, or an empty text when it may.
// An overloaded or failing scale reports no usable weight, and a scale that
// is not connected reports none at all; an unstable weight is taken.
function weighRefusal(connected, statusCode, overload, action) {
    var verb = action ? action : "称重";
    if (!connected)
        return "称重传感器未连接，无法" + verb;
    if (statusCode === "F")
        return "称重传感器异常，无法" + verb;
    if (overload)
        return "称重传感器超载，无法" + verb;
    return "";
}

// The reading converted into the row's unit ("称重").
function weighedValue(reading, rowUnit) {
    return convertWeight(reading.value, reading.unit, rowUnit);
}

// The row's weight plus the reading converted into the row's unit ("累加");
// an empty weight counts as 0.
function accumulatedValue(weightText, reading, rowUnit) {
    return TwoDecimals.toNumber(weightText) + weighedValue(reading, rowUnit);
}

// What pressing "称重" (or "累加" when accumulate) on a row gives: null when
// there is nothing to do (no weight display bound, which is logged, or no
// row), { refusal: text } when the scale's reading may not be taken, else
// { value: n }, the row's new weight in its own unit. `scale` is the scale's
// state: { connected, statusCode, overload }, and refuseNegative for a
// screen that sells what it weighs, where a reading below zero (a tare with
// the pan emptied) is refused; zero is taken.
function readingFor(display, row, scale, accumulate) {
    if (!display) {
        console.warn(accumulate ? "[Tarvos] 未绑定 WeightDisplay，无法累加称重值"
                                : "[Tarvos] 未绑定 WeightDisplay，无法回填称重值");
        return null;
    }
    if (!row)
        return null;
    var action = accumulate ? "累加" : "称重";
    var refusal = weighRefusal(scale.connected, scale.statusCode, scale.overload, action);
    if (refusal)
        return { refusal: refusal };
    var reading = displayReading(display);
    if (scale.refuseNegative && reading.value < 0)
        return { refusal: "重量为负，无法" + action };
    return { value: accumulate ? accumulatedValue(row.weight, reading, row.unit)
                               : weighedValue(reading, row.unit) };
}

// The weight and total texts of a row given a new weight; the total is the
// exact weight times the stored price. Null when either cannot be held as a
// two-decimal amount: the row must then stay as it is.
function withWeight(weightValue, priceText) {
    var weight = TwoDecimals.toNumber(weightValue);
    var total = weight * TwoDecimals.toNumber(priceText);
    if (!TwoDecimals.fits(weight) || !TwoDecimals.fits(total))
        return null;
    return { weight: TwoDecimals.format(weight), total: TwoDecimals.format(total) };
}

// The price and total texts of a row given a new price; the total is the
// stored weight times the exact price. Null when either cannot be held.
function withPrice(priceValue, weightText) {
    var price = TwoDecimals.toNumber(priceValue);
    var total = TwoDecimals.toNumber(weightText) * price;
    if (!TwoDecimals.fits(price) || !TwoDecimals.fits(total))
        return null;
    return { price: TwoDecimals.format(price), total: TwoDecimals.format(total) };
}
