import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// How the weighing ticket prints and which account the catalogue
// synchronisation logs in with. Every accepted change is stored at once; the
// controls always start from the stored values when the dialog opens.
Dialog {
    id: root
    objectName: "systemConfig"

    property int printCopies: 1
    property bool printSelectedRow: true
    property bool autoRecordAfterPrint: true
    property bool autoClearAfterPrint: true
    property string authAccount: ""
    property string authPassword: ""
    property bool _suppressUserHandlers: false

    readonly property string _keyPrintCopies: "system/printCopies"
    readonly property string _keyPrintSelectedRow: "system/printSelectedRow"
    readonly property string _keyPrintAutoRecord: "system/printAutoRecord"
    readonly property string _keyPrintAutoClear: "system/printAutoClear"
    readonly property string _keyAuthAccount: "system/authAccount"
    readonly property string _keyAuthPassword: "system/authPassword"

    signal backRequested()

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    topPadding: 0
    width: parent ? Math.min(840, parent.width - 60) : 840
    height: parent ? Math.min(720, parent.height - 30) : 720
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0

    Material.theme: Material.Light
    Material.accent: Qt.rgba(0.23, 0.51, 0.96, 1.0)

    background: Rectangle {
        color: "white"
        radius: 4
    }

    function _boolValue(value, fallback) {
        return SettingValues.boolValue(value, fallback)
    }

    // The ticket reads the stored copies by the same whole-number rule.
    function _normalizeCopies(value) {
        const copies = SettingValues.wholeNumber(value)
        return isNaN(copies) || copies < 1 ? 1 : copies
    }

    // An absent value, the empty text, 0 and false read as the empty text.
    function _textValue(value) {
        return value ? String(value) : ""
    }

    function _replaceText(field, text) {
        if (field.text === text)
            return
        field.text = text
        field.cursorPosition = text.length
    }

    function loadPreferences() {
        _suppressUserHandlers = true
        printCopies = _normalizeCopies(SettingsStore.value(_keyPrintCopies, 1))
        copiesField.text = String(printCopies)
        if (!SettingsStore.contains(_keyPrintSelectedRow))
            SettingsStore.setValue(_keyPrintSelectedRow, true)
        printSelectedRow = _boolValue(SettingsStore.value(_keyPrintSelectedRow, true), true)
        printSelectedRowSwitch.checked = printSelectedRow
        autoRecordAfterPrint = _boolValue(SettingsStore.value(_keyPrintAutoRecord, true), true)
        autoRecordSwitch.checked = autoRecordAfterPrint
        autoClearAfterPrint = _boolValue(SettingsStore.value(_keyPrintAutoClear, true), true)
        autoClearSwitch.checked = autoClearAfterPrint
        authAccount = _textValue(SettingsStore.value(_keyAuthAccount, "")).trim()
        accountField.text = authAccount
        authPassword = _textValue(SettingsStore.value(_keyAuthPassword, ""))
        passwordField.text = authPassword
        _suppressUserHandlers = false
    }

    function savePrintCopies(value) {
        printCopies = _normalizeCopies(value)
        SettingsStore.setValue(_keyPrintCopies, printCopies)
        _replaceText(copiesField, String(printCopies))
    }

    function savePrintSelectedRow(value) {
        printSelectedRow = !!value
        SettingsStore.setValue(_keyPrintSelectedRow, printSelectedRow)
    }

    function saveAutoRecordAfterPrint(value) {
        autoRecordAfterPrint = !!value
        SettingsStore.setValue(_keyPrintAutoRecord, autoRecordAfterPrint)
    }

    function saveAutoClearAfterPrint(value) {
        autoClearAfterPrint = !!value
        SettingsStore.setValue(_keyPrintAutoClear, autoClearAfterPrint)
    }

    // Trimmed of every kind of white space, the ideographic space included.
    function saveAuthAccount(value) {
        authAccount = _textValue(value).trim()
        SettingsStore.setValue(_keyAuthAccount, authAccount)
        _replaceText(accountField, authAccount)
    }

    // Kept exactly as typed (the login hashes it) and never written anywhere
    // but the owner-only settings file: no log line, no message.
    function saveAuthPassword(value) {
        authPassword = _textValue(value)
        SettingsStore.setValue(_keyAuthPassword, authPassword)
        _replaceText(passwordField, authPassword)
    }

    Component.onCompleted: loadPreferences()
    // From the start of the opening: the controls take taps while the dialog
    // is still opening, and a tap must act on the stored state.
    onAboutToShow: loadPreferences()

    component SettingCard: Rectangle {
        radius: 12
        color: Qt.rgba(root.Material.accent.r, root.Material.accent.g, root.Material.accent.b, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.55)
    }

    component SectionTitle: Text {
        Layout.preferredWidth: 96
        font.pixelSize: 14
        font.bold: true
        color: root.Material.foreground
    }

    // The style's field is taller than 34 px; centred text keeps it readable.
    component SettingField: TextField {
        Layout.preferredHeight: 34
        topPadding: 4
        bottomPadding: 4
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
    }

    component ItemLabel: Text {
        font.pixelSize: 12
        color: root.Material.foreground
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 36

            ToolButton {
                objectName: "closeButton"
                anchors.right: parent.right
                width: 36
                height: 36
                padding: 0
                hoverEnabled: true
                text: "×"
                font.pixelSize: 20
                font.bold: true
                Accessible.name: "关闭"
                onClicked: {
                    root.backRequested()
                    root.close()
                }
            }
        }

        SettingCard {
            objectName: "printCard"
            Layout.fillWidth: true
            Layout.preferredHeight: 68

            RowLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 18

                SectionTitle { text: "打印行为配置" }

                RowLayout {
                    spacing: 10
                    ItemLabel { text: "份数" }
                    SettingField {
                        id: copiesField
                        objectName: "copiesField"
                        Layout.preferredWidth: 112
                        horizontalAlignment: TextInput.AlignHCenter
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: IntValidator { bottom: 1; top: 9999 }
                        onTextEdited: {
                            if (text.length > 0 && acceptableInput)
                                root.savePrintCopies(text)
                        }
                        onEditingFinished: root.savePrintCopies(text)
                    }
                }

                RowLayout {
                    spacing: 10
                    ItemLabel { text: "打印选中行" }
                    MiniSwitch {
                        id: printSelectedRowSwitch
                        objectName: "printSelectedRowSwitch"
                        onToggled: if (!root._suppressUserHandlers) root.savePrintSelectedRow(checked)
                    }
                }

                RowLayout {
                    spacing: 10
                    ItemLabel { text: "自动记录" }
                    MiniSwitch {
                        id: autoRecordSwitch
                        objectName: "autoRecordSwitch"
                        onToggled: if (!root._suppressUserHandlers) root.saveAutoRecordAfterPrint(checked)
                    }
                }

                RowLayout {
                    spacing: 10
                    ItemLabel { text: "自动清除" }
                    MiniSwitch {
                        id: autoClearSwitch
                        objectName: "autoClearSwitch"
                        onToggled: if (!root._suppressUserHandlers) root.saveAutoClearAfterPrint(checked)
                    }
                }

                Item { Layout.fillWidth: true }
            }
        }

        SettingCard {
            objectName: "accountCard"
            Layout.fillWidth: true
            Layout.preferredHeight: 84

            RowLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 18

                SectionTitle { text: "鉴权配置" }

                RowLayout {
                    spacing: 10
                    ItemLabel { text: "账号" }
                    SettingField {
                        id: accountField
                        objectName: "accountField"
                        Layout.preferredWidth: 180
                        placeholderText: "请输入账号"
                        onTextEdited: root.saveAuthAccount(text)
                        onEditingFinished: root.saveAuthAccount(text)
                    }
                }

                RowLayout {
                    spacing: 10
                    ItemLabel { text: "密码" }
                    SettingField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.preferredWidth: 180
                        placeholderText: "请输入密码"
                        echoMode: TextInput.Password
                        // Keeps the input method from learning or suggesting it.
                        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                        onTextEdited: root.saveAuthPassword(text)
                        onEditingFinished: root.saveAuthPassword(text)
                    }
                }

                Item { Layout.fillWidth: true }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
