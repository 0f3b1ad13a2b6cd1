/*
 * Tests PointerPress's shared instance and its isOn(item) query. Each test creates a 300 by 200
 * window with one field of 70 by 32 at (50, 40). WindowLayer records what isOn answers as each
 * press and release reaches the window, and QSignalSpy counts finished. Cleanup deletes the window
 * and waits until the field is no longer reported as pressed.
 */
#include "app/pointerpress.h"

#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands in for the pop-up layer: a filter on the window, installed after
// PointerPress exists, that asks where each press and release landed while
// the window has not yet handled it.
class WindowLayer : public QObject
{
public:
    WindowLayer(QQuickWindow *window, QQuickItem *field)
        : m_field(field)
    {
        // Qt calls the filter installed last first, so this one sees each event before the
        // window's own handling.
        window->installEventFilter(this);
    }

    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const char *kind = nullptr;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            kind = "press";
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
            kind = "release";
            break;
        default:
            // Other events are neither recorded nor stopped.
            return false;
        }
        seen << QStringLiteral("%1 %2").arg(QLatin1String(kind),
                                           PointerPress::sharedInstance()->isOn(m_field)
                                                   ? QStringLiteral("on the field")
                                                   : QStringLiteral("elsewhere"));
        // Returning false lets the event go on to the window.
        return false;
    }

private:
    QQuickItem *m_field;
};

} // namespace

class TestPointerPress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pressIsKnownBeforeTheWindowHandlesIt_data();
    void pressIsKnownBeforeTheWindowHandlesIt();
    void hiddenItemIsNeverPressed();
    void laterPressOutlastsTheEarlierOnesEnd();

private:
    void press(bool touch, QPoint at);
    void release(bool touch, QPoint at);

    QQuickWindow *m_window = nullptr;
    QQuickItem *m_field = nullptr;
    QPointingDevice *m_touchScreen = nullptr;
};

void TestPointerPress::init()
{
    // Creates the shared instance before each window, so it already exists when a WindowLayer
    // installs its filter.
    PointerPress::sharedInstance();
    m_window = new QQuickWindow;
    m_window->resize(300, 200);
    m_field = new QQuickItem(m_window->contentItem());
    m_field->setPosition(QPointF(50, 40));
    m_field->setSize(QSizeF(70, 32));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // One touch device serves every test; it is created during the first init only.
    if (!m_touchScreen)
        m_touchScreen = QTest::createTouchDevice();
}

void TestPointerPress::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // QTRY retries until no press is reported on the field, so a press left over from one test
    // cannot reach the next.
    QTRY_VERIFY(!PointerPress::sharedInstance()->isOn(m_field));
}

void TestPointerPress::press(bool touch, QPoint at)
{
    if (touch)
        QTest::touchEvent(m_window, m_touchScreen).press(0, at, m_window);
    else
        QTest::mousePress(m_window, Qt::LeftButton, {}, at);
}

void TestPointerPress::release(bool touch, QPoint at)
{
    if (touch)
        QTest::touchEvent(m_window, m_touchScreen).release(0, at, m_window);
    else
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, at);
}

void TestPointerPress::pressIsKnownBeforeTheWindowHandlesIt_data()
{
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("where");
    // The field covers x 50 to 119 and y 40 to 71. (119, 71) is its last pixel, (60, 73) lies just
    // below it and (130, 50) to its right.
    QTest::newRow("mouse on the field") << false << QPoint(60, 50) << QStringLiteral("on the field");
    QTest::newRow("mouse beside it") << false << QPoint(130, 50) << QStringLiteral("elsewhere");
    QTest::newRow("finger on the field") << true << QPoint(119, 71) << QStringLiteral("on the field");
    QTest::newRow("finger below it") << true << QPoint(60, 73) << QStringLiteral("elsewhere");
}

// The press is known from its press until its release has been handled;
// then `finished` comes, once.
void TestPointerPress::pressIsKnownBeforeTheWindowHandlesIt()
{
    QFETCH(bool, touch);
    QFETCH(QPoint, at);
    QFETCH(QString, where);
    WindowLayer layer(m_window, m_field);
    QSignalSpy finished(PointerPress::sharedInstance(), &PointerPress::finished);

    press(touch, at);
    release(touch, at);
    QCOMPARE(layer.seen, QStringList({QStringLiteral("press ") + where,
                                      QStringLiteral("release ") + where}));
    // finished may arrive after the release call returns, so it is awaited. The 20 ms wait then
    // checks that it does not come a second time.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!PointerPress::sharedInstance()->isOn(m_field));
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
}

void TestPointerPress::hiddenItemIsNeverPressed()
{
    m_field->setVisible(false);
    QTest::mousePress(m_window, Qt::LeftButton, {}, QPoint(60, 50));
    QVERIFY(!PointerPress::sharedInstance()->isOn(m_field));
    // A null item must also never be reported as pressed.
    QVERIFY(!PointerPress::sharedInstance()->isOn(nullptr));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, QPoint(60, 50));
}

// Taps in quick succession: the end of the first, handled after the second
// has begun, leaves the second under way.
void TestPointerPress::laterPressOutlastsTheEarlierOnesEnd()
{
    QSignalSpy finished(PointerPress::sharedInstance(), &PointerPress::finished);
    QTest::mousePress(m_window, Qt::LeftButton, {}, QPoint(130, 50));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, QPoint(130, 50));
    // The second press, on the field, comes 400 ms after the first tap, which pressed beside the
    // field.
    QTest::mousePress(m_window, Qt::LeftButton, {}, QPoint(60, 50), 400);
    // The first tap's finished arrives while the second press is still down, and the field stays
    // reported as pressed.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(PointerPress::sharedInstance()->isOn(m_field));
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, QPoint(60, 50));
    // Only the second release brings the second finished.
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(!PointerPress::sharedInstance()->isOn(m_field));
}

QTEST_MAIN(TestPointerPress)
#include "tst_pointerpress.moc"
