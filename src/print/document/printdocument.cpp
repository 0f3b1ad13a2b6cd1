/*
 * Collects a label's commands in call order. addRaw stores a raw command under the "command",
 * "arguments" and "rawTail" keys that TsplEncoder::appendRaw reads back.
 */
#include "print/document/printdocument.h"

void PrintDocument::add(int kind, const QVariantMap &properties)
{
    commands.append(PrintCommand{kind, properties});
}

void PrintDocument::addRaw(const QString &command, const QVariantList &arguments,
                           const QStringList &rawTail)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("command"), command);
    properties.insert(QStringLiteral("arguments"), arguments);
    properties.insert(QStringLiteral("rawTail"), rawTail);
    add(PrintCommandKind::Raw, properties);
}

void PrintDocument::clear()
{
    commands.clear();
}
