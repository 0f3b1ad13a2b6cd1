#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

// The settings export file: one flat, indented JSON object keyed by the full
// group/key paths. Values are written as the station's native store hands them
// back: integers as JSON numbers, while booleans and fractional numbers are
// texts ("true", "1.5"), so exports from every station read the same.
namespace SettingsExport {

QJsonValue exportedValue(const QVariant &value);

// Replaces the file as a whole or not at all, readable by its owner only (it
// holds the data-service account). False when it cannot be written.
bool writeFile(const QString &filePath, const QVariantMap &settings);

// False, with *settings untouched, when the file cannot be read, does not
// parse or does not hold a JSON object.
bool readFile(const QString &filePath, QVariantMap *settings);

} // namespace SettingsExport
