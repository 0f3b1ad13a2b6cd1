import QtQuick
import QtTest

// Pictures of the widgets for people to look at, saved into the working
// folder (the build's screenshots folder); nothing compares their pixels.
TestCase {
    id: testCase
    name: "WidgetsGallery"
    when: windowShown

    Component {
        id: galleryComponent
        WidgetsGallery {}
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "opened" }
    }

    function openedSpy(popup) {
        return createTemporaryObject(spyComponent, testCase, { target: popup })
    }

    function shoot(gallery, fileName) {
        const popups = [gallery.toast, gallery.keypadPopup, gallery.keyboardPopup, gallery.confirmDialog,
                        findChild(gallery.picker, "calendarPopup")]
        tryVerify(() => popups.every(popup => !popup.enter.running && !popup.exit.running))
        waitForRendering(gallery.contentItem)
        const image = grabImage(gallery.contentItem)
        compare(image.width, 1280)
        compare(image.height, 720)
        image.save(fileName)
    }

    function test_pictures() {
        const gallery = createTemporaryObject(galleryComponent, testCase)
        verify(gallery)
        verify(waitForRendering(gallery.contentItem))

        const keypadOpened = openedSpy(gallery.keypadPopup)
        const keyboardOpened = openedSpy(gallery.keyboardPopup)
        const toastOpened = openedSpy(gallery.toast)
        gallery.toast.notify("打印成功", "success")
        gallery.keypadPopup.openBelow(gallery.priceField)
        gallery.keyboardPopup.text = gallery.searchField.text
        gallery.keyboardPopup.openBelow(gallery.searchField)
        keypadOpened.wait()
        keyboardOpened.wait()
        toastOpened.wait()
        shoot(gallery, "widgets-gallery.png")

        gallery.keypadPopup.close()
        gallery.keyboardPopup.close()
        const dialogOpened = openedSpy(gallery.confirmDialog)
        gallery.toast.notify("网络请求失败：连接被拒绝 (connection refused)，请稍后重试", "error")
        gallery.confirmDialog.open()
        dialogOpened.wait()
        tryVerify(() => !gallery.keypadPopup.visible && !gallery.keyboardPopup.visible)
        shoot(gallery, "widgets-confirm.png")
        gallery.confirmDialog.close()
        tryVerify(() => !gallery.confirmDialog.visible)

        const calendar = findChild(gallery.picker, "calendarPopup")
        const calendarOpened = openedSpy(calendar)
        mouseClick(gallery.picker, 20, 20)
        calendarOpened.wait()
        shoot(gallery, "widgets-datetime.png")
    }
}
