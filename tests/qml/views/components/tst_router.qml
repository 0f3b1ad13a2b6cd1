import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures

// The page router over a real StackView.
Item {
    id: root
    width: 400
    height: 300

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component {
        id: pageComponent
        Item {
            property string _route: ""
            property var argument
            property var _windowRegister
        }
    }

    // A page that does not take part in single-top navigation.
    Component {
        id: plainPageComponent
        Item {}
    }

    MessageLog { id: messages }

    TestCase {
        name: "Router"
        when: windowShown

        function init() {
            stack.clear(StackView.Immediate)
            Router.setStackView(stack)
            Router.routes = { "/a": pageComponent, "/b": pageComponent, "/plain": plainPageComponent,
                              "/empty": "", "/null": null }
            messages.clear()
            AppExit.reset()
        }

        function cleanupTestCase() {
            stack.clear(StackView.Immediate)
            Router.setStackView(null)
            Router.routes = {}
        }

        function test_navigate_createsPageWithRouteAndArgument() {
            Router.navigate("/a", { id: 7 })
            compare(stack.depth, 1)
            compare(stack.currentItem._route, "/a")
            compare(stack.currentItem.argument.id, 7)
            compare(stack.currentItem._windowRegister, undefined)
        }

        function test_navigate_withoutArgument_givesAFreshEmptyObject() {
            Router.navigatePage("/a")
            const first = stack.currentItem.argument
            compare(JSON.stringify(first), "{}")
            Router.navigatePage("/a")
            compare(JSON.stringify(stack.currentItem.argument), "{}")
            verify(stack.currentItem.argument !== first)
        }

        function test_navigateToTopPage_replacesArgumentOnly() {
            Router.navigate("/a", { n: 1 })
            const page = stack.currentItem
            Router.navigate("/a")
            compare(stack.depth, 1)
            compare(stack.currentItem, page)
            compare(JSON.stringify(page.argument), "{}")
        }

        function test_navigateToLowerPage_popsBackToIt() {
            const register = { _to: null }
            Router.navigate("/a", { n: 1 })
            const pageA = stack.currentItem
            Router.navigate("/b")
            compare(stack.depth, 2)
            Router.navigate("/a", { n: 2 }, register)
            compare(stack.depth, 1)
            compare(stack.currentItem, pageA)
            compare(pageA.argument.n, 2)
            compare(register._to, pageA)
        }

        function test_windowRegister_receivesTheCreatedPage() {
            const register = { _to: null }
            Router.navigate("/b", {}, register)
            compare(register._to, stack.currentItem)
            compare(stack.currentItem._windowRegister, register)
        }

        function test_pageWithoutRoute_isCreatedAgain() {
            Router.navigate("/plain")
            Router.navigate("/plain")
            compare(stack.depth, 2)
        }

        function test_routeToUrl_createsPageFromTheDocument() {
            Router.routes = { "/url": Qt.resolvedUrl("RoutedPage.qml") }
            Router.navigate("/url", { text: "x" })
            compare(stack.depth, 1)
            compare(stack.currentItem.objectName, "routedPage")
            compare(stack.currentItem.argument.text, "x")
        }

        function test_refusals_data() {
            return [
                { tag: "no stack", stack: null, route: "/a",
                  message: "Router.stackView is not set; call Router.setStackView(stackView) first." },
                { tag: "unknown route", stack: stack, route: "/nowhere", message: "Not Found Route /nowhere" },
                { tag: "inherited member", stack: stack, route: "toString", message: "Not Found Route toString" },
                { tag: "empty target", stack: stack, route: "/empty", message: "" },
                { tag: "null target", stack: stack, route: "/null", message: "" }
            ]
        }

        function test_refusals(data) {
            Router.setStackView(data.stack)
            Router.navigate(data.route)
            compare(stack.depth, 0)
            compare(messages.texts("critical"), data.message ? [data.message] : [])
        }

        function test_stackWithoutPush_isReported() {
            Router.setStackView({ depth: 0 })
            Router.navigate("/a")
            compare(messages.texts("critical"), ["Router.stackView does not support push()."])
        }

        // Without get and pop there is no single-top search: every
        // navigation pushes.
        function test_stackWithPushOnly_alwaysPushes() {
            const pushed = []
            Router.setStackView({ depth: 0, push: function(target, properties) {
                pushed.push(properties)
                return properties
            } })
            const register = { _to: null }
            Router.navigate("/a", { n: 1 })
            Router.navigate("/a", { n: 2 }, register)
            compare(pushed.length, 2)
            compare(pushed[1].argument.n, 2)
            compare(pushed[1]._route, "/a")
            compare(register._to, pushed[1])
        }

        function test_back_popsAllButTheLastPage() {
            Router.navigate("/a")
            Router.navigate("/b")
            Router.back()
            compare(stack.depth, 1)
            compare(stack.currentItem._route, "/a")
            compare(AppExit.requestCount, 0)
        }

        function test_back_onTheLastPageEndsTheRunWithZero_data() {
            return [
                { tag: "one page", pages: 1, hasStack: true },
                { tag: "no page", pages: 0, hasStack: true },
                { tag: "no stack", pages: 0, hasStack: false }
            ]
        }

        function test_back_onTheLastPageEndsTheRunWithZero(data) {
            for (let i = 0; i < data.pages; ++i)
                Router.navigate(i === 0 ? "/a" : "/b")
            if (!data.hasStack)
                Router.setStackView(null)
            Router.back()
            compare(stack.depth, data.pages)
            compare(AppExit.requestCount, 1)
            compare(AppExit.lastCode, 0)
        }
    }
}
