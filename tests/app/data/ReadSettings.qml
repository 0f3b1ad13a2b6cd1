import QtQml
import Tarvos

// Second run: ends with 0 when the first run's settings came back with their
// types, else with 3.
QtObject {
    Component.onCompleted: {
        const found = [
            SettingsStore.value("scale/unit", 0) === 1,
            SettingsStore.value("serial/baudRate", 115200) === 9600,
            SettingsStore.value("system/printAutoClear", true) === false,
            SettingsStore.value("serial/portName") === "ttyUSB0"
        ]
        if (found.indexOf(false) >= 0)
            console.warn("[Tarvos] settings read back:", JSON.stringify(found))
        Qt.exit(found.indexOf(false) >= 0 ? 3 : 0)
    }
}
