import QtQuick
import QtQuick.Controls
import Tarvos

ApplicationWindow {
    id: window
    width: 1280
    height: 720
    visible: true
    title: "Lumiro"

    // Login was dropped; its keys may linger in older settings files.
    readonly property var _staleKeys: [
        "login/remember", "login/phoneNumber", "login/password",
        "user/token", "user/phoneNumber", "user/nickName", "user/avatarUrl"
    ]

    Component.onCompleted: {
        for (const key of _staleKeys)
            SettingsStore.remove(key)
    }
}
