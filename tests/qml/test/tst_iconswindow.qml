import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures

// The icon window: every code point of the icon font's range, the glyphs the
// font has and empty samples for the others.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        IconsTest {}
    }

    MessageLog { id: messages }

    TestCase {
        id: testCase
        name: "IconsWindow"
        when: windowShown

        property var window: null

        function initTestCase() {
            messages.clear()
            window = windowComponent.createObject(root)
            verify(window)
        }

        function cleanupTestCase() {
            window.destroy()
        }

        function test_listsTheWholeRange() {
            const list = window.iconList
            compare(list.length, 4532)
            compare(list[0].name, "U+E700")
            compare(list[0].code, 0xE700)
            compare(list[list.length - 1].name, "U+F8B3")
            compare(list[list.length - 1].code, 0xF8B3)
            compare(findChild(window.contentItem, "countLabel").text, "图标数量：4532")
            verify(messages.texts("debug").some(text => text.indexOf("Icon count: 4532 Font status:") === 0),
                   "the count is written to the console")
        }

        function test_fontLoads() {
            tryCompare(findChild(window, "fluentFont"), "status", FontLoader.Ready)
            compare(findChild(window.contentItem, "statusLabel").text, "字体已加载")
        }

        function test_glyphs_onlyWhereTheFontHasThem_data() {
            return [
                { tag: "Cancel", code: 0xE711, glyph: "\uE711" },
                { tag: "BackSpaceQWERTY", code: 0xE750, glyph: "\uE750" },
                // Installed text fonts have glyphs here; they do not count.
                { tag: "not in the font", code: 0xE712, glyph: "" },
                { tag: "not in the font, another font has one", code: 0xF000, glyph: "" },
                { tag: "last of the range", code: 0xF8B3, glyph: "" }
            ]
        }

        function test_glyphs_onlyWhereTheFontHasThem(data) {
            tryCompare(findChild(window, "fluentFont"), "status", FontLoader.Ready)
            compare(window.glyph(data.code), data.glyph)
        }

        function test_everyCodePoint_getsACard() {
            const grid = findChild(window.contentItem, "grid")
            compare(grid.count, 4532)
            grid.positionViewAtEnd()
            tryVerify(() => grid.itemAtIndex(4531) !== null)
            const last = grid.itemAtIndex(4531)
            compare(findChild(last, "glyph").text, "")
        }
    }
}
