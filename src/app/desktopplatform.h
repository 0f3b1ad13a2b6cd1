#pragma once

#include <QString>

#include <memory>

// What Tools asks of the desktop beyond the toolkit: the Windows build number,
// the wallpaper and a file manager showing a file. One implementation per
// platform; tests hand Tools a fake.
class DesktopPlatform
{
public:
    virtual ~DesktopPlatform() = default;

    // The Windows build number, or -1 where there is none.
    virtual int windowsBuildNumber() const = 0;

    // The desktop wallpaper's file, or an empty text when there is none.
    virtual QString wallpaperFilePath() const = 0;

    // Shows the file manager at the file's folder. False when nothing opened.
    virtual bool showFileInFolder(const QString &filePath) = 0;

    // The implementation for the platform the program is built for.
    static std::unique_ptr<DesktopPlatform> createNative();
};
