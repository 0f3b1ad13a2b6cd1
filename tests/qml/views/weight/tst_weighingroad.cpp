/*
 * Drives one weighed item through the application with real parts and real clicks through UiProbe.
 * initTestCase starts the socket printer, the private CUPS scheduler and its raw queue, and the
 * scripted scale. It makes the scale's path enumerable, writes the station settings and two
 * products without search texts, then loads Main once. The cases share that one window, ticket,
 * database and print queue in declaration order, so cases restore settings they change, and most
 * leave the ticket empty through auto-clear, deleteItem or clearTicket. Results are read from the
 * screen, from the TSPL the printer received set against a label rendered here, and from log_entry
 * rows read back with sqlite3.
 */
#include "app/settingsstore.h"
#include "app/startup.h"
#include "cupsscheduler.h"
#include "databasetestsupport.h"
#include "database/localdatabase.h"
#include "fakeportenumerators.h"
#include "labelprinterprofiles.h"
#include "print/document/printdocument.h"
#include "print/encoders/tsplencoder.h"
#include "print/service/printservice.h"
#include "print/templates/jsonlabeltemplate.h"
#include "printtestbed.h"
#include "scriptedscale.h"
#include "socketprinter.h"
#include "testpaths.h"
#include "tsplreader.h"
#include "uiprobe.h"

#include <QDateTime>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

#include <memory>

// The road of one weighed item, with the real parts: a scripted scale on a
// pseudo-terminal, the application's database file, the print service with a
// private CUPS scheduler whose raw queue leads to a socket printer, and Main
// loaded as the application loads it. The operator's steps are real clicks.
class WeighingRoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void road_weighPrintAndLog();
    void touchButtons_areDrawnAtTheirSize();
    void overload_showsTheBadgeAndRefusesWeighing();
    void queueStopsBeforeTheSecondRow_onlyTheUnprintedRowStays();
    void typedPrice_tappedStraightOnPrint_isThePrintedPrice();
    void typedWeight_tappedStraightOnWeigh_givesWayToTheScale();
    void negativeReading_isNotSold();
    // Removes the print queue and restores nothing, so it has to stay the last case.
    void noPrinter_refusesPrinting();

private:
    void pickProduct(const QString &letters, const QString &name);
    void sendWeightLine(const QByteArray &line);
    QStringList sqliteRows(const QString &query);
    QStringList logRows(const QString &where = QString());
    QList<TsplCommand> expectedLabel(const QVariantMap &texts, int copies);
    QObject *ticketToast();
    QStringList ticketNames();
    QQuickItem *selectedTicketRow();
    QObject *ticketKeypad();
    void tapKeys(const QString &keys);
    void clearTicket();
    void expectToast(const QString &text, const QString &type);

    // Records every job the CUPS queue delivers, which the cases count and parse.
    SocketPrinter m_printer;
    CupsScheduler m_cups;
    ScriptedScale m_scale;
    // Lists the scale's pseudo-terminal among the ports while it lives; reset only after the
    // engine is gone.
    std::unique_ptr<ScopedPortEnumeratorFactory> m_ports;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by the engine, which is its parent.
    PrintService *m_service = nullptr;
    QQuickWindow *m_window = nullptr;
    UiProbe m_ui;
};

void WeighingRoadTest::initTestCase()
{
    QString error;
    // The printer starts first because the raw queue is pointed at its port.
    QVERIFY2(m_printer.start(&error), qPrintable(error));
    QVERIFY2(m_cups.start(&error), qPrintable(error));
    QVERIFY2(m_cups.addRawQueue(shopPrinter().id, m_printer.port(), {}, &error),
             qPrintable(error));
    QVERIFY2(m_scale.start(), qPrintable(m_scale.lastError()));
    const QString port = m_scale.portPath();
    // The factory hands out an enumerator that adds the scale's path, so the application can find
    // the pseudo-terminal.
    m_ports = std::make_unique<ScopedPortEnumeratorFactory>(
            [port] { return std::make_unique<ExtraPathPortEnumerator>(QStringList{port}); });

    // 1. What the station was set up with.
    Startup::setApplicationIdentity();
    // Settings are written before Main loads, so the application starts with them: two copies give
    // the "PRINT 2" the road checks, and the unit setting gives the 公斤 it shows.
    SettingsStore *settings = SettingsStore::sharedInstance();
    settings->setValue(QStringLiteral("serial/portName"), port);
    settings->setValue(QStringLiteral("serial/baudRate"), 115200);
    settings->setValue(QStringLiteral("scale/unit"), 0);
    settings->setValue(QStringLiteral("system/printCopies"), 2);
    settings->setValue(QStringLiteral("system/printSelectedRow"), true);
    settings->setValue(QStringLiteral("system/printAutoRecord"), true);
    settings->setValue(QStringLiteral("system/printAutoClear"), true);
    settings->setValue(QStringLiteral("print/selectedTemplateId"), QStringLiteral("tpl2"));

    LocalDatabase *database = LocalDatabase::sharedInstance();
    QVERIFY2(database->initialize(), qPrintable(database->lastError()));
    QVERIFY2(database->createCategory(QStringLiteral("水果")), qPrintable(database->lastError()));
    // The new category's id, taken from the first entry of the list.
    const int fruit = database->getCategoryList().constFirst().toMap().value(QStringLiteral("Id")).toInt();
    // No search texts: the application's back-fill gives them after start.
    QVERIFY2(database->createProduct(QStringLiteral("苹果"), fruit, QStringLiteral("斤"), 6.8),
             qPrintable(database->lastError()));
    QVERIFY2(database->createProduct(QStringLiteral("香蕉"), fruit, QStringLiteral("斤"), 3.5),
             qPrintable(database->lastError()));
    // No product has a search text yet, so step 1 of the road shows the application's back-fill at
    // work.
    QCOMPARE(sqliteRows(QStringLiteral("SELECT name FROM product WHERE pinyin <> ''")), QStringList());

    // As the application starts: one print service set before Main loads.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_service = new PrintService(m_engine.get());
    // Set before Main loads, so Main's bindings find the service when they are created.
    m_engine->rootContext()->setContextProperty(QStringLiteral("printService"), m_service);
    Startup::loadRootDocument(*m_engine);
    // Main must give exactly one root object, and it must be a window.
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_ui.setWindow(m_window);
}

void WeighingRoadTest::cleanupTestCase()
{
    // Teardown runs in the reverse order of set-up: the engine, and with it the service and
    // window, go before the port list, scale, scheduler and printer.
    m_engine.reset();
    m_ports.reset();
    m_scale.stop();
    m_cups.stop();
    m_printer.stop();
}

void WeighingRoadTest::sendWeightLine(const QByteArray &line)
{
    // Each scale line ends in CR LF.
    QVERIFY(m_scale.writeBytes(line + "\r\n"));
}

// Letters on the picker's letter pop-up, "↩", then a press on the card.
void WeighingRoadTest::pickProduct(const QString &letters, const QString &name)
{
    QQuickItem *picker = m_ui.item(QStringLiteral("productList"));
    QVERIFY(picker);
    m_ui.click(m_ui.item(QStringLiteral("searchField"), picker));
    // The letter pop-up belongs to the picker and is opened by the click on the search field.
    QObject *popup = picker->property("keyboardPopup").value<QObject *>();
    QTRY_VERIFY(popup->property("opened").toBool());
    auto *keys = popup->property("contentItem").value<QQuickItem *>();
    // The pop-up starts from the field's last search.
    for (int i = popup->property("text").toString().size(); i > 0; --i)
        m_ui.click(m_ui.item(QStringLiteral("key_backspace"), keys));
    QCOMPARE(popup->property("text").toString(), QString());
    for (const QChar letter : letters)
        m_ui.click(m_ui.item(QStringLiteral("key_") + letter, keys));
    m_ui.click(m_ui.item(QStringLiteral("key_confirm"), keys));
    QTRY_VERIFY(!popup->property("visible").toBool());

    QQuickItem *card = nullptr;
    // Waits until a first card exists, then until it shows the expected name, as the list can
    // still hold the previous search's results.
    QTRY_VERIFY((card = m_ui.item(QStringLiteral("productCard0"), picker)) != nullptr);
    QTRY_COMPARE(m_ui.item(QStringLiteral("cardName"), card)->property("text").toString(), name);
    m_ui.click(card);
}

// The rows of a query, as sqlite3 prints them from the database file.
QStringList WeighingRoadTest::sqliteRows(const QString &query)
{
    // sqlite3 prints one row per line with fields joined by '|'; empty lines are skipped, so a
    // query with no rows gives an empty list.
    return DatabaseTestSupport::sqlite3(LocalDatabase::sharedInstance()->databasePath(), query)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Rows of the log table.
QStringList WeighingRoadTest::logRows(const QString &where)
{
    // Seven fields per row in id order; where is inserted as given, such as "WHERE id > 3".
    return sqliteRows(QStringLiteral("SELECT name, weight, unit, unit_price, total_amount, type, occurred_at "
                                     "FROM log_entry %1 ORDER BY id").arg(where));
}

// The stream the 50 × 30 mm template gives for these texts, rendered here
// with the same fonts: equal bitmaps mean equal texts on the label.
QList<TsplCommand> WeighingRoadTest::expectedLabel(const QVariantMap &texts, int copies)
{
    // Renders the template from the application's resources with the generic TSPL profile, as the
    // print service is set up to print tpl2.
    JsonLabelTemplate label(QStringLiteral("tpl2"), QStringLiteral(":/qt/qml/Tarvos/src/print_templates/tpl2.json"));
    PrintJob job;
    job.jobType = 1;
    job.templateId = QStringLiteral("tpl2");
    job.payload = texts;
    job.copies = copies;
    PrintDocument document;
    QString error;
    // On a render failure it only warns, and the encoded result then differs from the received
    // job.
    if (!label.render(job, LabelPrinterProfiles::genericTspl(), &document, &error))
        qWarning("render failed: %s", qPrintable(error));
    // Encoded and parsed the same way as the received job, so both lists can be compared command
    // by command.
    return TsplReader::parseOrEmpty(TsplEncoder().encode(document, LabelPrinterProfiles::genericTspl()).data);
}

// The names on the ticket's rows, in order.
QStringList WeighingRoadTest::ticketNames()
{
    QObject *rows = m_ui.item(QStringLiteral("productDetailList"))->property("productModel").value<QObject *>();
    QStringList names;
    // The model is walked through its count and get(i), whose JavaScript rows carry the name.
    for (int i = 0; i < rows->property("count").toInt(); ++i) {
        QJSValue row;
        QMetaObject::invokeMethod(rows, "get", Q_RETURN_ARG(QJSValue, row), Q_ARG(int, i));
        names.append(row.property(QStringLiteral("name")).toString());
    }
    return names;
}

QObject *WeighingRoadTest::ticketToast()
{
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    // Null when there is no ticket, which expectToast then reports.
    return ticket ? ticket->property("messagePopup").value<QObject *>() : nullptr;
}

void WeighingRoadTest::expectToast(const QString &text, const QString &type)
{
    QObject *toast = ticketToast();
    QVERIFY(toast);
    // Waits for the toast to show before its text and type are read.
    QTRY_VERIFY(toast->property("visible").toBool());
    QCOMPARE(toast->property("messageText").toString(), text);
    QCOMPARE(toast->property("type").toString(), type);
}

void WeighingRoadTest::road_weighPrintAndLog()
{
    // 1. The back-fill after start gave both products their search texts.
    QTRY_COMPARE_WITH_TIMEOUT(sqliteRows(QStringLiteral("SELECT name, pinyin FROM product ORDER BY id")),
                              (QStringList{QStringLiteral("苹果|pg pingguo ping guo"),
                                           QStringLiteral("香蕉|xj xiangjiao xiang jiao")}),
                              10000);

    // 2. The scale and a printer are there; the scale's reading shows.
    QQuickItem *footer = m_ui.item(QStringLiteral("footer"));
    QVERIFY(footer);
    // Both footer flags come from the application's own checks, each given 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(footer->property("sensorConnected").toBool(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(footer->property("printerConnected").toBool(), 10000);
    QCOMPARE(m_service->currentPrinterId(), shopPrinter().id);
    // A stable 1.500 reading, which shows as 1.500 公斤 with the green stable badge.
    sendWeightLine("ST+0001.500,1,0");
    QQuickItem *display = m_ui.item(QStringLiteral("weightDisplayCard"));
    QVERIFY(display);
    QTRY_COMPARE(m_ui.item(QStringLiteral("weightText"), display)->property("text").toString(), QStringLiteral("1.500"));
    QCOMPARE(display->property("displayUnitText").toString(), QStringLiteral("公斤"));
    QCOMPARE(display->property("stableText").toString(), QStringLiteral("稳定"));
    QCOMPARE(display->property("badgeColor").value<QColor>(), QColor(QStringLiteral("#2ECC71")));

    // 3. P, G, ↩ finds 苹果; its card puts a selected row on the ticket.
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QObject *rows = ticket->property("productModel").value<QObject *>();
    QTRY_COMPARE(rows->property("count").toInt(), 1);
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = m_ui.item(QStringLiteral("ticketRow1"), ticket)) != nullptr);
    QCOMPARE(m_ui.item(QStringLiteral("nameText"), row)->property("text").toString(), QStringLiteral("苹果"));
    QCOMPARE(m_ui.item(QStringLiteral("unitText"), row)->property("text").toString(), QStringLiteral("斤"));
    QCOMPARE(m_ui.item(QStringLiteral("priceField"), row)->property("text").toString(), QStringLiteral("6.80"));
    // The first row on the ticket has id 1 and is selected.
    QCOMPARE(ticket->property("selectedId").toInt(), 1);
    m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket));
    // The row is in 斤: 1.500 公斤 × 2 = 3.00 斤, and 3.00 × 6.80 gives the total 20.40.
    QCOMPARE(m_ui.item(QStringLiteral("weightField"), row)->property("text").toString(), QStringLiteral("3.00"));
    QCOMPARE(m_ui.item(QStringLiteral("totalText"), row)->property("text").toString(), QStringLiteral("20.40"));
    QVERIFY(m_window->grabWindow().save(TestPaths::screenshotPath(QStringLiteral("weighing_road_step3"))));
    m_ui.click(m_ui.item(QStringLiteral("zeroButton"), display));
    // The zero button's command must reach the scale through the serial port.
    QVERIFY(m_scale.waitForCommand(QStringLiteral("AT+ZERO")));

    // 4. One job of the 50 × 30 mm template, two copies.
    const int jobsBefore = m_printer.jobCount();
    // A second on each side of the click bounds the log row's time, which is stored to the second.
    const QDateTime pressed = QDateTime::currentDateTime().addSecs(-1);
    m_ui.click(m_ui.item(QStringLiteral("printButton"), ticket));
    const QDateTime returned = QDateTime::currentDateTime().addSecs(1);
    // One new job within 20 s; the index jobsBefore picks it from the printer's list.
    QVERIFY(m_printer.waitForJobs(jobsBefore + 1, 20000));
    QList<TsplCommand> received;
    QString why;
    QVERIFY2(TsplReader::parse(m_printer.jobs().at(jobsBefore), &received, &why), qPrintable(why));
    QCOMPARE(received.constFirst().line, QByteArray("SIZE 50 mm,30 mm"));
    // The last command prints the two copies set in initTestCase.
    QCOMPARE(received.constLast().line, QByteArray("PRINT 2"));
    const QVariantMap texts{{QStringLiteral("name"), QStringLiteral("苹果")},
                            {QStringLiteral("unitPrice"), QStringLiteral("6.80元/斤")},
                            {QStringLiteral("weight"), QStringLiteral("3.00斤")},
                            {QStringLiteral("totalPrice"), QStringLiteral("20.40元")}};
    const QList<TsplCommand> expected = expectedLabel(texts, 2);
    QCOMPARE(received.size(), expected.size());
    // Each command must match in its line and in its data, which holds the drawn text bitmaps.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(received.at(i).line, expected.at(i).line);
        QVERIFY2(received.at(i).data == expected.at(i).data, expected.at(i).line.constData());
    }
    // The comparison sees the texts: another weight draws other bitmaps.
    QVariantMap other = texts;
    other.insert(QStringLiteral("weight"), QStringLiteral("3.01斤"));
    bool differs = false;
    const QList<TsplCommand> otherLabel = expectedLabel(other, 2);
    for (qsizetype i = 0; i < otherLabel.size() && i < received.size(); ++i)
        differs = differs || otherLabel.at(i).data != received.at(i).data;
    QVERIFY(differs);
    expectToast(QStringLiteral("打印成功"), QStringLiteral("success"));
    // With auto-clear on, the printed row leaves the ticket; still exactly one job was sent.
    QTRY_COMPARE(rows->property("count").toInt(), 0);
    QCOMPARE(m_printer.jobCount(), jobsBefore + 1);

    // 5. The log row in the database file.
    const QStringList log = logRows();
    QCOMPARE(log.size(), 1);
    // Fields split on sqlite3's '|', in logRows' column order.
    const QStringList fields = log.constFirst().split(QLatin1Char('|'));
    QCOMPARE(fields.size(), 7);
    QCOMPARE(fields.at(0), QStringLiteral("苹果"));
    QCOMPARE(fields.at(1).toDouble(), 3.0);
    QCOMPARE(fields.at(2), QStringLiteral("斤"));
    QCOMPARE(fields.at(3).toDouble(), 6.8);
    QCOMPARE(fields.at(4).toDouble(), 20.4);
    QCOMPARE(fields.at(5), QStringLiteral("称重"));
    const QDateTime at = QDateTime::fromString(fields.at(6), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The row's time must lie inside the window measured around the click.
    QVERIFY2(at >= pressed && at <= returned, qPrintable(fields.at(6)));
}

// The filled shape of a button as the window draws it: the outermost
// pixels that differ from the window's background, along the button's centre
// row and down the column just inside its rounded end, looked for up to 6 px
// beyond the button (less than the gap to a neighbour).
static QSize drawnSize(const QImage &image, QQuickItem *button)
{
    // The button's box in window coordinates; the background is sampled 3 px left of it on the
    // centre row.
    const QRect box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).toRect();
    const QColor background = image.pixelColor(box.left() - 3, box.center().y());
    // A pixel counts as drawn when any colour channel is more than 12 away from the background.
    auto differs = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return qMax(qAbs(c.red() - background.red()),
                    qMax(qAbs(c.green() - background.green()), qAbs(c.blue() - background.blue()))) > 12;
    };
    // Half the shorter side in from the left edge, plus 2, is past the rounded end: for a 76 × 32
    // button the column is left + 18.
    const int column = box.left() + qMin(box.width(), box.height()) / 2 + 2;
    const int row = box.center().y();
    const int margin = 6;
    // Each edge starts 6 px outside the box and moves inward to the first drawn pixel, stopping at
    // the centre row or column.
    int top = box.top() - margin, bottom = box.bottom() + margin;
    int left = box.left() - margin, right = box.right() + margin;
    while (top < row && !differs(column, top))
        ++top;
    while (bottom > row && !differs(column, bottom))
        --bottom;
    while (left < column && !differs(left, row))
        ++left;
    while (right > column && !differs(right, row))
        --right;
    // QRect's right is left + width − 1, so a shape filling the box exactly gives back the box's
    // size.
    return QSize(right - left + 1, bottom - top + 1);
}

// 称重, 累加 and 打印 are 76 × 32, 置零 and 去皮 124 × 54, 查找 88 × 36: the
// filled shapes on the screen are that large, not shrunk by the style.
void WeighingRoadTest::touchButtons_areDrawnAtTheirSize()
{
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QTRY_VERIFY(m_ui.item(QStringLiteral("printButton"), ticket)->isVisible());
    // The print-success toast from the road could still overlay the buttons; the screen is grabbed
    // after it hides.
    QTRY_VERIFY(!ticketToast()->property("visible").toBool());
    const QImage screen = m_window->grabWindow();
    QVERIFY(screen.save(TestPaths::screenshotPath(QStringLiteral("weighing_buttons"))));
    const struct { QString name; QSize size; } buttons[] = {
        {QStringLiteral("weighButton"), {76, 32}},  {QStringLiteral("accumulateButton"), {76, 32}},
        {QStringLiteral("printButton"), {76, 32}},  {QStringLiteral("zeroButton"), {124, 54}},
        {QStringLiteral("tareButton"), {124, 54}},  {QStringLiteral("searchButton"), {88, 36}},
    };
    for (const auto &button : buttons) {
        QQuickItem *item = m_ui.item(button.name);
        QVERIFY2(item, qPrintable(button.name));
        // The item's own size, rounded, must be exact; the drawn shape may differ by 1 px each
        // way.
        QCOMPARE(QSize(qRound(item->width()), qRound(item->height())), button.size);
        const QSize drawn = drawnSize(screen, item);
        QVERIFY2(qAbs(drawn.width() - button.size.width()) <= 1 && qAbs(drawn.height() - button.size.height()) <= 1,
                 qPrintable(QStringLiteral("%1 drawn %2 x %3").arg(button.name).arg(drawn.width()).arg(drawn.height())));
    }
    // Leaves an empty ticket for the next case.
    clearTicket();
}

// An overloaded scale: the badge says so in red and "称重" takes nothing.
void WeighingRoadTest::overload_showsTheBadgeAndRefusesWeighing()
{
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QQuickItem *display = m_ui.item(QStringLiteral("weightDisplayCard"));
    // An overload line turns the badge to 超载 in red.
    sendWeightLine("OL+0031.000,1,1");
    QTRY_COMPARE(display->property("stableText").toString(), QStringLiteral("超载"));
    QCOMPARE(display->property("badgeColor").value<QColor>(), QColor(QStringLiteral("#E53935")));
    m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket));
    // 称重 is refused with a warning and the row's weight stays empty.
    expectToast(QStringLiteral("称重传感器超载，无法称重"), QStringLiteral("warning"));
    QQuickItem *row = m_ui.item(QStringLiteral("weightField"), ticket);
    QCOMPARE(row->property("text").toString(), QString());

    sendWeightLine("ST+0001.000,1,0");
    QTRY_COMPARE(display->property("stableText").toString(), QStringLiteral("稳定"));
    m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket));
    // Once the reading is stable again, 称重 takes it: 1.000 公斤 is 2.00 斤.
    QCOMPARE(row->property("text").toString(), QStringLiteral("2.00"));
    // The row is removed directly, so the next case starts from an empty ticket.
    QMetaObject::invokeMethod(ticket, "deleteItem", Q_ARG(QVariant, ticket->property("selectedId")));
}

// Two rows printed in one press; the queue stops accepting before the
// second. The first row's label is out and logged, so it leaves; the second
// stays, and the next press prints only it.
void WeighingRoadTest::queueStopsBeforeTheSecondRow_onlyTheUnprintedRowStays()
{
    // Printing then covers every row on the ticket, not only the selected one; restored at the end
    // of the case.
    SettingsStore::sharedInstance()->setValue(QStringLiteral("system/printSelectedRow"), false);
    sendWeightLine("ST+0001.000,1,0");
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket));
    pickProduct(QStringLiteral("XJ"), QStringLiteral("香蕉"));
    m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket));
    QObject *rows = ticket->property("productModel").value<QObject *>();
    QCOMPARE(ticketNames(), (QStringList{QStringLiteral("苹果"), QStringLiteral("香蕉")}));

    // Log rows already there are skipped by taking ids greater than their count.
    const QString firstLogId = QString::number(logRows().size());
    bool rejected = false;
    // At the first "Print job submitted" status the queue is set to reject jobs, so the first
    // label is accepted and the second refused; the flag makes it happen only once.
    auto stopQueue = connect(m_service, &PrintService::statusMessageChanged, this, [&] {
        if (!rejected && m_service->statusMessage().startsWith(QStringLiteral("Print job submitted")))
            rejected = m_cups.rejectJobs(shopPrinter().id);
    });
    const int jobsBefore = m_printer.jobCount();
    // The failed label gives a warning that starts with this prefix.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Tarvos\\] 打印失败: .+")));
    m_ui.click(m_ui.item(QStringLiteral("printButton"), ticket));
    // The connection is only needed for this one press.
    disconnect(stopQueue);
    QVERIFY(rejected);
    // The transport's own reason, as the service gave it when the label
    // failed (the footer's next refresh of the printer list clears it).
    QObject *toast = ticketToast();
    QTRY_VERIFY(toast->property("visible").toBool());
    QCOMPARE(toast->property("type").toString(), QStringLiteral("error"));
    const QString reason = toast->property("messageText").toString();
    // The failure reason names the printer's id in quotes.
    QVERIFY2(reason.contains(QStringLiteral("'%1'").arg(shopPrinter().id)), qPrintable(reason));
    QVERIFY(m_printer.waitForJobs(jobsBefore + 1, 20000));
    QCOMPARE(ticketNames(), QStringList{QStringLiteral("香蕉")});
    QStringList logged = logRows(QStringLiteral("WHERE id > ") + firstLogId);
    QCOMPARE(logged.size(), 1);
    // Only the printed row is logged: 1 公斤 is 2 斤, × 6.8 = 13.6.
    QVERIFY2(logged.constFirst().startsWith(QStringLiteral("苹果|2|斤|6.8|13.6|称重|")), qPrintable(logged.constFirst()));

    QString output;
    // cupsaccept opens the queue again for the second press.
    QVERIFY2(CupsScheduler::runTool(QStringLiteral("cupsaccept"), {shopPrinter().id}, &output),
             qPrintable(output));
    m_ui.click(m_ui.item(QStringLiteral("printButton"), ticket));
    expectToast(QStringLiteral("打印成功"), QStringLiteral("success"));
    QVERIFY(m_printer.waitForJobs(jobsBefore + 2, 20000));
    QTRY_COMPARE(rows->property("count").toInt(), 0);
    logged = logRows(QStringLiteral("WHERE id > ") + firstLogId);
    QCOMPARE(logged.size(), 2);
    // The row left from the first press is the only one printed now: 2 × 3.5 = 7.
    QVERIFY2(logged.constLast().startsWith(QStringLiteral("香蕉|2|斤|3.5|7|称重|")), qPrintable(logged.constLast()));
    SettingsStore::sharedInstance()->setValue(QStringLiteral("system/printSelectedRow"), true);
}

QQuickItem *WeighingRoadTest::selectedTicketRow()
{
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    // Rows are named ticketRow plus their id, so the selected row is found through selectedId.
    return m_ui.item(QStringLiteral("ticketRow") + ticket->property("selectedId").toString(), ticket);
}

// Removes every row, as the next case starts from an empty ticket.
void WeighingRoadTest::clearTicket()
{
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QObject *rows = ticket->property("productModel").value<QObject *>();
    // Always deletes the first row by its itemId until the count reaches zero.
    while (rows->property("count").toInt() > 0) {
        QJSValue row;
        QMetaObject::invokeMethod(rows, "get", Q_RETURN_ARG(QJSValue, row), Q_ARG(int, 0));
        QMetaObject::invokeMethod(ticket, "deleteItem", Q_ARG(QVariant, row.property(QStringLiteral("itemId")).toVariant()));
    }
}

QObject *WeighingRoadTest::ticketKeypad()
{
    return m_ui.item(QStringLiteral("productDetailList"))->property("weightKeypad").value<QObject *>();
}

// Keys of the ticket's keypad, each clicked right after the last, from the
// moment the keypad starts to open.
void WeighingRoadTest::tapKeys(const QString &keys)
{
    // The keys live in the keypad pop-up's content item.
    auto *pad = ticketKeypad()->property("contentItem").value<QQuickItem *>();
    for (const QChar key : keys)
        QVERIFY(m_ui.click(m_ui.item(QStringLiteral("key_") + key, pad)));
}

// 1 and 2 typed into the price of a weighed row and "打印" tapped at once
// (the keypad opens above this second row, clear of the button): the
// label, the log row and the screen all carry 12.00, and the printed row
// leaves the ticket.
void WeighingRoadTest::typedPrice_tappedStraightOnPrint_isThePrintedPrice()
{
    sendWeightLine("ST+0001.500,1,0");
    QQuickItem *display = m_ui.item(QStringLiteral("weightDisplayCard"));
    // The stable 1.500 reading must be shown before the products are picked.
    QTRY_COMPARE(display->property("displayWeight").toDouble(), 1.5);
    pickProduct(QStringLiteral("XJ"), QStringLiteral("香蕉"));
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    // 香蕉 is picked first and 苹果 second, so the selected row is the second one.
    QCOMPARE(ticketNames(), (QStringList{QStringLiteral("香蕉"), QStringLiteral("苹果")}));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = selectedTicketRow()) != nullptr);
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket)));
    // 3.00 斤 × 6.80 = 20.40 before the price is changed.
    QCOMPARE(m_ui.item(QStringLiteral("totalText"), row)->property("text").toString(), QStringLiteral("20.40"));

    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("priceField"), row)));
    tapKeys(QStringLiteral("12"));
    // The field shows the typed 12 while the keypad is still open.
    QCOMPARE(m_ui.item(QStringLiteral("priceField"), row)->property("text").toString(), QStringLiteral("12"));
    const int jobsBefore = m_printer.jobCount();
    const int logsBefore = logRows().size();
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("printButton"), ticket)));

    QVERIFY(m_printer.waitForJobs(jobsBefore + 1, 20000));
    QList<TsplCommand> received;
    QString why;
    QVERIFY2(TsplReader::parse(m_printer.jobs().at(jobsBefore), &received, &why), qPrintable(why));
    // The typed price is printed: 12.00 × 3.00 = 36.00.
    const QList<TsplCommand> expected = expectedLabel({{QStringLiteral("name"), QStringLiteral("苹果")},
                                                       {QStringLiteral("unitPrice"), QStringLiteral("12.00元/斤")},
                                                       {QStringLiteral("weight"), QStringLiteral("3.00斤")},
                                                       {QStringLiteral("totalPrice"), QStringLiteral("36.00元")}},
                                                      2);
    QCOMPARE(received.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(received.at(i).data == expected.at(i).data, expected.at(i).line.constData());
    expectToast(QStringLiteral("打印成功"), QStringLiteral("success"));
    const QStringList log = logRows();
    QCOMPARE(log.size(), logsBefore + 1);
    // The log row carries the typed price and its total.
    QVERIFY2(log.constLast().startsWith(QStringLiteral("苹果|3|斤|12|36|称重|")), qPrintable(log.constLast()));
    QCOMPARE(ticketNames(), QStringList{QStringLiteral("香蕉")});
    // The keypad closes after the print, and only the one job was sent.
    QTRY_VERIFY(!ticketKeypad()->property("visible").toBool());
    QCOMPARE(m_printer.jobCount(), jobsBefore + 1);
    clearTicket();
}

// 2 typed into the weight of an unweighed row and "称重" tapped at once: the
// scale's reading is the row's weight, also once the keypad has closed.
void WeighingRoadTest::typedWeight_tappedStraightOnWeigh_givesWayToTheScale()
{
    sendWeightLine("ST+0001.500,1,0");
    QQuickItem *display = m_ui.item(QStringLiteral("weightDisplayCard"));
    QTRY_COMPARE(display->property("displayWeight").toDouble(), 1.5);
    pickProduct(QStringLiteral("XJ"), QStringLiteral("香蕉"));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = selectedTicketRow()) != nullptr);
    QQuickItem *weight = m_ui.item(QStringLiteral("weightField"), row);
    // The row starts without a weight.
    QCOMPARE(weight->property("text").toString(), QString());

    QVERIFY(m_ui.click(weight));
    tapKeys(QStringLiteral("2"));
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket)));
    // The scale's 1.500 公斤 replaces the typed 2 as 3.00 斤.
    QCOMPARE(weight->property("text").toString(), QStringLiteral("3.00"));
    QTRY_VERIFY(!ticketKeypad()->property("visible").toBool());
    // Still 3.00 after the keypad closes, so closing it does not write the typed 2 back.
    QCOMPARE(weight->property("text").toString(), QStringLiteral("3.00"));
    // 3.00 × 3.5 = 10.50.
    QCOMPARE(m_ui.item(QStringLiteral("totalText"), row)->property("text").toString(), QStringLiteral("10.50"));
    clearTicket();
}

// A tare taken and the pan emptied: the scale reads -1.000 kg. "称重" and
// "累加" refuse it; nothing below zero reaches a row, a label or the log.
void WeighingRoadTest::negativeReading_isNotSold()
{
    sendWeightLine("ST+0001.000,1,0");
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    QQuickItem *ticket = m_ui.item(QStringLiteral("productDetailList"));
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = selectedTicketRow()) != nullptr);
    QQuickItem *display = m_ui.item(QStringLiteral("weightDisplayCard"));
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("tareButton"), display)));
    // The tare button's command reaches the scale before the negative reading is sent.
    QVERIFY(m_scale.waitForCommand(QStringLiteral("AT+TARE")));
    sendWeightLine("ST-0001.000,1,0");
    QTRY_COMPARE(m_ui.item(QStringLiteral("weightText"), display)->property("text").toString(),
                 QStringLiteral("-1.000"));

    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket)));
    // Both 称重 and 累加 refuse the negative reading, each with its own warning, and the row stays
    // empty.
    expectToast(QStringLiteral("重量为负，无法称重"), QStringLiteral("warning"));
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("accumulateButton"), ticket)));
    expectToast(QStringLiteral("重量为负，无法累加"), QStringLiteral("warning"));
    QCOMPARE(m_ui.item(QStringLiteral("weightField"), row)->property("text").toString(), QString());

    // The empty pan reads zero, which is taken.
    sendWeightLine("ST+0000.000,1,0");
    // A zero reading is accepted and the row gets 0.00.
    QTRY_COMPARE(display->property("displayWeight").toDouble(), 0.0);
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("weighButton"), ticket)));
    QCOMPARE(m_ui.item(QStringLiteral("weightField"), row)->property("text").toString(), QStringLiteral("0.00"));
    clearTicket();
}

// The queue goes away: the footer's next refresh leaves no current printer,
// and "打印" says to choose one.
void WeighingRoadTest::noPrinter_refusesPrinting()
{
    // Removing the queue takes the printer away; the footer's next refresh then clears the current
    // printer.
    QVERIFY(m_cups.removeQueue(shopPrinter().id));
    QQuickItem *footer = m_ui.item(QStringLiteral("footer"));
    QTRY_VERIFY_WITH_TIMEOUT(!footer->property("printerConnected").toBool(), 10000);
    QTRY_COMPARE(m_service->currentPrinterId(), QString());
    pickProduct(QStringLiteral("PG"), QStringLiteral("苹果"));
    const int jobsBefore = m_printer.jobCount();
    // With no current printer, 打印 warns and sends no job.
    m_ui.click(m_ui.item(QStringLiteral("printButton"), m_ui.item(QStringLiteral("productDetailList"))));
    expectToast(QStringLiteral("请先在打印机设置中选择打印机"), QStringLiteral("warning"));
    QCOMPARE(m_printer.jobCount(), jobsBefore);
}

QTEST_MAIN(WeighingRoadTest)
#include "tst_weighingroad.moc"
