#pragma once

#include <QSettings>

#include <memory>

// The settings the print service keeps its own key in: the application's
// default settings, the same location as the settings store's keys.
namespace PrintSettings {

std::unique_ptr<QSettings> open();

} // namespace PrintSettings
