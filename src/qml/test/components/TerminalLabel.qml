import QtQuick
import QtQuick.Controls

// A bold field label of the serial terminal.
Label {
    font.bold: true
    verticalAlignment: Text.AlignVCenter
}
