/*
 * Turns a map of settings into one indented JSON object written through QSaveFile, and reads such
 * a file back into a map. exportedValue decides each value's JSON form and writeFile applies it to
 * every entry. readFile accepts only a well-formed document whose top level is an object.
 */
#include "app/settingsexport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

namespace SettingsExport {

QJsonValue exportedValue(const QVariant &value)
{
    // Booleans and floating-point numbers become text, so true gives "true" and 1.5 gives "1.5".
    // Every other type keeps the form QJsonValue::fromVariant gives it.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    default:
        return QJsonValue::fromVariant(value);
    }
}

bool writeFile(const QString &filePath, const QVariantMap &settings)
{
    QJsonObject object;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        object.insert(it.key(), exportedValue(it.value()));

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Owner-only read and write is requested before any data goes in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // Qt 6.4's commit() does not notice a write that fails while the buffer
    // is flushed and would put a cut-off file in place of the old one.
    if (file.write(data) != data.size() || !file.flush()) {
        // Drops the temporary file and leaves any earlier file at filePath as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readFile(const QString &filePath, QVariantMap *settings)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray data = file.readAll();
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *settings = document.object().toVariantMap();
    return true;
}

} // namespace SettingsExport
