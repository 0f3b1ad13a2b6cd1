import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The filter card of the log viewer: the two pickers, "查询", the presets and
// the count of all entries in the range. A choice in a picker only moves the
// range shown; "查询" or a preset loads.
Rectangle {
    id: bar

    required property var page

    radius: 12
    color: page.surfaceColor
    border.width: 1
    border.color: page.dividerColor

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        DateTimePicker {
            objectName: "startPicker"
            Layout.preferredWidth: 240
            value: bar.page.startDate
            onDateSelected: function(selectedValue) { bar.page.startDate = selectedValue }
        }

        Text {
            text: qsTr("至")
            font.pixelSize: 14
            color: Material.foreground
        }

        DateTimePicker {
            objectName: "endPicker"
            Layout.preferredWidth: 240
            value: bar.page.endDate
            onDateSelected: function(selectedValue) { bar.page.endDate = selectedValue }
        }

        FilledButton {
            objectName: "queryButton"
            Layout.preferredWidth: 88
            Layout.preferredHeight: 40
            text: qsTr("查询")
            enabled: !bar.page.loading
            fill: bar.page.primaryColor
            cornerRadius: 20
            onClicked: bar.page.queryLogs()
        }

        Repeater {
            objectName: "presetRepeater"
            model: LogViewRules.presets

            LogPresetButton {
                required property var modelData
                objectName: "presetButton"
                Layout.preferredWidth: modelData.width
                Layout.preferredHeight: 34
                presetKey: modelData.key
                label: modelData.label
                active: bar.page.activePreset === modelData.key
                accentColor: bar.page.accentColor
                dividerColor: bar.page.dividerColor
                onClicked: bar.page.applyPreset(presetKey)
            }
        }

        Item {
            Layout.fillWidth: true
        }

        Text {
            objectName: "countLabel"
            text: qsTr("共 %1 条").arg(String(bar.page.totalCount))
            font.pixelSize: 12
            color: bar.page.textHintColor
        }
    }
}
