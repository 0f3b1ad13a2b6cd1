#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/desktopplatform.h"

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// Small native services QML has no direct access to: platform facts,
// clipboard, cursors, screens, files, hashes, Base64 and colours.
class Tools : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default parent: Qt 6.4 builds a default-constructible QML singleton
    // itself instead of asking create() for the shared instance.
    explicit Tools(QObject *parent, std::unique_ptr<DesktopPlatform> platform = nullptr);
    ~Tools() override;

    static Tools *sharedInstance();
    static Tools *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE int qtMajor() const;
    Q_INVOKABLE int qtMinor() const;
    Q_INVOKABLE bool isMacos() const;
    Q_INVOKABLE bool isLinux() const;
    Q_INVOKABLE bool isWin() const;
    Q_INVOKABLE void clipText(const QString &text);
    Q_INVOKABLE QString uuid() const;
    Q_INVOKABLE QString readFile(const QString &fileName) const;
    Q_INVOKABLE void setQuitOnLastWindowClosed(bool val);
    Q_INVOKABLE void setOverrideCursor(Qt::CursorShape shape);
    Q_INVOKABLE void restoreOverrideCursor();
    Q_INVOKABLE QString html2PlantText(const QString &html) const;
    Q_INVOKABLE QString toLocalPath(const QUrl &url) const;
    Q_INVOKABLE void deleteLater(QObject *p);
    Q_INVOKABLE QString getFileNameByUrl(const QUrl &url) const;
    Q_INVOKABLE QRect getVirtualGeometry() const;
    Q_INVOKABLE QString getApplicationDirPath() const;
    Q_INVOKABLE QUrl getUrlByFilePath(const QString &path) const;
    Q_INVOKABLE QColor withOpacity(const QColor &, double alpha) const;
    Q_INVOKABLE QString md5(const QString &text) const;
    Q_INVOKABLE QString sha256(const QString &text) const;
    Q_INVOKABLE QString toBase64(const QString &text) const;
    Q_INVOKABLE QString fromBase64(const QString &text) const;
    Q_INVOKABLE bool removeDir(const QString &dirPath);
    Q_INVOKABLE bool mkpath(const QString &dirPath);
    Q_INVOKABLE bool removeFile(const QString &filePath);
    Q_INVOKABLE void showFileInFolder(const QString &path);
    Q_INVOKABLE bool isSoftware() const;
    Q_INVOKABLE qlonglong currentTimestamp() const;
    Q_INVOKABLE QPoint cursorPos() const;
    Q_INVOKABLE QIcon windowIcon() const;
    Q_INVOKABLE int cursorScreenIndex() const;
    Q_INVOKABLE int windowBuildNumber() const;
    Q_INVOKABLE bool isWindows11OrGreater();
    Q_INVOKABLE bool isWindows10OrGreater();
    Q_INVOKABLE QRect desktopAvailableGeometry(QQuickWindow *window) const;
    Q_INVOKABLE QString getWallpaperFilePath() const;
    Q_INVOKABLE QColor imageMainColor(const QImage &image, double bright = 1) const;
    // Whether the installed or loaded font `family` itself has a glyph for
    // the code point, without the fallback fonts that text drawing uses.
    Q_INVOKABLE bool fontHasGlyph(const QString &family, int codePoint) const;

private:
    std::unique_ptr<DesktopPlatform> m_platform;
    // The build number does not change while the program runs.
    std::optional<bool> m_windows11OrGreater;
    std::optional<bool> m_windows10OrGreater;
};
