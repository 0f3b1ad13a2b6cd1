#include "app/desktopplatform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// A freedesktop session has no registry and no wallpaper query, and its file
// managers cannot be told portably to select a file: the folder is opened with
// the desktop's default opener instead.
class FreedesktopPlatform : public DesktopPlatform
{
public:
    int windowsBuildNumber() const override { return -1; }

    QString wallpaperFilePath() const override { return {}; }

    bool showFileInFolder(const QString &filePath) override
    {
        if (filePath.trimmed().isEmpty())
            return false;
        const QString folder = QFileInfo(filePath).absolutePath();
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
};

} // namespace

std::unique_ptr<DesktopPlatform> DesktopPlatform::createNative()
{
    return std::make_unique<FreedesktopPlatform>();
}
