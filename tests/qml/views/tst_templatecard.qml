import QtQuick
import QtTest
import Tarvos

// The drawn preview of a template card at 3 px per millimetre: canvas and
// box sizes with their minimums, captions and their sizes and alignment,
// lines, the QR placeholder squares and the error line; the rules as plain
// functions first, then as the card draws them.
Item {
    id: stage
    width: 800
    height: 600

    TestCase {
        id: testCase
        name: "TemplateCard"
        when: windowShown

        Component {
            id: cardComponent
            TemplateCard {
                templateId: "tpl"
                bodyText: "tpl"
                accentColor: Qt.rgba(0.23, 0.51, 0.96, 1)
                height: 400
            }
        }

        function makeCard(preview) {
            const card = createTemporaryObject(cardComponent, stage, { previewData: preview })
            verify(card)
            return card
        }

        // The drawn element boxes of a card, in list order.
        function boxes(card) {
            const canvas = findChild(card, "previewCanvas")
            const found = []
            for (let i = 0; i < canvas.children.length; ++i) {
                if (canvas.children[i].objectName === "previewElement")
                    found.push(canvas.children[i])
            }
            return found
        }

        function childNamed(item, objectName) {
            const found = []
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === objectName)
                    found.push(item.children[i])
            }
            return found
        }

        function test_canvasSize_data() {
            return [
                { tag: "empty map", preview: {}, width: 24, height: 32, line: "0.0 mm × 0.0 mm" },
                { tag: "80 x 90 mm", preview: { canvasWidthMm: 80, canvasHeightMm: 90, elements: [] },
                  width: 240, height: 270, line: "80.0 mm × 90.0 mm" },
                { tag: "smaller than the minimum", preview: { canvasWidthMm: 5, canvasHeightMm: 10, elements: [] },
                  width: 24, height: 32, line: "5.0 mm × 10.0 mm" },
                { tag: "fractions", preview: { canvasWidthMm: 50.04, canvasHeightMm: 30.25 },
                  width: 150.12, height: 90.75, line: "50.0 mm × 30.3 mm" }
            ]
        }

        function test_canvasSize(data) {
            const size = LabelPreview.canvasSize(data.preview)
            fuzzyCompare(size.width, data.width, 1e-9)
            fuzzyCompare(size.height, data.height, 1e-9)
            compare(LabelPreview.sizeLine(data.preview), data.line)

            const card = makeCard(data.preview)
            const canvas = findChild(card, "previewCanvas")
            fuzzyCompare(canvas.width, data.width, 1e-9)
            fuzzyCompare(canvas.height, data.height, 1e-9)
            compare(findChild(card, "sizeLine").text, data.line)
            verify(findChild(card, "sizeLine").visible)
            verify(findChild(card, "emptyPreviewLabel").visible)
            compare(findChild(card, "emptyPreviewLabel").text, "暂无预览元素")
            verify(!findChild(card, "errorLine").visible)
        }

        function test_canvas_shrinksToFitAndIsNeverEnlarged() {
            compare(LabelPreview.fitScale(200, 300, 100, 100), 1)
            compare(LabelPreview.fitScale(120, 300, 240, 270), 0.5)
            compare(LabelPreview.fitScale(240, 135, 240, 270), 0.5)

            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90, elements: [] })
            const viewport = findChild(card, "previewViewport")
            const canvas = findChild(card, "previewCanvas")
            compare(viewport.width, 268 - 20 - 20)
            verify(canvas.scale < 1)
            fuzzyCompare(canvas.scale, Math.min(viewport.width / 240, viewport.height / 270), 1e-9)
            fuzzyCompare(canvas.x + canvas.width / 2, viewport.width / 2, 0.5)
        }

        function test_elementBoxes_data() {
            return [
                { tag: "placed in millimetres", element: { type: "text", x: 10, y: 5, width: 20, height: 8 },
                  x: 30, y: 15, width: 60, height: 24, radius: 2 },
                { tag: "minimum size", element: { type: "text", x: 0, y: 0, width: 1, height: 1 },
                  x: 0, y: 0, width: 6, height: 4, radius: 2 },
                { tag: "missing values", element: { type: "barcode" }, x: 0, y: 0, width: 6, height: 4, radius: 2 },
                { tag: "qrcode corners", element: { type: "qrcode", x: 1, y: 2, width: 10, height: 10 },
                  x: 3, y: 6, width: 30, height: 30, radius: 4 }
            ]
        }

        function test_elementBoxes(data) {
            const box = LabelPreview.elementBox(data.element)
            compare(box.x, data.x)
            compare(box.y, data.y)
            compare(box.width, data.width)
            compare(box.height, data.height)
            compare(box.radius, data.radius)

            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90, elements: [data.element] })
            const drawn = boxes(card)
            compare(drawn.length, 1)
            compare(drawn[0].x, data.x)
            compare(drawn[0].y, data.y)
            compare(drawn[0].width, data.width)
            compare(drawn[0].height, data.height)
            compare(drawn[0].radius, data.radius)
            verify(drawn[0].clip)
            verify(!findChild(card, "emptyPreviewLabel").visible)
        }

        function test_captions_data() {
            return [
                { tag: "text content", element: { type: "text", content: "禾田", variable: "name" }, caption: "禾田" },
                { tag: "text variable", element: { type: "text", content: "", variable: "name" }, caption: "name" },
                { tag: "text without either", element: { type: "text" }, caption: "文本" },
                { tag: "barcode", element: { type: "barcode", content: "690" }, caption: "条码" },
                { tag: "qrcode", element: { type: "qrcode" }, caption: "二维码" },
                { tag: "table", element: { type: "table" }, caption: "表格" },
                { tag: "rect", element: { type: "rect", content: "x" }, caption: "" },
                { tag: "other kind", element: { type: "image" }, caption: "" }
            ]
        }

        function test_captions(data) {
            compare(LabelPreview.elementText(data.element), data.caption)
            const element = Object.assign({ x: 1, y: 1, width: 20, height: 10 }, data.element)
            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90, elements: [element] })
            const caption = findChild(boxes(card)[0], "caption")
            compare(caption.text, data.caption)
            compare(caption.textFormat, Text.PlainText)
            compare(caption.elide, Text.ElideNone)
        }

        function test_captionSizes_data() {
            return [
                { tag: "font 14", element: { type: "text", fontSize: 14, height: 20 }, size: 11.1125 },
                { tag: "font 12", element: { type: "text", fontSize: 12, height: 20 }, size: 9.525 },
                { tag: "no font size", element: { type: "text", height: 20 }, size: 9.525 },
                { tag: "font size 0", element: { type: "text", fontSize: 0, height: 20 }, size: 9.525 },
                { tag: "limited by the box", element: { type: "text", fontSize: 40, height: 3 }, size: 7 },
                { tag: "box height less 2", element: { type: "text", fontSize: 40, height: 4 }, size: 10 },
                { tag: "1 mm high", element: { type: "text", fontSize: 14, height: 1 }, size: 7 },
                { tag: "placeholder, tall box", element: { type: "barcode", height: 20 }, size: 12 },
                { tag: "placeholder, 1 mm high", element: { type: "table", height: 1 }, size: 7 },
                { tag: "placeholder, 3 mm high", element: { type: "qrcode", width: 10, height: 3 }, size: 7 }
            ]
        }

        function test_captionSizes(data) {
            const boxHeight = LabelPreview.elementBox(data.element).height
            const size = data.element.type === "text"
                    ? LabelPreview.fontPixelSize(data.element, LabelPreview.pixelsPerMillimeter, boxHeight)
                    : LabelPreview.placeholderPixelSize(boxHeight)
            fuzzyCompare(size, data.size, 1e-9)
            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90, elements: [data.element] })
            compare(findChild(boxes(card)[0], "caption").font.pixelSize, Math.round(data.size))
        }

        function test_textAlignment_data() {
            return [
                { tag: "center", align: "center", word: "center", drawn: Text.AlignHCenter },
                { tag: "MIDDLE", align: "MIDDLE", word: "center", drawn: Text.AlignHCenter },
                { tag: "right", align: "right", word: "right", drawn: Text.AlignRight },
                { tag: "End", align: "End", word: "right", drawn: Text.AlignRight },
                { tag: "justify", align: "justify", word: "left", drawn: Text.AlignLeft },
                { tag: "missing", align: undefined, word: "left", drawn: Text.AlignLeft }
            ]
        }

        function test_textAlignment(data) {
            const element = { type: "text", content: "价格", x: 0, y: 0, width: 30, height: 10, textAlign: data.align }
            compare(LabelPreview.horizontalAlignment(element), data.word)
            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90, elements: [element] })
            const caption = findChild(boxes(card)[0], "caption")
            compare(caption.horizontalAlignment, data.drawn)
            compare(caption.verticalAlignment, Text.AlignTop)
            compare(caption.wrapMode, Text.NoWrap)
        }

        function test_placeholderCaption_isWrappedAndCentred() {
            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90,
                                    elements: [{ type: "barcode", width: 20, height: 10 }] })
            const caption = findChild(boxes(card)[0], "caption")
            compare(caption.wrapMode, Text.WordWrap)
            compare(caption.horizontalAlignment, Text.AlignHCenter)
            compare(caption.verticalAlignment, Text.AlignVCenter)
        }

        function test_lines_data() {
            return [
                { tag: "wide", width: 10, height: 5, bar: { x: 0, y: 7, width: 30, height: 1 } },
                { tag: "tall", width: 2, height: 10, bar: { x: 2.5, y: 0, width: 1, height: 30 } },
                { tag: "square", width: 4, height: 4, bar: { x: 0, y: 5.5, width: 12, height: 1 } }
            ]
        }

        function test_lines(data) {
            const element = { type: "line", x: 0, y: 0, width: data.width, height: data.height }
            const geometry = LabelPreview.elementBox(element)
            compare(LabelPreview.lineBar(geometry.width, geometry.height), data.bar)

            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90, elements: [element] })
            const box = boxes(card)[0]
            const bar = findChild(box, "lineBar")
            verify(bar.visible)
            compare(bar.x, data.bar.x)
            compare(bar.y, data.bar.y)
            compare(bar.width, data.bar.width)
            compare(bar.height, data.bar.height)
            verify(!findChild(box, "caption").visible, "a line has no caption")
            compare(box.border.width, 0)
        }

        function test_rect_isAnOutlineOnly() {
            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90,
                                    elements: [{ type: "rect", width: 10, height: 10 }, { type: "text", width: 10, height: 10 }] })
            const drawn = boxes(card)
            compare(drawn[0].border.width, 1)
            compare(drawn[1].border.width, 0)
            verify(!findChild(drawn[0], "lineBar").visible)
        }

        function test_qrPlaceholder() {
            const squares = LabelPreview.qrSquares(30)
            compare(squares.length, 9)
            compare(squares.map(s => s.x), [4, 12, 20, 4, 12, 20, 4, 12, 20])
            compare(squares.map(s => s.y), [4, 4, 4, 12, 12, 12, 20, 20, 20])
            compare(squares.map(s => s.side), [6, 6, 6, 6, 6, 6, 6, 6, 6])
            compare(squares.map(s => s.dark), [true, false, true, true, false, true, true, false, true])
            compare(LabelPreview.qrSquares(6)[1].side, 2, "side at least 2")
            compare(LabelPreview.qrSquares(6)[1].x, 8)

            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90,
                                    elements: [{ type: "qrcode", x: 2, y: 2, width: 10, height: 10 }] })
            const box = boxes(card)[0]
            const drawn = childNamed(box, "qrSquare")
            compare(drawn.length, 9)
            compare(drawn.map(s => s.x), [4, 12, 20, 4, 12, 20, 4, 12, 20])
            compare(drawn[0].width, 6)
            verify(Qt.colorEqual(drawn[0].color, "black"))
            verify(Qt.colorEqual(drawn[1].color, "white"))
            compare(drawn[4].border.width, 1)
            compare(findChild(box, "caption").text, "二维码")
        }

        function test_laterElementsAreDrawnOverEarlierOnes() {
            const card = makeCard({ canvasWidthMm: 80, canvasHeightMm: 90,
                                    elements: [{ type: "text", content: "下" }, { type: "text", content: "上" }] })
            const drawn = boxes(card)
            compare(findChild(drawn[0], "caption").text, "下")
            compare(findChild(drawn[1], "caption").text, "上")
        }

        function test_errorLine_data() {
            return [
                { tag: "unknown id", preview: { templateId: "gone", error: "Unknown template id." } },
                { tag: "empty id", preview: { templateId: "  ", error: "Template id is empty." } }
            ]
        }

        function test_errorLine(data) {
            const card = makeCard(data.preview)
            const error = findChild(card, "errorLine")
            verify(error.visible)
            compare(error.text, data.preview.error)
            compare(error.textFormat, Text.PlainText)
            compare(error.wrapMode, Text.WrapAnywhere)
            verify(Qt.colorEqual(error.color, "#B42318"))
            verify(!findChild(card, "previewViewport").visible)
            verify(!findChild(card, "sizeLine").visible)
        }

        function test_selectedLook_followsTheAccent() {
            const card = makeCard({})
            compare(card.border.width, 1)
            card.selected = true
            compare(card.border.width, 2)
            verify(Qt.colorEqual(card.color, Qt.rgba(0.23, 0.51, 0.96, 0.12)))
            card.accentColor = Qt.rgba(1, 0, 0, 1)
            verify(Qt.colorEqual(card.border.color, Qt.rgba(1, 0, 0, 0.70)))
        }

        function test_click_emitsSelectedChangedByUser() {
            const card = makeCard({})
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'selectedChangedByUser' }", testCase)
            spy.target = card
            mouseClick(card, 10, 10, Qt.RightButton)
            compare(spy.count, 0, "left clicks only")
            mouseClick(card, card.width / 2, card.height / 2)
            compare(spy.count, 1)
        }
    }
}
