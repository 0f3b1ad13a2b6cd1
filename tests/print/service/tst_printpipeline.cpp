/*
 * Drives PrintService inside a MemoryPrintBed, from a label payload either to the transport or,
 * when no printer is listed, to a PDF preview in the documents folder. init deletes that folder
 * and builds a fresh bed for each case, and addPrinter gives the bed a one-printer list. Checks
 * read what reached the transport, the bed's opener, the service's status, error and busy state,
 * and the order of its signals. For previews they also read the files and what pdfinfo and
 * pdftotext find in them. Failure cases assert that nothing was sent or opened and that the status
 * text stayed as it was.
 */
#include "goldenfiles.h"
#include "labelpayloads.h"
#include "print/discovery/staticprinterdiscovery.h"
#include "print/profiles/builtinprofileresolver.h"
#include "print/service/printservice.h"
#include "print/templates/weightlabeltemplate.h"
#include "print/transports/memoryprinttransport.h"
#include "print/transports/winspoolbridge.h"
#include "print/transports/winspooltransport.h"
#include "printtestbed.h"
#include "scriptedspoolerapi.h"
#include "tsplreader.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Answers a fixed profile, or refuses.
class FixedResolver : public IProfileResolver
{
public:
    // Ignores the descriptor and the error out-parameter, and writes the stored profile into every
    // answer.
    explicit FixedResolver(const PrinterProfile &profile) : m_profile(profile) {}
    bool resolve(const PrinterDescriptor &, PrinterProfile *profile, QString *) override
    {
        *profile = m_profile;
        // Never fails, so a case reaches the encoder and transport steps with exactly this
        // profile.
        return true;
    }

private:
    PrinterProfile m_profile;
};

// Returns standard output only, after waiting at most 30 seconds; a tool that cannot start yields
// an empty string.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class PrintPipelineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void weightLabel_reachesTheTransportAsTheExactStream();
    void delivery_signalOrder();
    void copies_data();
    void copies();
    void unknownTemplateId_fallsBackToTheJobTypeTemplate();
    void testPrint_sendsTheSampleLabel();
    void testPrint_emptyId_usesTheLabelJobTypeTemplate();
    void noTemplate_namesTheIdOrTheJobType_data();
    void noTemplate_namesTheIdOrTheJobType();
    void failures_data();
    void failures();
    void transportGetsItsOwnDescriptor_whenABusyHandlerRefreshes();
    void noPrinter_writesAndOpensAPdfPreview();
    void previewFileName_keepsTheIdInsideTheFolder();
    void previewsWithinOneSecond_eachKeepItsOwnFile();
    void previewFolderNotWritable_reportsTheWriterFailure();

private:
    void addPrinter(const PrinterDescriptor &printer);

    // Replaced in each init and destroyed in cleanup, so no service, printer or transport state
    // carries over from one case to the next.
    std::unique_ptr<MemoryPrintBed> m_bed;
};

void PrintPipelineTest::init()
{
    // Each case starts without previews or a blocked folder.
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
         + QStringLiteral("/Tarvos")).removeRecursively();
    m_bed = std::make_unique<MemoryPrintBed>(QList<PrinterDescriptor>());
}

void PrintPipelineTest::cleanup()
{
    m_bed.reset();
}

void PrintPipelineTest::addPrinter(const PrinterDescriptor &printer)
{
    // A failure here is recorded, but the calling case keeps running after the helper returns.
    QVERIFY(m_bed->setPrinters({printer}));
}

void PrintPipelineTest::weightLabel_reachesTheTransportAsTheExactStream()
{
    addPrinter(shopPrinter());
    // The id is padded with blanks, yet the stream must still match the weight label's stored
    // stream.
    QVERIFY2(m_bed->service.printLabelWithTemplate(QStringLiteral(" weight_label "), LabelPayloads::weightLabel()),
             qPrintable(m_bed->service.lastError()));
    QString why;
    // The reason for a mismatch is written into why and becomes the failure message.
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/weight_label.tspl"),
                                  m_bed->transport->lastPayload(), &why),
             qPrintable(why));
    QCOMPARE(m_bed->transport->lastPrinterId(), QStringLiteral("Shop_Label"));
    QCOMPARE(m_bed->transport->lastProfileId(), QStringLiteral("generic_tspl_windows_spooler"));
    QCOMPARE(m_bed->service.statusMessage(), QStringLiteral("Print job submitted via memory-job."));
    QVERIFY(m_bed->service.lastError().isEmpty());
    QVERIFY(!m_bed->service.busy());
}

void PrintPipelineTest::delivery_signalOrder()
{
    addPrinter(shopPrinter());
    // A stale error shows that a success empties it.
    QVERIFY(!m_bed->service.selectPrinter(QStringLiteral("stale")));
    QStringList log;
    QList<bool> busyValues;
    // busy() is read inside the handler, so busyValues records the state as each emission saw it.
    connect(&m_bed->service, &PrintService::busyChanged, this,
            [&] { log << "busy"; busyValues << m_bed->service.busy(); });
    connect(&m_bed->service, &PrintService::lastErrorChanged, this, [&] { log << "error"; });
    connect(&m_bed->service, &PrintService::statusMessageChanged, this, [&] { log << "status"; });

    QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel(), 1));
    // Busy rises and falls around delivery; only after that is the stale error cleared and then
    // the status set.
    QCOMPARE(log, QStringList({"busy", "busy", "error", "status"}));
    QCOMPARE(busyValues, QList<bool>({true, false}));

    // The same job id again leaves the status text, and so its signal, alone.
    log.clear();
    QVERIFY(m_bed->service.printLabel(LabelPayloads::weightLabel()));
    QCOMPARE(log, QStringList({"busy", "busy"}));
}

void PrintPipelineTest::copies_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<QByteArray>("printLine");
    // Counts below one are sent as PRINT 1.
    QTest::newRow("zero") << 0 << QByteArray("PRINT 1");
    QTest::newRow("negative") << -3 << QByteArray("PRINT 1");
    QTest::newRow("five") << 5 << QByteArray("PRINT 5");
}

void PrintPipelineTest::copies()
{
    QFETCH(int, copies);
    QFETCH(QByteArray, printLine);
    addPrinter(shopPrinter());
    QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel(), copies));
    // PRINT must be the last command of the parsed stream; an empty parse fails the next check
    // instead of indexing an empty list.
    const QList<TsplCommand> commands = TsplReader::parseOrEmpty(m_bed->transport->lastPayload());
    QVERIFY(!commands.isEmpty());
    QCOMPARE(commands.constLast().line, printLine);
}

void PrintPipelineTest::unknownTemplateId_fallsBackToTheJobTypeTemplate()
{
    // Only the weight label serves job type 1 when it is the one registered.
    auto *only = new WeightLabelTemplate;
    // The template is registered before the defaults are installed.
    m_bed->service.registerTemplate(only);
    addPrinter(shopPrinter());
    // No template has this id, so the job type's template, the weight label, is used, and no error
    // is set.
    QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("no_such_template"), LabelPayloads::weightLabel()));
    QVERIFY(m_bed->service.lastError().isEmpty());
    QVERIFY(!m_bed->transport->lastPayload().isEmpty());
}

void PrintPipelineTest::testPrint_sendsTheSampleLabel()
{
    addPrinter(shopPrinter());
    QVERIFY2(m_bed->service.testPrint(), qPrintable(m_bed->service.lastError()));
    QString why;
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/sample_label_self_test.tspl"),
                                  m_bed->transport->lastPayload(), &why),
             qPrintable(why));
}

void PrintPipelineTest::testPrint_emptyId_usesTheLabelJobTypeTemplate()
{
    // After the defaults the last catalogue template serves the label job type.
    addPrinter(shopPrinter());
    QVERIFY2(m_bed->service.testPrint(QString()), qPrintable(m_bed->service.lastError()));
    const QByteArray viaJobType = m_bed->transport->lastPayload();
    // The empty id's payload must equal tpl2's and differ from tpl1's, so tpl2 is the one the
    // label job type resolves to.
    QVERIFY(m_bed->service.testPrint(QStringLiteral("tpl2")));
    QCOMPARE(viaJobType, m_bed->transport->lastPayload());
    QVERIFY(m_bed->service.testPrint(QStringLiteral("tpl1")));
    QVERIFY(m_bed->transport->lastPayload() != viaJobType);
}

void PrintPipelineTest::noTemplate_namesTheIdOrTheJobType_data()
{
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("error");
    // The error quotes the id as the job holds it, blanks included.
    QTest::newRow("id given: named as the job holds it")
            << " no_such " << "No template registered for template id ' no_such '.";
    // An id of blanks only counts as no id, so job type 2 is named instead.
    QTest::newRow("blank id: the job type") << "  " << "No template registered for job type 2.";
}

void PrintPipelineTest::noTemplate_namesTheIdOrTheJobType()
{
    QFETCH(QString, templateId);
    addPrinter(shopPrinter());
    // Defaults are installed before the status is captured, so the comparison below sees only what
    // submitJob changes.
    m_bed->service.ensureDefaults();
    const QString earlierStatus = m_bed->service.statusMessage();
    // Only the label job type has templates.
    PrintJob job;
    job.jobType = 2;
    job.templateId = templateId;
    // The job fails at template lookup, so nothing reaches the transport.
    QVERIFY(!m_bed->service.submitJob(job));
    QTEST(m_bed->service.lastError(), "error");
    QCOMPARE(m_bed->service.statusMessage(), earlierStatus);
    QVERIFY(m_bed->transport->lastPayload().isEmpty());
}

// Each scenario breaks one stage and names the error it must end with: the resolver, the profile
// match, encoder lookup, encoder acceptance, transport lookup and delivery.
void PrintPipelineTest::failures_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("error");

    QTest::newRow("no resolver") << "noResolver" << "Print profile resolver is not configured.";
    QTest::newRow("no profile matches")
            << "unmatched" << "No built-in printer profile matched descriptor 'Office Laser'.";
    QTest::newRow("no encoder for the protocol") << "protocol2" << "No encoder registered for protocol 2.";
    QTest::newRow("encoder refuses the profile") << "noTspl" << "Profile does not support TSPL.";
    QTest::newRow("no transport for the kind")
            << "queueKind" << "No transport registered for transport 1.";
    QTest::newRow("profile default transport missing")
            << "kindZero" << "No transport registered for transport 3.";
    QTest::newRow("delivery fails")
            << "spoolerWrite" << "Failed to write RAW data to Windows printer 'Shop label printer'.";
}

void PrintPipelineTest::failures()
{
    QFETCH(QString, scenario);
    QFETCH(QString, error);

    // Only spoolerWrite routes delivery through this scripted spooler, which then fails its Write
    // step.
    ScriptedSpoolerApi spooler;
    WinSpoolBridge bridge(&spooler);
    PrinterDescriptor printer = shopPrinter();
    if (scenario == QLatin1String("unmatched"))
        printer.name = QStringLiteral("Office Laser");
    if (scenario == QLatin1String("queueKind"))
        printer.transportKind = PrinterTransportKind::Queue;
    if (scenario == QLatin1String("kindZero")) {
        // With transport kind 0 the USB profile's default transport, 3, is looked up and is not
        // registered.
        printer.transportKind = 0;
        PrinterProfile usb = BuiltInProfileResolver::genericTsplUsbProfile();
        m_bed->service.setProfileResolver(new FixedResolver(usb));
    }
    if (scenario == QLatin1String("protocol2") || scenario == QLatin1String("noTspl")) {
        PrinterProfile other = BuiltInProfileResolver::genericTsplQueueProfile();
        // Both profiles list only protocol 2. With default 2 no encoder is registered for it; with
        // default 1 an encoder is found and rejects the profile with the TSPL message.
        other.defaultProtocol = scenario == QLatin1String("protocol2") ? 2 : 1;
        other.protocols = {2};
        m_bed->service.setProfileResolver(new FixedResolver(other));
    }
    if (scenario == QLatin1String("spoolerWrite")) {
        spooler.failingStep = ScriptedSpoolerApi::Write;
        spooler.failingCode = SpoolerError::WriteFault;
        // A later registration replaces the earlier one, so delivery goes through the failing
        // spooler rather than the memory transport.
        m_bed->service.registerTransport(new WinSpoolTransport(&bridge));
    }
    addPrinter(printer);
    if (scenario == QLatin1String("noResolver"))
        m_bed->service.setProfileResolver(nullptr);

    const QString earlierStatus = m_bed->service.statusMessage();
    QSignalSpy busy(&m_bed->service, &PrintService::busyChanged);
    QVERIFY(!m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()));
    QCOMPARE(m_bed->service.lastError(), error);
    QCOMPARE(m_bed->service.statusMessage(), earlierStatus);
    QVERIFY(!m_bed->service.busy());
    // Only the delivery failure gets far enough to raise and lower busy; every earlier failure
    // emits no busy signal at all.
    QCOMPARE(busy.count(), scenario == QLatin1String("spoolerWrite") ? 2 : 0);
    QVERIFY(m_bed->transport->lastPayload().isEmpty());
    // A failed print never falls back to opening a preview.
    QVERIFY(m_bed->opener->opened.isEmpty());
}

void PrintPipelineTest::transportGetsItsOwnDescriptor_whenABusyHandlerRefreshes()
{
    addPrinter(shopPrinter());
    PrinterDescriptor other = shopPrinter();
    other.id = QStringLiteral("Other_Label");
    // The list the pipeline took the printer from is replaced mid-delivery.
    connect(&m_bed->service, &PrintService::busyChanged, this, [&] {
        if (!m_bed->service.busy())
            return;
        m_bed->discovery->setPrinters({other, other, other});
        m_bed->service.refreshPrinters();
    });
    QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()));
    // The transport still gets the descriptor taken before the refresh, while the refresh has
    // moved the current printer to the first listed one.
    QCOMPARE(m_bed->transport->lastPrinterId(), QStringLiteral("Shop_Label"));
    QCOMPARE(m_bed->service.currentPrinterId(), QStringLiteral("Other_Label"));
}

void PrintPipelineTest::noPrinter_writesAndOpensAPdfPreview()
{
    // With an empty list the print goes to a PDF preview instead of a transport.
    m_bed->service.refreshPrinters(); // finds none
    QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel(), 3));

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/Tarvos/print_previews");
    // Exactly one preview may exist, since init removed the folder.
    const QStringList files = QDir(folder).entryList({QStringLiteral("weight_label_*.pdf")});
    QCOMPARE(files.size(), 1);
    const QString path = QDir(folder).filePath(files.constFirst());
    // The id is followed by a time stamp: eight date digits, an underscore and six time digits.
    QVERIFY(QRegularExpression(QStringLiteral("^weight_label_\\d{8}_\\d{6}\\.pdf$"))
                    .match(files.constFirst())
                    .hasMatch());
    QCOMPARE(m_bed->service.statusMessage(),
             QStringLiteral("No printer connected. Exported PDF preview to %1").arg(path));
    // The preview is handed to the opener once, as a local file URL.
    QCOMPARE(m_bed->opener->opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(m_bed->transport->lastPayload().isEmpty());

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // Three copies become three pages.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    // 60 × 40 mm in points.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+170(\\.\\d+)? x 113(\\.\\d+)? pts"))),
             qPrintable(info));
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The product name appears once per page, and the barcode digits are present as text.
    QCOMPARE(text.count(QStringLiteral("红富士苹果")), 3);
    QVERIFY2(text.contains(QStringLiteral("6901234567892")), qPrintable(text));
}

void PrintPipelineTest::previewFileName_keepsTheIdInsideTheFolder()
{
    // No template has this id, so the weight label prints, and the id serves only to build the
    // file name.
    m_bed->service.registerTemplate(new WeightLabelTemplate);
    QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("../../x/票\\𠀀 1"), LabelPayloads::weightLabel()));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/Tarvos/print_previews");
    // The name starts with a dot: the listing must include hidden files.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")},
                                                     QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    // Letters of any script stay, the slashes and the blank do not.
    QVERIFY2(files.constFirst().startsWith(QStringLiteral(".._.._x_票_𠀀_1_")), qPrintable(files.constFirst()));
    // Nothing was created outside the preview folder along the id's ../ path.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("../../x"))));

    // The test print with no id: the file is called print_….
    QVERIFY(m_bed->service.testPrint(QString()));
    QCOMPARE(QDir(folder).entryList({QStringLiteral("print_*.pdf")}).size(), 1);
}

void PrintPipelineTest::previewsWithinOneSecond_eachKeepItsOwnFile()
{
    // A ticket of three rows printed without a printer, within one second.
    const QStringList names = {QStringLiteral("苹果"), QStringLiteral("香蕉"), QStringLiteral("橙子")};
    // Holds the stamp taken at the start of a round, and is emptied again when the round crossed
    // into the next second.
    QString second;
    // At most five rounds, each starting from an empty preview folder and an empty opener log.
    for (int round = 0; round < 5; ++round) {
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
             + QStringLiteral("/Tarvos")).removeRecursively();
        m_bed->opener->opened.clear();
        second = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
        for (const QString &name : names) {
            QVariantMap row = LabelPayloads::weightLabel();
            row.insert(QStringLiteral("name"), name);
            QVERIFY(m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), row));
        }
        // An unchanged stamp after the three prints means all three file names used it.
        if (QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) == second)
            break; // all three fell into the same second
        second.clear();
    }
    QVERIFY2(!second.isEmpty(), "three previews never fitted into one second");

    QCOMPARE(m_bed->opener->opened.size(), 3);
    const QString stem = QStringLiteral("weight_label_") + second;
    // The first file takes the plain stem and the next ones _2 and _3, so none overwrites another.
    const QStringList expected = {stem + QStringLiteral(".pdf"), stem + QStringLiteral("_2.pdf"),
                                  stem + QStringLiteral("_3.pdf")};
    for (int i = 0; i < 3; ++i) {
        const QString path = m_bed->opener->opened.at(i).toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), expected.at(i));
        // Each file still holds its own label.
        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY2(text.contains(names.at(i)), qPrintable(text));
    }
    // The status names the last preview written.
    QCOMPARE(m_bed->service.statusMessage(),
             QStringLiteral("No printer connected. Exported PDF preview to %1")
                     .arg(m_bed->opener->opened.last().toLocalFile()));
}

void PrintPipelineTest::previewFolderNotWritable_reportsTheWriterFailure()
{
    // A file where the preview folder's parent should be.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder must exist before the blocking file can be created in it.
    QDir().mkpath(documents);
    QFile blocker(documents + QStringLiteral("/Tarvos"));
    // An empty file at that path keeps the preview folder from being created beneath it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    m_bed->service.refreshPrinters(); // finds none, and says so
    const QString earlierStatus = m_bed->service.statusMessage();
    QVERIFY(!m_bed->service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()));
    // The error names the full target path under the blocked folder.
    QVERIFY2(m_bed->service.lastError().startsWith(QStringLiteral("Failed to create PDF writer for '")
                                               + documents + QStringLiteral("/Tarvos/print_previews/weight_label_")),
             qPrintable(m_bed->service.lastError()));
    QCOMPARE(m_bed->service.statusMessage(), earlierStatus);
    QVERIFY(m_bed->opener->opened.isEmpty());
    // Removed so that later cases can create the folder again.
    QFile::remove(documents + QStringLiteral("/Tarvos"));
}

QTEST_MAIN(PrintPipelineTest)
#include "tst_printpipeline.moc"
