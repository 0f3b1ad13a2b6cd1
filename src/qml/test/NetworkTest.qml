import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// Tries the HTTP client by hand: one GET with a single attempt, its request
// and response written to the debug log.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 900
    height: 640
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "Network Test"

    property string statusText: "Ready"
    property string responseText: ""
    property string urlText: "https://httpbin.org/get"

    function doGet() {
        statusText = "Sending GET..."
        responseText = ""
        Network.get(urlText)
            .addQuery("t", Date.now())
            .setTimeout(8000)
            .setRetry(1)
            .openLog(true)
            .bind(window)
            .go(callable)
    }

    // Every request of the window reports here; the last signal wins.
    NetworkCallable {
        id: callable
        objectName: "callable"
        onStart: window.statusText = "Request started"
        onSuccess: result => {
            window.statusText = "Success (len=" + result.length + ")"
            window.responseText = result
        }
        onError: (status, errorString, result) => {
            window.statusText = "Error " + status + ": " + errorString
            window.responseText = result
        }
        onCache: result => {
            window.statusText = "Cache hit"
            window.responseText = result
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label { text: "URL" }
            TextField {
                objectName: "urlField"
                Layout.fillWidth: true
                text: window.urlText
                onTextEdited: window.urlText = text
            }
            Button {
                objectName: "getButton"
                text: "GET"
                onClicked: window.doGet()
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

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                objectName: "responseArea"
                readOnly: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: window.responseText
            }
        }
    }
}
