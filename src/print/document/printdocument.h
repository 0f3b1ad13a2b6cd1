#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The numbers are fixed: templates, the TSPL encoder and the PDF export all
// rely on them.
namespace PrintCommandKind {
enum Value : int {
    Size = 0,
    Gap = 1,
    Density = 2,
    Cls = 3,
    Text = 4,
    Barcode = 5,
    QrCode = 6,
    Print = 7,
    Raw = 8,
};
}

struct PrintCommand
{
    int kind = -1; // no kind: encoders skip it
    QVariantMap properties;
};

// A printer-neutral label: an ordered list of commands whose geometry stays in
// millimetres until an encoder knows the printer's resolution.
struct PrintDocument
{
    QList<PrintCommand> commands;

    void add(int kind, const QVariantMap &properties);
    void addRaw(const QString &command, const QVariantList &arguments,
                const QStringList &rawTail = {});
    void clear();
};
