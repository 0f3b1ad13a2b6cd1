#pragma once

#include "print/document/printdocument.h"
#include "print/document/printrecords.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// What an encoder returns: the complete byte stream, or nothing and a reason.
struct EncodedPayload
{
    bool ok = false;
    QByteArray data;
    QString error;
};

// Turns a document into the byte stream of one printer language.
class IPrintEncoder : public QObject
{
    Q_OBJECT

public:
    explicit IPrintEncoder(QObject *parent = nullptr) : QObject(parent) {}
    ~IPrintEncoder() override = default;

    // The PrintProtocol produced; the print service keys its encoders by it.
    virtual int protocol() const = 0;
    // Never modifies the document and keeps no state between calls.
    virtual EncodedPayload encode(const PrintDocument &document,
                                  const PrinterProfile &profile) const = 0;
};
