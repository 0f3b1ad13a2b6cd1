import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The calendar pop-up of the date-time picker. Its controls show and edit
// only the pending values, seeded from the picker's value at every opening.
Popup {
    id: popup

    required property Item picker
    property int pendingYear: 2020
    property int pendingMonth: 0
    property int pendingDay: 1
    property int pendingHour: 0
    property int pendingMinute: 0
    readonly property int _shownDays: DateTimeRules.daysInMonth(pendingYear, pendingMonth)
    // Weeks begin on Monday. The week data of older Qt releases begin zh_CN
    // weeks on Sunday: the grid then takes its first weekday from a locale
    // that begins on Monday, and the names always come from zh_CN.
    readonly property var _nameLocale: Qt.locale("zh_CN")
    readonly property var _weekLocale: _nameLocale.firstDayOfWeek === Locale.Monday ? _nameLocale : Qt.locale("C")

    function syncPendingFromValue() {
        const value = picker.value
        pendingYear = value.getFullYear()
        pendingMonth = value.getMonth()
        pendingDay = value.getDate()
        pendingHour = value.getHours()
        pendingMinute = value.getMinutes()
    }

    function _clampPendingDay() {
        pendingDay = DateTimeRules.clampDay(pendingYear, pendingMonth, pendingDay)
    }

    // "确定" tapped again while the pop-up closes must not select again.
    function applySelection() {
        if (closingState.closing)
            return
        picker.dateSelected(DateTimeRules.makeDate(pendingYear, pendingMonth,
                DateTimeRules.clampDay(pendingYear, pendingMonth, pendingDay),
                pendingHour, pendingMinute))
        close()
    }

    parent: Overlay.overlay
    x: parent ? Math.max(0, Math.round((parent.width - width) / 2)) : 0
    y: parent ? Math.max(0, Math.round((parent.height - height) / 2)) : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: syncPendingFromValue()

    PopupClosingState {
        id: closingState
        popup: popup
    }

    background: Rectangle {
        radius: 16
        color: popup.picker.cardBackground
        border.width: 1
        border.color: popup.picker.dividerColor
    }

    component CaptionLabel: Label {
        font.pixelSize: 13
        color: popup.Material.foreground
    }

    component PillButton: Button {
        id: pill
        property color pressedColor
        property color hoveredColor
        property color normalColor
        property color textColor
        Layout.preferredWidth: 82
        hoverEnabled: true
        background: Rectangle {
            radius: 18
            color: pill.pressed ? pill.pressedColor : pill.hovered ? pill.hoveredColor : pill.normalColor
        }
        contentItem: Text {
            text: pill.text
            color: pill.textColor
            font.pixelSize: 13
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.topMargin: 16
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 8

            CaptionLabel { text: "年" }
            PickerSpinBox {
                objectName: "yearBox"
                Layout.preferredWidth: 110
                borderColor: popup.picker.dividerColor
                from: 2020
                to: 2099
                value: popup.pendingYear
                textFromValue: (number, locale) => String(number)
                onValueModified: {
                    popup.pendingYear = value
                    popup._clampPendingDay()
                }
            }
            CaptionLabel { text: "月" }
            PickerSpinBox {
                objectName: "monthBox"
                Layout.preferredWidth: 86
                borderColor: popup.picker.dividerColor
                from: 1
                to: 12
                wrap: true
                value: popup.pendingMonth + 1
                textFromValue: (number, locale) => DateTimeRules.padNumber(number)
                onValueModified: {
                    popup.pendingMonth = value - 1
                    popup._clampPendingDay()
                }
            }
            CaptionLabel { text: "日" }
            PickerSpinBox {
                objectName: "dayBox"
                Layout.preferredWidth: 86
                borderColor: popup.picker.dividerColor
                from: 1
                to: popup._shownDays
                wrap: true
                value: DateTimeRules.clampDay(popup.pendingYear, popup.pendingMonth, popup.pendingDay)
                textFromValue: (number, locale) => DateTimeRules.padNumber(number)
                onValueModified: popup.pendingDay = value
            }
            CaptionLabel { text: "时" }
            NumericTimeField {
                objectName: "hourField"
                Layout.preferredWidth: 86
                borderColor: popup.picker.dividerColor
                minimumValue: 0
                maximumValue: 23
                currentValue: popup.pendingHour
                onValueCommitted: value => popup.pendingHour = value
            }
            CaptionLabel { text: "分" }
            NumericTimeField {
                objectName: "minuteField"
                Layout.preferredWidth: 86
                borderColor: popup.picker.dividerColor
                minimumValue: 0
                maximumValue: 59
                currentValue: popup.pendingMinute
                onValueCommitted: value => popup.pendingMinute = value
            }
            Item { Layout.fillWidth: true }
        }

        DayOfWeekRow {
            objectName: "weekdayRow"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            locale: popup._weekLocale
            delegate: Label {
                required property int day
                text: popup._nameLocale.dayName(day, Locale.ShortFormat)
                font.pixelSize: 12
                font.bold: true
                color: popup.Material.hintTextColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        MonthGrid {
            id: monthGrid
            objectName: "monthGrid"
            Layout.fillWidth: true
            Layout.preferredHeight: 252
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            locale: popup._weekLocale
            year: popup.pendingYear
            month: popup.pendingMonth
            delegate: DayCell {
                gridWidth: monthGrid.width
                shownMonth: popup.pendingMonth
                selectedDay: popup.pendingDay
                primaryColor: popup.Material.primary
                foregroundColor: popup.Material.foreground
                hoverColor: popup.picker.hoverColor
                onPicked: day => popup.pendingDay = day
            }
        }

        RowLayout {
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            spacing: 10

            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "cancelButton"
                text: "取消"
                pressedColor: "#d9d9d9"
                hoveredColor: "#e3e3e3"
                normalColor: "#efefef"
                textColor: "#333333"
                onClicked: popup.close()
            }
            PillButton {
                objectName: "confirmButton"
                text: "确定"
                pressedColor: "#2f9e44"
                hoveredColor: "#40c057"
                normalColor: "#37b24d"
                textColor: "white"
                onClicked: popup.applySelection()
            }
        }
    }
}
