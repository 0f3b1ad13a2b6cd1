/*
 * Tests the settings store, a key-value store with change signals that keeps its data in a JSON
 * file below XDG_CONFIG_HOME, a file it shares with the QSettings objects from openNativeSettings.
 * init gives each test a fresh store over a cleared file; tests that need a store built against a
 * file they prepared drop that one first and create their own. Helpers turn spied signals into
 * key-value pairs, read the file's Unix mode and, through FileSizeLimit, make writes fail as on a
 * full disk. The tests cover signals, JSON export and import, round trips through a separate probe
 * process, file modes and damaged files.
 */
#include "app/settingsstore.h"
#include "app/startup.h"
#include "testfiles.h"
#include "testpaths.h"
#include "typedsettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

using Changes = QList<std::pair<QString, QVariant>>;

// Each valueChanged emission becomes a (key, value) pair in emission order, so a whole sequence
// can be checked with one QCOMPARE.
Changes changesOf(const QSignalSpy &spy)
{
    Changes changes;
    for (const QList<QVariant> &args : spy)
        changes.append({args.at(0).toString(), args.at(1)});
    return changes;
}

QString settingsFilePath()
{
    // The store and the native settings are both expected to use this one file below
    // XDG_CONFIG_HOME.
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Lumiro/Lumiro.json"));
}

QFileDevice::Permissions modeOf(const QString &path)
{
    // Keeps only the nine owner, group and other bits; QFile also reports bits for the current
    // user, which would spoil a comparison with ownerOnly.
    return QFile(path).permissions()
            & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
               | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
               | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Mode 0600: read and write for the owner, nothing for group or others.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes every write past a few bytes fail with EFBIG, as a full disk would
// (root ignores folder permissions, so those cannot make a write fail).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The current limits are saved so that the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Ignoring SIGXFSZ makes an over-limit write fail with EFBIG; left at its default, the
        // signal ends the whole test process.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Only the soft limit is lowered and the hard limit stays, so the saved soft limit can be
        // restored without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the default handler comes back, so no oversized write in
        // between can raise a fatal signal.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    // Limits in force before construction, restored on destruction.
    rlimit m_saved{};
    // The SIGXFSZ handler in force before construction.
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

class SettingsStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void value_ofAbsentKey_isInvalidOrTheDefault();
    void setValue_emitsChangeEvenWhenValueIsUnchanged();
    void remove_emitsInvalidValue_alsoForMissingKey();
    void remove_ofGroup_removesItsKeys();
    void clear_emitsOneChangeWithEmptyKey();
    void changeHandler_mayCallBackIntoStore();
    void nativeSettings_shareTheStoresFile();

    void saveToJson_writesFlatObjectAsStationExportsDo();
    void saveToJson_intoMissingFolder_failsAndCreatesNothing();
    void saveToJson_whenWriteFails_answersFalseAndKeepsOldFile();
    void saveToJson_exportIsReadableByOwnerOnly();
    void loadFromJson_badInput_changesNothing_data();
    void loadFromJson_badInput_changesNothing();
    void loadFromJson_replacesOrMerges_data();
    void loadFromJson_replacesOrMerges();

    void typedValue_readsBackUnchangedInNextProcess_data();
    void typedValue_readsBackUnchangedInNextProcess();
    void settingsWrite_whenDiskRefuses_keepsOldFile();
    void settingsFile_isReadableByOwnerOnlyFromCreation();
    void settingsFile_withLooserMode_isTightenedOnOpen();
    void unreadableSettingsFile_isNotOverwritten();
    void damagedTypeTag_readsAsText_data();
    void damagedTypeTag_readsAsText();

private:
    // Recreated by init before every test; tests that build their own store against a prepared
    // file reset this one first.
    std::unique_ptr<SettingsStore> m_store;
    // Folder under the test root for the exported and imported JSON files of all tests.
    QString m_folder;
};

void SettingsStoreTest::initTestCase()
{
    // Set once, before init creates the first store.
    Startup::setApplicationIdentity();
    m_folder = QDir(TestPaths::testRoot()).filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(m_folder));
}

void SettingsStoreTest::init()
{
    m_store = std::make_unique<SettingsStore>(nullptr);
    // Clearing starts each test from an empty store, whatever earlier tests left in the file.
    m_store->clear();
}

void SettingsStoreTest::value_ofAbsentKey_isInvalidOrTheDefault()
{
    QVERIFY(!m_store->value(QStringLiteral("serial/portName")).isValid());
    QCOMPARE(m_store->value(QStringLiteral("serial/portName"), 5), QVariant(5));
    QVERIFY(!m_store->contains(QStringLiteral("serial/portName")));

    m_store->setValue(QStringLiteral("scale/unit"), 1);
    // The default is returned only while the key is absent; once set, the stored 1 wins over the
    // default 0.
    QCOMPARE(m_store->value(QStringLiteral("scale/unit"), 0), QVariant(1));
    QVERIFY(m_store->contains(QStringLiteral("scale/unit")));
}

void SettingsStoreTest::setValue_emitsChangeEvenWhenValueIsUnchanged()
{
    QSignalSpy spy(m_store.get(), &SettingsStore::valueChanged);
    m_store->setValue(QStringLiteral("system/printCopies"), 2);
    m_store->setValue(QStringLiteral("system/printCopies"), 2);
    // Writing the same value twice still gives two signals, so a listener cannot take a signal to
    // mean a real change.
    const Changes expected{{QStringLiteral("system/printCopies"), 2},
                           {QStringLiteral("system/printCopies"), 2}};
    QCOMPARE(changesOf(spy), expected);
}

void SettingsStoreTest::remove_emitsInvalidValue_alsoForMissingKey()
{
    m_store->setValue(QStringLiteral("user/token"), QStringLiteral("t"));
    QSignalSpy spy(m_store.get(), &SettingsStore::valueChanged);
    m_store->remove(QStringLiteral("user/token"));
    m_store->remove(QStringLiteral("user/never"));
    // Removing a key that was never set still emits, with an invalid value just as for a real
    // removal.
    const Changes expected{{QStringLiteral("user/token"), QVariant()},
                           {QStringLiteral("user/never"), QVariant()}};
    QCOMPARE(changesOf(spy), expected);
    QVERIFY(!m_store->contains(QStringLiteral("user/token")));
}

void SettingsStoreTest::remove_ofGroup_removesItsKeys()
{
    m_store->setValue(QStringLiteral("login/remember"), true);
    m_store->setValue(QStringLiteral("login/password"), QStringLiteral("x"));
    m_store->setValue(QStringLiteral("scale/unit"), 1);
    // A bare group name removes every key below it; keys of other groups are untouched.
    m_store->remove(QStringLiteral("login"));
    QVERIFY(!m_store->contains(QStringLiteral("login/remember")));
    QVERIFY(!m_store->contains(QStringLiteral("login/password")));
    QVERIFY(m_store->contains(QStringLiteral("scale/unit")));
}

void SettingsStoreTest::clear_emitsOneChangeWithEmptyKey()
{
    m_store->setValue(QStringLiteral("a/one"), 1);
    m_store->setValue(QStringLiteral("b/two"), 2);
    QSignalSpy spy(m_store.get(), &SettingsStore::valueChanged);
    m_store->clear();
    // A single emission with an empty key and an invalid value stands for the whole clear, not one
    // per removed key.
    const Changes expected{{QString(), QVariant()}};
    QCOMPARE(changesOf(spy), expected);
    QVERIFY(!m_store->contains(QStringLiteral("a/one")));
    QVERIFY(!m_store->contains(QStringLiteral("b/two")));
}

void SettingsStoreTest::changeHandler_mayCallBackIntoStore()
{
    QVariant seen;
    // The handler takes only the key; Qt drops the value argument for it.
    connect(m_store.get(), &SettingsStore::valueChanged, this, [&](const QString &key) {
        // The nested setValue emits again, so the handler re-enters with key scale/echo while the
        // outer call is still running; seen is written by both calls and must end as 1.
        if (key == QLatin1String("scale/unit"))
            m_store->setValue(QStringLiteral("scale/echo"), m_store->value(key));
        seen = m_store->value(QStringLiteral("scale/echo"));
    });
    m_store->setValue(QStringLiteral("scale/unit"), 1);
    QCOMPARE(seen, QVariant(1));
}

void SettingsStoreTest::nativeSettings_shareTheStoresFile()
{
    // The caller owns the returned QSettings.
    const std::unique_ptr<QSettings> printSettings(SettingsStore::openNativeSettings());
    QCOMPARE(printSettings->fileName(), settingsFilePath());
    printSettings->setValue(QStringLiteral("print/selectedTemplateId"), QStringLiteral("weight-40x30"));
    // sync writes the value to the shared file; the store must then see it without being told.
    printSettings->sync();
    QCOMPARE(m_store->value(QStringLiteral("print/selectedTemplateId")),
             QVariant(QStringLiteral("weight-40x30")));

    m_store->clear();
    // sync also re-reads the file, so the clear done through the store becomes visible here.
    printSettings->sync();
    QVERIFY(!printSettings->contains(QStringLiteral("print/selectedTemplateId")));
}

void SettingsStoreTest::saveToJson_writesFlatObjectAsStationExportsDo()
{
    m_store->setValue(QStringLiteral("serial/portName"), QStringLiteral("ttyUSB0"));
    m_store->setValue(QStringLiteral("serial/baudRate"), 115200);
    m_store->setValue(QStringLiteral("system/printAutoClear"), true);
    m_store->setValue(QStringLiteral("system/printSelectedRow"), false);
    m_store->setValue(QStringLiteral("scale/ratio"), 1.5);
    const QString path = QDir(m_folder).filePath(QStringLiteral("flat.json"));

    QVERIFY(m_store->saveToJson(path));

    const QByteArray data = TestFiles::read(path);
    // Doubles and booleans are stored as text ("1.5", "true") while the integer stays a JSON
    // number; keys are listed in the sorted order QJsonObject keeps.
    const QJsonObject expected{
        {QStringLiteral("scale/ratio"), QStringLiteral("1.5")},
        {QStringLiteral("serial/baudRate"), 115200},
        {QStringLiteral("serial/portName"), QStringLiteral("ttyUSB0")},
        {QStringLiteral("system/printAutoClear"), QStringLiteral("true")},
        {QStringLiteral("system/printSelectedRow"), QStringLiteral("false")},
    };
    QCOMPARE(QJsonDocument::fromJson(data).object(), expected);
    // The byte comparison fixes the layout too: Qt's indented form with four-space indents, sorted
    // keys and a final newline.
    QCOMPARE(data, QJsonDocument(expected).toJson(QJsonDocument::Indented));
}

void SettingsStoreTest::saveToJson_intoMissingFolder_failsAndCreatesNothing()
{
    m_store->setValue(QStringLiteral("scale/unit"), 1);
    const QString missing = QDir(m_folder).filePath(QStringLiteral("missing"));
    // The missing folder is not created on the way, so the call fails and leaves nothing behind.
    QVERIFY(!m_store->saveToJson(missing + QStringLiteral("/out.json")));
    QVERIFY(!QFileInfo::exists(missing));
}

void SettingsStoreTest::saveToJson_whenWriteFails_answersFalseAndKeepsOldFile()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("kept.json"));
    const QByteArray old = "{\n    \"scale/unit\": 0\n}\n";
    QVERIFY(TestFiles::write(path, old));
    // A 200-character value makes the new content far larger than the 16-byte limit, so the save
    // must fail.
    m_store->setValue(QStringLiteral("serial/portName"), QString(200, QLatin1Char('x')));

    // Starts true, so only a false answer from saveToJson can pass the check below.
    bool saved = true;
    {
        // The inner scope lifts the limit before the checks, which read files and write the test
        // log.
        FileSizeLimit limit(16);
        saved = m_store->saveToJson(path);
    }
    QVERIFY(!saved);
    QCOMPARE(TestFiles::read(path), old);
    // Only kept.json may match: no temporary or partial copy beside it survives the failed save.
    QCOMPARE(QDir(m_folder).entryList({QStringLiteral("kept.json*")}, QDir::Files),
             QStringList{QStringLiteral("kept.json")});
}

void SettingsStoreTest::saveToJson_exportIsReadableByOwnerOnly()
{
    m_store->setValue(QStringLiteral("system/authPassword"), QStringLiteral("secret"));
    const QString fresh = QDir(m_folder).filePath(QStringLiteral("fresh.json"));
    const QString existing = QDir(m_folder).filePath(QStringLiteral("existing.json"));
    QVERIFY(TestFiles::write(existing, "{}"));
    // Mode 0644 before the export; saving over it must narrow it to 0600, as for the new file.
    QVERIFY(QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    QVERIFY(m_store->saveToJson(fresh));
    QVERIFY(m_store->saveToJson(existing));
    QCOMPARE(modeOf(fresh), ownerOnly);
    QCOMPARE(modeOf(existing), ownerOnly);
}

void SettingsStoreTest::loadFromJson_badInput_changesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("invalid JSON") << QByteArray("{\"scale/unit\": ") << true;
    QTest::newRow("array") << QByteArray("[{\"scale/unit\": 1}]") << true;
    QTest::newRow("number") << QByteArray("1") << true;
}

void SettingsStoreTest::loadFromJson_badInput_changesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    const QString path = QDir(m_folder).filePath(QStringLiteral("bad.json"));
    // The file is removed first so the missing-file row does not find one left by an earlier row.
    QFile::remove(path);
    if (exists)
        QVERIFY(TestFiles::write(path, content));
    m_store->setValue(QStringLiteral("scale/unit"), 1);
    QSignalSpy spy(m_store.get(), &SettingsStore::valueChanged);

    // Even with merge off, which replaces the store's keys, a failed load must not clear or change
    // anything.
    QVERIFY(!m_store->loadFromJson(path, false));

    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_store->value(QStringLiteral("scale/unit")), QVariant(1));
}

void SettingsStoreTest::loadFromJson_replacesOrMerges_data()
{
    QTest::addColumn<QVariant>("merge"); // invalid: argument omitted
    QTest::addColumn<bool>("otherKeysKept");
    QTest::newRow("replace") << QVariant(false) << false;
    QTest::newRow("merge") << QVariant(true) << true;
    QTest::newRow("merge by default") << QVariant() << true;
}

void SettingsStoreTest::loadFromJson_replacesOrMerges()
{
    QFETCH(QVariant, merge);
    QFETCH(bool, otherKeysKept);
    const QString path = QDir(m_folder).filePath(QStringLiteral("import.json"));
    QVERIFY(TestFiles::write(path, "{\n  \"serial/portName\": \"ttyS1\",\n  \"system/printCopies\": 3\n}"));
    m_store->setValue(QStringLiteral("serial/portName"), QStringLiteral("ttyUSB0"));
    m_store->setValue(QStringLiteral("scale/unit"), 1);
    QSignalSpy spy(m_store.get(), &SettingsStore::valueChanged);

    // An invalid merge value calls the one-argument form, checking that merging is the default.
    const bool loaded = merge.isValid() ? m_store->loadFromJson(path, merge.toBool())
                                        : m_store->loadFromJson(path);

    QVERIFY(loaded);
    // Only keys from the file are announced, in this order, and the JSON integer arrives as
    // qlonglong; in replace mode scale/unit disappears without a signal of its own.
    const Changes expected{{QStringLiteral("serial/portName"), QStringLiteral("ttyS1")},
                           {QStringLiteral("system/printCopies"), qlonglong(3)}};
    QCOMPARE(changesOf(spy), expected);
    QCOMPARE(m_store->value(QStringLiteral("serial/portName")), QVariant(QStringLiteral("ttyS1")));
    QCOMPARE(m_store->value(QStringLiteral("system/printCopies")).toInt(), 3);
    // Kept when merging, gone when replacing.
    QCOMPARE(m_store->contains(QStringLiteral("scale/unit")), otherKeysKept);
}

void SettingsStoreTest::typedValue_readsBackUnchangedInNextProcess_data()
{
    QTest::addColumn<QString>("name");
    // One row per named case from TypedSettings.
    const QVariantMap cases = TypedSettings::cases();
    for (auto it = cases.cbegin(); it != cases.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void SettingsStoreTest::typedValue_readsBackUnchangedInNextProcess()
{
    QFETCH(QString, name);
    // The probe runs in its own process, so a value read back has passed through the settings file
    // and not through memory; a timeout or nonzero exit returns its error output, which fails the
    // comparison and shows why.
    const auto run = [](const QStringList &args) {
        QProcess probe;
        probe.start(QStringLiteral(SETTINGS_PROBE), args);
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
            return QStringLiteral("probe failed: ") + QString::fromLocal8Bit(probe.readAllStandardError());
        return QString::fromUtf8(probe.readAllStandardOutput());
    };

    // A write prints nothing on success.
    QCOMPARE(run({QStringLiteral("write"), name}), QString());
    // The read must print the same description this process makes from the original value.
    QCOMPARE(run({QStringLiteral("read"), name}),
             TypedSettings::describe(TypedSettings::cases().value(name)));
}

void SettingsStoreTest::settingsWrite_whenDiskRefuses_keepsOldFile()
{
    m_store->setValue(QStringLiteral("scale/unit"), 1);
    // The setValue just above has already put this content in the file.
    const QByteArray before = TestFiles::read(settingsFilePath());
    QVERIFY(before.size() > 16);

    {
        FileSizeLimit limit(16);
        // This write cannot fit under the limit and returns no result, so only the file can show
        // how it ended.
        m_store->setValue(QStringLiteral("serial/portName"), QString(200, QLatin1Char('x')));
    }
    QCOMPARE(TestFiles::read(settingsFilePath()), before);
    // The folder must hold only the settings file, with no temporary copy left from the refused
    // write.
    QCOMPARE(QDir(QFileInfo(settingsFilePath()).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("Lumiro.json")});
}

void SettingsStoreTest::settingsFile_isReadableByOwnerOnlyFromCreation()
{
    // The shared store is dropped first so its file can be deleted and made anew.
    m_store.reset();
    QFile::remove(settingsFilePath());

    const std::unique_ptr<QSettings> printSettings(SettingsStore::openNativeSettings());
    // Opening the native settings alone creates the file, before any value is written.
    QVERIFY(QFileInfo::exists(settingsFilePath()));
    QCOMPARE(modeOf(settingsFilePath()), ownerOnly);

    printSettings->setValue(QStringLiteral("print/selectedTemplateId"), QStringLiteral("t1"));
    printSettings->sync();
    SettingsStore store(nullptr);
    store.setValue(QStringLiteral("system/authPassword"), QStringLiteral("secret"));
    // Writes through QSettings and through a new store both keep the mode at 0600.
    QCOMPARE(modeOf(settingsFilePath()), ownerOnly);
}

void SettingsStoreTest::settingsFile_withLooserMode_isTightenedOnOpen()
{
    m_store.reset();
    // Mode 0644 before a store opens the file.
    QVERIFY(QFile::setPermissions(settingsFilePath(), ownerOnly | QFileDevice::ReadGroup
                                                              | QFileDevice::ReadOther));
    SettingsStore store(nullptr);
    QCOMPARE(modeOf(settingsFilePath()), ownerOnly);
}

void SettingsStoreTest::unreadableSettingsFile_isNotOverwritten()
{
    m_store.reset();
    // The doubled comma makes this invalid JSON.
    const QByteArray damaged = "{\n    \"serial/portName\": \"ttyUSB0\",\n    \"scale/unit\": 1,,\n}\n";
    QVERIFY(TestFiles::write(settingsFilePath(), damaged));

    SettingsStore store(nullptr);
    store.setValue(QStringLiteral("system/printCopies"), 2);
    // The new value is held and readable, but the damaged file keeps its bytes, so what it held is
    // not lost.
    QCOMPARE(store.value(QStringLiteral("system/printCopies")), QVariant(2));
    QCOMPARE(TestFiles::read(settingsFilePath()), damaged);

    // Once the file reads again, writing resumes.
    QVERIFY(TestFiles::write(settingsFilePath(), "{\"scale/unit\": 1}"));
    SettingsStore repaired(nullptr);
    repaired.setValue(QStringLiteral("system/printCopies"), 3);
    // The repaired store added its value beside the key already in the file instead of writing
    // over it.
    const QJsonObject stored = QJsonDocument::fromJson(TestFiles::read(settingsFilePath())).object();
    QCOMPARE(stored.value(QStringLiteral("scale/unit")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("system/printCopies")).toInt(), 3);
}

void SettingsStoreTest::damagedTypeTag_readsAsText_data()
{
    QTest::addColumn<QString>("text");
    // A bit array: its stream operator crashes on bytes like these.
    QTest::newRow("bit array") << QStringLiteral("@Variant(AAAADVariant(A,AAADAAAAAADAAH/)");
    QTest::newRow("list hiding other types") << QStringLiteral("@Variant(AAAACQAAAAABAAAADQA=)");
    QTest::newRow("byte array cut short") << QStringLiteral("@Variant(AAAADAAAAAAQ)");
    QTest::newRow("not base64") << QStringLiteral("@Variant(%%%)");
    QTest::newRow("double without number") << QStringLiteral("@Double(two)");
    QTest::newRow("unknown tag") << QStringLiteral("@Point(1 2)");
}

void SettingsStoreTest::damagedTypeTag_readsAsText()
{
    QFETCH(QString, text);
    m_store.reset();
    // Each text is written as a plain JSON string; the store must hand it back unchanged instead
    // of reading the tag in front.
    const QJsonObject file{{QStringLiteral("serial/portName"), text}};
    QVERIFY(TestFiles::write(settingsFilePath(), QJsonDocument(file).toJson()));

    SettingsStore store(nullptr);
    QCOMPARE(store.value(QStringLiteral("serial/portName")), QVariant(text));
}

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
