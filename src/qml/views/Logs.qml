import QtQuick

// Stand-in for the log viewer work area until the real screen lands.
Item {
    objectName: "logs"

    Text {
        anchors.centerIn: parent
        text: qsTr("数据统计")
        font.pixelSize: 20
        color: "#9AA0A6"
    }
}
