import QtQml
import Tarvos

// First run: writes settings as the screens do, then ends the run.
QtObject {
    Component.onCompleted: {
        SettingsStore.setValue("scale/unit", 1)
        SettingsStore.setValue("serial/baudRate", 9600)
        SettingsStore.setValue("system/printAutoClear", false)
        SettingsStore.setValue("serial/portName", "ttyUSB0")
        Qt.exit(0)
    }
}
