/*
 * Implements the Tools singleton, a set of small helpers that QML calls. Each method wraps one Qt
 * call or a short computation and returns a plain value. Platform-specific work goes to a
 * DesktopPlatform: showing a file in its folder, the wallpaper path and the Windows build number.
 * That platform is the native one unless the constructor is given another. Besides it, the only
 * state is the two cached Windows version answers.
 */
#include "app/tools.h"

#include "app/desktopplatform.h"
#include "app/sharedinstance.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTextDocument>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

constexpr int firstWindows11Build = 22000;
constexpr int firstWindows10Build = 10240;

// Splits qVersion() on dots, so "6.4.2" gives 6 for index 0 and 4 for index 1. A missing or
// non-numeric part gives 0.
int versionPart(int index)
{
    const QList<QByteArray> parts = QByteArray(qVersion()).split('.');
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const int value = parts.at(index).toInt(&ok, 10);
    return ok ? value : 0;
}

QString hexDigest(const QString &text, QCryptographicHash::Algorithm algorithm)
{
    // Hashes the UTF-8 bytes of text and returns the digest as lowercase hex: 32 digits for MD5,
    // 64 for SHA-256.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), algorithm).toHex());
}

} // namespace

Tools::Tools(QObject *parent, std::unique_ptr<DesktopPlatform> platform)
    : QObject(parent), m_platform(platform ? std::move(platform) : DesktopPlatform::createNative())
{
}

Tools::~Tools() = default;

Tools *Tools::sharedInstance()
{
    return sharedInstanceOf<Tools>();
}

Tools *Tools::create(QQmlEngine *, QJSEngine *)
{
    return asQmlSingleton(sharedInstance());
}

int Tools::qtMajor() const
{
    return versionPart(0);
}

int Tools::qtMinor() const
{
    return versionPart(1);
}

bool Tools::isMacos() const
{
#if defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

bool Tools::isLinux() const
{
#if defined(Q_OS_LINUX)
    return true;
#else
    return false;
#endif
}

bool Tools::isWin() const
{
#if defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

void Tools::clipText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString Tools::uuid() const
{
    // Id128 gives 32 hex digits, with no braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString Tools::readFile(const QString &fileName) const
{
    QFile file(fileName);
    // An unreadable file gives the same empty string as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextStream stream(&file);
    return stream.readAll();
}

void Tools::setQuitOnLastWindowClosed(bool val)
{
    QGuiApplication::setQuitOnLastWindowClosed(val);
}

void Tools::setOverrideCursor(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

void Tools::restoreOverrideCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

QString Tools::html2PlantText(const QString &html) const
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString Tools::toLocalPath(const QUrl &url) const
{
    return url.toLocalFile();
}

void Tools::deleteLater(QObject *p)
{
    if (p)
        p->deleteLater();
}

QString Tools::getFileNameByUrl(const QUrl &url) const
{
    return QFileInfo(url.toLocalFile()).fileName();
}

QRect Tools::getVirtualGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the result is an empty QRect.
    return screen ? screen->virtualGeometry() : QRect();
}

QString Tools::getApplicationDirPath() const
{
    return QCoreApplication::applicationDirPath();
}

QUrl Tools::getUrlByFilePath(const QString &path) const
{
    return QUrl::fromLocalFile(path);
}

QColor Tools::withOpacity(const QColor &color, double alpha) const
{
    // Out-of-range opacities are clamped: alpha * 255 would otherwise wrap in
    // the 8-bit channel (1.2 turning nearly transparent).
    const double opacity = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
    // For example, 0.5 gives lround(127.5) = 128, NaN gives 0, and 1.2 is clamped to 255.
    const int alphaChannel = int(std::lround(opacity * 255));
    return QColor::fromRgba(qRgba(color.red(), color.green(), color.blue(), alphaChannel));
}

QString Tools::md5(const QString &text) const
{
    return hexDigest(text, QCryptographicHash::Md5);
}

QString Tools::sha256(const QString &text) const
{
    return hexDigest(text, QCryptographicHash::Sha256);
}

QString Tools::toBase64(const QString &text) const
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString Tools::fromBase64(const QString &text) const
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
}

bool Tools::removeDir(const QString &dirPath)
{
    // QDir("") is the working directory: a blank path must never reach it.
    if (dirPath.trimmed().isEmpty())
        return false;
    return QDir(dirPath).removeRecursively();
}

bool Tools::mkpath(const QString &dirPath)
{
    if (dirPath.trimmed().isEmpty())
        return false;
    QDir().mkpath(dirPath);
    // Success means a directory exists at the path afterwards. A path that already was a directory
    // also gives true, while a path held by a plain file gives false.
    return QFileInfo(dirPath).isDir();
}

bool Tools::removeFile(const QString &filePath)
{
    return QFile::remove(filePath);
}

void Tools::showFileInFolder(const QString &path)
{
    m_platform->showFileInFolder(path);
}

bool Tools::isSoftware() const
{
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

qlonglong Tools::currentTimestamp() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QPoint Tools::cursorPos() const
{
    return QCursor::pos();
}

QIcon Tools::windowIcon() const
{
    return QGuiApplication::windowIcon();
}

int Tools::cursorScreenIndex() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The result indexes QGuiApplication::screens(). It is 0 with one screen, with none, or when
    // the cursor lies outside every screen's geometry.
    if (screens.size() <= 1)
        return 0;
    const QPoint position = QCursor::pos();
    for (int i = 0; i < screens.size(); ++i) {
        if (screens.at(i)->geometry().contains(position))
            return i;
    }
    return 0;
}

int Tools::windowBuildNumber() const
{
    return m_platform->windowsBuildNumber();
}

bool Tools::isWindows11OrGreater()
{
    // The platform is asked only on the first call and the answer is cached. Build 19045, for
    // example, is below 22000 and so gives false here, but true for Windows 10 (from 10240).
    if (!m_windows11OrGreater)
        m_windows11OrGreater = windowBuildNumber() >= firstWindows11Build;
    return *m_windows11OrGreater;
}

bool Tools::isWindows10OrGreater()
{
    if (!m_windows10OrGreater)
        m_windows10OrGreater = windowBuildNumber() >= firstWindows10Build;
    return *m_windows10OrGreater;
}

QRect Tools::desktopAvailableGeometry(QQuickWindow *window) const
{
    // A null window, or a window without a screen, gives an empty QRect.
    const QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}

QString Tools::getWallpaperFilePath() const
{
    return m_platform->wallpaperFilePath();
}

QColor Tools::imageMainColor(const QImage &image, double bright) const
{
    constexpr int step = 20;
    qint64 count = 0;
    qint64 sums[3] = {0, 0, 0};
    // Samples every 20th pixel in both directions. A 100 x 60 image gives columns 0 to 80 and rows
    // 0 to 40, 5 x 3 = 15 samples.
    for (int x = 0; x < image.width(); x += step) {
        for (int y = 0; y < image.height(); y += step) {
            const QRgb pixel = image.pixel(x, y);
            ++count;
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
        }
    }
    // With no sample (or a NaN brightness) there is no number; a negative
    // brightness gives a negative channel unless the channel sums to zero.
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        // Each channel is the sample average scaled by bright, truncated and capped at 255. An
        // average red of 200 with bright 1.5 gives 255; an average of 101 with bright 0.5 gives
        // 50.
        const double value = std::min(std::trunc(double(sums[i]) * bright / double(count)), 255.0);
        if (!(value >= 0))
            return {};
        channels[i] = int(value);
    }
    return QColor(channels[0], channels[1], channels[2]);
}

bool Tools::fontHasGlyph(const QString &family, int codePoint) const
{
    // A negative code point is refused before it is cast to uint.
    if (family.isEmpty() || codePoint < 0)
        return false;
    QFont font(family);
    // Without font merging, the metrics answer for this font alone.
    font.setStyleStrategy(QFont::NoFontMerging);
    // An unknown family resolves to another font, whose glyphs do not count.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    return QFontMetrics(font).inFontUcs4(static_cast<uint>(codePoint));
}
