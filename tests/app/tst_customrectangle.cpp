/*
 * Tests CustomRectangle by painting it into an image and reading chosen pixels. Data rows set
 * properties by name, paintItem renders the item, and each Probe compares one pixel's colour
 * within a tolerance. Dashed borders are checked by measuring the distance between dash starts
 * along the top row. Oversized radii are checked by comparing two paintings, and equal writes by
 * counting change notifications through a shared helper.
 */
#include "app/customrectangle.h"
#include "propertynotifications.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cstdlib>

namespace {

struct Probe
{
    QPoint at;
    QColor expected;
    // The largest allowed difference per channel; 0 demands an exact match.
    int tolerance = 0;
};

using Probes = QList<Probe>;

QImage paintItem(CustomRectangle &item)
{
    // The image has the item's size truncated to int and starts transparent, so any pixel the item
    // leaves unpainted reads with alpha 0.
    QImage image(int(item.width()), int(item.height()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

bool near(const QColor &actual, const QColor &expected, int tolerance)
{
    // For an expected transparent pixel only alpha is compared, because the colour channels of a
    // fully transparent pixel carry no meaning.
    if (expected.alpha() == 0)
        return actual.alpha() <= tolerance;
    return std::abs(actual.red() - expected.red()) <= tolerance
            && std::abs(actual.green() - expected.green()) <= tolerance
            && std::abs(actual.blue() - expected.blue()) <= tolerance
            && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

bool isBorder(const QColor &c)
{
    // Tells red border pixels apart from the white fill (green 255) and from the transparent
    // background (alpha 0).
    return c.red() > 200 && c.green() < 60 && c.alpha() > 200;
}

// Starts of the border's runs along one row, between two columns.
QList<int> runStarts(const QImage &image, int y, int from, int to)
{
    QList<int> starts;
    for (int x = from; x < to; ++x) {
        // Reads x - 1, so from must be at least 1. A start is counted only where a border pixel
        // follows a non-border one, so a run already under way at from is counted only if the
        // pixel before from is not border.
        if (isBorder(image.pixelColor(x, y)) && !isBorder(image.pixelColor(x - 1, y)))
            starts.append(x);
    }
    return starts;
}

const QColor white(Qt::white);
const QColor red(Qt::red);
const QColor transparent(Qt::transparent);

} // namespace

Q_DECLARE_METATYPE(Probes)

class CustomRectangleTest : public QObject
{
    Q_OBJECT

private slots:
    void pixelProbes_data();
    void pixelProbes();
    void dashedBorder_data();
    void dashedBorder();
    void oversizedRadii_areUsedUnchanged();
    void equalValue_emitsNothing_data();
    void equalValue_emitsNothing();
};

void CustomRectangleTest::pixelProbes_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<Probes>("probes");

    // Every row paints a 100 by 60 item, so (99, 59) is the bottom-right pixel.
    QTest::newRow("defaults: white, square, no border")
            << QVariantMap{}
            << Probes{{{0, 0}, white}, {{99, 0}, white}, {{99, 59}, white}, {{0, 59}, white}, {{50, 30}, white}};
    // A single radius rounds only the top-left corner: (1, 1) lies outside a 20-pixel arc, while
    // the other three corners stay square.
    QTest::newRow("one radius rounds only top-left")
            << QVariantMap{{"radius", QVariant::fromValue(QList<int>{20})}}
            << Probes{{{1, 1}, transparent}, {{99, 0}, white}, {{99, 59}, white}, {{0, 59}, white}, {{20, 20}, white}};
    // (98, 1) lies outside the top-right arc and (1, 58) outside the bottom-left one; the corners
    // with radius 0 stay filled.
    QTest::newRow("radii in order tl, tr, br, bl")
            << QVariantMap{{"radius", QVariant::fromValue(QList<int>{0, 20, 0, 20})}}
            << Probes{{{0, 0}, white}, {{98, 1}, transparent}, {{99, 59}, white}, {{1, 58}, transparent}};
    QTest::newRow("fifth radius is ignored")
            << QVariantMap{{"radius", QVariant::fromValue(QList<int>{0, 0, 0, 0, 20})}}
            << Probes{{{0, 0}, white}, {{99, 0}, white}, {{99, 59}, white}, {{0, 59}, white}};
    QTest::newRow("border drawn inside the item")
            << QVariantMap{{"borderWidth", 4.0}, {"borderColor", red}}
            << Probes{{{0, 30}, red}, {{3, 30}, red}, {{50, 0}, red}, {{99, 50}, red}, {{50, 59}, red}, {{5, 30}, white}, {{50, 30}, white}};
    QTest::newRow("border 0.4 is not drawn and does not inset")
            << QVariantMap{{"borderWidth", 0.4}, {"borderColor", red}}
            << Probes{{{0, 30}, white}, {{50, 0}, white}};
    // The edge pixel is only partly covered, so its colour is compared with a tolerance of 40 per
    // channel.
    QTest::newRow("border 0.5 rounds to 1 and is drawn half a pixel wide")
            << QVariantMap{{"borderWidth", 0.5}, {"borderColor", red}}
            << Probes{{{0, 30}, QColor(255, 110, 110, 223), 40}, {{1, 30}, white}};
    QTest::newRow("transparent border colour: no border, no inset")
            << QVariantMap{{"borderWidth", 4.0}, {"borderColor", transparent}}
            << Probes{{{0, 30}, white}, {{50, 0}, white}};
    // With NoPen no line is drawn, yet the fill still starts one pixel in: column 0 and row 0 stay
    // transparent, while column 1 and row 1 are white.
    QTest::newRow("no pen: no line, fill still inset")
            << QVariantMap{{"borderWidth", 2.0}, {"borderColor", red}, {"borderStyle", int(Qt::NoPen)}}
            << Probes{{{0, 30}, transparent}, {{50, 0}, transparent}, {{1, 30}, white}, {{50, 1}, white}};
    QTest::newRow("fill colour")
            << QVariantMap{{"color", QColor(0, 128, 0)}}
            << Probes{{{0, 0}, QColor(0, 128, 0)}, {{50, 30}, QColor(0, 128, 0)}};
}

void CustomRectangleTest::pixelProbes()
{
    QFETCH(QVariantMap, properties);
    QFETCH(Probes, probes);
    CustomRectangle item;
    item.setSize(QSizeF(100, 60));
    // setProperty returns false for an unknown name or a value it cannot convert, and the failure
    // message then names the property.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        QVERIFY2(item.setProperty(it.key().toLatin1(), it.value()), qPrintable(it.key()));

    const QImage image = paintItem(item);
    for (const Probe &probe : probes) {
        const QColor actual = image.pixelColor(probe.at);
        QVERIFY2(near(actual, probe.expected, probe.tolerance),
                 qPrintable(QStringLiteral("at (%1, %2): %3 instead of %4")
                                    .arg(probe.at.x()).arg(probe.at.y())
                                    .arg(actual.name(QColor::HexArgb), probe.expected.name(QColor::HexArgb))));
    }
}

void CustomRectangleTest::dashedBorder_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<qreal>>("pattern");
    QTest::addColumn<int>("period"); // pixels from one dash to the next; 0 for a solid line
    // Border width 2: pattern lengths count double.
    QTest::newRow("dash line with pattern") << int(Qt::DashLine) << QList<qreal>{6, 4} << 20;
    // The row above gives (6 + 4) × 2 = 20. An empty pattern falls back to Qt's standard dashes of
    // 4 on and 2 off, so (4 + 2) × 2 = 12.
    QTest::newRow("dash line, standard dashes") << int(Qt::DashLine) << QList<qreal>{} << 12;
    // (3 + 2) × 2 = 10.
    QTest::newRow("custom dash line") << int(Qt::CustomDashLine) << QList<qreal>{3, 2} << 10;
    // A period of 0 makes the test expect every pixel in the range to be border.
    QTest::newRow("solid line ignores pattern") << int(Qt::SolidLine) << QList<qreal>{6, 4} << 0;
}

void CustomRectangleTest::dashedBorder()
{
    QFETCH(int, style);
    QFETCH(QList<qreal>, pattern);
    QFETCH(int, period);
    CustomRectangle item;
    item.setSize(QSizeF(200, 40));
    item.setBorderWidth(2);
    item.setBorderColor(red);
    item.setBorderStyle(Qt::PenStyle(style));
    item.setDashPattern(pattern);

    const QImage image = paintItem(item);
    // Row 1 lies inside the 2-pixel top border. Columns 20 to 180 keep clear of the corners, where
    // the side borders meet the top one.
    const QList<int> starts = runStarts(image, 1, 20, 180);
    if (period == 0) {
        for (int x = 20; x < 180; ++x)
            QVERIFY2(isBorder(image.pixelColor(x, 1)), qPrintable(QString::number(x)));
        return;
    }
    // At least three starts give two gaps to compare.
    QVERIFY2(starts.size() >= 3, qPrintable(QString::number(starts.size())));
    for (int i = 1; i < starts.size(); ++i)
        QCOMPARE(starts.at(i) - starts.at(i - 1), period);
}

void CustomRectangleTest::oversizedRadii_areUsedUnchanged()
{
    CustomRectangle oversized;
    oversized.setSize(QSizeF(100, 60));
    // A radius of 80 exceeds half of the 60-pixel height. If it were clamped to 30, both paintings
    // would be identical, so they must differ.
    oversized.setRadius({80, 80, 80, 80});
    CustomRectangle halfSide;
    halfSide.setSize(QSizeF(100, 60));
    halfSide.setRadius({30, 30, 30, 30});
    QVERIFY(paintItem(oversized) != paintItem(halfSide));
}

void CustomRectangleTest::equalValue_emitsNothing_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("color") << QByteArray("color") << QVariant(QColor(Qt::red));
    QTest::newRow("radius") << QByteArray("radius") << QVariant::fromValue(QList<int>{1, 2, 3, 4});
    QTest::newRow("borderWidth") << QByteArray("borderWidth") << QVariant(1.5);
    QTest::newRow("borderColor") << QByteArray("borderColor") << QVariant(QColor(Qt::blue));
    QTest::newRow("borderStyle") << QByteArray("borderStyle") << QVariant(int(Qt::DotLine));
    QTest::newRow("dashPattern") << QByteArray("dashPattern") << QVariant::fromValue(QList<qreal>{2, 1});
}

void CustomRectangleTest::equalValue_emitsNothing()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    CustomRectangle item;
    // Two writes of the same value must produce one notification: only the first write, which
    // differs from the default, changes the property.
    QCOMPARE(notificationsForTwoEqualWrites(item, property, value), 1);
}

QTEST_MAIN(CustomRectangleTest)
#include "tst_customrectangle.moc"
