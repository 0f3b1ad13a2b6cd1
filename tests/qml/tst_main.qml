import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The main window as the start-up loads it: page stack, console overlay, the
// route to the home page and the removal of the stale login keys.
TestCase {
    id: testCase
    name: "Main"

    readonly property var staleKeys: [
        "login/remember", "login/phoneNumber", "login/password",
        "user/token", "user/phoneNumber", "user/nickName", "user/avatarUrl"
    ]

    property var window: null

    SignalSpy {
        id: settingsSpy
        target: SettingsStore
        signalName: "valueChanged"
    }

    function openMain() {
        const component = Qt.createComponent("qrc:/qt/qml/Tarvos/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
        return window
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
        Router.setStackView(null)
        Router.routes = {}
        Router.debugWindow = null
    }

    function test_window_holdsTheHomePageAndTheHiddenConsole() {
        openMain()
        compare(window.title, "Lumiro")
        compare(window.width, 1280)
        compare(window.height, 720)
        const stack = findChild(window.contentItem, "stack")
        compare(Router.stackView, stack)
        compare(stack.depth, 1)
        const home = stack.currentItem
        compare(home.objectName, "home")
        compare(home._route, "/home")
        compare(JSON.stringify(home.argument), "{}")
        compare(String(Router.routes["/home"]), "qrc:/qt/qml/Tarvos/views/Home.qml")

        const loader = findChild(window.contentItem, "debugOverlayLoader")
        compare(loader.z, 10000)
        compare(loader.status, Loader.Ready)
        compare(Router.debugWindow, loader.item)
        compare(loader.item.objectName, "debugConsole")
        compare(loader.item.visible, false)
        compare(findChild(home, "header").debugWindow, loader.item)
        compare(findChild(home, "footer").debugWindow, loader.item)
        compare(Router.serialPortManager, findChild(home, "serialPortManager"))
    }

    function test_navigatingHomeAgain_keepsTheOnePage() {
        openMain()
        const home = Router.stackView.currentItem
        Router.navigate("/home", { again: true })
        compare(Router.stackView.depth, 1)
        compare(Router.stackView.currentItem, home)
        compare(home.argument.again, true)
    }

    function test_staleLoginKeys_areRemovedAndAnnounced_data() {
        return [
            { tag: "empty store", stored: [] },
            { tag: "older version's keys", stored: ["login/password", "user/token"] }
        ]
    }

    function test_staleLoginKeys_areRemovedAndAnnounced(data) {
        for (const key of data.stored)
            SettingsStore.setValue(key, "old")
        SettingsStore.setValue("scale/unit", 1)
        settingsSpy.clear()
        openMain()
        const removed = []
        for (let i = 0; i < settingsSpy.count; ++i) {
            const args = settingsSpy.signalArguments[i]
            if (args[1] === null || args[1] === undefined)
                removed.push(args[0])
        }
        compare(removed, staleKeys)
        for (const key of staleKeys)
            verify(!SettingsStore.contains(key), key)
        compare(SettingValues.wholeNumber(SettingsStore.value("scale/unit", 0)), 1)
    }

    function test_resizing_keepsTheConsoleOverTheWholeWindow() {
        openMain()
        const overlay = Router.debugWindow
        window.width = 900
        window.height = 500
        tryCompare(overlay, "width", 900)
        tryCompare(overlay, "height", window.contentItem.height)
        overlay.visible = true
        const panel = findChild(overlay, "panel")
        tryCompare(panel, "visible", true)
        compare(panel.width, 800)
        compare(panel.x, 76)
    }
}
