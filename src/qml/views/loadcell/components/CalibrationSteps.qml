import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvos

// The wizard's three step cards and the dashed connectors between them, each
// card completed, active or not started by the stage.
Row {
    id: steps

    required property int stage

    height: 86

    StepCard { stepIndex: 1; titleText: qsTr("校准零点"); objectName: "stepCard1" }
    StepConnector { id: connector12; objectName: "connector12"; reached: steps.stage >= 2 }
    StepCard { stepIndex: 2; titleText: qsTr("校准重量"); objectName: "stepCard2" }
    StepConnector { id: connector23; objectName: "connector23"; reached: steps.stage >= 3 }
    StepCard { stepIndex: 3; titleText: qsTr("校准完成"); objectName: "stepCard3" }

    component StepCard: Rectangle {
        id: card

        required property int stepIndex
        required property string titleText
        readonly property int cardState: CalibrationRules.cardState(steps.stage, stepIndex)
        readonly property color _green: "#2ecc71"
        readonly property color _blue: Qt.rgba(0.23, 0.51, 0.96, 1)
        readonly property color _edge: cardState === 2 ? _green : cardState === 1 ? _blue : Qt.rgba(0, 0, 0, 0.18)
        readonly property string stateWord: cardState === 2 ? qsTr("已完成") : cardState === 1 ? qsTr("进行中") : qsTr("未开始")

        width: 190
        height: parent.height
        radius: 10
        border.width: 1
        border.color: _edge
        color: cardState === 2 ? Qt.rgba(0.18, 0.80, 0.44, 0.16)
                               : cardState === 1 ? Qt.rgba(0.23, 0.51, 0.96, 0.14) : Qt.rgba(0, 0, 0, 0.04)

        Column {
            anchors.centerIn: parent
            spacing: 8

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Rectangle {
                    width: 26
                    height: 26
                    radius: 13
                    color: card._edge

                    Text {
                        anchors.centerIn: parent
                        text: card.stepIndex
                        color: "white"
                        font.bold: true
                        font.pixelSize: 13
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.titleText
                    font.pixelSize: 14
                    font.bold: true
                    color: card.cardState === 2 ? "#1b7f44" : steps.Material.foreground
                }
            }

            Text {
                objectName: card.objectName + "State"
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.stateWord
                font.pixelSize: 12
                color: card.cardState === 2 ? card._green
                                            : card.cardState === 1 ? card._blue : Qt.rgba(0, 0, 0, 0.45)
            }
        }
    }

    component StepConnector: Item {
        id: connector

        property bool reached: false
        readonly property color dashColor: reached ? "#2ecc71" : Qt.rgba(0, 0, 0, 0.25)
        readonly property int dashCount: Math.max(1, Math.floor((width + 6) / 12))

        width: 92
        height: parent.height

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: connector.dashCount

                Rectangle {
                    width: 6
                    height: 2
                    color: connector.dashColor
                }
            }
        }
    }
}
