#include "print/service/printsettings.h"

#include "app/settingsstore.h"

namespace PrintSettings {

std::unique_ptr<QSettings> open()
{
    // The same file as the settings store, so the template choice is listed,
    // exported and cleared with every other setting.
    return std::unique_ptr<QSettings>(SettingsStore::openNativeSettings());
}

} // namespace PrintSettings
