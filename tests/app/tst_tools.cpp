/*
 * Tests the Tools object that offers hashing, Base64, colours, files, URLs, platform facts,
 * clipboard, screens, cursors and fonts. Most tests build a Tools with no platform argument and
 * compare its answers with Qt's own; the Windows checks pass a FakeDesktopPlatform instead, whose
 * build number the test can change while Tools holds it. Calls that would start the desktop's
 * opener for file URLs go to an OpenedUrls object registered as their handler, and every file test
 * works below its own folder under the test root.
 */
#include "app/desktopplatform.h"
#include "app/tools.h"
#include "testfiles.h"
#include "testpaths.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

class FakeDesktopPlatform : public DesktopPlatform
{
public:
    // The build number is read through the pointer on each call, so a test can change it after
    // Tools has taken the platform.
    explicit FakeDesktopPlatform(int *buildNumber) : m_buildNumber(buildNumber) {}
    int windowsBuildNumber() const override { return *m_buildNumber; }
    QString wallpaperFilePath() const override { return QStringLiteral("/wallpaper.png"); }
    bool showFileInFolder(const QString &) override { return true; }

private:
    // Points at a variable of the test, which must outlive this object.
    const int *m_buildNumber;
};

// Receives what the desktop's default opener is asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the handler, in order.
    QList<QUrl> urls;
public slots:
    // A slot because QDesktopServices calls the handler by its method name.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

class ToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void digests_data();
    void digests();
    void base64_data();
    void base64();
    void fromBase64_isLenient();
    void uuid_is32LowerCaseHexDigits();

    void withOpacity_data();
    void withOpacity();
    void imageMainColor_data();
    void imageMainColor();
    void fontHasGlyph_data();
    void fontHasGlyph();

    void files_data();
    void files();
    void removeDir_blank_keepsWorkingDirectory_data();
    void removeDir_blank_keepsWorkingDirectory();
    void removeDir_removesFolderWithContent();
    void readFile_decodesUtf8_andMissingFileIsEmpty();
    void urls_data();
    void urls();

    void platformFacts_ofThisBuild();
    void windowsVersionChecks_data();
    void windowsVersionChecks();
    void windowsVersionChecks_areReadOnce();
    void showFileInFolder_opensContainingFolder();
    void showFileInFolder_blankPath_opensNothing();

    void html2PlantText_dropsMarkup();
    void clipText_putsTextOnClipboard();
    void deleteLater_deletesOnEventLoopAndIgnoresNull();
    void screens_onSingleScreen();
    void desktopAvailableGeometry_isTheWindowsScreen();
    void overrideCursors_stackAndRestore();
    void quitOnLastWindowClosed_reachesTheApplication();
    void qtVersion_matchesRunningToolkit();

private:
    QString m_root;
};

void ToolsTest::initTestCase()
{
    // Shared folder for the file tests; each test or data row uses a subfolder of it.
    m_root = QDir(TestPaths::testRoot()).filePath(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(m_root));
}

void ToolsTest::digests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("sha256");
    // Digests come back as lower-case hex strings.
    QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e"
                           << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72"
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("chinese") << QStringLiteral("称重打印") << "a966ecc9192643030343b87eaac30783"
                             << "768e3b6b29cac76e761770cd21690963b70d5b7a95b4354326db3d8e120d21a5";
}

void ToolsTest::digests()
{
    QFETCH(QString, text);
    QFETCH(QString, md5);
    QFETCH(QString, sha256);
    Tools tools(nullptr);
    QCOMPARE(tools.md5(text), md5);
    QCOMPARE(tools.sha256(text), sha256);
}

void ToolsTest::base64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QString() << QString();
    // 43 bytes leave one byte after the last full group of three, so two = signs pad the end.
    QTest::newRow("padding") << "The quick brown fox jumps over the lazy dog"
                             << "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZw==";
    // Four characters give 16 Base64 characters, that is 12 bytes, three per character as in
    // UTF-8.
    QTest::newRow("chinese") << QStringLiteral("称重打印") << "56ew6YeN5omT5Y2w";
}

void ToolsTest::base64()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    Tools tools(nullptr);
    QCOMPARE(tools.toBase64(text), encoded);
    QCOMPARE(tools.fromBase64(encoded), text);
}

void ToolsTest::fromBase64_isLenient()
{
    Tools tools(nullptr);
    // A trailing newline is ignored and missing padding is accepted: YWI decodes as if it ended
    // with =.
    QCOMPARE(tools.fromBase64(QStringLiteral("YWJj\n")), QStringLiteral("abc"));
    QCOMPARE(tools.fromBase64(QStringLiteral("YWI")), QStringLiteral("ab"));
}

void ToolsTest::uuid_is32LowerCaseHexDigits()
{
    Tools tools(nullptr);
    const QString first = tools.uuid();
    // 32 lower-case hex digits, with no braces or hyphens.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch(),
             qPrintable(first));
    // A second call gives a different value.
    QVERIFY(tools.uuid() != first);
}

void ToolsTest::withOpacity_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<int>("alphaChannel");
    QTest::newRow("transparent") << 0.0 << 0;
    QTest::newRow("opaque") << 1.0 << 255;
    // 0.5 * 255 = 127.5, which becomes 128.
    QTest::newRow("half rounds away from zero") << 0.5 << 128;
    QTest::newRow("above one is clamped") << 1.5 << 255;
    // 1.004 * 255 is about 256.02, just past the top, and is clamped to 255 instead of wrapping.
    QTest::newRow("just above one is clamped") << 1.004 << 255;
    QTest::newRow("below zero is clamped") << -0.2 << 0;
    // NaN gives a fully transparent colour.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void ToolsTest::withOpacity()
{
    QFETCH(double, alpha);
    QFETCH(int, alphaChannel);
    Tools tools(nullptr);
    // The original alpha of 77 is replaced, not scaled; red, green and blue stay.
    const QColor result = tools.withOpacity(QColor(10, 20, 30, 77), alpha);
    QCOMPARE(result, QColor(10, 20, 30, alphaChannel));
}

void ToolsTest::imageMainColor_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<double>("bright");
    QTest::addColumn<QColor>("expected");

    QImage red(50, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Only every 20th pixel in each direction is sampled: (0|20) x (0|20).
    QImage grid(40, 40, QImage::Format_RGB32);
    grid.fill(Qt::red);
    for (int x : {0, 20})
        for (int y : {0, 20})
            grid.setPixel(x, y, qRgb(0, 0, 255));
    QImage black(10, 10, QImage::Format_RGB32);
    black.fill(Qt::black);

    // A null image gives an invalid QColor.
    QTest::newRow("null image") << QImage() << 1.0 << QColor();
    // 255 * 0.5 = 127.5 ends as 127 here, unlike the 128 withOpacity gives for the same product.
    QTest::newRow("red, half bright") << red << 0.5 << QColor(127, 0, 0);
    // Scaling past 255 is capped per component.
    QTest::newRow("red, brighter is capped") << red << 3.0 << QColor(255, 0, 0);
    QTest::newRow("red, negative") << red << -1.0 << QColor();
    // A negative factor gives an invalid colour for red, yet black, whose components are all 0,
    // stays black.
    QTest::newRow("black, negative") << black << -1.0 << QColor(0, 0, 0);
    QTest::newRow("sample grid") << grid << 1.0 << QColor(0, 0, 255);
}

void ToolsTest::imageMainColor()
{
    QFETCH(QImage, image);
    QFETCH(double, bright);
    QFETCH(QColor, expected);
    Tools tools(nullptr);
    QCOMPARE(tools.imageMainColor(image, bright), expected);
}

void ToolsTest::files_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("relativePath"); // below the test folder; "<blank>" for spaces
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("existsAfter");
    QTest::newRow("mkpath nested") << "mkpath" << "a/b/c" << true << true;
    QTest::newRow("mkpath existing") << "mkpath" << "existing" << true << true;
    // mkpath fails when a file holds the path, and the file stays.
    QTest::newRow("mkpath over a file") << "mkpath" << "file.txt" << false << true;
    QTest::newRow("removeFile existing") << "removeFile" << "file.txt" << true << false;
    QTest::newRow("removeFile missing") << "removeFile" << "missing.txt" << false << false;
    // Removing a folder that does not exist counts as success.
    QTest::newRow("removeDir missing") << "removeDir" << "missing" << true << false;
}

void ToolsTest::files()
{
    QFETCH(QString, operation);
    QFETCH(QString, relativePath);
    QFETCH(bool, result);
    QFETCH(bool, existsAfter);
    // Each row gets its own folder named after its data tag, so rows cannot see each other's
    // files.
    const QDir folder(QDir(m_root).filePath(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(folder.mkpath(QStringLiteral("existing")));
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("file.txt")), "x"));
    const QString path = folder.filePath(relativePath);

    Tools tools(nullptr);
    bool answered = false;
    if (operation == QLatin1String("mkpath"))
        answered = tools.mkpath(path);
    else if (operation == QLatin1String("removeFile"))
        answered = tools.removeFile(path);
    else
        answered = tools.removeDir(path);

    QCOMPARE(answered, result);
    QCOMPARE(QFileInfo::exists(path), existsAfter);
}

void ToolsTest::removeDir_blank_keepsWorkingDirectory_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("   ");
}

void ToolsTest::removeDir_blank_keepsWorkingDirectory()
{
    QFETCH(QString, path);
    const QString work = QDir(m_root).filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(TestFiles::write(QDir(work).filePath(QStringLiteral("keep.txt")), "keep"));
    // The working directory moves into the work folder, so a blank path taken as the current
    // folder would delete keep.txt.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work));

    Tools tools(nullptr);
    const bool removed = tools.removeDir(path);
    const bool madePath = tools.mkpath(path);
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // test in the wrong folder.
    QDir::setCurrent(previous);

    QVERIFY(!removed);
    QVERIFY(!madePath);
    QVERIFY(QFileInfo::exists(QDir(work).filePath(QStringLiteral("keep.txt"))));
}

void ToolsTest::removeDir_removesFolderWithContent()
{
    const QString folder = QDir(m_root).filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
    QVERIFY(TestFiles::write(folder + QStringLiteral("/inner/data.bin"), "data"));
    Tools tools(nullptr);
    QVERIFY(tools.removeDir(folder));
    QVERIFY(!QFileInfo::exists(folder));
}

void ToolsTest::readFile_decodesUtf8_andMissingFileIsEmpty()
{
    const QString path = QDir(m_root).filePath(QStringLiteral("utf8.txt"));
    QVERIFY(TestFiles::write(path, QStringLiteral("苹果\r\n12.50元").toUtf8()));
    Tools tools(nullptr);
    // The CRLF line break comes back unchanged.
    QCOMPARE(tools.readFile(path), QStringLiteral("苹果\r\n12.50元"));
    // A missing file reads as an empty string.
    QCOMPARE(tools.readFile(QDir(m_root).filePath(QStringLiteral("none.txt"))), QString());
}

void ToolsTest::urls_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("fileName");
    // %20 in the URL becomes a space in the local path and the file name.
    QTest::newRow("file") << QUrl(QStringLiteral("file:///data/images/a%20b.png"))
                          << "/data/images/a b.png" << "a b.png";
    // A URL that is not a file URL has neither a local path nor a file name.
    QTest::newRow("http") << QUrl(QStringLiteral("http://example.com/a.png")) << QString() << QString();
}

void ToolsTest::urls()
{
    QFETCH(QUrl, url);
    QFETCH(QString, localPath);
    QFETCH(QString, fileName);
    Tools tools(nullptr);
    QCOMPARE(tools.toLocalPath(url), localPath);
    QCOMPARE(tools.getFileNameByUrl(url), fileName);
    if (!localPath.isEmpty())
        QCOMPARE(tools.getUrlByFilePath(localPath), url);
}

void ToolsTest::platformFacts_ofThisBuild()
{
    Tools tools(nullptr);
    // These checks hold only when the tests run on Linux; with no Windows build the number is -1
    // and no wallpaper path is known.
    QVERIFY(tools.isLinux());
    QVERIFY(!tools.isWin());
    QVERIFY(!tools.isMacos());
    QCOMPARE(tools.windowBuildNumber(), -1);
    QVERIFY(!tools.isWindows10OrGreater());
    QVERIFY(!tools.isWindows11OrGreater());
    QCOMPARE(tools.getWallpaperFilePath(), QString());
}

void ToolsTest::windowsVersionChecks_data()
{
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("windows10");
    QTest::addColumn<bool>("windows11");
    QTest::newRow("none") << -1 << false << false;
    QTest::newRow("8.1") << 9600 << false << false;
    // The rows mark the thresholds: 9600 is below Windows 10, 21999 still counts as Windows 10
    // only and 22000 as Windows 11.
    QTest::newRow("10 first") << 10240 << true << false;
    QTest::newRow("10 last") << 21999 << true << false;
    QTest::newRow("11 first") << 22000 << true << true;
}

void ToolsTest::windowsVersionChecks()
{
    QFETCH(int, build);
    QFETCH(bool, windows10);
    QFETCH(bool, windows11);
    // The fake reads build through a pointer into this test's local variable.
    Tools tools(nullptr, std::make_unique<FakeDesktopPlatform>(&build));
    QCOMPARE(tools.windowBuildNumber(), build);
    QCOMPARE(tools.isWindows10OrGreater(), windows10);
    QCOMPARE(tools.isWindows11OrGreater(), windows11);
    // The wallpaper path now comes from the fake platform.
    QCOMPARE(tools.getWallpaperFilePath(), QStringLiteral("/wallpaper.png"));
}

void ToolsTest::windowsVersionChecks_areReadOnce()
{
    int build = 22000;
    Tools tools(nullptr, std::make_unique<FakeDesktopPlatform>(&build));
    QVERIFY(tools.isWindows11OrGreater());
    QVERIFY(tools.isWindows10OrGreater());
    // Changed after the first checks: windowBuildNumber sees 9600, but both version checks keep
    // their first answer.
    build = 9600;
    QCOMPARE(tools.windowBuildNumber(), 9600);
    QVERIFY(tools.isWindows11OrGreater());
    QVERIFY(tools.isWindows10OrGreater());
}

void ToolsTest::showFileInFolder_opensContainingFolder()
{
    OpenedUrls opened;
    // File URLs now go to opened.open instead of to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const QString file = QDir(m_root).filePath(QStringLiteral("labels/preview.pdf"));

    Tools tools(nullptr);
    tools.showFileInFolder(file);
    // Unset before the check, so a failing QCOMPARE cannot leave the handler pointing at this
    // stack object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // The containing folder is opened, not the file itself.
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(QDir(m_root).filePath(QStringLiteral("labels")))});
}

void ToolsTest::showFileInFolder_blankPath_opensNothing()
{
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    Tools tools(nullptr);
    // A path of only spaces opens nothing.
    tools.showFileInFolder(QStringLiteral(" "));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(opened.urls.isEmpty());
}

void ToolsTest::html2PlantText_dropsMarkup()
{
    Tools tools(nullptr);
    // Tags are dropped while the text between them, spaces included, stays.
    QCOMPARE(tools.html2PlantText(QStringLiteral("<p>净重 <b>1.25</b> kg</p>")),
             QStringLiteral("净重 1.25 kg"));
}

void ToolsTest::clipText_putsTextOnClipboard()
{
    Tools tools(nullptr);
    tools.clipText(QStringLiteral("标签"));
    // The text is read back through Qt's own clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("标签"));
}

void ToolsTest::deleteLater_deletesOnEventLoopAndIgnoresNull()
{
    Tools tools(nullptr);
    QPointer<QObject> object = new QObject;
    tools.deleteLater(object);
    // A null pointer must be accepted without effect.
    tools.deleteLater(nullptr);
    // Deletion is deferred, so the object still lives right after the call.
    QVERIFY(object);
    // QTRY_VERIFY runs the event loop until the deferred delete happens or the timeout ends.
    QTRY_VERIFY(!object);
}

void ToolsTest::screens_onSingleScreen()
{
    Tools tools(nullptr);
    // The checks below assume exactly one screen.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QCOMPARE(tools.cursorScreenIndex(), 0);
    QCOMPARE(tools.getVirtualGeometry(), QGuiApplication::primaryScreen()->virtualGeometry());
    // Without a window there is no screen to ask, so an empty rectangle comes back.
    QCOMPARE(tools.desktopAvailableGeometry(nullptr), QRect());
}

void ToolsTest::desktopAvailableGeometry_isTheWindowsScreen()
{
    QQuickWindow window;
    window.resize(320, 200);
    Tools tools(nullptr);
    QVERIFY(window.screen());
    // The window has a screen even before it is shown; Tools must give that screen's available
    // geometry.
    QCOMPARE(tools.desktopAvailableGeometry(&window), window.screen()->availableGeometry());
}

void ToolsTest::overrideCursors_stackAndRestore()
{
    Tools tools(nullptr);
    tools.setOverrideCursor(Qt::WaitCursor);
    tools.setOverrideCursor(Qt::PointingHandCursor);
    QVERIFY(QGuiApplication::overrideCursor());
    // The latest cursor is on top of the stack.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    tools.restoreOverrideCursor();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    tools.restoreOverrideCursor();
    // Two restores undo two sets, leaving no override cursor.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void ToolsTest::quitOnLastWindowClosed_reachesTheApplication()
{
    Tools tools(nullptr);
    tools.setQuitOnLastWindowClosed(false);
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    tools.setQuitOnLastWindowClosed(true);
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
}

void ToolsTest::qtVersion_matchesRunningToolkit()
{
    Tools tools(nullptr);
    // Compared with the version Qt reports at run time.
    QCOMPARE(tools.qtMajor(), QLibraryInfo::version().majorVersion());
    QCOMPARE(tools.qtMinor(), QLibraryInfo::version().minorVersion());
}

// The module's icon font holds a few glyphs only; the fonts installed for
// text have glyphs in its range too, and they must not count.
void ToolsTest::fontHasGlyph_data()
{
    // The icon font is loaded from the module's resources; the id is -1 if that fails.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Tarvos/font/icons.ttf"));
    QVERIFY(id >= 0);
    // The first family name the font registers.
    const QString icons = QFontDatabase::applicationFontFamilies(id).value(0);
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<bool>("has");
    QTest::newRow("icon font, a glyph it holds") << icons << 0xE711 << true;
    QTest::newRow("icon font, a code point it lacks") << icons << 0xE712 << false;
    QTest::newRow("icon font, a letter") << icons << int('A') << false;
    // An unknown or empty family must not fall back to a font that has the glyph.
    QTest::newRow("unknown family") << QStringLiteral("No Such Font Family") << int('A') << false;
    QTest::newRow("empty family") << QString() << int('A') << false;
}

void ToolsTest::fontHasGlyph()
{
    QFETCH(QString, family);
    QFETCH(int, codePoint);
    QFETCH(bool, has);
    Tools tools(nullptr);
    QCOMPARE(tools.fontHasGlyph(family, codePoint), has);
}

QTEST_MAIN(ToolsTest)
#include "tst_tools.moc"
