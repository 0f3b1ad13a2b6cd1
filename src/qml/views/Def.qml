pragma Singleton
import QtQml

// The settings keys that several documents share. Keys are group/key texts of
// SettingsStore; readers convert what they get back with SettingValues.js,
// since the storage may return a number or boolean as text.
QtObject {
    readonly property string serialPortName: "serial/portName"
    readonly property string serialBaudRate: "serial/baudRate"
    readonly property string systemPrintCopies: "system/printCopies"
    readonly property string systemPrintSelectedRow: "system/printSelectedRow"
    readonly property string systemPrintAutoRecord: "system/printAutoRecord"
    readonly property string systemPrintAutoClear: "system/printAutoClear"
    readonly property string weightUnit: "scale/unit"

    // Parameters the scale set-up edits on the scale itself; nothing stores them.
    readonly property string scaleDecimalPlaces: "scale/decimalPlaces"
    readonly property string scaleFullScaleKg: "scale/fullScaleKg"
    readonly property string scaleFilterStrength: "scale/filterStrength"
    readonly property string scaleSampleRate: "scale/sampleRate"
    readonly property string scaleUploadRateIndex: "scale/uploadRateIndex"
    readonly property string scaleOutputFormatIndex: "scale/outputFormatIndex"
    readonly property string scaleDivisionValue: "scale/divisionValue"
    readonly property string scaleZeroTracking: "scale/zeroTracking"
    readonly property string scalePowerOnZero: "scale/powerOnZero"
    readonly property string scaleBaudPortIndex: "scale/baudPortIndex"
    readonly property string scaleBaudRateUsart1: "scale/baudRateUsart1"
    readonly property string scaleBaudRateUsart2: "scale/baudRateUsart2"
}
