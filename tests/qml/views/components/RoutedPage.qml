import QtQuick

// A page document that the router test reaches by URL.
Item {
    objectName: "routedPage"
    property string _route: ""
    property var argument
}
