/*
 * Tests WeightLabelTemplate, which turns a label PrintJob into a PrintDocument of commands,
 * together with TsplEncoder, which turns that document into TSPL bytes. Helpers build a job,
 * render it with the generic TSPL printer profile and encode the result. Cases check single
 * command properties, then compare whole byte streams against golden files and against programs
 * written as text and converted by the system's iconv command. Only a job tagged exactly
 * "self-test" gets the larger sample label with its ruled table; every other job gets the 60 by 40
 * mm weight label.
 */
#include "goldenfiles.h"
#include "iconvcommand.h"
#include "labelprinterprofiles.h"
#include "print/encoders/tsplencoder.h"
#include "print/templates/weightlabeltemplate.h"

#include <QtTest>

namespace {

// Builds a label job for the "weight_label" template. By default it asks for one copy and carries
// an empty tag, which selects the ordinary weight label.
PrintJob labelJob(const QVariantMap &payload, int copies = 1, const QString &tag = {})
{
    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.templateId = QStringLiteral("weight_label");
    job.payload = payload;
    job.copies = copies;
    job.tag = tag;
    return job;
}

// The payload of the test print.
QVariantMap selfTestPayload()
{
    return {{"name", QStringLiteral("测试商品")}, {"weight", "1.23"},  {"unit", "kg"},
            {"total", "12.30"},                   {"barcode", "6901234567890"},
            {"qrText", "https://labels.example.com/print-test"}};
}

// A failed render only logs a warning and still returns the document. The comparison that follows
// then fails, with the warning in the log to explain it.
PrintDocument rendered(const PrintJob &job)
{
    PrintDocument document;
    QString error;
    if (!WeightLabelTemplate().render(job, LabelPrinterProfiles::genericTspl(), &document, &error))
        qWarning() << "render failed:" << error;
    return document;
}

// Encodes with the same generic TSPL profile that rendering used. On failure it returns whatever
// data the payload holds, after a warning.
QByteArray encoded(const PrintJob &job)
{
    const EncodedPayload payload =
        TsplEncoder().encode(rendered(job), LabelPrinterProfiles::genericTspl());
    if (!payload.ok)
        qWarning() << "encode failed:" << payload.error;
    return payload.data;
}

// QList::value gives a default command for an index out of range, and QVariantMap::value gives an
// invalid QVariant for a missing key. A missing command or property therefore compares as an empty
// string rather than crashing.
QVariant valueAt(const PrintDocument &document, int index, const char *key)
{
    return document.commands.value(index).properties.value(QString::fromLatin1(key));
}

// Lines written as text, converted by the system's iconv command.
QByteArray tsplLines(const QStringList &lines)
{
    // Every line ends in CRLF, the last one included. The result is converted to GB18030 by the
    // external command, so the expected bytes do not depend on the encoder under test. An empty
    // result means the command failed, which the callers check for.
    return IconvCommand::fromUtf8((lines.join("\r\n") + "\r\n").toUtf8(), "GB18030");
}

} // namespace

class WeightLabelTemplateTest : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void nullDocument_isRefused();
    void render_replacesEarlierCommands();
    void payloadTexts_data();
    void payloadTexts();
    void percentSignsInPayload_printAsTyped();
    void copies_areAtLeastOne_data();
    void copies_areAtLeastOne();
    void selfTestTag_isExact_data();
    void selfTestTag_isExact();
    void sampleLabel_usesPayloadCodes();
    void sampleTable_isRuledInDots();
    void weightLabel_matchesGoldenStream_data();
    void weightLabel_matchesGoldenStream();
    void weightLabel_isTheExpectedProgram();
    void sampleLabel_isTheExpectedProgram();
};

void WeightLabelTemplateTest::identity()
{
    WeightLabelTemplate label;
    // The job type must be the plain number 1, and "weight_label" must be the only template id.
    QCOMPARE(label.jobType(), 1);
    QCOMPARE(label.templateIds(), QStringList{"weight_label"});
    QVERIFY(label.inherits("IPrintTemplate"));
}

void WeightLabelTemplateTest::nullDocument_isRefused()
{
    QString error;
    // A null output document is refused whether or not an error string is supplied, and the
    // message is written only when one is.
    QVERIFY(!WeightLabelTemplate().render(labelJob({}), {}, nullptr, &error));
    QCOMPARE(error, QStringLiteral("PrintDocument output is null."));
    QVERIFY(!WeightLabelTemplate().render(labelJob({}), {}, nullptr, nullptr));
}

void WeightLabelTemplateTest::render_replacesEarlierCommands()
{
    PrintDocument document;
    document.add(PrintCommandKind::Print, {{"copies", 9}});
    QString error;
    // Rendering an empty payload without a profile still succeeds.
    QVERIFY(WeightLabelTemplate().render(labelJob({}), {}, &document, &error));
    // The Print command added beforehand is gone: the ten commands are exactly the label's own,
    // and Size comes first.
    QCOMPARE(document.commands.size(), 10);
    QCOMPARE(document.commands.first().kind, int(PrintCommandKind::Size));
}

void WeightLabelTemplateTest::payloadTexts_data()
{
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QStringList>("texts"); // name, weight line, amount line, barcode, QR
    // The expected texts are the name at command 4, the weight line at 5, the amount line at 6,
    // the barcode at 7 and the QR content at 8. Missing or null fields fall back to defaults, and
    // the QR code falls back to the barcode.
    QTest::newRow("empty payload")
        << QVariantMap()
        << QStringList{"未命名商品", "重量: 0.00 kg", "金额: 0.00", "123456789012", "123456789012"};
    QTest::newRow("empty weight stays empty")
        << QVariantMap{{"weight", ""}, {"unit", "斤"}}
        << QStringList{"未命名商品", "重量:  斤", "金额: 0.00", "123456789012", "123456789012"};
    QTest::newRow("null values fall back")
        << QVariantMap{{"name", QVariant::fromValue(nullptr)}, {"total", QVariant()}}
        << QStringList{"未命名商品", "重量: 0.00 kg", "金额: 0.00", "123456789012", "123456789012"};
    QTest::newRow("barcode feeds the QR code")
        << QVariantMap{{"barcode", "6901234567892"}}
        << QStringList{"未命名商品", "重量: 0.00 kg", "金额: 0.00", "6901234567892",
                       "6901234567892"};
    QTest::newRow("own QR text, values as they are")
        << QVariantMap{{"name", " 苹果 "}, {"weight", 1.5}, {"total", 3}, {"qrText", "q r"},
                       {"unit", ""}}
        << QStringList{" 苹果 ", "重量: 1.5 ", "金额: 3", "123456789012", "q r"};
    QTest::newRow("value without a text form")
        << QVariantMap{{"name", QVariantMap{{"a", 1}}}}
        << QStringList{"", "重量: 0.00 kg", "金额: 0.00", "123456789012", "123456789012"};
}

void WeightLabelTemplateTest::payloadTexts()
{
    QFETCH(QVariantMap, payload);
    QFETCH(QStringList, texts);
    const PrintDocument document = rendered(labelJob(payload));
    QCOMPARE(document.commands.size(), 10);
    QCOMPARE(valueAt(document, 4, "text").toString(), texts.at(0));
    QCOMPARE(valueAt(document, 5, "text").toString(), texts.at(1));
    QCOMPARE(valueAt(document, 6, "text").toString(), texts.at(2));
    QCOMPARE(valueAt(document, 7, "content").toString(), texts.at(3));
    QCOMPARE(valueAt(document, 8, "content").toString(), texts.at(4));
}

void WeightLabelTemplateTest::percentSignsInPayload_printAsTyped()
{
    const PrintDocument document =
        rendered(labelJob({{"weight", "%2%1"}, {"unit", "%1"}, {"total", "%1 %2"}}));
    QCOMPARE(valueAt(document, 5, "text").toString(), QStringLiteral("重量: %2%1 %1"));
    QCOMPARE(valueAt(document, 6, "text").toString(), QStringLiteral("金额: %1 %2"));
}

void WeightLabelTemplateTest::copies_areAtLeastOne_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("printed");
    // Zero and negative copy counts are raised to 1, while positive counts pass through unchanged.
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("three") << 3 << 3;
}

void WeightLabelTemplateTest::copies_areAtLeastOne()
{
    QFETCH(int, copies);
    QFETCH(int, printed);
    // Runs once for the weight label and once for the self-test label, since each builds its own
    // final Print command.
    for (const QString &tag : {QString(), QStringLiteral("self-test")}) {
        const PrintDocument document = rendered(labelJob({}, copies, tag));
        QCOMPARE(document.commands.constLast().kind, int(PrintCommandKind::Print));
        QCOMPARE(document.commands.constLast().properties.value("copies").toInt(), printed);
    }
}

void WeightLabelTemplateTest::selfTestTag_isExact_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("widthMm");
    QTest::newRow("self-test") << "self-test" << 80;
    // The tag must match exactly: other capitals or a leading blank fall back to the 60 mm weight
    // label.
    QTest::newRow("capitals") << "Self-Test" << 60;
    QTest::newRow("blank around") << " self-test" << 60;
    QTest::newRow("empty") << "" << 60;
}

void WeightLabelTemplateTest::selfTestTag_isExact()
{
    QFETCH(QString, tag);
    QFETCH(int, widthMm);
    QCOMPARE(valueAt(rendered(labelJob({}, 1, tag)), 0, "widthMm").toInt(), widthMm);
}

void WeightLabelTemplateTest::sampleLabel_usesPayloadCodes()
{
    const PrintDocument sample = rendered(labelJob(selfTestPayload(), 1, "self-test"));
    // In the sample label the barcode and the QR code are the third-last and second-last commands,
    // just before Print.
    const PrintCommand barcode = sample.commands.at(sample.commands.size() - 3);
    const PrintCommand qr = sample.commands.at(sample.commands.size() - 2);
    QCOMPARE(barcode.properties.value("content").toString(), QStringLiteral("6901234567890"));
    QCOMPARE(qr.properties.value("content").toString(),
             QStringLiteral("https://labels.example.com/print-test"));

    const PrintDocument bare = rendered(labelJob({}, 1, "self-test"));
    // Without a payload the self-test QR code gets a default https address ending in "/tspl-test".
    const QString defaultQr = bare.commands.at(bare.commands.size() - 2).properties.value("content").toString();
    QVERIFY(defaultQr.startsWith(QLatin1String("https://")));
    QVERIFY(defaultQr.endsWith(QLatin1String("/tspl-test")));
}

void WeightLabelTemplateTest::sampleTable_isRuledInDots()
{
    PrintDocument document;
    // As the expected numbers show, this runs at 8 dots per millimetre (3 mm → 24). The table
    // starts at (3, 48) mm and is 68 mm wide, with a 6 mm header row and then one 7 mm row per row
    // given. Only four columns are printed: header "e" and cell "7" are dropped, and the empty
    // middle row gets lines but no text.
    WeightLabelTemplate::appendGridTable(&document, 3, 48, 68, 6, 7, {"a", "b", "c", "d", "e"},
                                         {{"1", "2"}, {}, {"3", "4", "5", "6", "7"}});
    QStringList raws;
    QStringList texts;
    for (const PrintCommand &command : document.commands) {
        const QVariantMap &p = command.properties;
        if (command.kind == PrintCommandKind::Raw) {
            QStringList arguments;
            for (const QVariant &argument : p.value("arguments").toList())
                arguments.append(argument.toString());
            raws.append(p.value("command").toString() + ' ' + arguments.join(','));
            QVERIFY(p.value("rawTail").toStringList().isEmpty());
        } else {
            texts.append(QStringLiteral("%1@%2,%3").arg(p.value("text").toString(),
                                                        p.value("xMm").toString(),
                                                        p.value("yMm").toString()));
        }
    }
    // Traced: the box spans 384 to 600 dots, since 48 + 6 + 3×7 = 75 mm = 600. The horizontal bars
    // fall at 432 (after 6 mm) and then every 56 dots (7 mm). The column bars stand at 216, 328
    // and 440.
    QCOMPARE(raws, QStringList({"BOX 24,384,568,600,2", "BAR 24,432,544,2", "BAR 24,488,544,2",
                                "BAR 24,544,544,2", "BAR 24,600,544,2", "BAR 216,384,2,216",
                                "BAR 328,384,2,216", "BAR 440,384,2,216"}));
    // Each cell's text sits 1 mm right of and below its cell's corner. Row 1 is at y 55 (48 + 6 +
    // 1), and the third row is at 69 (48 + 6 + 7 + 7 + 1).
    QCOMPARE(texts, QStringList({"a@4,49", "b@28,49", "c@42,49", "d@56,49", "1@4,55", "2@28,55",
                                 "3@4,69", "4@28,69", "5@42,69", "6@56,69"}));
}

void WeightLabelTemplateTest::weightLabel_matchesGoldenStream_data()
{
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("golden");
    QTest::newRow("payload") << QVariantMap{{"name", QStringLiteral("红富士苹果")},
                                            {"weight", "1.25"},
                                            {"unit", QStringLiteral("斤")},
                                            {"total", "16.00"},
                                            {"barcode", "6901234567892"}}
                             << "" << "print/golden/weight_label.tspl";
    QTest::newRow("empty payload") << QVariantMap() << ""
                                   << "print/golden/weight_label_empty.tspl";
    QTest::newRow("self-test job") << selfTestPayload() << "self-test"
                                   << "print/golden/sample_label_self_test.tspl";
}

void WeightLabelTemplateTest::weightLabel_matchesGoldenStream()
{
    QFETCH(QVariantMap, payload);
    QFETCH(QString, tag);
    QFETCH(QString, golden);
    QString why;
    // GoldenFiles::matches compares the encoded bytes with the stored file. When they differ, the
    // reason it writes to why becomes the failure message.
    QVERIFY2(GoldenFiles::matches(golden, encoded(labelJob(payload, 1, tag)), &why),
             qPrintable(why));
}

void WeightLabelTemplateTest::weightLabel_isTheExpectedProgram()
{
    // The whole ordinary label program for a two-copy job, down to PRINT 2. It pins both the
    // command order and the dot coordinates that the renderer and encoder together produce.
    const QByteArray expected = tsplLines({
        "SIZE 60 mm,40 mm",
        "GAP 2 mm,0 mm",
        "DENSITY 8",
        "CLS",
        "TEXT 32,32,\"TSS16.BF2\",0,1,1,\"红富士苹果\"",
        "TEXT 32,80,\"TSS16.BF2\",0,1,1,\"重量: 1.25 斤\"",
        "TEXT 32,128,\"TSS16.BF2\",0,1,1,\"金额: 16.00\"",
        "BARCODE 32,176,\"128\",80,1,0,2,2,\"6901234567892\"",
        "QRCODE 336,32,M,3,A,0,\"6901234567892\"",
        "PRINT 2",
    });
    // Guards against an empty expectation when the iconv command fails. Without it, an encoder
    // that also returned nothing would pass.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(encoded(labelJob({{"name", QStringLiteral("红富士苹果")},
                               {"weight", "1.25"},
                               {"unit", QStringLiteral("斤")},
                               {"total", "16.00"},
                               {"barcode", "6901234567892"}},
                              2)),
             expected);
}

void WeightLabelTemplateTest::sampleLabel_isTheExpectedProgram()
{
    // The self-test program begins with a heading and four font-size samples. Then come the ruled
    // table from appendGridTable with its four columns and three product rows, then the payload's
    // barcode and QR code.
    const QByteArray expected = tsplLines({
        "SIZE 80 mm,90 mm",
        "GAP 2 mm,0 mm",
        "DENSITY 8",
        "CLS",
        "TEXT 24,24,\"TSS24.BF2\",0,1,1,\"TSPL中文打印测试\"",
        "TEXT 24,96,\"TSS16.BF2\",0,1,1,\"小字 16x16\"",
        "TEXT 24,144,\"TSS20.BF2\",0,1,1,\"中字 20x20\"",
        "TEXT 24,208,\"TSS24.BF2\",0,1,1,\"大字 24x24\"",
        "TEXT 24,288,\"TSS32.BF2\",0,1,1,\"超大字 32x32\"",
        "BOX 24,384,568,600,2",
        "BAR 24,432,544,2",
        "BAR 24,488,544,2",
        "BAR 24,544,544,2",
        "BAR 24,600,544,2",
        "BAR 216,384,2,216",
        "BAR 328,384,2,216",
        "BAR 440,384,2,216",
        "TEXT 32,392,\"TSS16.BF2\",0,1,1,\"商品名称\"",
        "TEXT 224,392,\"TSS16.BF2\",0,1,1,\"单价\"",
        "TEXT 336,392,\"TSS16.BF2\",0,1,1,\"重量\"",
        "TEXT 448,392,\"TSS16.BF2\",0,1,1,\"金额\"",
        "TEXT 32,440,\"TSS16.BF2\",0,1,1,\"红富士苹果\"",
        "TEXT 224,440,\"TSS16.BF2\",0,1,1,\"12.80\"",
        "TEXT 336,440,\"TSS16.BF2\",0,1,1,\"1.25\"",
        "TEXT 448,440,\"TSS16.BF2\",0,1,1,\"16.00\"",
        "TEXT 32,496,\"TSS16.BF2\",0,1,1,\"海南香蕉\"",
        "TEXT 224,496,\"TSS16.BF2\",0,1,1,\"6.60\"",
        "TEXT 336,496,\"TSS16.BF2\",0,1,1,\"2.10\"",
        "TEXT 448,496,\"TSS16.BF2\",0,1,1,\"13.86\"",
        "TEXT 32,551,\"TSS16.BF2\",0,1,1,\"麒麟西瓜\"",
        "TEXT 224,551,\"TSS16.BF2\",0,1,1,\"4.20\"",
        "TEXT 336,551,\"TSS16.BF2\",0,1,1,\"3.80\"",
        "TEXT 448,551,\"TSS16.BF2\",0,1,1,\"15.96\"",
        "BARCODE 24,639,\"128\",64,1,0,2,2,\"6901234567890\"",
        "QRCODE 448,80,M,4,A,0,\"https://labels.example.com/print-test\"",
        "PRINT 1",
    });
    QVERIFY(!expected.isEmpty());
    QCOMPARE(encoded(labelJob(selfTestPayload(), 1, "self-test")), expected);
}

QTEST_MAIN(WeightLabelTemplateTest)
#include "tst_weightlabeltemplate.moc"
