import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// Tries the pinyin service: the timed pattern build, conversion and matching.
// The build changes how Pinyin converts for the whole process.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 520
    height: 720
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "Pinyin Test"
    Material.theme: Material.Light

    property string inputText: "五常大米"
    property string pinyinResult: ""
    property string matchResult: ""

    function appendLog(text) {
        eventLog.append(text)
    }

    function buildPatterns() {
        appendLog("开始构建拼音规则")
        // In chunks, so the window keeps answering while it builds.
        Pinyin.buildDefaultPatterns({ buildAllAtOnce: false, sizePerBuild: 200, interval: 100 })
    }

    function convert() {
        const result = Pinyin.pinyin(inputText)
        pinyinResult = Array.isArray(result) ? result.join(" ") : String(result)
        appendLog("转拼音: " + pinyinResult)
    }

    function matchInitials() {
        matchResult = Pinyin.match(inputText, "wcdm") ? "匹配" : "不匹配"
        appendLog("匹配 wcdm: " + matchResult)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        GroupBox {
            title: "输入"
            Layout.fillWidth: true

            ColumnLayout {
                anchors.fill: parent
                TextField {
                    objectName: "inputField"
                    Layout.fillWidth: true
                    font.pixelSize: 18
                    placeholderText: "输入中文"
                    text: window.inputText
                    onTextEdited: window.inputText = text
                }
                RowLayout {
                    Layout.fillWidth: true
                    Button { objectName: "buildButton"; text: "构建拼音规则"; onClicked: window.buildPatterns() }
                    Button { objectName: "convertButton"; text: "转拼音"; onClicked: window.convert() }
                    Button { objectName: "matchButton"; text: "匹配: wcdm"; onClicked: window.matchInitials() }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "patternLabel"
                        text: Pinyin.isPatternBuilt ? "规则: 已构建" : "规则: 未构建"
                        color: Material.hintTextColor
                    }
                }
            }
        }

        GroupBox {
            title: "结果"
            Layout.fillWidth: true

            ColumnLayout {
                anchors.fill: parent
                Label {
                    objectName: "pinyinLabel"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: Material.foreground
                    text: "拼音: " + (window.pinyinResult.length > 0 ? window.pinyinResult : "-")
                }
                Label {
                    objectName: "matchLabel"
                    Layout.fillWidth: true
                    color: Material.foreground
                    text: "匹配: " + (window.matchResult.length > 0 ? window.matchResult : "-")
                }
            }
        }

        EventLogGroup {
            id: eventLog
            objectName: "eventLog"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 200
            placeholderText: "这里会记录操作日志"
        }
    }
}
