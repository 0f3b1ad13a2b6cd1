import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures

// The two router windows: each points the shared Router at its own stack.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: routerWindowComponent
        RouterTest {}
    }

    Component {
        id: sequenceWindowComponent
        RouterDualModeTest {}
    }

    MessageLog { id: messages }

    TestCase {
        id: testCase
        name: "RouterWindows"
        when: windowShown

        function init() {
            AppExit.reset()
            messages.clear()
        }

        function cleanup() {
            Router.setStackView(null)
            Router.routes = {}
        }

        function open(component) {
            const window = createTemporaryObject(component, root)
            verify(window)
            verify(waitForRendering(window.contentItem))
            return window
        }

        function child(window, name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function settle(stack) {
            tryCompare(stack, "busy", false)
        }

        function test_routerWindow_singleTopReturn() {
            const window = open(routerWindowComponent)
            compare(window.title, "Router Test (StackView)")
            const stack = child(window, "stack")
            compare(Router.stackView, stack)
            compare(stack.depth, 1)
            compare(child(window, "depthLabel").text, "depth: 1")

            mouseClick(child(window, "goAButton"))
            settle(stack)
            mouseClick(child(window, "goBButton"))
            settle(stack)
            compare(stack.depth, 3)
            const thirdPressAt = Date.now()
            mouseClick(child(window, "goAButton"))
            settle(stack)

            compare(stack.depth, 2)
            compare(child(window, "depthLabel").text, "depth: 2")
            const top = stack.currentItem
            compare(top.objectName, "pageA")
            compare(top._route, "/a")
            compare(top.argument.from, "test")
            verify(top.argument.t >= thirdPressAt, "the argument of the third press")
            compare(findChild(top, "argumentLabel").text, "argument: " + JSON.stringify(top.argument))
            compare(findChild(stack, "pageB"), null)
        }

        function test_routerWindow_sameRouteTwice_refreshesOnly() {
            const window = open(routerWindowComponent)
            const stack = child(window, "stack")
            mouseClick(child(window, "goAButton"))
            settle(stack)
            const page = stack.currentItem
            const firstT = page.argument.t
            tryVerify(() => Date.now() > firstT)
            mouseClick(child(window, "goAButton"))
            settle(stack)
            compare(stack.depth, 2)
            compare(stack.currentItem, page)
            verify(page.argument.t > firstT)
        }

        function test_routerWindow_backStopsAtTheFirstPage() {
            const window = open(routerWindowComponent)
            const stack = child(window, "stack")
            mouseClick(child(window, "goBButton"))
            settle(stack)
            mouseClick(child(window, "backButton"))
            settle(stack)
            compare(stack.depth, 1)
            mouseClick(child(window, "backButton"))
            settle(stack)
            compare(stack.depth, 1)
            compare(AppExit.requestCount, 0)
        }

        function test_routerWindow_addsToTheRoutesItFinds() {
            Router.routes = { "/home": "qrc:/qt/qml/Tarvos/views/Home.qml" }
            open(routerWindowComponent)
            verify(Router.routes.hasOwnProperty("/home"))
            verify(Router.routes.hasOwnProperty("/a"))
            verify(Router.routes.hasOwnProperty("/b"))
        }

        function test_sequenceWindow_splashLoginMain() {
            const window = open(sequenceWindowComponent)
            compare(window.title, "Router Dual Mode Test")
            const stack = child(window, "stack")
            settle(stack)
            compare(Router.stackView, stack)
            compare(Object.keys(Router.routes).sort(), ["login", "main", "splash"])
            compare(stack.depth, 1)
            const splash = stack.currentItem
            compare(splash.objectName, "splashPage")
            compare(splash._route, "splash")
            compare(JSON.stringify(splash.argument), JSON.stringify({ boot: true }))
            compare(findChild(splash, "argumentLabel").text, "argument={\"boot\":true}")

            mouseClick(findChild(splash, "goLoginButton"))
            settle(stack)
            compare(stack.depth, 2)
            compare(stack.currentItem.objectName, "loginPage")
            compare(stack.currentItem.argument.from, "splash")

            mouseClick(findChild(stack.currentItem, "loginSuccessButton"))
            settle(stack)
            compare(stack.depth, 3)
            const main = stack.currentItem
            compare(main.objectName, "mainPage")
            compare(findChild(main, "argumentLabel").text, "argument={\"user\":\"demo\"}")

            mouseClick(findChild(main, "mainBackButton"))
            settle(stack)
            mouseClick(findChild(stack.currentItem, "loginBackButton"))
            settle(stack)
            compare(stack.depth, 1)
            compare(AppExit.requestCount, 0)
            compare(messages.texts("warning").concat(messages.texts("critical")), [])
        }
    }
}
