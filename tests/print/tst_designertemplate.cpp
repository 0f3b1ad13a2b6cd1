/*
 * Checks parseDesignerTemplate, the element ordering rule templateElementLess, the preview map
 * from buildTemplatePreview and the two templates shipped as resources. Test documents are built
 * as compact JSON by documentWith around objects from element, parsed with parsedOrEmpty, and read
 * back in draw order through contents. The failure cases pin each error message exactly and
 * require that a failed parse leaves the output definition untouched. The value cases pin which
 * JSON kinds each field accepts and which defaults apply otherwise. The shipped-template cases
 * check both the parsed result and the raw JSON, so a change saved from the designer shows up as a
 * failing row.
 */
#include "print/templates/designertemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Resource path prefix; a shipped template is read from here by its id plus .json.
const char kResourceFolder[] = ":/qt/qml/Tarvos/src/print_templates/";

// A minimal valid document around the given elements and top-level members.
QByteArray documentWith(const QJsonArray &elements, const QJsonObject &extra = {})
{
    // Gives a 200 × 100 canvas and a single page with id p. The extra members are inserted
    // afterwards, so an extra key named canvasSize or pages replaces the default.
    QJsonObject root{{"canvasSize", QJsonObject{{"width", 200}, {"height", 100}}},
                     {"pages", QJsonArray{QJsonObject{{"id", "p"}, {"elements", elements}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        root.insert(it.key(), it.value());
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Builds an element with its type, position and a style holding only zIndex. Every other member is
// left to the parser's defaults.
QJsonObject element(const QString &type, double x = 0, double y = 0, int zIndex = 0)
{
    return {{"type", type}, {"x", x}, {"y", y}, {"style", QJsonObject{{"zIndex", zIndex}}}};
}

// Returns a default definition when parsing fails and logs the error as a warning. A test that
// expected success then fails on its comparisons instead of stopping here. The template id passed
// in is t, which the preview test reads back.
DesignerTemplateDefinition parsedOrEmpty(const QByteArray &json)
{
    DesignerTemplateDefinition definition;
    QString error;
    if (!parseDesignerTemplate(json, QStringLiteral("t"), &definition, &error))
        qWarning() << error;
    return definition;
}

// Returns an empty array when the resource cannot be opened. Callers either check isEmpty or let
// the parse fail.
QByteArray shippedTemplate(const QString &id)
{
    QFile file(QString::fromLatin1(kResourceFolder) + id + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines have no text to compare, so they show as the marker <line>. The list follows the
// definition's element order, which is the sorted draw order.
QStringList contents(const DesignerTemplateDefinition &definition)
{
    QStringList texts;
    for (const TemplateElement &e : definition.elements)
        texts.append(e.type == QLatin1String("line") ? QStringLiteral("<line>") : e.content);
    return texts;
}

} // namespace

class DesignerTemplateTest : public QObject
{
    Q_OBJECT

private slots:
    void failures_haveTheirMessages_data();
    void failures_haveTheirMessages();
    void syntaxError_namesTheParserError();
    void nullDefinition_isRefused();
    void failure_leavesTheDefinitionAsItWas();
    void onlyTheFirstPagesElements_areRead();
    void values_readWithTheirKindsAndDefaults();
    void tableColumns_areReadForTablesOnly();
    void unit_data();
    void unit();
    void labelSize_data();
    void labelSize();
    void elementOrder_data();
    void elementOrder();
    void elementOrder_chainOfNearRows_staysWithinItsLayer();
    void templateElementLess_pairs();
    void preview_describesEveryElementInMillimetres();
    void shippedTemplates_parseToTheirLabels_data();
    void shippedTemplates_parseToTheirLabels();
    void shippedTemplates_drawInTheirOrder_data();
    void shippedTemplates_drawInTheirOrder();
    void shippedTemplates_holdTheDesignedElements_data();
    void shippedTemplates_holdTheDesignedElements();
    void shippedTemplates_carryTheDesignerSettings_data();
    void shippedTemplates_carryTheDesignerSettings();
};

// The root-is-an-array row expects the parse prefix followed by the NoError text. The JSON itself
// is valid; only the root kind is wrong, so no syntax error is reported.
void DesignerTemplateTest::failures_haveTheirMessages_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QJsonParseError none;
    none.error = QJsonParseError::NoError;
    // The page message covers missing pages, empty pages, pages that are not an array and a first
    // entry that is not an object. Only the root canvasSize counts; one inside the page is the
    // same as none.
    const QString page = "tpl.json must contain at least one page object.";
    const QString canvas = "tpl.json canvasSize.width/height must be positive.";
    const QString missingType = "Template element type is missing.";
    QTest::newRow("root is an array") << QByteArray("[]")
                                      << "Failed to parse tpl.json: " + none.errorString();
    QTest::newRow("no pages") << QByteArray(R"({"canvasSize":{"width":1,"height":1}})") << page;
    QTest::newRow("empty pages")
        << QByteArray(R"({"pages":[],"canvasSize":{"width":1,"height":1}})") << page;
    QTest::newRow("first page a number")
        << QByteArray(R"({"pages":[1,{}],"canvasSize":{"width":1,"height":1}})") << page;
    QTest::newRow("pages an object")
        << QByteArray(R"({"pages":{"elements":[]},"canvasSize":{"width":1,"height":1}})") << page;
    QTest::newRow("canvas inside the page")
        << QByteArray(R"({"pages":[{"canvasSize":{"width":1,"height":1}}]})") << canvas;
    QTest::newRow("canvas width a string")
        << QByteArray(R"({"pages":[{}],"canvasSize":{"width":"80","height":1}})") << canvas;
    QTest::newRow("canvas height zero")
        << QByteArray(R"({"pages":[{}],"canvasSize":{"width":1,"height":0}})") << canvas;
    QTest::newRow("canvas width negative")
        << QByteArray(R"({"pages":[{}],"canvasSize":{"width":-5,"height":1}})") << canvas;
    // The second entry is the number 3, so a valid first element does not save the document.
    QTest::newRow("element not an object")
        << documentWith({element("text"), 3}) << "Template element must be an object.";
    QTest::newRow("type missing") << documentWith({QJsonObject{{"x", 1}}}) << missingType;
    QTest::newRow("type a number") << documentWith({QJsonObject{{"type", 4}}}) << missingType;
    // The type is trimmed before checking. Blanks count as missing, and ' ellipse ' is reported by
    // its trimmed name. Matching is case sensitive, so Text is unsupported. circle has a message
    // of its own, separate from unknown types.
    QTest::newRow("type blank") << documentWith({element("   ")}) << missingType;
    QTest::newRow("circle") << documentWith({element("circle")})
                            << "Element type 'circle' is not supported in Tarvos v1.";
    QTest::newRow("capitalised type") << documentWith({element("Text")})
                                      << "Unsupported template element type 'Text'.";
    QTest::newRow("unknown type") << documentWith({element(" ellipse ")})
                                  << "Unsupported template element type 'ellipse'.";
    // The same table object is reused for two rows. The second assignment replaces its columns
    // array.
    QJsonObject table = element("table");
    table["columns"] = QJsonArray{QJsonObject{{"field", "a"}}, "b"};
    QTest::newRow("column not an object") << documentWith({table})
                                          << "Table column definition must be an object.";
    table["columns"] = QJsonArray{QJsonObject{{"field", "  "}, {"width", 1}}};
    QTest::newRow("column field blank") << documentWith({table})
                                        << "Table column field must not be empty.";
}

// Parsed twice: the second call passes a null error pointer and must still return false.
void DesignerTemplateTest::failures_haveTheirMessages()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    DesignerTemplateDefinition definition;
    QString error;
    QVERIFY(!parseDesignerTemplate(json, "t", &definition, &error));
    QCOMPARE(error, message);
    QVERIFY(!parseDesignerTemplate(json, "t", &definition, nullptr));
}

// A truncated document must carry the parser's own error text. The message has the prefix but
// differs from the prefix plus the NoError text, so the real error reaches the caller.
void DesignerTemplateTest::syntaxError_namesTheParserError()
{
    DesignerTemplateDefinition definition;
    QString error;
    QVERIFY(!parseDesignerTemplate("{\"pages\": [", "t", &definition, &error));
    QJsonParseError none;
    none.error = QJsonParseError::NoError;
    QVERIFY(error.startsWith(QLatin1String("Failed to parse tpl.json: ")));
    QVERIFY(error != QLatin1String("Failed to parse tpl.json: ") + none.errorString());
}

// A null output is refused with its own message, even though the document from documentWith({}) is
// otherwise valid.
void DesignerTemplateTest::nullDefinition_isRefused()
{
    QString error;
    QVERIFY(!parseDesignerTemplate(documentWith({}), "t", nullptr, &error));
    QCOMPARE(error, QStringLiteral("DesignerTemplateDefinition output is null."));
}

// The third element is an unsupported circle that follows two valid ones. The output must still
// hold the earlier single text element and the changed id, so a failing parse must not write any
// partial result.
void DesignerTemplateTest::failure_leavesTheDefinitionAsItWas()
{
    DesignerTemplateDefinition definition = parsedOrEmpty(documentWith({element("text")}));
    definition.templateId = QStringLiteral("kept");
    QString error;
    QVERIFY(!parseDesignerTemplate(
        documentWith({element("line"), element("rect"), element("circle")}), "other",
        &definition, &error));
    QCOMPARE(definition.templateId, QStringLiteral("kept"));
    QCOMPARE(definition.elements.size(), 1);
    QCOMPARE(definition.elements.first().type, QStringLiteral("text"));
}

void DesignerTemplateTest::onlyTheFirstPagesElements_areRead()
{
    // Unit and paper size are document settings: a page's own are not read.
    const QJsonObject first{{"id", "p1"}, {"unit", "px"}, {"paperWidth", 10},
                            {"paperHeight", 10}, {"elements", QJsonArray{element("text")}}};
    const QJsonObject second{{"elements", QJsonArray{element("rect"), element("circle")}}};
    const QJsonObject root{{"canvasSize", QJsonObject{{"width", 200}, {"height", 100}}},
                           {"pages", QJsonArray{first, second}}};
    const DesignerTemplateDefinition definition =
        parsedOrEmpty(QJsonDocument(root).toJson(QJsonDocument::Compact));
    // The second page's rect and circle are never read; had they been, the circle would have
    // failed the parse.
    QCOMPARE(definition.elements.size(), 1);
    QCOMPARE(definition.elements.first().type, QStringLiteral("text"));
    // Unit stays 0 despite the page's px. With no paper size the label width falls back to the
    // canvas width, 200, taken as mm.
    QCOMPARE(definition.unit, 0);
    QVERIFY(!definition.hasPaperSize);
    QCOMPARE(definition.labelWidthMm(), 200.0);

    // An elements member that is an object rather than an array is not an error. It reads as no
    // elements.
    const QByteArray elementsAnObject =
        R"({"canvasSize":{"width":1,"height":1},"pages":[{"elements":{"type":"text"}}]})";
    DesignerTemplateDefinition empty;
    QString error;
    QVERIFY2(parseDesignerTemplate(elementsAnObject, "t", &empty, &error), qPrintable(error));
    QVERIFY(empty.elements.isEmpty());
}

// One element with every member set, several of them with the wrong JSON kind. Read back: type is
// trimmed and id is not. The numeric x is kept, while y given as a string falls to 0. The negative
// height is kept, and a numeric variable reads as empty. printable given as the string false stays
// true, and showFooter given as 1 stays false, so flags need JSON true or false. textAlign keeps
// its blanks.
void DesignerTemplateTest::values_readWithTheirKindsAndDefaults()
{
    const QJsonObject full{
        {"type", " text "},  {"id", " a "},         {"x", 1.5},         {"y", "2"},
        {"width", 10},       {"height", -3},        {"variable", 7},    {"printable", "false"},
        {"content", "c"},    {"columnsVariable", "cv"}, {"footerDataVariable", "fv"},
        {"showHeader", true}, {"showFooter", 1},    {"tfootRepeat", true}, {"autoPaginate", true},
        {"designOmitRows", true}, {"repeatPerPage", true}, {"customScript", "s"},
        {"footerData", QJsonArray{1, "x"}},
        {"data", QJsonArray{QJsonObject{{"k", "v"}}, QJsonArray{1}}},
        {"style", QJsonObject{{"fontSize", 9.5}, {"fontFamily", "F"}, {"color", "#1"},
                              {"backgroundColor", "#2"}, {"borderColor", "#3"},
                              {"textAlign", " Right "}, {"zIndex", 7}}}};
    // value(0) yields a default element if parsing failed, so the comparisons fail instead of the
    // index going out of range.
    const TemplateElement e = parsedOrEmpty(documentWith({full})).elements.value(0);
    QCOMPARE(e.type, QStringLiteral("text"));
    QCOMPARE(e.id, QStringLiteral(" a "));
    QCOMPARE(e.x, 1.5);
    QCOMPARE(e.y, 0.0);
    QCOMPARE(e.width, 10.0);
    QCOMPARE(e.height, -3.0);
    QVERIFY(e.variable.isEmpty());
    QVERIFY(e.printable);
    QCOMPARE(e.content, QStringLiteral("c"));
    QCOMPARE(e.columnsVariable, QStringLiteral("cv"));
    QCOMPARE(e.footerDataVariable, QStringLiteral("fv"));
    QVERIFY(e.showHeader && !e.showFooter && e.tfootRepeat && e.autoPaginate
            && e.designOmitRows && e.repeatPerPage);
    QCOMPARE(e.customScript, QStringLiteral("s"));
    QCOMPARE(e.footerData, (QVariantList{1.0, "x"}));
    QCOMPARE(e.data.value(0).toMap().value("k").toString(), QStringLiteral("v"));
    QCOMPARE(e.data.value(1).toList().size(), 1);
    QCOMPARE(e.style.fontSize, 9.5);
    QCOMPARE(e.style.fontFamily, QStringLiteral("F"));
    QCOMPARE(e.style.color, QStringLiteral("#1"));
    QCOMPARE(e.style.backgroundColor, QStringLiteral("#2"));
    QCOMPARE(e.style.borderColor, QStringLiteral("#3"));
    QCOMPARE(e.style.textAlign, QStringLiteral(" Right "));
    QCOMPARE(e.style.zIndex, 7);

    // zIndex takes only whole numbers in int range. 2.5, the string 3 and 2147483648, one past the
    // int maximum, all read as 0, as does a style that is not an object. A fontSize given as a
    // string falls to the default 14.
    const QJsonArray kinds{
        QJsonObject{{"type", "rect"}, {"printable", 0}, {"style", QJsonObject{{"zIndex", 2.5}}}},
        QJsonObject{{"type", "rect"}, {"printable", false},
                    {"style", QJsonObject{{"zIndex", "3"}, {"fontSize", "20"}}}},
        QJsonObject{{"type", "rect"}, {"style", QJsonObject{{"zIndex", 2147483648.0}}}},
        QJsonObject{{"type", "rect"}, {"style", "bold"}}};
    const DesignerTemplateDefinition definition = parsedOrEmpty(documentWith(kinds));
    QCOMPARE(definition.elements.size(), 4);
    for (const TemplateElement &rect : definition.elements) {
        QCOMPARE(rect.style.zIndex, 0);
        QCOMPARE(rect.style.fontSize, 14.0);
    }
    // Stable order keeps file order among equals: only the literal false
    // turns printing off.
    QCOMPARE(definition.elements.at(0).printable, true);
    QCOMPARE(definition.elements.at(1).printable, false);
}

// columns is read only for table elements. The text's columns array is ignored, and a table
// without one gets an empty list. A column's field is trimmed but its header is not. Both width 0
// and the string 2 read as 0.
void DesignerTemplateTest::tableColumns_areReadForTablesOnly()
{
    const QJsonArray columns{QJsonObject{{"field", " name "}, {"header", " 名称 "}, {"width", 0}},
                             QJsonObject{{"field", "price"}, {"width", "2"}}};
    QJsonObject table = element("table");
    table["columns"] = columns;
    QJsonObject text = element("text", 0, 5);
    text["columns"] = QJsonArray{"not read"};
    QJsonObject bare = element("table", 0, 9);
    const DesignerTemplateDefinition definition = parsedOrEmpty(documentWith({table, text, bare}));
    QCOMPARE(definition.elements.size(), 3);
    const QList<TemplateTableColumn> parsed = definition.elements.at(0).columns;
    QCOMPARE(parsed.size(), 2);
    QCOMPARE(parsed.at(0).field, QStringLiteral("name"));
    QCOMPARE(parsed.at(0).header, QStringLiteral(" 名称 "));
    QCOMPARE(parsed.at(0).width, 0.0);
    QCOMPARE(parsed.at(1).width, 0.0);
    QVERIFY(definition.elements.at(1).columns.isEmpty());
    QVERIFY(definition.elements.at(2).columns.isEmpty());
}

// Only pixel names count as unit 1, compared after trimming and ignoring case: px, Pixels and
// pixel. Anything else, including mm, inch, a number or no member at all, is unit 0, which the
// preview reports as mm.
void DesignerTemplateTest::unit_data()
{
    QTest::addColumn<QJsonValue>("unit");
    QTest::addColumn<int>("parsed");
    QTest::addColumn<QString>("previewUnit");
    QTest::newRow("px with blanks") << QJsonValue(" PX ") << 1 << "px";
    QTest::newRow("Pixels") << QJsonValue("Pixels") << 1 << "px";
    QTest::newRow("pixel") << QJsonValue("pixel") << 1 << "px";
    QTest::newRow("mm") << QJsonValue("mm") << 0 << "mm";
    QTest::newRow("inch") << QJsonValue("inch") << 0 << "mm";
    QTest::newRow("a number") << QJsonValue(1) << 0 << "mm";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0 << "mm";
}

void DesignerTemplateTest::unit()
{
    QFETCH(QJsonValue, unit);
    QFETCH(int, parsed);
    QFETCH(QString, previewUnit);
    // Undefined means the document has no unit member, which is distinct from any given value.
    QJsonObject extra;
    if (!unit.isUndefined())
        extra.insert("unit", unit);
    const DesignerTemplateDefinition definition = parsedOrEmpty(documentWith({}, extra));
    QCOMPARE(definition.unit, parsed);
    QCOMPARE(buildTemplatePreview(definition).value("unit").toString(), previewUnit);
}

// Sizes are converted at 25.4 mm per 96 px, so the 200 px canvas is about 52.92 mm. When
// paperWidth and paperHeight are both positive, they are used as mm whatever the unit. Otherwise
// hasPaperSize is false. A positive paperWidth alone still sets the width, converted by the unit:
// 80 px gives 80 × 25.4 / 96 ≈ 21.17 mm, while the height comes from the canvas.
void DesignerTemplateTest::labelSize_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<bool>("hasPaperSize");
    // Canvas 200 × 100 design pixels.
    QTest::newRow("paper given, pixels") << "px" << 80.0 << 90.0 << 80.0 << 90.0 << true;
    QTest::newRow("paper given, mm") << "mm" << 80.0 << 90.0 << 80.0 << 90.0 << true;
    QTest::newRow("none, pixels") << "px" << 0.0 << 0.0 << 200 * 25.4 / 96 << 100 * 25.4 / 96
                                  << false;
    QTest::newRow("none, mm") << "mm" << 0.0 << 0.0 << 200.0 << 100.0 << false;
    QTest::newRow("width only, pixels") << "px" << 80.0 << 0.0 << 80 * 25.4 / 96
                                        << 100 * 25.4 / 96 << false;
    QTest::newRow("width only, mm") << "mm" << 80.0 << -1.0 << 80.0 << 100.0 << false;
}

void DesignerTemplateTest::labelSize()
{
    QFETCH(QString, unit);
    QFETCH(double, paperWidth);
    QFETCH(double, paperHeight);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QFETCH(bool, hasPaperSize);
    const DesignerTemplateDefinition definition = parsedOrEmpty(documentWith(
        {}, {{"unit", unit}, {"paperWidth", paperWidth}, {"paperHeight", paperHeight}}));
    QCOMPARE(definition.hasPaperSize, hasPaperSize);
    QCOMPARE(definition.labelWidthMm(), widthMm);
    QCOMPARE(definition.labelHeightMm(), heightMm);
    const QVariantMap preview = buildTemplatePreview(definition);
    QCOMPARE(preview.value("canvasWidthMm").toDouble(), widthMm);
    QCOMPARE(preview.value("canvasHeightMm").toDouble(), heightMm);
    // designWidthMm always converts the canvas as pixels, even in mm documents, and canvasWidthPx
    // stays the raw 200. Only canvasWidthMm follows the label size.
    QCOMPARE(preview.value("designWidthMm").toDouble(), 200 * 25.4 / 96);
    QCOMPARE(preview.value("canvasWidthPx").toDouble(), 200.0);
}

// Draw order is lower zIndex first, then top to bottom, then left to right, with nearly equal y
// values treated as one row. The near-equal pair differs only in the last digits of y, yet it
// sorts by x. 0 against 1e-300 counts as two rows, so the tolerance is not a fixed distance around
// zero.
void DesignerTemplateTest::elementOrder_data()
{
    QTest::addColumn<QJsonArray>("elements");
    QTest::addColumn<QStringList>("order");
    const auto named = [](const QString &name, double x, double y, int z) {
        QJsonObject e = element("text", x, y, z);
        e["content"] = name;
        return e;
    };
    QTest::newRow("layers first") << QJsonArray{named("top", 0, 0, 2), named("bottom", 0, 50, 1)}
                                  << QStringList{"bottom", "top"};
    QTest::newRow("one row left to right")
        << QJsonArray{named("b", 9, 0, 0), named("a", 1, 0, 0)} << QStringList{"a", "b"};
    QTest::newRow("near-equal y is one row")
        << QJsonArray{named("right", 60, 54.257217847769034, 0),
                      named("left", 0, 54.25721784776904, 0)}
        << QStringList{"left", "right"};
    QTest::newRow("zero and a tiny y are two rows")
        << QJsonArray{named("lower", 0, 1e-300, 0), named("upper", 9, 0, 0)}
        << QStringList{"upper", "lower"};
    QTest::newRow("top to bottom") << QJsonArray{named("2", 0, 20, 0), named("1", 50, 10, 0)}
                                   << QStringList{"1", "2"};
    QTest::newRow("equal elements keep file order")
        << QJsonArray{named("first", 5, 5, 0), named("second", 5, 5, 0)}
        << QStringList{"first", "second"};
}

void DesignerTemplateTest::elementOrder()
{
    QFETCH(QJsonArray, elements);
    QFETCH(QStringList, order);
    QCOMPARE(contents(parsedOrEmpty(documentWith(elements))), order);
}

void DesignerTemplateTest::elementOrder_chainOfNearRows_staysWithinItsLayer()
{
    // Each y is within the tolerance of the next but the ends are not: the
    // pairwise rule contradicts itself here, and sorting must still end.
    QJsonArray elements;
    double y = 1.0;
    // 200 rects with x spread as (i × 37) mod 101 and zIndex cycling 0, 1, 2. y rises 0.9e-12 on
    // odd steps and falls 0.45e-12 on even ones, so it drifts upward: neighbours stay close while
    // the ends are far apart.
    for (int i = 0; i < 200; ++i) {
        elements.append(element("rect", (i * 37) % 101, y, i % 3));
        y += 0.9e-12 * (i % 2 ? 1 : -0.5);
    }
    const DesignerTemplateDefinition definition = parsedOrEmpty(documentWith(elements));
    QCOMPARE(definition.elements.size(), 200);
    // Only layer order is checked. Within a layer the chained rows have no consistent order to
    // compare against.
    for (qsizetype i = 1; i < definition.elements.size(); ++i)
        QVERIFY(definition.elements.at(i - 1).style.zIndex <= definition.elements.at(i).style.zIndex);
}

// zIndex decides before y: a at y 100 precedes b on a higher layer. On the same layer, y 100 and
// 100.00000000000001 are one row, so x decides and 4 goes before 5. With equal x neither is less.
// Moving b to y 0 makes y decide again.
void DesignerTemplateTest::templateElementLess_pairs()
{
    TemplateElement a, b;
    a.style.zIndex = 1;
    b.style.zIndex = 2;
    a.y = 100;
    QVERIFY(templateElementLess(a, b));
    QVERIFY(!templateElementLess(b, a));
    b.style.zIndex = 1;
    b.y = 100.00000000000001;
    a.x = 5;
    b.x = 4;
    QVERIFY(templateElementLess(b, a));
    QVERIFY(!templateElementLess(a, b));
    b.x = 5;
    QVERIFY(!templateElementLess(a, b) && !templateElementLess(b, a));
    b.y = 0;
    QVERIFY(templateElementLess(b, a));
}

// In a px document the element at 96, 48 sized 192 × 24 comes out at 25.4 mm per 96 px as 25.4,
// 12.7, 50.8 and 6.35. fontSize and zIndex are not converted. printable false does not drop the
// element from the preview.
void DesignerTemplateTest::preview_describesEveryElementInMillimetres()
{
    QJsonObject hidden = element("text", 96, 48, 3);
    hidden["printable"] = false;
    hidden["id"] = "h";
    hidden["width"] = 192;
    hidden["height"] = 24;
    hidden["content"] = "c";
    hidden["variable"] = "v";
    hidden["style"] = QJsonObject{{"fontSize", 20}, {"fontFamily", "F"}, {"textAlign", "center"},
                                  {"zIndex", 3}};
    const QVariantMap preview =
        buildTemplatePreview(parsedOrEmpty(documentWith({hidden}, {{"unit", "px"}})));
    QCOMPARE(preview.value("templateId").toString(), QStringLiteral("t"));
    const QVariantList elements = preview.value("elements").toList();
    QCOMPARE(elements.size(), 1);
    const QVariantMap e = elements.first().toMap();
    QCOMPARE(e.value("id").toString(), QStringLiteral("h"));
    QCOMPARE(e.value("type").toString(), QStringLiteral("text"));
    QCOMPARE(e.value("x").toDouble(), 25.4);
    QCOMPARE(e.value("y").toDouble(), 12.7);
    QCOMPARE(e.value("width").toDouble(), 50.8);
    QCOMPARE(e.value("height").toDouble(), 6.35);
    QCOMPARE(e.value("content").toString(), QStringLiteral("c"));
    QCOMPARE(e.value("variable").toString(), QStringLiteral("v"));
    QCOMPARE(e.value("fontSize").toDouble(), 20.0);
    QCOMPARE(e.value("fontFamily").toString(), QStringLiteral("F"));
    QCOMPARE(e.value("textAlign").toString(), QStringLiteral("center"));
    QCOMPARE(e.value("zIndex").toInt(), 3);

    // With no elements the key is still present, holding an empty list.
    const QVariantMap empty = buildTemplatePreview(parsedOrEmpty(documentWith({})));
    QVERIFY(empty.contains("elements"));
    QVERIFY(empty.value("elements").toList().isEmpty());
}

void DesignerTemplateTest::shippedTemplates_parseToTheirLabels_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<int>("elements");
    QTest::newRow("tpl1") << "tpl1" << 80.0 << 90.0 << 12;
    QTest::newRow("tpl2") << "tpl2" << 50.0 << 30.0 << 8;
}

// Both shipped templates are in mm and have a paper size. designPixelsToMm of the canvas width
// must equal the paper width, so canvas and paper agree; for tpl1, 302.36… px is 80 mm.
void DesignerTemplateTest::shippedTemplates_parseToTheirLabels()
{
    QFETCH(QString, id);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QFETCH(int, elements);
    const QByteArray json = shippedTemplate(id);
    QVERIFY(!json.isEmpty());
    DesignerTemplateDefinition definition;
    QString error;
    QVERIFY2(parseDesignerTemplate(json, id, &definition, &error), qPrintable(error));
    QCOMPARE(definition.templateId, id);
    QCOMPARE(definition.unit, 0);
    QVERIFY(definition.hasPaperSize);
    QCOMPARE(definition.labelWidthMm(), widthMm);
    QCOMPARE(definition.labelHeightMm(), heightMm);
    QCOMPARE(designPixelsToMm(definition.canvasWidth), widthMm);
    QCOMPARE(definition.elements.size(), elements);
    for (const TemplateElement &e : definition.elements) {
        QVERIFY(e.printable);
        QCOMPARE(e.style.color, QStringLiteral("#000000"));
        // Every element id must parse as a UUID.
        QCOMPARE(QUuid::fromString(e.id).isNull(), false);
    }
}

// Expected texts and variables are in draw order, not file order. Lines appear as <line>, and
// elements bound to no variable have an empty variable.
void DesignerTemplateTest::shippedTemplates_drawInTheirOrder_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("tpl1") << "tpl1"
                          << QStringList{"禾田生鲜超市", "名称：", "单价:", "重量：", "总价：",
                                         "<line>", "打印时间：", "2026-07-01 12:33:33",
                                         "851.64元", "帝王蟹", "188.00元/斤", "4.53斤"}
                          << QStringList{"", "", "", "", "", "", "", "createTime", "totalPrice",
                                         "name", "unitPrice", "weight"};
    QTest::newRow("tpl2") << "tpl2"
                          << QStringList{"名称：", "单价:", "总价：", "重量：", "帝王蟹",
                                         "188.00元/斤", "4.53斤", "851.64元"}
                          << QStringList{"", "", "", "", "name", "unitPrice", "weight",
                                         "totalPrice"};
}

void DesignerTemplateTest::shippedTemplates_drawInTheirOrder()
{
    QFETCH(QString, id);
    QFETCH(QStringList, order);
    QFETCH(QStringList, variables);
    const DesignerTemplateDefinition definition = parsedOrEmpty(shippedTemplate(id));
    QCOMPARE(contents(definition), order);
    QStringList parsedVariables;
    for (const TemplateElement &e : definition.elements)
        parsedVariables.append(e.variable);
    QCOMPARE(parsedVariables, variables);
    // The list agrees with the pairwise rule everywhere.
    for (qsizetype i = 0; i < definition.elements.size(); ++i) {
        for (qsizetype j = i + 1; j < definition.elements.size(); ++j)
            QVERIFY(!templateElementLess(definition.elements.at(j), definition.elements.at(i)));
    }
}

// index is the position in the raw JSON array, not the draw order. Geometry is given in design
// pixels exactly as stored, so these rows pin the file as it was saved.
void DesignerTemplateTest::shippedTemplates_holdTheDesignedElements_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("index"); // in file order
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("content"); // empty: not pinned
    QTest::addColumn<QList<double>>("geometry"); // x, y, width, height
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<int>("zIndex");
    const auto row = [](const char *id, int index, const char *type, const char *variable,
                        const QString &content, const QList<double> &geometry, double fontSize,
                        int zIndex) {
        // Row names count from 1, so index 0 of tpl1 is named tpl1 #1.
        QTest::addRow("%s #%d", id, index + 1)
            << QString::fromLatin1(id) << index << QString::fromLatin1(type)
            << QString::fromLatin1(variable) << content << geometry << fontSize << zIndex;
    };
    row("tpl1", 0, "text", "", QString(), {58.68110236220474, 18, 167, 35}, 22, 64);
    row("tpl1", 1, "line", "", QString(), {0, 43, 302.3622047244095, 20}, 14, 88);
    row("tpl1", 2, "text", "", QStringLiteral("名称："), {21.671875, 77, 58.5, 32}, 18, 75);
    row("tpl1", 3, "text", "name", QStringLiteral("帝王蟹"), {94.171875, 77, 193.5, 32}, 18, 101);
    row("tpl1", 4, "text", "", QStringLiteral("单价:"), {21.671875, 126, 48.5, 26}, 18, 76);
    row("tpl1", 5, "text", "unitPrice", QStringLiteral("188.00元/斤"),
        {92.671875, 124.5, 193.51181102362207, 27.5}, 17, 102);
    row("tpl1", 6, "text", "", QStringLiteral("重量："), {18.921875, 177, 61.25, 28}, 18, 77);
    row("tpl1", 7, "text", "weight", QStringLiteral("4.53斤"),
        {92.671875, 175.25, 193.51181102362207, 32}, 18, 103);
    row("tpl1", 8, "text", "", QStringLiteral("总价："), {18.546875, 233, 62, 32}, 18, 78);
    row("tpl1", 9, "text", "totalPrice", QStringLiteral("851.64元"),
        {92.671875, 233, 193.51181102362207, 32}, 18, 99);
    row("tpl1", 10, "text", "", QStringLiteral("打印时间："),
        {12.171875, 285, 91.67851870078741, 29.15748031496065}, 18, 96);
    row("tpl1", 11, "text", "createTime", QStringLiteral("2026-07-01 12:33:33"),
        {103.85039370078741, 285, 193.51181102362207, 29.15748031496065}, 16, 98);
    row("tpl2", 0, "text", "", QStringLiteral("名称："),
        {0, 0, 52.91338582677166, 27.128608923884528}, 16, 128);
    row("tpl2", 1, "text", "name", QStringLiteral("帝王蟹"), {65.671875, 0, 105, 25}, 16, 149);
    row("tpl2", 2, "text", "", QStringLiteral("单价:"),
        {0, 27.128608923884514, 53.5, 27.128608923884528}, 16, 129);
    row("tpl2", 3, "text", "unitPrice", QStringLiteral("188.00元/斤"),
        {65.671875, 30.5, 112.5, 27.13700787401575}, 16, 150);
    // Rows 5 and 6 of tpl2 have y values that differ only in their final digits. The near-equal
    // row in elementOrder_data uses these same values.
    row("tpl2", 4, "text", "", QStringLiteral("重量："),
        {0, 54.257217847769034, 52.91338582677166, 27.128608923884528}, 16, 135);
    row("tpl2", 5, "text", "weight", QStringLiteral("4.53斤"),
        {65.671875, 54.25721784776904, 91.5, 27.13700787401575}, 16, 151);
    row("tpl2", 6, "text", "", QStringLiteral("总价："),
        {0, 81.38582677165356, 52.91338582677166, 27.128608923884528}, 16, 133);
    row("tpl2", 7, "text", "totalPrice", QStringLiteral("851.64元"),
        {65.671875, 81.39422572178479, 98, 27.13700787401575}, 16, 152);
}

void DesignerTemplateTest::shippedTemplates_holdTheDesignedElements()
{
    QFETCH(QString, id);
    QFETCH(int, index);
    QFETCH(QString, type);
    QFETCH(QString, variable);
    QFETCH(QString, content);
    QFETCH(QList<double>, geometry);
    QFETCH(double, fontSize);
    QFETCH(int, zIndex);
    // Reads the raw JSON instead of the parsed definition, so defaults the parser would fill in
    // cannot hide a missing member.
    const QJsonObject root = QJsonDocument::fromJson(shippedTemplate(id)).object();
    const QJsonArray pages = root.value("pages").toArray();
    QCOMPARE(pages.size(), 1);
    QVERIFY(!QUuid::fromString(pages.first().toObject().value("id").toString()).isNull());
    const QJsonArray elements = pages.first().toObject().value("elements").toArray();
    QCOMPARE(elements.size(), id == QLatin1String("tpl1") ? 12 : 8);
    const QJsonObject e = elements.at(index).toObject();
    const QJsonObject style = e.value("style").toObject();
    QVERIFY(!QUuid::fromString(e.value("id").toString()).isNull());
    QCOMPARE(e.value("type").toString(), type);
    QCOMPARE(e.value("variable").toString(), variable);
    if (!content.isEmpty())
        QCOMPARE(e.value("content").toString(), content);
    QCOMPARE((QList<double>{e.value("x").toDouble(-1), e.value("y").toDouble(-1),
                            e.value("width").toDouble(-1), e.value("height").toDouble(-1)}),
             geometry);
    QCOMPARE(e.value("printable"), QJsonValue(true));
    QCOMPARE(style.value("fontSize").toDouble(), fontSize);
    QCOMPARE(style.value("zIndex"), QJsonValue(zIndex));
    QCOMPARE(style.value("color").toString(), QStringLiteral("#000000"));
    // A line is checked only for its border colour; the text style members checked below do not
    // apply to it.
    if (type == QLatin1String("line")) {
        QCOMPARE(style.value("borderColor").toString(), QStringLiteral("#000000"));
        return;
    }
    QCOMPARE(style.value("backgroundColor").toString(), QStringLiteral("transparent"));
    QCOMPARE(style.value("borderColor").toString(), QStringLiteral("transparent"));
    // The first element of tpl1 is the title. It alone has no fontFamily and is centred, and its
    // content is only required to be non-blank.
    const bool title = id == QLatin1String("tpl1") && index == 0;
    QCOMPARE(style.value("fontFamily"),
             title ? QJsonValue(QJsonValue::Undefined)
                   : QJsonValue(QStringLiteral("\"Microsoft YaHei\", \"微软雅黑\", sans-serif")));
    QCOMPARE(style.value("textAlign"),
             title ? QJsonValue(QStringLiteral("center")) : QJsonValue(QJsonValue::Undefined));
    if (title)
        QVERIFY(!e.value("content").toString().trimmed().isEmpty());
}

void DesignerTemplateTest::shippedTemplates_carryTheDesignerSettings_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QJsonObject>("size");
    QTest::addColumn<bool>("dragOutside");
    QTest::newRow("tpl1") << "tpl1"
                          << QJsonObject{{"paperWidth", 80}, {"paperHeight", 90},
                                         {"canvasSize", QJsonObject{{"width", 302.3622047244095},
                                                                    {"height", 340.15748031496065}}}}
                          << false;
    QTest::newRow("tpl2") << "tpl2"
                          << QJsonObject{{"paperWidth", 50}, {"paperHeight", 30},
                                         {"canvasSize", QJsonObject{{"width", 188.9763779527559},
                                                                    {"height", 113.38582677165356}}}}
                          << true;
}

// Apart from pages, the root must equal the expected settings exactly, so any added or changed
// designer setting fails the comparison. Each row's paper and canvas sizes are merged into the
// expected object first.
void DesignerTemplateTest::shippedTemplates_carryTheDesignerSettings()
{
    QFETCH(QString, id);
    QFETCH(QJsonObject, size);
    QFETCH(bool, dragOutside);
    // A non-const copy, because pages is removed before comparing.
    QJsonObject root = QJsonDocument::fromJson(shippedTemplate(id)).object();
    root.remove("pages");
    QJsonObject expected{
        {"unit", "mm"}, {"paperSize", "CUSTOM"}, {"guides", QJsonArray()}, {"zoom", 1},
        {"showGrid", true}, {"allowDragOutsideCanvas", dragOutside}, {"headerHeight", 100},
        {"footerHeight", 100}, {"showHeaderLine", false}, {"showFooterLine", false},
        {"enableHeaderFooterLineRendering", false}, {"headerLineStyle", "dashed"},
        {"footerLineStyle", "dashed"}, {"headerLineColor", "#f87171"},
        {"footerLineColor", "#f87171"}, {"headerLineWidth", 1}, {"footerLineWidth", 1},
        {"headerLineSpanMode", "percent"}, {"footerLineSpanMode", "percent"},
        {"headerLineSpan", 100}, {"footerLineSpan", 100}, {"showMinimap", false},
        {"showHistoryPanel", false}, {"canvasBackground", "#ffffff"}, {"pageSpacingX", 0},
        {"pageSpacingY", 0},
        {"watermark", QJsonObject{{"enabled", false}, {"text", ""}, {"angle", -30},
                                  {"color", "#000000"}, {"opacity", 0.1}, {"size", 24},
                                  {"density", 160}}},
        {"testData", QJsonObject()}};
    for (auto it = size.begin(); it != size.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(root, expected);
}

QTEST_GUILESS_MAIN(DesignerTemplateTest)
#include "tst_designertemplate.moc"
