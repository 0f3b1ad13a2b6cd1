pragma Singleton
import QtQuick

// Navigation between pages on one page stack, single-top: navigating to a
// route whose page is already on the stack returns to that page. Also the
// place where two application-wide objects are published: the debug console
// (set by Main) and the scale connection (set by Home).
QtObject {
    // route -> page document URL or Component; only own entries are routes.
    property var routes: ({})
    property var debugWindow: null
    property var serialPortManager: null
    property var stackView: null

    function setStackView(sv) {
        stackView = sv
    }

    // A page receives `_route` and `argument`, and `_windowRegister` when one
    // is given; the register's `_to` is set to the page that ends up shown.
    function navigatePage(route, argument, windowRegister) {
        if (argument === undefined)
            argument = {}
        if (!stackView) {
            console.error("Router.stackView is not set; call Router.setStackView(stackView) first.")
            return
        }
        if (!routes || !Object.prototype.hasOwnProperty.call(routes, route)) {
            console.error("Not Found Route", route)
            return
        }
        const target = routes[route]
        if (target === null || target === undefined || target === "")
            return

        const properties = { "_route": route }
        if (windowRegister)
            properties._windowRegister = windowRegister
        properties.argument = argument

        const existing = _findPage(route)
        if (existing) {
            if (existing !== stackView.get(stackView.depth - 1))
                stackView.pop(existing)
            if (Object.prototype.hasOwnProperty.call(existing, "argument"))
                existing.argument = argument
            if (windowRegister)
                windowRegister._to = existing
            return
        }

        if (typeof stackView.push !== "function") {
            console.error("Router.stackView does not support push().")
            return
        }
        const page = stackView.push(target, properties)
        if (windowRegister)
            windowRegister._to = page
    }

    function navigate(route, argument, windowRegister) {
        navigatePage(route, argument, windowRegister)
    }

    // One page back; on the last page (or without a stack) the run ends.
    function back() {
        if (stackView && typeof stackView.pop === "function" && stackView.depth > 1) {
            stackView.pop()
            return
        }
        Qt.exit(0)
    }

    // The topmost page created for `route`, or null. Needs a stack that can
    // give a page by index and pop back to it.
    function _findPage(route) {
        if (typeof stackView.get !== "function" || typeof stackView.pop !== "function")
            return null
        for (let i = stackView.depth - 1; i >= 0; --i) {
            const page = stackView.get(i)
            if (page && page._route === route)
                return page
        }
        return null
    }
}
