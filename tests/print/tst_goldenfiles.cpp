/*
 * Checks GoldenFiles::matchesFile against a stored file in a temporary folder, with the update
 * variable LUMIRO_UPDATE_GOLDEN set or removed for each row. Each row writes the stored bytes and
 * compares them with the actual bytes. It then checks the returned flag, whether a message was
 * produced, and what the file holds afterwards. In update mode a difference rewrites the file, yet
 * every comparison still fails.
 */
#include "goldenfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The golden comparison the print tests rely on: in update mode it rewrites
// the file and still fails, so a stray variable never hides a difference.
class GoldenFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
};

// The four rows cross update mode with equal and differing bytes. storedAfter is what the file
// must hold afterwards, so only the update-mode row with different bytes changes it, from 40 mm to
// 50 mm.
void GoldenFilesTest::compare_data()
{
    QTest::addColumn<QByteArray>("updateMode");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QByteArray>("storedAfter");
    QTest::newRow("same bytes") << QByteArray() << QByteArray("SIZE 40 mm\r\n")
                                << QByteArray("SIZE 40 mm\r\n") << true << QByteArray("SIZE 40 mm\r\n");
    QTest::newRow("different bytes") << QByteArray() << QByteArray("SIZE 40 mm\r\n")
                                     << QByteArray("SIZE 50 mm\r\n") << false
                                     << QByteArray("SIZE 40 mm\r\n");
    QTest::newRow("update mode, different") << QByteArray("1") << QByteArray("SIZE 40 mm\r\n")
                                            << QByteArray("SIZE 50 mm\r\n") << false
                                            << QByteArray("SIZE 50 mm\r\n");
    // Even identical bytes fail in update mode, so a run with the variable set can never pass.
    QTest::newRow("update mode, same") << QByteArray("1") << QByteArray("SIZE 40 mm\r\n")
                                       << QByteArray("SIZE 40 mm\r\n") << false
                                       << QByteArray("SIZE 40 mm\r\n");
}

void GoldenFilesTest::compare()
{
    QFETCH(QByteArray, updateMode);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, actual);
    QFETCH(bool, passes);
    QFETCH(QByteArray, storedAfter);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("label.tspl"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(stored);
    out.close();

    // An empty column removes the variable rather than setting it empty, so a value inherited from
    // the environment cannot reach the plain rows.
    if (updateMode.isEmpty())
        qunsetenv("LUMIRO_UPDATE_GOLDEN");
    else
        qputenv("LUMIRO_UPDATE_GOLDEN", updateMode);
    QString why;
    const bool same = GoldenFiles::matchesFile(file, actual, &why);
    // Cleared right after the call so later rows run outside update mode.
    qunsetenv("LUMIRO_UPDATE_GOLDEN");

    QCOMPARE(same, passes);
    // A message is expected exactly when the comparison fails. In update mode it must also say the
    // file was rewritten.
    QCOMPARE(why.isEmpty(), passes);
    if (!updateMode.isEmpty())
        QVERIFY2(why.contains(QLatin1String("rewritten")), qPrintable(why));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), storedAfter);
}

QTEST_GUILESS_MAIN(GoldenFilesTest)
#include "tst_goldenfiles.moc"
