/*
 * Checks the QR code item by painting it into an image and inspecting the pixels. paintItem
 * renders the item over a fixed colour at its own size, and isUntouched tells whether anything was
 * painted there. decode pads the image with a white margin, saves it and runs the external zbarimg
 * reader on the file. modulesPerSide estimates the symbol's grid from its top-left finder pattern.
 * The tests cover defaults, size handling, change notifications, round trips through the reader,
 * colours, text too long to encode and text cut at a NUL character.
 */
#include "app/qrcodeitem.h"
#include "propertynotifications.h"
#include "testpaths.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Any pixel that still holds this colour after painting was left untouched by the item.
const QColor underneath(12, 34, 56);

// What the item paints over a known background, at its own size.
QImage paintItem(QrCodeItem &item)
{
    // Width and height are truncated to whole pixels, one pixel per unit, so a 250 by 250 item
    // gives a 250 by 250 image.
    QImage image(int(item.width()), int(item.height()), QImage::Format_ARGB32);
    image.fill(underneath);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

bool isUntouched(const QImage &image)
{
    // Stops at the first pixel that differs; an image with no pixels counts as untouched.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != underneath)
                return false;
    return true;
}

// The symbol fills the item, so a reader needs a quiet zone added around it.
QString decode(const QImage &symbol, const QString &name)
{
    // The margin is a fifth of the symbol's width on each side, e.g. 60 pixels for a 300-pixel
    // symbol, giving a 420-pixel canvas.
    const int margin = symbol.width() / 5;
    QImage canvas(symbol.width() + 2 * margin, symbol.height() + 2 * margin, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter(&canvas).drawImage(margin, margin, symbol);
    // The image is saved under the test root, named after the data row, because zbarimg reads from
    // a file.
    const QString path = QDir(TestPaths::testRoot()).filePath(name + QStringLiteral(".png"));
    // Failures return marker text in angle brackets, which matches none of the expected texts, so
    // QCOMPARE fails and shows the marker.
    if (!canvas.save(path))
        return QStringLiteral("<not saved>");

    QProcess zbar;
    // With --raw zbarimg prints only the decoded data plus a newline, removed below; --quiet drops
    // its summary lines.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    QByteArray out = zbar.readAllStandardOutput();
    if (out.endsWith('\n'))
        out.chop(1);
    // The output is read as UTF-8 so that the Chinese row can compare equal.
    return QString::fromUtf8(out);
}

// Modules per side, from the width of the top-left finder pattern (7 modules).
int modulesPerSide(const QImage &symbol)
{
    // Counts black pixels along row 1 from the left edge, which runs through the top band of the
    // finder pattern, seven modules of black.
    int run = 0;
    while (run < symbol.width() && symbol.pixelColor(run, 1) == QColor(Qt::black))
        ++run;
    // For a 250-pixel symbol of 25 modules each module is 10 pixels, so the run is 70 and 7 * 250
    // / 70 gives 25; a zero run, such as a white corner, gives 0.
    return run ? qRound(7.0 * symbol.width() / run) : 0;
}

} // namespace

class QrCodeItemTest : public QObject
{
    Q_OBJECT

private slots:
    void newItem_isBlankHundredSquare();
    void size_resizesItemOnce();
    void equalValue_emitsNothing_data();
    void equalValue_emitsNothing();
    void paintedSymbol_decodesToText_data();
    void paintedSymbol_decodesToText();
    void oneCharacter_givesVersionTwoSymbolFillingItem();
    void colours_areTheOnlyOnesPainted();
    void unencodableText_leavesItemUnpainted_data();
    void unencodableText_leavesItemUnpainted();
    void nulCharacter_endsEncodedText();
};

void QrCodeItemTest::newItem_isBlankHundredSquare()
{
    QrCodeItem item;
    QCOMPARE(QSizeF(item.width(), item.height()), QSizeF(100, 100));
    QCOMPARE(item.size(), 100);
    QCOMPARE(item.color(), QColor(Qt::black));
    QCOMPARE(item.bgColor(), QColor(Qt::white));
    QVERIFY(item.text().isEmpty());
    QVERIFY(isUntouched(paintItem(item)));
}

void QrCodeItemTest::size_resizesItemOnce()
{
    QrCodeItem item;
    QSignalSpy spy(&item, &QrCodeItem::sizeChanged);
    item.setSize(220);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QSizeF(item.width(), item.height()), QSizeF(220, 220));

    // A size set directly wins until size changes again.
    item.setWidth(150);
    // Same size as before, so nothing is expected to change and the width of 150 stays.
    item.setSize(220);
    QCOMPARE(item.width(), 150.0);
    item.setSize(180);
    QCOMPARE(QSizeF(item.width(), item.height()), QSizeF(180, 180));
}

void QrCodeItemTest::equalValue_emitsNothing_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // Every value differs from a new item's default, so the first of the two writes is a real
    // change.
    QTest::newRow("text") << QByteArray("text") << QVariant(QStringLiteral("A"));
    QTest::newRow("color") << QByteArray("color") << QVariant(QColor(Qt::red));
    QTest::newRow("bgColor") << QByteArray("bgColor") << QVariant(QColor(Qt::yellow));
    QTest::newRow("size") << QByteArray("size") << QVariant(64);
}

void QrCodeItemTest::equalValue_emitsNothing()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QrCodeItem item;
    // The helper writes the value twice; only the first write may notify, so the count must be 1.
    QCOMPARE(notificationsForTwoEqualWrites(item, property, value), 1);
}

void QrCodeItemTest::paintedSymbol_decodesToText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("one character") << QStringLiteral("A") << 100;
    QTest::newRow("lower-case url") << QStringLiteral("https://example.com/item?id=42&w=1.25kg") << 300;
    QTest::newRow("chinese") << QStringLiteral("苹果 12.50元/公斤") << 300;
    // The 1019 digits after "start" make 1024 characters; with the 1025-digit row of the
    // unencodable test this marks the length limit.
    QTest::newRow("1024 characters") << QString(1024, QLatin1Char('7')).replace(0, 5, QStringLiteral("start"))
                                     << 1200;
}

void QrCodeItemTest::paintedSymbol_decodesToText()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QrCodeItem item;
    item.setSize(size);
    item.setText(text);
    // The data tag names the saved image, so each row writes its own file.
    QCOMPARE(decode(paintItem(item), QString::fromLatin1(QTest::currentDataTag())), text);
}

void QrCodeItemTest::oneCharacter_givesVersionTwoSymbolFillingItem()
{
    QrCodeItem item;
    item.setSize(250);
    item.setText(QStringLiteral("A"));
    const QImage symbol = paintItem(item);
    // 25 modules per side is the size of a version-2 symbol; at 250 pixels each module is 10
    // pixels wide.
    QCOMPARE(modulesPerSide(symbol), 25);
    // No quiet zone: the finder patterns reach three corners of the item.
    QCOMPARE(symbol.pixelColor(0, 0), QColor(Qt::black));
    // 249 is the last column or row of a 250-pixel image; the bottom-right corner has no finder
    // pattern, so it is not checked.
    QCOMPARE(symbol.pixelColor(249, 0), QColor(Qt::black));
    QCOMPARE(symbol.pixelColor(0, 249), QColor(Qt::black));
}

void QrCodeItemTest::colours_areTheOnlyOnesPainted()
{
    QrCodeItem item;
    item.setText(QStringLiteral("colour"));
    item.setColor(QColor(0, 0, 128));
    item.setBgColor(QColor(255, 255, 0));
    const QImage symbol = paintItem(item);
    QSet<QRgb> colours;
    for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x)
            colours.insert(symbol.pixel(x, y));
    // Exactly these two colours: no blended edge pixels and no pixel left in the underneath
    // colour, so the background colour covers the whole item.
    QCOMPARE(colours, (QSet<QRgb>{qRgb(0, 0, 128), qRgb(255, 255, 0)}));
}

void QrCodeItemTest::unencodableText_leavesItemUnpainted_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("1025 characters") << QString(1025, QLatin1Char('7'));
    QTest::newRow("1024 chinese characters, too long for level Q") << QString(1024, QChar(0x79F0));
}

void QrCodeItemTest::unencodableText_leavesItemUnpainted()
{
    QFETCH(QString, text);
    QrCodeItem item;
    // No setSize call, so the item keeps its default 100 by 100 size and the image has pixels to
    // check.
    item.setText(text);
    QVERIFY(isUntouched(paintItem(item)));
}

void QrCodeItemTest::nulCharacter_endsEncodedText()
{
    QrCodeItem item;
    item.setSize(200);
    // The NUL sits between AB and CD; the reader must see only the text before it.
    item.setText(QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"));
    QCOMPARE(decode(paintItem(item), QStringLiteral("nul")), QStringLiteral("AB"));
}

QTEST_MAIN(QrCodeItemTest)
#include "tst_qrcodeitem.moc"
