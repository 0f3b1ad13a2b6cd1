/*
 * Tests PrintService's own state handling, with no delivery involved: printer refresh and
 * selection, the selected template id kept in the shared settings store, registration of
 * components, and defaults installed on first use. A scripted discovery feeds the printer lists. A
 * SignalLog records every signal together with the current id and the printer list as they stand
 * when it fires, so a case can check both the order and what a handler would read. Settings are
 * cleared before each case, so a stored template id cannot leak from one case into the next.
 */
#include "app/settingsstore.h"
#include "print/discovery/staticprinterdiscovery.h"
#include "print/document/iprinterdiscovery.h"
#include "print/encoders/tsplencoder.h"
#include "print/service/printservice.h"
#include "print/service/printsettings.h"
#include "print/templates/weightlabeltemplate.h"


#include <algorithm>
#include <QtTest>

namespace {

// A discovery whose answer and error text a test sets.
class ScriptedDiscovery : public IPrinterDiscovery
{
public:
    // Both fields are read on every call, so a case can change them between refreshes.
    QList<PrinterDescriptor> printers;
    QString error;
    QList<PrinterDescriptor> discover() override { return printers; }
    QString lastError() const override { return error; }
};

// The name falls back to the id, which lets cases compare printerNames with the ids; every printer
// uses the WinSpool transport kind.
PrinterDescriptor printer(const QString &id, const QString &name = {}, bool isDefault = false)
{
    PrinterDescriptor descriptor;
    descriptor.id = id;
    descriptor.name = name.isEmpty() ? id : name;
    descriptor.isDefault = isDefault;
    descriptor.transportKind = PrinterTransportKind::WinSpool;
    return descriptor;
}

// Every signal of the service, with the state a handler would read.
class SignalLog : public QObject
{
public:
    explicit SignalLog(PrintService *service) : m_service(service)
    {
        // Each entry is name[current id|ids joined by commas], read as the signal fires. After a
        // first refresh that finds A and B, printersChanged logs printers[|A,B], because the
        // current id is still empty.
        const auto log = [this](const char *name) {
            return [this, name] {
                entries << QStringLiteral("%1[%2|%3]")
                                   .arg(QLatin1String(name), m_service->currentPrinterId(),
                                        m_service->printerIds().join(u','));
            };
        };
        connect(service, &PrintService::printersChanged, this, log("printers"));
        connect(service, &PrintService::currentPrinterChanged, this, log("current"));
        connect(service, &PrintService::selectedTemplateIdChanged, this, log("template"));
        connect(service, &PrintService::statusMessageChanged, this, log("status"));
        connect(service, &PrintService::lastErrorChanged, this, log("error"));
        connect(service, &PrintService::busyChanged, this, log("busy"));
    }
    // Returns the entries and clears them, so a case compares one step's signals at a time.
    QStringList take()
    {
        const QStringList taken = entries;
        entries.clear();
        return taken;
    }
    QStringList entries;

private:
    PrintService *m_service;
};

} // namespace

class PrintServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refresh_signalsAndState_data();
    void refresh_signalsAndState();
    void refresh_renamedCurrentPrinter_changesNameWithPrintersChangedOnly();
    void refresh_withoutDiscovery_failsAndKeepsState();
    void selectPrinter_data();
    void selectPrinter();
    void selectedTemplate_isStoredTrimmedAndReadByTheNextService();
    void selectedTemplate_unchangedValue_writesAndEmitsNothing();
    void registration_laterReplacesEarlierWhichStaysAChild();
    void defaults_earlierLabelTemplatePreventsTheWeightLabel();
    void defaults_installTheSpoolerPairAndTheResolverOnce();
    void templatePreview_blankId_saysItIsEmpty();
};

void PrintServiceTest::initTestCase()
{
    // The application identity is fixed before the first case opens any settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
}

void PrintServiceTest::init()
{
    PrintSettings::open()->clear();
}

void PrintServiceTest::refresh_signalsAndState_data()
{
    QTest::addColumn<QList<PrinterDescriptor>>("before"); // a first refresh, not logged
    QTest::addColumn<QString>("selectedBefore");
    QTest::addColumn<QList<PrinterDescriptor>>("found");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("signalLog");
    QTest::addColumn<QString>("status");

    const QList<PrinterDescriptor> none;
    const QList<PrinterDescriptor> ab = {printer("A"), printer("B", {}, true)};
    // A becomes current, not the default B; printersChanged fires before the current id is set,
    // which is why its entry has an empty current.
    QTest::newRow("first printers: the first one becomes current")
            << none << QString() << ab << QString() << true
            << QStringList({"printers[|A,B]", "current[A|A,B]", "status[A|A,B]"})
            << "Discovered 2 printer(s).";
    // An unchanged list still emits printersChanged, but the status text is the same and does not
    // fire.
    QTest::newRow("same printers: no current change")
            << ab << QString() << ab << QString() << true << QStringList({"printers[A|A,B]"})
            << "Discovered 2 printer(s).";
    QTest::newRow("current still listed stays, even beside the default")
            << ab << "B" << QList<PrinterDescriptor>({printer("C", {}, true), printer("B")})
            << QString() << true << QStringList({"printers[B|C,B]"}) << "Discovered 2 printer(s).";
    // The first listed printer becomes current, passing over D although D is the default.
    QTest::newRow("current gone: the first listed, not the default")
            << ab << QString() << QList<PrinterDescriptor>({printer("C"), printer("D", {}, true)})
            << QString() << true
            << QStringList({"printers[A|C,D]", "current[C|C,D]"}) << "Discovered 2 printer(s).";
    QTest::newRow("none found after some")
            << ab << QString() << none << QString() << true
            << QStringList({"printers[A|]", "current[|]", "status[|]"}) << "No printers discovered.";
    // currentPrinterChanged fires with an empty id even though the id was already empty; the
    // unchanged status stays silent.
    QTest::newRow("none found again still signals the current printer")
            << none << QString() << none << QString() << true
            << QStringList({"printers[|]", "current[|]"}) << "No printers discovered.";
    // The error is stored trimmed, '  spooler down \n' becoming 'spooler down', and a refresh that
    // finds nothing and reports an error returns false.
    QTest::newRow("none found with an error: error before status")
            << ab << QString() << none << "  spooler down \n" << false
            << QStringList({"printers[A|]", "current[|]", "error[|]", "status[|]"})
            << "Printer discovery failed: spooler down";
    // Printers found along with an error still return true, and the status changes before the
    // error.
    QTest::newRow("printers and an error: status before error")
            << none << QString() << ab << "partial listing" << true
            << QStringList({"printers[|A,B]", "current[A|A,B]", "status[A|A,B]", "error[A|A,B]"})
            << "Discovered 2 printer(s).";
}

void PrintServiceTest::refresh_signalsAndState()
{
    QFETCH(QList<PrinterDescriptor>, before);
    QFETCH(QString, selectedBefore);
    QFETCH(QList<PrinterDescriptor>, found);
    QFETCH(QString, error);
    QFETCH(bool, result);

    PrintService service;
    // The service is given a raw new object; the parent check in another case shows the service
    // takes it as a child.
    auto *discovery = new ScriptedDiscovery;
    service.setDiscovery(discovery);
    discovery->printers = before;
    // The first refresh runs before the log exists, so only the second refresh's signals are
    // checked.
    service.refreshPrinters();
    if (!selectedBefore.isEmpty())
        QVERIFY(service.selectPrinter(selectedBefore));
    discovery->printers = found;
    discovery->error = error;

    SignalLog log(&service);
    QCOMPARE(service.refreshPrinters(), result);
    QTEST(log.take(), "signalLog");
    QTEST(service.statusMessage(), "status");
    // lastError holds the discovery error trimmed, and is empty when there is none.
    QCOMPARE(service.lastError(), error.trimmed());
    QStringList ids;
    for (const PrinterDescriptor &p : found)
        ids << p.id;
    QCOMPARE(service.printerIds(), ids);
    QCOMPARE(service.printerNames(), ids);
}

void PrintServiceTest::refresh_renamedCurrentPrinter_changesNameWithPrintersChangedOnly()
{
    PrintService service;
    auto *discovery = new StaticPrinterDiscovery;
    service.setDiscovery(discovery);
    discovery->setPrinters({printer("A", "Shop label")});
    service.refreshPrinters();
    QCOMPARE(service.currentPrinterName(), QStringLiteral("Shop label"));

    discovery->setPrinters({printer("A", "Counter label")});
    // The id is unchanged, so only printersChanged fires, while the current name follows the new
    // descriptor.
    QSignalSpy printers(&service, &PrintService::printersChanged);
    QSignalSpy current(&service, &PrintService::currentPrinterChanged);
    QVERIFY(service.refreshPrinters());
    QCOMPARE(printers.count(), 1);
    QCOMPARE(current.count(), 0);
    QCOMPARE(service.currentPrinterName(), QStringLiteral("Counter label"));
}

void PrintServiceTest::refresh_withoutDiscovery_failsAndKeepsState()
{
    PrintService service;
    auto *discovery = new StaticPrinterDiscovery;
    service.setDiscovery(discovery);
    discovery->setPrinters({printer("A")});
    QVERIFY(service.refreshPrinters());
    // Setting no discovery keeps the old one as a child, as the last check shows, but the next
    // refresh fails.
    service.setDiscovery(nullptr);

    SignalLog log(&service);
    QVERIFY(!service.refreshPrinters());
    QCOMPARE(service.lastError(), QStringLiteral("Print discovery is not configured for this platform."));
    // Only the error signal fires; the list, the current id and the status from the earlier
    // refresh remain.
    QCOMPARE(log.take(), QStringList{"error[A|A]"});
    QCOMPARE(service.printerIds(), QStringList{"A"});
    QCOMPARE(service.currentPrinterId(), QStringLiteral("A"));
    QCOMPARE(service.statusMessage(), QStringLiteral("Discovered 1 printer(s)."));
    QCOMPARE(discovery->parent(), &service);
}

void PrintServiceTest::selectPrinter_data()
{
    QTest::addColumn<bool>("refreshFirst");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("signalLog");

    // Without a refresh there is no list, so even A is not found; the error fires because the text
    // changes from the stale id's to A's.
    QTest::newRow("before any refresh") << false << "A" << false << ""
                                        << QStringList{"error[|]"};
    // The stale error is cleared, and that is logged after the current change.
    QTest::newRow("another listed printer") << true << "B" << true << "B"
                                            << QStringList({"current[B|A,B]", "error[B|A,B]"});
    // Choosing the current printer again succeeds without a current signal.
    QTest::newRow("the current printer") << true << "A" << true << "A"
                                         << QStringList{"error[A|A,B]"};
    // Ids must match exactly, with no case folding and no trimming.
    QTest::newRow("other letter case") << true << "b" << false << "A"
                                       << QStringList{"error[A|A,B]"};
    QTest::newRow("surrounding blanks") << true << " B " << false << "A"
                                        << QStringList{"error[A|A,B]"};
}

void PrintServiceTest::selectPrinter()
{
    QFETCH(bool, refreshFirst);
    QFETCH(QString, id);
    QFETCH(bool, result);

    PrintService service;
    auto *discovery = new StaticPrinterDiscovery;
    discovery->setPrinters({printer("A"), printer("B")});
    service.setDiscovery(discovery);
    if (refreshFirst)
        service.refreshPrinters();
    // A stale error shows that a success empties it.
    QVERIFY(!service.selectPrinter(QStringLiteral("stale")));

    SignalLog log(&service);
    QCOMPARE(service.selectPrinter(id), result);
    QTEST(service.currentPrinterId(), "current");
    QTEST(log.take(), "signalLog");
    // The error quotes the id as given, e.g. Printer ' B ' was not found.
    QCOMPARE(service.lastError(),
             result ? QString() : QStringLiteral("Printer '%1' was not found.").arg(id));
}

void PrintServiceTest::selectedTemplate_isStoredTrimmedAndReadByTheNextService()
{
    {
        // This service sets the id and is destroyed before the store is read back.
        PrintService first;
        QVERIFY(first.selectedTemplateId().isEmpty());
        QSignalSpy changed(&first, &PrintService::selectedTemplateIdChanged);
        // The id is trimmed when set: '  tpl1 ' is stored and reported as 'tpl1'.
        first.setSelectedTemplateId(QStringLiteral("  tpl1 "));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(first.selectedTemplateId(), QStringLiteral("tpl1"));
    }
    // The choice lives in the settings store's file, beside every other setting.
    SettingsStore *store = SettingsStore::sharedInstance();
    QCOMPARE(store->value(QStringLiteral("print/selectedTemplateId")).toString(), QStringLiteral("tpl1"));

    // A value written by hand with blanks is trimmed when read.
    store->setValue(QStringLiteral("print/selectedTemplateId"), QStringLiteral(" tpl2\t"));
    PrintService next;
    QCOMPARE(next.selectedTemplateId(), QStringLiteral("tpl2"));

    QSignalSpy changed(&next, &PrintService::selectedTemplateIdChanged);
    // An empty id writes an empty value; it does not remove the key.
    next.setSelectedTemplateId(QString());
    QCOMPARE(changed.count(), 1);
    QVERIFY(store->contains(QStringLiteral("print/selectedTemplateId")));
    QCOMPARE(store->value(QStringLiteral("print/selectedTemplateId")).toString(), QString());
}

void PrintServiceTest::selectedTemplate_unchangedValue_writesAndEmitsNothing()
{
    PrintService service;
    service.setSelectedTemplateId(QStringLiteral("tpl1"));
    // Written behind the service's back: an unchanged id must not overwrite it.
    SettingsStore::sharedInstance()->setValue(QStringLiteral("print/selectedTemplateId"), QStringLiteral("other"));
    QSignalSpy changed(&service, &PrintService::selectedTemplateIdChanged);
    // 'tpl1 ' trims to the id the service already holds, so the comparison is with the service's
    // own value, not the store's, and nothing is written.
    service.setSelectedTemplateId(QStringLiteral("tpl1 "));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(SettingsStore::sharedInstance()->value(QStringLiteral("print/selectedTemplateId")).toString(),
             QStringLiteral("other"));
}

void PrintServiceTest::registration_laterReplacesEarlierWhichStaysAChild()
{
    PrintService service;
    auto *first = new TsplEncoder;
    auto *second = new TsplEncoder;
    service.registerEncoder(first);
    // The second encoder replaces the first in the registry, yet both stay children of the
    // service.
    service.registerEncoder(second);
    // A null encoder is ignored: had it emptied the registry, ensureDefaults would add a third
    // TsplEncoder and the count below would be 3.
    service.registerEncoder(nullptr);
    QCOMPARE(first->parent(), &service);
    QCOMPARE(second->parent(), &service);

    // The registry is visible through what the defaults leave alone.
    service.ensureDefaults();
    QCOMPARE(service.findChildren<TsplEncoder *>().size(), 2);
}

void PrintServiceTest::defaults_earlierLabelTemplatePreventsTheWeightLabel()
{
    PrintService service;
    auto *own = new WeightLabelTemplate;
    // A template registered first already serves the label job type, so ensureDefaults adds no
    // weight label of its own.
    service.registerTemplate(own);
    service.ensureDefaults();
    QCOMPARE(service.findChildren<WeightLabelTemplate *>().size(), 1);

    PrintService plain;
    // Without one, the defaults add exactly one weight label.
    plain.ensureDefaults();
    QCOMPARE(plain.findChildren<WeightLabelTemplate *>().size(), 1);
}

void PrintServiceTest::defaults_installTheSpoolerPairAndTheResolverOnce()
{
    PrintService service;
    QVERIFY(service.children().isEmpty());
    // Asking for the templates installs the defaults on first use.
    service.availableTemplates();
    const QObjectList components = service.children();
    const auto count = [&](const char *className) {
        return std::count_if(components.cbegin(), components.cend(),
                             [&](QObject *child) { return child->inherits(className); });
    };
    // The discovery counted here and the WinSpool one are the same object, and likewise the single
    // transport.
    QCOMPARE(count("IPrinterDiscovery"), 1);
    QCOMPARE(count("WinSpoolDiscovery"), 1);
    QCOMPARE(count("WinSpoolTransport"), 1);
    QCOMPARE(count("IPrintTransport"), 1);
    QCOMPARE(count("BuiltInProfileResolver"), 1);
    QCOMPARE(count("TsplEncoder"), 1);
    QCOMPARE(count("WeightLabelTemplate"), 1);
    // A second ensureDefaults adds no further children.
    service.ensureDefaults();
    QCOMPARE(service.children().size(), components.size());
}

void PrintServiceTest::templatePreview_blankId_saysItIsEmpty()
{
    PrintService service;
    // A blank id is rejected before any defaults are installed, and the id is echoed back
    // untrimmed.
    const QVariantMap preview = service.templatePreview(QStringLiteral("   "));
    QCOMPARE(preview.value(QStringLiteral("templateId")).toString(), QStringLiteral("   "));
    QCOMPARE(preview.value(QStringLiteral("error")).toString(), QStringLiteral("Template id is empty."));
    QVERIFY(service.children().isEmpty()); // no defaults installed
}

QTEST_MAIN(PrintServiceTest)
#include "tst_printservice.moc"
