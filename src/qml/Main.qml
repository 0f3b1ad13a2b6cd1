import QtQuick
import QtQuick.Controls
import Tarvos

// The application's only window: the page stack that the router works on and
// the debug console above every page. Every screen lives inside the home page.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 1280
    height: 720
    visible: true
    title: "Lumiro"

    // Login was dropped; its keys may linger in older settings files.
    readonly property var _staleKeys: [
        "login/remember", "login/phoneNumber", "login/password",
        "user/token", "user/phoneNumber", "user/nickName", "user/avatarUrl"
    ]

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
    }

    // Loads while the window is created, so the console is published before
    // the home page binds its header and footer to it.
    Loader {
        id: debugOverlayLoader
        objectName: "debugOverlayLoader"
        anchors.fill: parent
        z: 10000
        active: true
        asynchronous: false
        source: Qt.resolvedUrl("views/Debug.qml")
        onLoaded: Router.debugWindow = item
    }

    Component.onCompleted: {
        Router.setStackView(stack)
        Router.routes["/home"] = Qt.resolvedUrl("views/Home.qml")
        for (const key of _staleKeys)
            SettingsStore.remove(key)
        Router.navigate("/home")
    }
}
