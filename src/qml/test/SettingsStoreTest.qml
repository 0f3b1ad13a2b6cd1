import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.platform as Platform
import Tarvos

// Tries the settings store by hand: read, write, remove, clear, JSON export
// and import. It works on the stored settings of whoever runs it.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 900
    height: 680
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "SettingsStore Test"

    property string keyText: "demo/key"
    property string valueText: "hello"
    property string statusText: "Ready"
    property string jsonPath: Tools.toLocalPath(
            Platform.StandardPaths.writableLocation(Platform.StandardPaths.TempLocation)) + "/settings_store_test.json"
    property string loadedJson: ""

    // Shows the stored value of the key in the status line and the value field.
    function refreshValue() {
        const value = SettingsStore.value(keyText, "<not set>")
        statusText = "value(" + keyText + ") -> " + value
        valueText = String(value)
    }

    function clearAll() {
        SettingsStore.clear()
        refreshValue()
    }

    function loadJson(merge) {
        SettingsStore.loadFromJson(jsonPath, merge)
        refreshValue()
    }

    function previewJson() {
        try {
            const accepted = Qt.openUrlExternally(Tools.getUrlByFilePath(jsonPath))
            statusText = (accepted ? "opened " : "failed to open ") + jsonPath
        } catch (error) {
            statusText = "open file failed: " + error
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Key"; Layout.preferredWidth: 60 }
            TextField {
                objectName: "keyField"
                Layout.fillWidth: true
                text: window.keyText
                onTextEdited: window.keyText = text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Value"; Layout.preferredWidth: 60 }
            TextField {
                objectName: "valueField"
                Layout.fillWidth: true
                text: window.valueText
                onTextEdited: window.valueText = text
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8

            Button {
                objectName: "setButton"
                text: "Set"
                onClicked: {
                    SettingsStore.setValue(window.keyText, String(window.valueText))
                    window.statusText = "setValue(" + window.keyText + ")"
                }
            }
            Button {
                objectName: "getButton"
                text: "Get"
                onClicked: window.refreshValue()
            }
            Button {
                objectName: "containsButton"
                text: "Contains?"
                onClicked: window.statusText = "contains(" + window.keyText + ") -> "
                           + SettingsStore.contains(window.keyText)
            }
            Button {
                objectName: "removeButton"
                text: "Remove"
                onClicked: {
                    SettingsStore.remove(window.keyText)
                    window.refreshValue()
                }
            }
            Button {
                objectName: "clearAllButton"
                text: "Clear All"
                onClicked: window.clearAll()
            }
            Button {
                objectName: "confirmClearButton"
                text: "一键清空"
                onClicked: clearAllDialog.open()
            }
        }

        GroupBox {
            title: "JSON Import/Export"
            Layout.fillWidth: true

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "Path"; Layout.preferredWidth: 60 }
                    TextField {
                        objectName: "pathField"
                        Layout.fillWidth: true
                        text: window.jsonPath
                        onTextEdited: window.jsonPath = text
                    }
                }
                RowLayout {
                    Button {
                        objectName: "saveJsonButton"
                        text: "Save to JSON"
                        onClicked: window.statusText = SettingsStore.saveToJson(window.jsonPath)
                                   ? "saveToJson ok -> " + window.jsonPath : "saveToJson failed"
                    }
                    Button {
                        objectName: "loadMergeButton"
                        text: "Load JSON (merge)"
                        onClicked: window.loadJson(true)
                    }
                    Button {
                        objectName: "loadReplaceButton"
                        text: "Load JSON (replace)"
                        onClicked: window.loadJson(false)
                    }
                }
                TextArea {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 160
                    readOnly: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    text: window.loadedJson
                    placeholderText: "Use Save to JSON, then open the file to inspect contents."
                }
                Button {
                    objectName: "previewJsonButton"
                    text: "Preview JSON"
                    onClicked: window.previewJson()
                }
            }
        }

        Label {
            objectName: "statusLabel"
            Layout.fillWidth: true
            font.bold: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Status: " + window.statusText
        }

        Item { Layout.fillHeight: true }
    }

    Dialog {
        id: clearAllDialog
        objectName: "clearAllDialog"
        title: "确认清空"
        modal: true
        anchors.centerIn: parent
        width: Math.min(420, window.width - 40)
        closePolicy: Popup.CloseOnEscape
        standardButtons: Dialog.Ok | Dialog.Cancel

        Label {
            width: parent.width
            padding: 12
            wrapMode: Text.Wrap
            text: "将删除所有本地存储的 SettingsStore 数据（不可恢复），确定继续？"
        }

        onAccepted: window.clearAll()
    }
}
