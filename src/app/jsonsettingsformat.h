#pragma once

#include <QJsonValue>
#include <QSettings>
#include <QVariant>

// The settings file of this platform: one flat JSON object keyed by the full
// group/key paths, registered as a QSettings format so that every QSettings
// opened with it (the store's and the print service's) shares one file.
//
// Unlike the native INI store it keeps the type of a value across a restart:
// JSON booleans, integers, fractional numbers, texts, arrays, objects and null
// map to bool, int (qlonglong when wider), double, QString, QVariantList,
// QVariantMap and an invalid value. What JSON cannot say exactly is written
// as a tagged text:
//   "@Double(2)"          a double with an integral value (JSON would read 2 back
//                         as an integer) or an infinity or NaN;
//   "@Variant(<base64>)"  a plain value type JSON has no form for (byte array,
//                         date and time, URL, geometry, colour), as
//                         QDataStream writes a QVariant;
//   "@@..."               a text that itself starts with "@".
namespace JsonSettingsFormat {

// The registered format (registered on first use, once per process).
QSettings::Format format();

QJsonValue encode(const QVariant &value);
QVariant decode(const QJsonValue &value);

bool read(QIODevice &device, QSettings::SettingsMap &map);
bool write(QIODevice &device, const QSettings::SettingsMap &map);

} // namespace JsonSettingsFormat
