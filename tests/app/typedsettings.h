#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Values of every type the settings file must hand back unchanged after a
// restart, shared by tst_settingsstore and the settings_probe it starts.
namespace TypedSettings {

inline QVariantMap cases()
{
    return {
        {QStringLiteral("int"), 1},
        {QStringLiteral("negativeInt"), -115200},
        {QStringLiteral("wideInteger"), qlonglong(1) << 40},
        {QStringLiteral("fraction"), 1.5},
        {QStringLiteral("integralDouble"), 2.0},
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("text"), QStringLiteral("ttyUSB0")},
        {QStringLiteral("chineseText"), QStringLiteral("公斤")},
        {QStringLiteral("numericText"), QStringLiteral("1")},
        {QStringLiteral("atText"), QStringLiteral("@Double(2)")},
        {QStringLiteral("list"), QVariantList{1, QStringLiteral("a"), true}},
        {QStringLiteral("map"), QVariantMap{{QStringLiteral("copies"), 2}, {QStringLiteral("on"), false}}},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("dateTime"), QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC)},
    };
}

inline QString key(const QString &name)
{
    return QStringLiteral("typed/") + name;
}

// Type and value as one comparable text.
inline QString describe(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

} // namespace TypedSettings
