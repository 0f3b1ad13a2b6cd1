/*
 * Tests the print template catalogue and its use by PrintService. The static catalogue builds
 * candidate resource paths, scans the shipped JSON templates, maps ids to paths and builds
 * previews. PrintService installs the templates as JsonLabelTemplate children and picks one by id.
 * Printing tests go through MemoryPrintBed, whose in-memory transport keeps the last payload, and
 * GoldenFiles compares it byte for byte with stored TSPL output. Previews cache template objects
 * that a service later adopts, so several tests check that destroying one service leaves no
 * dangling object for previews or for another service.
 */
#include "goldenfiles.h"
#include "labelpayloads.h"
#include "print/service/printservice.h"
#include "print/templates/jsonlabeltemplate.h"
#include "print/templates/printtemplatecatalog.h"
#include "print/transports/memoryprinttransport.h"
#include "printtestbed.h"

#include <QtTest>

class PrintTemplateCatalogTest : public QObject
{
    Q_OBJECT

private slots:
    void candidatePaths_data();
    void candidatePaths();
    void shippedTemplates_areListedInIdOrder();
    void availableTemplates_installTheDefaultsAndListOnlyTheCatalogue();
    void emptyId_printsTpl1();
    void unknownId_printsTheSameFallbackInEveryRun();
    void preview_unknownId_keepsTheCallersText();
    void preview_reusesOneObjectThatRegistrationAdopts();
    void destroyedService_leavesNoDanglingTemplate();
    void secondService_leavesTheFirstServicesTemplatesAlone();
};

void PrintTemplateCatalogTest::candidatePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("candidates");
    // An empty path yields no candidates at all, not a single empty entry.
    QTest::newRow("empty") << "" << QStringList();
    // A path already under ":/src" is tried as given first, then with the module prefix
    // ":/qt/qml/Tarvos", then under ":/Tarvos".
    QTest::newRow("shipped") << ":/src/print_templates/tpl1.json"
                             << QStringList({":/src/print_templates/tpl1.json",
                                             ":/qt/qml/Tarvos/src/print_templates/tpl1.json",
                                             ":/Tarvos/src/print_templates/tpl1.json"});
    // Example: "Tarvos/src/x.json" is tried as ":/Tarvos/src/x.json" and under the module prefix,
    // then with the leading "Tarvos/" stripped, giving ":/src/x.json" and
    // ":/qt/qml/Tarvos/src/x.json".
    QTest::newRow("module relative") << "Tarvos/src/x.json"
                                     << QStringList({":/Tarvos/src/x.json",
                                                     ":/qt/qml/Tarvos/Tarvos/src/x.json",
                                                     ":/src/x.json", ":/qt/qml/Tarvos/src/x.json"});
}

void PrintTemplateCatalogTest::candidatePaths()
{
    QFETCH(QString, path);
    QTEST(PrintTemplateCatalog::candidateResourcePaths(path), "candidates");
    // Runs once per data row, independent of it: a null path must resolve to an empty string.
    QCOMPARE(PrintTemplateCatalog::resolveResourcePath(QString()), QString());
}

void PrintTemplateCatalogTest::shippedTemplates_areListedInIdOrder()
{
    const QVariantList entries = PrintTemplateCatalog::scanTemplates();
    // Exactly two templates ship; the scan lists them as tpl1 then tpl2, each with its id as
    // displayName.
    QCOMPARE(entries.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QVariantMap entry = entries.at(i).toMap();
        const QString id = QStringLiteral("tpl%1").arg(i + 1);
        QCOMPARE(entry.value("id").toString(), id);
        QCOMPARE(entry.value("displayName").toString(), id);
        QCOMPARE(entry.value("resourcePath").toString(),
                 QStringLiteral(":/src/print_templates/%1.json").arg(id));
        // Ids are trimmed before lookup, and the lookup answers with the module-prefixed path
        // while the scan reports the ":/src" path.
        QCOMPARE(PrintTemplateCatalog::resourcePathForId(QStringLiteral(" %1 ").arg(id)),
                 QStringLiteral(":/qt/qml/Tarvos/src/print_templates/%1.json").arg(id));
    }
    QCOMPARE(PrintTemplateCatalog::templateIds(), QStringList({"tpl1", "tpl2"}));
    // An id outside the catalogue gives an empty path, not a guessed file name.
    QVERIFY(PrintTemplateCatalog::resourcePathForId(QStringLiteral("weight_label")).isEmpty());
}

void PrintTemplateCatalogTest::availableTemplates_installTheDefaultsAndListOnlyTheCatalogue()
{
    PrintService service;
    const QVariantList entries = service.availableTemplates();
    // Asking the service for its templates also registers the two shipped templates as its
    // children, while the list it returns equals the static catalogue.
    QCOMPARE(entries, PrintTemplateCatalog::availableTemplates());
    QCOMPARE(service.findChildren<JsonLabelTemplate *>().size(), 2);
}

void PrintTemplateCatalogTest::emptyId_printsTpl1()
{
    MemoryPrintBed printing;
    // A whitespace-only id counts as empty and must print with tpl1, matching its golden payload.
    QVERIFY2(printing.service.printLabelWithTemplate(QStringLiteral("  "), LabelPayloads::ticketRow()),
             qPrintable(printing.service.lastError()));
    QString why;
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/tpl1_payload.tspl"),
                                  printing.transport->lastPayload(), &why),
             qPrintable(why));

    // The stored choice is what printLabel uses.
    printing.service.setSelectedTemplateId(QStringLiteral("tpl2"));
    QVERIFY(printing.service.printLabel(LabelPayloads::ticketRow()));
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/tpl2_payload.tspl"),
                                  printing.transport->lastPayload(), &why),
             qPrintable(why));
    printing.service.setSelectedTemplateId(QString());
}

void PrintTemplateCatalogTest::unknownId_printsTheSameFallbackInEveryRun()
{
    // Registration follows the catalogue order, so the last entry serves the
    // label job type whatever the hash order of this run.
    MemoryPrintBed printing;
    // The bytes must match the tpl2 golden file, the last catalogue entry.
    QVERIFY(printing.service.printLabelWithTemplate(QStringLiteral("no_such_id"), LabelPayloads::ticketRow()));
    QString why;
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/tpl2_payload.tspl"),
                                  printing.transport->lastPayload(), &why),
             qPrintable(why));
}

void PrintTemplateCatalogTest::preview_unknownId_keepsTheCallersText()
{
    PrintService service;
    // The service trims the id and reports the error under the trimmed id "nope".
    const QVariantMap preview = service.templatePreview(QStringLiteral(" nope "));
    QCOMPARE(preview.value("templateId").toString(), QStringLiteral("nope"));
    QCOMPARE(preview.value("error").toString(), QStringLiteral("Unknown template id."));
    const QVariantMap direct = PrintTemplateCatalog::templatePreview(QStringLiteral(" nope "));
    // The static catalogue echoes the caller's id untrimmed, spaces included.
    QCOMPARE(direct.value("templateId").toString(), QStringLiteral(" nope "));
}

void PrintTemplateCatalogTest::preview_reusesOneObjectThatRegistrationAdopts()
{
    const QVariantMap first = PrintTemplateCatalog::templatePreview(QStringLiteral("tpl1"));
    QVERIFY2(!first.contains("error"), qPrintable(first.value("error").toString()));
    // A padded id gives a map equal to the first preview, so trimming happens before the cache
    // lookup.
    QCOMPARE(PrintTemplateCatalog::templatePreview(QStringLiteral(" tpl1 ")), first);

    PrintService service;
    service.ensureDefaults();
    const QList<JsonLabelTemplate *> adopted = service.findChildren<JsonLabelTemplate *>();
    // Two children, the same count as in the earlier test, so adopting the cached preview objects
    // adds no extra template.
    QCOMPARE(adopted.size(), 2);
    // The preview object was registered, not a second one made.
    QCOMPARE(PrintTemplateCatalog::templatePreview(QStringLiteral("tpl1")), first);
}

void PrintTemplateCatalogTest::destroyedService_leavesNoDanglingTemplate()
{
    {
        PrintService first;
        first.ensureDefaults(); // the cached templates now belong to it
    }
    // Another service and the previews must not reach the deleted objects.
    const QVariantMap preview = PrintTemplateCatalog::templatePreview(QStringLiteral("tpl2"));
    QVERIFY(!preview.contains("error"));
    MemoryPrintBed printing;
    // A fresh service still gets both templates and can print tpl1 with the golden bytes.
    QCOMPARE(printing.service.findChildren<JsonLabelTemplate *>().size(), 2);
    QVERIFY(printing.service.printLabelWithTemplate(QStringLiteral("tpl1"), LabelPayloads::ticketRow()));
    QString why;
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/tpl1_payload.tspl"),
                                  printing.transport->lastPayload(), &why),
             qPrintable(why));
}

void PrintTemplateCatalogTest::secondService_leavesTheFirstServicesTemplatesAlone()
{
    MemoryPrintBed printing;
    printing.service.ensureDefaults();
    {
        PrintService second;
        second.ensureDefaults();
        // Each service holds its own two children; registering for the second must not move the
        // first's templates.
        QCOMPARE(second.findChildren<JsonLabelTemplate *>().size(), 2);
        QCOMPARE(printing.service.findChildren<JsonLabelTemplate *>().size(), 2);
    }
    // The second service took its templates with it, none of the first's.
    QCOMPARE(printing.service.findChildren<JsonLabelTemplate *>().size(), 2);
    QVERIFY2(printing.service.printLabelWithTemplate(QStringLiteral("tpl1"), LabelPayloads::ticketRow()),
             qPrintable(printing.service.lastError()));
    QString why;
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/tpl1_payload.tspl"),
                                  printing.transport->lastPayload(), &why),
             qPrintable(why));
}

// Unlike the document tests, this runs under a full application object.
QTEST_MAIN(PrintTemplateCatalogTest)
#include "tst_printtemplatecatalog.moc"
