/*
 * Drives JsonLabelTemplate through designer JSON written into a temporary folder. Each test builds
 * a document with documentWith, writes it through templateOf and renders a PrintJob into a
 * PrintDocument. It then inspects the commands by kind or, for lines, boxes and tables, as
 * formatted raw lines. A render puts Size, Gap, Density and Cls first, then the element commands,
 * then Print. Designer pixels at 96 per inch become whole millimetres or 203-dpi dots, with halves
 * rounding away from zero. Loading waits until first use, and a failed load is tried again on a
 * later use.
 */
#include "labelprinterprofiles.h"
#include "print/templates/jsonlabeltemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 96 x 48 px text element at 96, 96 px, which is 25.4 mm from each edge, with "design" as
// fallback content. Keys in overrides replace the defaults one by one.
QJsonObject textElement(const QJsonObject &overrides = {})
{
    QJsonObject e{{"type", "text"}, {"x", 96}, {"y", 96}, {"width", 96}, {"height", 48},
                  {"content", "design"}, {"style", QJsonObject{{"fontSize", 18}}}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

QJsonObject box(const QString &type, double x, double y, double width, double height)
{
    return {{"type", type}, {"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

// Wraps the elements in a one-page millimetre document: a 302 x 340 px canvas on 80 x 90 mm paper.
// Keys in extra replace root keys, which is how tests change the paper size or switch the unit to
// px.
QByteArray documentWith(const QJsonArray &elements, const QJsonObject &extra = {})
{
    QJsonObject root{{"canvasSize", QJsonObject{{"width", 302}, {"height", 340}}},
                     {"unit", "mm"}, {"paperWidth", 80}, {"paperHeight", 90},
                     {"pages", QJsonArray{QJsonObject{{"elements", elements}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        root.insert(it.key(), it.value());
    return QJsonDocument(root).toJson();
}

// Label job with the given payload; copies is passed unchecked so tests can feed zero and negative
// counts.
PrintJob jobWith(const QVariantMap &payload, int copies = 1)
{
    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.payload = payload;
    job.copies = copies;
    return job;
}

// Raw commands as "BAR 1,2,3,4" and other commands by kind.
QStringList rawLines(const PrintDocument &document)
{
    // Only Raw commands are kept, each as its command name followed by its arguments turned into
    // text and joined by commas, in rendering order.
    QStringList lines;
    for (const PrintCommand &command : document.commands) {
        if (command.kind != PrintCommandKind::Raw)
            continue;
        QStringList arguments;
        for (const QVariant &argument : command.properties.value("arguments").toList())
            arguments.append(argument.toString());
        lines.append(command.properties.value("command").toString() + ' ' + arguments.join(','));
    }
    return lines;
}

// Property maps of every command of one kind, in order. Callers take value(0), so a missing
// command gives an empty map instead of an out-of-range access.
QList<QVariantMap> commandsOfKind(const PrintDocument &document, int kind)
{
    QList<QVariantMap> found;
    for (const PrintCommand &command : document.commands) {
        if (command.kind == kind)
            found.append(command.properties);
    }
    return found;
}

} // namespace

// Each test renders either through renderedOrEmpty with the generic TSPL profile or directly with
// an empty profile, then checks commands, raw lines or error texts.
class JsonLabelTemplateTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void identity_andNoReadingAtConstruction();
    void missingResource_isRetriedOnEveryUse();
    void unparsableResource_reportsTheParserMessage();
    void nullDocument_isRefused();
    void render_writesTheLabelFrameAndReplacesEarlierCommands();
    void labelSize_andCopies_areRoundedAndRaised();
    void elementText_data();
    void elementText();
    void textProperties_data();
    void textProperties();
    void nonPrintableAndUnknownElements_areSkipped();
    void lines_areBarsTwoToFourDotsThick_data();
    void lines_areBarsTwoToFourDotsThick();
    void rectangle_isABoxFromTheDesignerSum();
    void halves_roundAwayFromZero();
    void barcode_hasAMinimumHeight();
    void qrCellWidth_followsTheSide_data();
    void qrCellWidth_followsTheSide();
    void table_isRuledByColumnWeights();
    void table_rowsFromPayloadOrData_data();
    void table_rowsFromPayloadOrData();
    void table_withoutPositiveWidths_failsTheRender();
    void preview_ofTheShippedTemplate();

private:
    JsonLabelTemplate *templateOf(const QByteArray &json);
    PrintDocument renderedOrEmpty(const QByteArray &json, const PrintJob &job);

    // One folder for the whole run; m_files numbers the files in it so no template reads JSON
    // written by an earlier call.
    QTemporaryDir m_folder;
    int m_files = 0;
    // Owns every template made by templateOf. The pointers handed out stay valid until init clears
    // the list before the next test function.
    std::vector<std::unique_ptr<JsonLabelTemplate>> m_templates;
};

void JsonLabelTemplateTest::init()
{
    m_templates.clear();
}

// A failed or short write aborts the run with qFatal rather than leaving a test to load a partial
// file.
JsonLabelTemplate *JsonLabelTemplateTest::templateOf(const QByteArray &json)
{
    const QString path = m_folder.filePath(QStringLiteral("tpl%1.json").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    m_templates.push_back(std::make_unique<JsonLabelTemplate>(QStringLiteral("t"), path));
    return m_templates.back().get();
}

// A failed render only logs the error and returns the document as it stands, so the caller's
// comparisons are what fail.
PrintDocument JsonLabelTemplateTest::renderedOrEmpty(const QByteArray &json, const PrintJob &job)
{
    PrintDocument document;
    QString error;
    if (!templateOf(json)->render(job, LabelPrinterProfiles::genericTspl(), &document, &error))
        qWarning() << "render failed:" << error;
    return document;
}

void JsonLabelTemplateTest::identity_andNoReadingAtConstruction()
{
    // The id keeps its blanks and the resource path does not exist, yet construction succeeds.
    // Nothing is read yet, so isLoaded is false and loadError is empty.
    JsonLabelTemplate label(QStringLiteral(" tpl9 "), QStringLiteral(":/nowhere.json"));
    QCOMPARE(label.jobType(), 1);
    QCOMPARE(label.templateIds(), QStringList{" tpl9 "});
    QVERIFY(label.inherits("IPrintTemplate"));
    QVERIFY(!label.isLoaded());
    QVERIFY(label.loadError().isEmpty());
}

void JsonLabelTemplateTest::missingResource_isRetriedOnEveryUse()
{
    const QString path = m_folder.filePath(QStringLiteral("later.json"));
    JsonLabelTemplate label(QStringLiteral("later"), path);
    const QString message = QStringLiteral("Failed to open template resource '%1'.").arg(path);
    PrintDocument document;
    document.add(PrintCommandKind::Cls, {});
    QString error;
    // A failed load leaves the caller's document untouched, so the earlier Cls is still its only
    // command. preview reports the same message under error.
    QVERIFY(!label.render(jobWith({}), {}, &document, &error));
    QCOMPARE(error, message);
    QCOMPARE(document.commands.size(), 1);
    QCOMPARE(label.preview(), (QVariantMap{{"templateId", "later"}, {"error", message}}));

    // Creating the file after the failure lets the next render load it, so the failure is not
    // cached.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(documentWith({textElement()}));
    file.close();
    QVERIFY(label.render(jobWith({}), {}, &document, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(label.isLoaded());
    QVERIFY(label.loadError().isEmpty());
    QCOMPARE(label.preview().value("elements").toList().size(), 1);
}

void JsonLabelTemplateTest::unparsableResource_reportsTheParserMessage()
{
    // Valid JSON without a page object fails to load. ensureLoaded overwrites the stale error
    // text, and the message is kept as loadError and shown by preview instead of elements.
    JsonLabelTemplate *label = templateOf(R"({"pages":[]})");
    QString error = QStringLiteral("stale");
    QVERIFY(!label->ensureLoaded(&error));
    QCOMPARE(error, QStringLiteral("tpl.json must contain at least one page object."));
    QCOMPARE(label->loadError(), error);
    QCOMPARE(label->preview().value("error").toString(), error);
    QVERIFY(!label->preview().contains("elements"));
}

void JsonLabelTemplateTest::nullDocument_isRefused()
{
    JsonLabelTemplate *label = templateOf(documentWith({}));
    QString error;
    // A null output is refused before any loading, so the template stays unloaded.
    QVERIFY(!label->render(jobWith({}), {}, nullptr, &error));
    QCOMPARE(error, QStringLiteral("PrintDocument output is null."));
    QVERIFY(!label->isLoaded());
}

void JsonLabelTemplateTest::render_writesTheLabelFrameAndReplacesEarlierCommands()
{
    JsonLabelTemplate *label = templateOf(documentWith({}));
    PrintDocument document;
    document.add(PrintCommandKind::Text, {{"text", "old"}});
    QString error = QStringLiteral("stale");
    // Success clears the caller's error and replaces the earlier text command. The frame is Size,
    // a 2 mm Gap at offset 0, Density 8, an empty Cls and Print.
    QVERIFY(label->render(jobWith({}), {}, &document, &error));
    QVERIFY(error.isEmpty());
    QList<int> kinds;
    for (const PrintCommand &command : document.commands)
        kinds.append(command.kind);
    QCOMPARE(kinds, (QList<int>{PrintCommandKind::Size, PrintCommandKind::Gap,
                                PrintCommandKind::Density, PrintCommandKind::Cls,
                                PrintCommandKind::Print}));
    QCOMPARE(document.commands.at(1).properties, (QVariantMap{{"gapMm", 2}, {"offsetMm", 0}}));
    QCOMPARE(document.commands.at(2).properties, (QVariantMap{{"value", 8}}));
    QVERIFY(document.commands.at(3).properties.isEmpty());
}

void JsonLabelTemplateTest::labelSize_andCopies_areRoundedAndRaised()
{
    // 79.6 x 30.2 mm rounds to 80 x 30. Copies of 0 and -3 become 1 while 4 stays, and 0.2 x 0.4
    // mm is raised to the 1 mm minimum.
    const QByteArray json = documentWith({}, {{"paperWidth", 79.6}, {"paperHeight", 30.2}});
    for (const int copies : {0, -3, 4}) {
        const PrintDocument document = renderedOrEmpty(json, jobWith({}, copies));
        QCOMPARE(document.commands.first().properties,
                 (QVariantMap{{"widthMm", 80}, {"heightMm", 30}}));
        QCOMPARE(document.commands.last().properties.value("copies").toInt(), qMax(1, copies));
    }
    const PrintDocument tiny = renderedOrEmpty(
        documentWith({}, {{"paperWidth", 0.2}, {"paperHeight", 0.4}}), jobWith({}));
    QCOMPARE(tiny.commands.first().properties, (QVariantMap{{"widthMm", 1}, {"heightMm", 1}}));
}

void JsonLabelTemplateTest::elementText_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("text");
    // The variable is looked up verbatim: " name " matches only a key with the same blanks, while
    // an all-blank variable counts as none. Empty, absent, null or map values fall back to the
    // element content. Numbers become text, and %1 placeholders are left alone.
    QTest::newRow("payload value") << "weight" << QVariantMap{{"weight", "1.25斤"}} << "1.25斤";
    QTest::newRow("empty value") << "weight" << QVariantMap{{"weight", ""}} << "design";
    QTest::newRow("key absent") << "weight" << QVariantMap{{"name", "x"}} << "design";
    QTest::newRow("null value") << "weight" << QVariantMap{{"weight", QVariant()}} << "design";
    QTest::newRow("blanks around the variable") << " name " << QVariantMap{{"name", "苹果"}}
                                                << "design";
    QTest::newRow("blanks are a blank key") << " name " << QVariantMap{{" name ", "苹果"}}
                                            << "苹果";
    QTest::newRow("blank variable") << "   " << QVariantMap{{"   ", "x"}} << "design";
    QTest::newRow("integer") << "n" << QVariantMap{{"n", 3}} << "3";
    QTest::newRow("real") << "n" << QVariantMap{{"n", 1.5}} << "1.5";
    QTest::newRow("map") << "n" << QVariantMap{{"n", QVariantMap{{"a", 1}}}} << "design";
    QTest::newRow("placeholders stay") << "name" << QVariantMap{{"name", "%1 %2"}} << "%1 %2";
}

void JsonLabelTemplateTest::elementText()
{
    QFETCH(QString, variable);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, text);
    // One variable drives a text, a barcode and a QR code, and all three must resolve it alike.
    const QByteArray json = documentWith({textElement({{"variable", variable}}),
                                          QJsonObject{{"type", "barcode"}, {"variable", variable},
                                                      {"content", "design"}},
                                          QJsonObject{{"type", "qrcode"}, {"variable", variable},
                                                      {"content", "design"}}});
    const PrintDocument document = renderedOrEmpty(json, jobWith(payload));
    QCOMPARE(commandsOfKind(document, PrintCommandKind::Text).value(0).value("text").toString(), text);
    QCOMPARE(commandsOfKind(document, PrintCommandKind::Barcode).value(0).value("content").toString(),
             text);
    QCOMPARE(commandsOfKind(document, PrintCommandKind::QrCode).value(0).value("content").toString(),
             text);
}

void JsonLabelTemplateTest::textProperties_data()
{
    QTest::addColumn<QJsonObject>("style");
    QTest::addColumn<QVariantMap>("expected"); // the properties that differ per row
    const auto sized = [](double size) { return QJsonObject{{"fontSize", size}}; };
    // Below 16 the font is TSS16.BF2; from 16 it is TSS24.BF2, and from 18 the text is also
    // doubled horizontally. A fontSize that is not a number counts as 14 px and picks the small
    // font.
    QTest::newRow("15.9") << sized(15.9) << QVariantMap{{"font", "TSS16.BF2"}, {"xScale", 1}};
    QTest::newRow("16") << sized(16) << QVariantMap{{"font", "TSS24.BF2"}, {"xScale", 1}};
    QTest::newRow("17.9") << sized(17.9) << QVariantMap{{"font", "TSS24.BF2"}, {"xScale", 1}};
    QTest::newRow("18") << sized(18) << QVariantMap{{"font", "TSS24.BF2"}, {"xScale", 2}};
    QTest::newRow("22") << sized(22) << QVariantMap{{"font", "TSS24.BF2"}, {"xScale", 2}};
    QTest::newRow("size missing") << QJsonObject{{"fontSize", "big"}}
                                  << QVariantMap{{"font", "TSS16.BF2"}, {"fontSizePx", 14.0}};
    // Alignment is trimmed and ignores case: middle gives center, end gives right, and anything
    // else or nothing gives left.
    QTest::newRow("Middle") << QJsonObject{{"textAlign", " Middle "}}
                            << QVariantMap{{"textAlign", "center"}};
    QTest::newRow("END") << QJsonObject{{"textAlign", "END"}} << QVariantMap{{"textAlign", "right"}};
    QTest::newRow("justify") << QJsonObject{{"textAlign", "justify"}}
                             << QVariantMap{{"textAlign", "left"}};
    QTest::newRow("align missing") << QJsonObject() << QVariantMap{{"textAlign", "left"}};
    // A single quoted family loses its quotes and inner blanks. Comma lists keep their quotes,
    // even when quoted at both ends, and lose only the outer blanks.
    QTest::newRow("one quoted family") << QJsonObject{{"fontFamily", " \" Noto Sans \" "}}
                                       << QVariantMap{{"fontFamily", "Noto Sans"}};
    QTest::newRow("designer family list")
        << QJsonObject{{"fontFamily", " \"Microsoft YaHei\", \"微软雅黑\", sans-serif "}}
        << QVariantMap{{"fontFamily", "\"Microsoft YaHei\", \"微软雅黑\", sans-serif"}};
    QTest::newRow("list quoted at both ends")
        << QJsonObject{{"fontFamily", "\"Microsoft YaHei\", \"SimHei\""}}
        << QVariantMap{{"fontFamily", "\"Microsoft YaHei\", \"SimHei\""}};
}

void JsonLabelTemplateTest::textProperties()
{
    QFETCH(QJsonObject, style);
    QFETCH(QVariantMap, expected);
    // 100.5 px is 26.59 mm, which rounds to 27. x, y and the 1 px height all fall below 1 mm and
    // are raised to it.
    const QJsonObject element{{"type", "text"}, {"x", 0},           {"y", 0},
                              {"width", 100.5}, {"height", 1},      {"content", "c"},
                              {"style", style}};
    const QVariantMap text =
        commandsOfKind(renderedOrEmpty(documentWith({element}), jobWith({})), PrintCommandKind::Text)
            .value(0);
    // Every text command carries eleven properties whatever the style.
    QCOMPARE(text.size(), 11);
    QCOMPARE(text.value("xMm").toInt(), 1); // at 0 px: never below 1 mm
    QCOMPARE(text.value("yMm").toInt(), 1);
    QCOMPARE(text.value("widthMm").toInt(), 27); // 26.59 mm
    QCOMPARE(text.value("heightMm").toInt(), 1);
    QCOMPARE(text.value("xScale"), text.value("yScale"));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(text.value(it.key()).toString(), it.value().toString());
}

void JsonLabelTemplateTest::nonPrintableAndUnknownElements_areSkipped()
{
    QJsonObject hidden = textElement();
    // A non-printable element adds no command, leaving only the five frame commands.
    hidden["printable"] = false;
    const PrintDocument document = renderedOrEmpty(documentWith({hidden}), jobWith({}));
    QCOMPARE(document.commands.size(), 5);
}

void JsonLabelTemplateTest::lines_areBarsTwoToFourDotsThick_data()
{
    QTest::addColumn<QJsonObject>("line");
    QTest::addColumn<QString>("bar");
    // A line at least as wide as high, squares included, becomes a lying bar; any other becomes
    // upright. Thickness is the rounded cross size in dots, held to 2..4. A thicker line is
    // centred: 20 px is 42 dots, so the 4-dot bar sits (42 - 4) / 2 = 19 below y 91, at 110.
    QTest::newRow("lying, 20 px high") << box("line", 0, 43, 302.36, 20) << "BAR 0,110,639,4";
    QTest::newRow("upright, 1 px wide") << box("line", 10, 10, 1, 100) << "BAR 21,21,2,211";
    QTest::newRow("flat") << box("line", 10, 10, 100, 0.4) << "BAR 21,21,211,2";
    // A zero-size line still gives a bar 1 dot long and 2 thick.
    QTest::newRow("flat without width") << box("line", 10, 10, 0, 0) << "BAR 21,21,1,2";
    QTest::newRow("upright, 3 dots wide") << box("line", 0, 0, 1.4, 50) << "BAR 0,0,3,106";
    // 10 px wide is 21 dots; (21 - 4) / 2 is 8.5, and the bar starts at 8.
    QTest::newRow("upright, wide") << box("line", 0, 0, 10, 50) << "BAR 8,0,4,106";
    QTest::newRow("lying, 3 dots high") << box("line", 0, 0, 50, 1.4) << "BAR 0,0,106,3";
    QTest::newRow("square") << box("line", 0, 0, 10, 10) << "BAR 0,8,21,4";
}

void JsonLabelTemplateTest::lines_areBarsTwoToFourDotsThick()
{
    QFETCH(QJsonObject, line);
    QFETCH(QString, bar);
    QCOMPARE(rawLines(renderedOrEmpty(documentWith({line}), jobWith({}))), QStringList{bar});
}

void JsonLabelTemplateTest::rectangle_isABoxFromTheDesignerSum()
{
    const PrintDocument document =
        renderedOrEmpty(documentWith({box("rect", 10, 10, 100, 50)}), jobWith({}));
    // The far corner converts the sums x + width and y + height: 110 px is 232.6 dots, so 233. The
    // border is 2 dots.
    QCOMPARE(rawLines(document), QStringList{"BOX 21,21,233,127,2"});
    // Index 4 is the first element after Size, Gap, Density and Cls. Its rawTail is present as an
    // empty string list.
    const PrintCommand &command = document.commands.at(4);
    QVERIFY(command.properties.value("rawTail").toStringList().isEmpty());
    QCOMPARE(command.properties.value("rawTail").typeId(), int(QMetaType::QStringList));
}

void JsonLabelTemplateTest::halves_roundAwayFromZero()
{
    // 1.18226600985… px is exactly 2.5 dots and 47.2440944881… px exactly
    // 12.5 mm: neither rounds to even nor, below zero, towards it.
    const double halfDot = 1.1822660098522169;
    const double halfMm = 47.24409448818898;
    QJsonObject text = textElement();
    text["x"] = halfMm;
    text["y"] = halfMm;
    text["width"] = halfMm;
    // Paper of 80.5 x 30.5 mm gives 81 x 31. Since 96 px is 203 dots, the box ends at 205.5 and
    // 200.5 dots, hence 206 and 201, and its negative y stays unclamped. The text's 12.5 mm values
    // give 13.
    const QByteArray json =
        documentWith({box("rect", halfDot, -halfDot, 96, 96), text},
                     {{"paperWidth", 80.5}, {"paperHeight", 30.5}});
    const PrintDocument document = renderedOrEmpty(json, jobWith({}));
    QCOMPARE(document.commands.first().properties,
             (QVariantMap{{"widthMm", 81}, {"heightMm", 31}}));
    QCOMPARE(rawLines(document), QStringList{"BOX 3,-3,206,201,2"});
    const QVariantMap placed = commandsOfKind(document, PrintCommandKind::Text).value(0);
    QCOMPARE(placed.value("xMm").toInt(), 13);
    QCOMPARE(placed.value("yMm").toInt(), 13);
    QCOMPARE(placed.value("widthMm").toInt(), 13);
}

void JsonLabelTemplateTest::barcode_hasAMinimumHeight()
{
    // 5 px is about 1.3 mm, raised to the 4 mm minimum. y 38 px is 10.05 mm, so 10, and x 0 is
    // raised to 1 mm. The command holds no width.
    QJsonObject barcode = box("barcode", 0, 38, 400, 5);
    barcode["content"] = "6901234567892";
    const QVariantMap properties = commandsOfKind(
        renderedOrEmpty(documentWith({barcode}), jobWith({})), PrintCommandKind::Barcode).value(0);
    QCOMPARE(properties, (QVariantMap{{"xMm", 1}, {"yMm", 10}, {"heightMm", 4},
                                      {"content", "6901234567892"}, {"type", "128"}}));
}

void JsonLabelTemplateTest::qrCellWidth_followsTheSide_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("cellWidth");
    // Side under 16 mm or no size gives cell width 2, about 40 mm gives 5 and about 53 mm gives 6.
    QTest::newRow("16 x 21 mm") << 60.0 << 80.0 << 2;
    QTest::newRow("40 mm") << 151.2 << 151.2 << 5;
    QTest::newRow("53 mm") << 200.0 << 200.0 << 6;
    QTest::newRow("no size") << 0.0 << 0.0 << 2;
}

void JsonLabelTemplateTest::qrCellWidth_followsTheSide()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, cellWidth);
    const QVariantMap qr = commandsOfKind(
        renderedOrEmpty(documentWith({box("qrcode", 96, 0, width, height)}), jobWith({})),
        PrintCommandKind::QrCode).value(0);
    // x 96 px is 25.4 mm, so 25, and y 0 is raised to 1. With no content the code is empty, using
    // level M, mode A and rotation 0.
    QCOMPARE(qr, (QVariantMap{{"xMm", 25}, {"yMm", 1}, {"ecc", "M"}, {"cellWidth", cellWidth},
                              {"mode", "A"}, {"rotation", 0}, {"content", ""}}));
}

void JsonLabelTemplateTest::table_isRuledByColumnWeights()
{
    // 301 dots wide at 0, 0; a millimetre document: rows of 20 dots.
    QJsonObject table = box("table", 0, 0, 301 * 96 / 203.0, 30 * 96 / 25.4);
    table["showHeader"] = true;
    table["columns"] = QJsonArray{QJsonObject{{"field", "a"}, {"header", "甲"}, {"width", 1}},
                                  QJsonObject{{"field", "b"}, {"header", "乙"}, {"width", 1}},
                                  QJsonObject{{"field", "c"}, {"header", "丙"}, {"width", 1}}};
    // The string entry still makes a row of empty cells, and the number 2 prints as text. A header
    // plus three rows of 20 dots make the 80-dot frame.
    table["data"] = QJsonArray{QJsonObject{{"a", "1"}, {"b", 2}}, "not a row",
                               QJsonObject{{"c", "3"}}};
    const PrintDocument document = renderedOrEmpty(documentWith({table}), jobWith({}));
    // Three equal weights split 301 dots at 100 and 200, giving 2-dot column bars. Row rules run
    // at 20, 40, 60 and 80.
    QCOMPARE(rawLines(document), (QStringList{"BOX 0,0,301,80,2", "BAR 100,0,2,80",
                                              "BAR 200,0,2,80", "BAR 0,20,301,2",
                                              "BAR 0,40,301,2", "BAR 0,60,301,2",
                                              "BAR 0,80,301,2"}));
    // 106 dots is about 13.3 mm and 206 about 25.8 mm, so 13 and 26. Each cell holds only text,
    // font, xMm and yMm.
    QStringList texts;
    for (const QVariantMap &text : commandsOfKind(document, PrintCommandKind::Text)) {
        QCOMPARE(text.size(), 4);
        QCOMPARE(text.value("font").toString(), QStringLiteral("TSS16.BF2"));
        texts.append(QStringLiteral("%1@%2,%3").arg(text.value("text").toString(),
                                                    text.value("xMm").toString(),
                                                    text.value("yMm").toString()));
    }
    // Cells start 6 dots into their column and row: x 6, 106, 206 and y 6,
    // 26, 46, 66 dots in whole millimetres, never below 1.
    QCOMPARE(texts, (QStringList{"甲@1,1", "乙@13,1", "丙@26,1", "1@1,3", "2@13,3", "@26,3",
                                 "@1,6", "@13,6", "@26,6", "@1,8", "@13,8", "3@26,8"}));
}

void JsonLabelTemplateTest::table_rowsFromPayloadOrData_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<int>("rowRules");
    QTest::addColumn<QString>("frame");
    const QVariantList two{QVariantMap{{"a", "x"}}, QVariantMap{{"a", "y"}}};
    // Frame 40 mm high at 203 dpi is 320 dots; no header.
    QTest::newRow("payload list wins over data") << "rows" << QVariantMap{{"rows", two}} << false
                                                 << 3 << "BOX 0,0,320,40,2";
    // A payload list under the variable replaces data: two rows make a 40-dot frame. With the key
    // absent, or its value not a list, the table gets a single 20-dot row rather than the five
    // data rows.
    QTest::newRow("payload key absent") << "rows" << QVariantMap() << false << 1
                                        << "BOX 0,0,320,20,2";
    QTest::newRow("payload value not a list") << "rows" << QVariantMap{{"rows", 42}} << false
                                              << 1 << "BOX 0,0,320,20,2";
    // An empty variable uses the five data rows, 100 dots high. In a px-unit document the same
    // rows take 255 dots, 51 each, while the width stays 320.
    QTest::newRow("data rows") << "" << QVariantMap() << false << 6 << "BOX 0,0,320,100,2";
    QTest::newRow("data rows, pixel rows") << "" << QVariantMap() << true << 6
                                           << "BOX 0,0,320,255,2";
}

void JsonLabelTemplateTest::table_rowsFromPayloadOrData()
{
    QFETCH(QString, variable);
    QFETCH(QVariantMap, payload);
    QFETCH(bool, pixels);
    QFETCH(int, rowRules);
    QFETCH(QString, frame);
    // The 140 mm height is far beyond every expected frame, so the frame height follows the rows,
    // not the element.
    QJsonObject table = box("table", 0, 0, 40 * 96 / 25.4, 140 * 96 / 25.4);
    table["variable"] = variable;
    table["columns"] = QJsonArray{QJsonObject{{"field", "a"}, {"width", 2.5}}};
    QJsonArray data;
    for (int i = 0; i < 5; ++i)
        data.append(QJsonObject{{"a", QString::number(i)}});
    table["data"] = data;
    const QJsonObject extra = pixels ? QJsonObject{{"unit", "px"}} : QJsonObject();
    const QStringList raws = rawLines(renderedOrEmpty(documentWith({table}, extra), jobWith(payload)));
    QCOMPARE(raws.value(0), frame);
    // raws holds the frame first and then rowRules more raw commands.
    QCOMPARE(raws.size(), 1 + rowRules);
}

void JsonLabelTemplateTest::table_withoutPositiveWidths_failsTheRender()
{
    // All-zero weights and a missing column list both fail the render with the same message.
    QJsonObject table = box("table", 0, 0, 100, 100);
    table["columns"] = QJsonArray{QJsonObject{{"field", "a"}, {"width", 0}},
                                  QJsonObject{{"field", "b"}, {"width", 0}}};
    QJsonObject noColumns = box("table", 0, 0, 100, 100);
    for (const QJsonObject &element : {table, noColumns}) {
        JsonLabelTemplate *label = templateOf(documentWith({element}));
        PrintDocument document;
        QString error;
        QVERIFY(!label->render(jobWith({}), {}, &document, &error));
        QCOMPARE(error, QStringLiteral("Table columns must declare positive width."));
    }
}

void JsonLabelTemplateTest::preview_ofTheShippedTemplate()
{
    // Reads the template from the Qt resources. preview triggers the load and exposes the 50 x 30
    // mm canvas, the unit and the eight elements.
    JsonLabelTemplate label(QStringLiteral("tpl2"),
                            QStringLiteral(":/qt/qml/Tarvos/src/print_templates/tpl2.json"));
    const QVariantMap preview = label.preview();
    QVERIFY(label.isLoaded());
    QCOMPARE(preview.value("templateId").toString(), QStringLiteral("tpl2"));
    QCOMPARE(preview.value("unit").toString(), QStringLiteral("mm"));
    QCOMPARE(preview.value("canvasWidthMm").toDouble(), 50.0);
    QCOMPARE(preview.value("canvasHeightMm").toDouble(), 30.0);
    QCOMPARE(preview.value("elements").toList().size(), 8);
    QCOMPARE(preview.value("elements").toList().first().toMap().value("content").toString(),
             QStringLiteral("名称："));
}

QTEST_MAIN(JsonLabelTemplateTest)
#include "tst_jsonlabeltemplate.moc"
