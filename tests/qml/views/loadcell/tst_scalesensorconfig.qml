import QtQuick
import QtTest
import Tarvos

// The set-up dialog as the home page hosts it: size and place over the page,
// the ways it closes, what lasts from one opening to the next and its
// scrolling column.
Item {
    id: window
    width: 1280
    height: 720

    Item {
        id: page
        width: 1280
        height: 720
    }

    ScaleSetupTestCase {
        name: "ScaleSensorConfig"
        page: page

        function cleanup() {
            page.width = 1280
            page.height = 720
        }

        function test_geometryFollowsTheParent_data() {
            return [
                { tag: "main window", w: 1280, h: 720, rect: [150, 15, 980, 690] },
                { tag: "small page", w: 1000, h: 600, rect: [30, 15, 940, 570] },
                { tag: "odd free width", w: 1101, h: 721, rect: [61, 15, 980, 691] }
            ]
        }

        function test_geometryFollowsTheParent(data) {
            makeDialog()
            openDialog()
            // Resized while open: the dialog follows its page.
            page.width = data.w
            page.height = data.h
            compare([dialog.x, dialog.y, dialog.width, dialog.height], data.rect)
        }

        function test_geometryWithoutParent() {
            makeManager()
            dialog = createTemporaryObject(Qt.createComponent("qrc:/qt/qml/Tarvos/views/loadcell/ScaleSensorConfig.qml"),
                                           null, { serialPort: manager })
            compare([dialog.x, dialog.y, dialog.width, dialog.height], [0, 0, 980, 720])
        }

        function test_constants() {
            makeDialog()
            compare(dialog.paramLabelWidth, 92)
            compare(dialog.paramFieldWidth, 240)
            compare(dialog.iconChar(0xE711), "\uE711")
            compare(dialog.calibrationStage, 0)
            // A silent device holds each read-back step for 1.5 s.
            compare(child("scaleParameters")._bootstrapTimeoutMs, 1500)
            verify(dialog.modal)
        }

        function test_escapeClosesWithoutBackRequested() {
            makeDialog()
            const back = createTemporaryObject(signalSpyComponent, this, { target: dialog, signalName: "backRequested" })
            openDialog()
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(back.count, 0)
        }

        function test_closeButtonEmitsBackRequestedOnceThenCloses() {
            makeDialog()
            const back = createTemporaryObject(signalSpyComponent, this, { target: dialog, signalName: "backRequested" })
            openDialog()
            const closeButton = child("closeButton")
            compare([closeButton.width, closeButton.height], [36, 36])
            compare(closeButton.Accessible.name, "关闭")
            click(closeButton)
            tryCompare(dialog, "visible", false)
            compare(back.count, 1)
        }

        function test_closeButtonFaceFollowsTheIconFont() {
            makeDialog()
            openDialog()
            const face = child("closeButton").contentItem
            // Without the icon font (or before it has loaded) the face is "×".
            verify(face.text === "×" || face.text === "\uE711", face.text)
            if (face.text === "×")
                compare(face.font.family, Qt.application.font.family)
            compare(face.font.pixelSize, 20)
            verify(face.font.bold)
        }

        function test_outsidePressLeavesItOpen() {
            makeDialog()
            openDialog()
            mouseClick(page, 20, 20)
            mouseClick(page, 1270, 710)
            verify(dialog.opened)
        }

        function test_reopeningKeepsTheWizardStage() {
            makeDialog()
            openDialog()
            dialog.calibrationStage = 2
            closeDialog()
            openDialog()
            compare(child("calibration").stage, 2)
            compare(child("stepCard2State").text, "进行中")
            compare(child("stepCard1State").text, "已完成")
        }

        function test_openingResetsTheParameterForm() {
            makeDialog()
            openDialog()
            const field = child("fullScaleField")
            field.text = "123"
            child("filterStrengthComboBox").currentIndex = 3
            closeDialog()
            // Reset by the opening tap itself, before the dialog shows.
            dialog.open()
            compare(field.text, "")
            compare(child("filterStrengthComboBox").currentText, "自动")
            tryCompare(dialog, "opened", true)
        }

        function test_paramChangedLeavesTheDialogUnchanged() {
            makeDialog()
            openDialog()
            const before = [dialog.calibrationStage, dialog.opened, dialog.width, dialog.height]
            child("scaleParameters").paramChanged("unit", 1)
            compare([dialog.calibrationStage, dialog.opened, dialog.width, dialog.height], before)
        }

        function test_scrollAreaMovesVerticallyOnly() {
            makeDialog()
            openDialog()
            const area = child("scrollArea")
            compare(area.contentWidth, area.width)
            verify(area.contentHeight > area.height, "content " + area.contentHeight + " fits " + area.height)
            area.contentX = 40
            compare(area.contentX, 0)

            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            tryVerify(() => area.contentY > 0)
            const wheeled = area.contentY
            mouseDrag(area, area.width / 2, area.height - 20, 120, -200)
            tryVerify(() => area.contentY > wheeled)
            compare(area.contentX, 0)
        }

        function test_panelsInOrder() {
            makeDialog()
            openDialog()
            const port = child("serialPortPanel")
            const calibration = child("calibration")
            const parameters = child("scaleParameters")
            compare(port.width, child("scrollArea").width)
            compare(calibration.y, port.y + port.height + 10)
            compare(parameters.y, calibration.y + calibration.height + 10)
        }

        Component {
            id: signalSpyComponent
            SignalSpy {}
        }
    }
}
