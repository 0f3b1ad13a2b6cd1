import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvos

// A non-modal pop-up that opens next to the field the operator touched: the
// common part of the two on-screen keyboard pop-ups.
Popup {
    id: popup

    property var _anchorItem: null
    property var _deferredAnchor: null
    // The keys still take taps while the pop-up closes; a confirmation
    // must not act twice.
    readonly property bool closing: closingState.closing

    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}

    function openBelow(item) {
        if (item === null || item === undefined) {
            open()
            return
        }
        _anchorItem = item
        _positionPopup(item)
        open()
        // Once shown the pop-up may have its final size: place it again.
        _deferredAnchor = item
        Qt.callLater(_placeAgain)
    }

    // Whether the press under way began on the item the pop-up was opened
    // next to. Such a press closes the pop-up (it lies outside it) before
    // that item has seen it.
    function pressIsOnAnchor() {
        return _anchorItem ? PointerPress.isOn(_anchorItem) : false
    }

    function _placeAgain() {
        if (visible && _anchorItem !== null && _anchorItem === _deferredAnchor)
            _positionPopup(_anchorItem)
        _deferredAnchor = null
    }

    function _popupWidth() {
        return Math.max(width, implicitWidth, contentItem ? contentItem.implicitWidth : 0)
    }

    function _popupHeight() {
        return Math.max(height, implicitHeight, contentItem ? contentItem.implicitHeight : 0)
    }

    // A corner of the item, through screen coordinates, in host coordinates.
    function _toHost(host, item, x, y) {
        const onScreen = item.mapToGlobal(x, y)
        return host.mapFromGlobal(onScreen.x, onScreen.y)
    }

    function _positionPopup(item) {
        if (!item)
            return
        const window = item.Window.window
        const host = window ? window.contentItem : null
        if (!host)
            return
        parent = host
        const topLeft = _toHost(host, item, 0, 0)
        const field = {
            left: topLeft.x,
            top: topLeft.y,
            right: _toHost(host, item, item.width, 0).x,
            bottom: _toHost(host, item, 0, item.height).y
        }
        const spot = PopupPlacement.choose(field, _popupWidth(), _popupHeight(), host.width, host.height)
        x = spot.x
        y = spot.y
    }

    PopupClosingState {
        id: closingState
        popup: popup
    }

    onOpened: {
        if (_anchorItem)
            _positionPopup(_anchorItem)
    }
    onClosed: _anchorItem = null
}
