#pragma once

#include "print/document/printrecords.h"

#include <QObject>
#include <QString>

// Chooses what a discovered printer understands.
class IProfileResolver : public QObject
{
    Q_OBJECT

public:
    explicit IProfileResolver(QObject *parent = nullptr) : QObject(parent) {}
    ~IProfileResolver() override = default;

    // Either pointer may be null; nothing is written through a null one.
    virtual bool resolve(const PrinterDescriptor &descriptor, PrinterProfile *profile,
                         QString *error) = 0;
};
