#include "labelpayloads.h"
#include "print/service/printservice.h"
#include "print/templates/printtemplatecatalog.h"
#include "print/transports/memoryprinttransport.h"
#include "printtestbed.h"

#include <QtTest>

// Beside the shipped tpl1 and tpl2 this executable carries templates in the
// other two catalogue folders: ids with and without the ticket pattern, a
// dotted file name, files with no id, a tpl1 that loses to the shipped one and
// a tpl2 that wins over it.
class PrintTemplateCatalogScanTest : public QObject
{
    Q_OBJECT

private slots:
    void scan_listsEveryIdOnceWithItsDisplayName();
    void sameIdInTwoFolders_theResolutionOrderDecides();
    void dottedFileName_namesAFileThatDoesNotExist();
};

void PrintTemplateCatalogScanTest::scan_listsEveryIdOnceWithItsDisplayName()
{
    const QVariantList entries = PrintTemplateCatalog::scanTemplates();
    QStringList ids, names, paths;
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        ids << entry.value("id").toString();
        names << entry.value("displayName").toString();
        paths << entry.value("resourcePath").toString();
    }
    // Sorted by UTF-16 code unit: capitals first; files with no id are left out.
    QCOMPARE(ids, QStringList({"Ticket_3", "a", "my_ticket_1", "ticket_", "ticket_007",
                               "ticket_12", "tpl1", "tpl2"}));
    QCOMPARE(names, QStringList({"Ticket 3", "a", "my ticket 1", "ticket ", "小票样式 007",
                                 "小票样式 12", "tpl1", "tpl2"}));
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(paths.at(i), QStringLiteral(":/src/print_templates/%1.json").arg(ids.at(i)));
    QCOMPARE(PrintTemplateCatalog::templateIds(), ids);
}

void PrintTemplateCatalogScanTest::sameIdInTwoFolders_theResolutionOrderDecides()
{
    // The plain folder comes first, then the module's, then the "Tarvos" one.
    QCOMPARE(PrintTemplateCatalog::resourcePathForId(QStringLiteral("tpl2")),
             QStringLiteral(":/src/print_templates/tpl2.json"));
    QCOMPARE(PrintTemplateCatalog::resourcePathForId(QStringLiteral("tpl1")),
             QStringLiteral(":/qt/qml/Tarvos/src/print_templates/tpl1.json"));
    QCOMPARE(PrintTemplateCatalog::resourcePathForId(QStringLiteral("ticket_12")),
             QStringLiteral(":/src/print_templates/ticket_12.json"));

    QVERIFY(!PrintTemplateCatalog::templatePreview(QStringLiteral("tpl1")).contains("error"));
    QCOMPARE(PrintTemplateCatalog::templatePreview(QStringLiteral("tpl2")).value("error").toString(),
             QStringLiteral("tpl.json must contain at least one page object."));
}

void PrintTemplateCatalogScanTest::dottedFileName_namesAFileThatDoesNotExist()
{
    QCOMPARE(PrintTemplateCatalog::resourcePathForId(QStringLiteral("a")),
             QStringLiteral(":/src/print_templates/a.json"));
    const QString loadError =
            QStringLiteral("Failed to open template resource ':/src/print_templates/a.json'.");
    const QVariantMap preview = PrintTemplateCatalog::templatePreview(QStringLiteral(" a "));
    QCOMPARE(preview.value("templateId").toString(), QStringLiteral("a"));
    QCOMPARE(preview.value("error").toString(), loadError);

    // Registered all the same: a print with its id reports the load message
    // rather than falling back to another template.
    MemoryPrintBed printing;
    QVERIFY(!printing.service.printLabelWithTemplate(QStringLiteral("a"), LabelPayloads::ticketRow()));
    QCOMPARE(printing.service.lastError(), loadError);
    QVERIFY(printing.transport->lastPayload().isEmpty());
}

QTEST_MAIN(PrintTemplateCatalogScanTest)
#include "tst_printtemplatecatalogscan.moc"
