#include "printsettings.h"

namespace PrintSettings {

std::unique_ptr<QSettings> open()
{
    // Organisation and application name, set at start-up, pick the file.
    return std::make_unique<QSettings>();
}

} // namespace PrintSettings
