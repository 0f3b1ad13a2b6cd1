/*
 * Unit tests for the print document model and the records and interfaces around it. They check
 * that commands append in order, that a raw command stores exactly three typed properties, and
 * that clearing a document empties it. They also check that a write to a copied document leaves
 * the original alone, that the enum values keep fixed numbers, and that default-constructed
 * records start empty. Two minimal stubs in the anonymous namespace implement only the required
 * overrides, so the interface metadata and defaults can be checked without a real printer.
 */
#include "print/document/iprintencoder.h"
#include "print/document/iprinterdiscovery.h"
#include "print/document/iprinttemplate.h"
#include "print/document/printdocument.h"

#include <QtTest>

namespace {

// Reports the Tspl protocol and returns {true, {}, {}} for any document and profile; no test calls
// encode, as the stub only exists to be cast and queried for its class name.
class NullEncoder : public IPrintEncoder
{
public:
    int protocol() const override { return PrintProtocol::Tspl; }
    EncodedPayload encode(const PrintDocument &, const PrinterProfile &) const override
    {
        return {true, {}, {}};
    }
};

class NullDiscovery : public IPrinterDiscovery
{
public:
    // Only discover is overridden, so the lastError check below reads the base class's default.
    QList<PrinterDescriptor> discover() override { return {}; }
};

} // namespace

class PrintDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void add_appendsInOrder();
    void addRaw_storesExactlyTheThreeTypedValues();
    void clear_dropsEveryCommand();
    void copies_shareUntilWritten();
    void kinds_haveTheirFixedNumbers();
    void records_startEmpty();
    void interfaces_answerTheirNamesAndDefaults();
};

void PrintDocumentTest::add_appendsInOrder()
{
    PrintDocument document;
    document.add(PrintCommandKind::Size, {{"widthMm", 60}, {"heightMm", 40}});
    document.add(PrintCommandKind::Print, {});
    QCOMPARE(document.commands.size(), 2);
    // kind is stored as a plain int, so the enum value is cast before comparing.
    QCOMPARE(document.commands.at(0).kind, int(PrintCommandKind::Size));
    QCOMPARE(document.commands.at(0).properties.value("widthMm").toInt(), 60);
    QCOMPARE(document.commands.at(1).kind, int(PrintCommandKind::Print));
    QVERIFY(document.commands.at(1).properties.isEmpty());
}

void PrintDocumentTest::addRaw_storesExactlyTheThreeTypedValues()
{
    PrintDocument document;
    // Five arguments and an empty tail; the test expects the empty tail to still be stored as a
    // QStringList rather than left out or stored as an invalid QVariant.
    document.addRaw(QStringLiteral("BOX"), {8, 8, 400, 240, 2}, {});
    const PrintCommand &command = document.commands.constFirst();
    QCOMPARE(command.kind, int(PrintCommandKind::Raw));
    // QVariantMap keys come back sorted, so this order is alphabetical, not insertion order.
    QCOMPARE(command.properties.keys(),
             QStringList({"arguments", "command", "rawTail"}));
    QCOMPARE(command.properties.value("command").typeId(), int(QMetaType::QString));
    QCOMPARE(command.properties.value("arguments").typeId(), int(QMetaType::QVariantList));
    QCOMPARE(command.properties.value("rawTail").typeId(), int(QMetaType::QStringList));
    QCOMPARE(command.properties.value("arguments").toList().size(), 5);
}

void PrintDocumentTest::clear_dropsEveryCommand()
{
    PrintDocument document;
    document.add(PrintCommandKind::Cls, {});
    document.clear();
    QVERIFY(document.commands.isEmpty());
}

void PrintDocumentTest::copies_shareUntilWritten()
{
    PrintDocument original;
    original.add(PrintCommandKind::Cls, {});
    // After the copy, adding to it must not reach the original: the sizes 1 and 2 below prove the
    // command lists are separate once written.
    PrintDocument copy = original;
    copy.add(PrintCommandKind::Print, {});
    QCOMPARE(original.commands.size(), 1);
    QCOMPARE(copy.commands.size(), 2);
}

void PrintDocumentTest::kinds_haveTheirFixedNumbers()
{
    const QList<int> kinds = {PrintCommandKind::Size,    PrintCommandKind::Gap,
                              PrintCommandKind::Density, PrintCommandKind::Cls,
                              PrintCommandKind::Text,    PrintCommandKind::Barcode,
                              PrintCommandKind::QrCode,  PrintCommandKind::Print,
                              PrintCommandKind::Raw};
    // Each kind must equal its position in this list, Size = 0 through Raw = 8; inserting or
    // reordering an enumerator breaks this loop.
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(kinds.at(i), i);
    // These enums start at 1, unlike PrintCommandKind, so a zero in a job or profile field matches
    // none of their listed values.
    QCOMPARE(int(PrintJobType::Label), 1);
    QCOMPARE(int(PrintProtocol::Tspl), 1);
    QCOMPARE(int(PrinterTransportKind::Queue), 1);
    QCOMPARE(int(PrinterTransportKind::WinSpool), 2);
    QCOMPARE(int(PrinterTransportKind::UsbHost), 3);
}

void PrintDocumentTest::records_startEmpty()
{
    // Default construction must give an empty protocol list, zero dpi and no bitmap support, with
    // no explicit initialisation by the caller.
    const PrinterProfile profile;
    QVERIFY(profile.protocols.isEmpty());
    QCOMPARE(profile.dpi, 0);
    QVERIFY(!profile.supportsBitmap);
    const PrintResult result;
    QVERIFY(!result.ok);
    QVERIFY(!result.failureFlag);
    const PrintJob job;
    QCOMPARE(job.protocol, 0);
    QVERIFY(job.tag.isEmpty());
}

void PrintDocumentTest::interfaces_answerTheirNamesAndDefaults()
{
    NullEncoder encoder;
    // inherits() matches by class name through the meta-object, so IPrintEncoder must carry its
    // own Q_OBJECT for this and the qobject_cast to pass.
    QVERIFY(encoder.inherits("IPrintEncoder"));
    QVERIFY(qobject_cast<IPrintEncoder *>(&encoder));
    NullDiscovery discovery;
    QVERIFY(discovery.inherits("IPrinterDiscovery"));
    QVERIFY(discovery.lastError().isEmpty());
}

// Runs the slots under a QCoreApplication; none of these tests needs a GUI.
QTEST_GUILESS_MAIN(PrintDocumentTest)
#include "tst_printdocument.moc"
