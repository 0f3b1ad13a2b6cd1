#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Plain value records passed along the print chain: the job the service builds,
// a discovered printer, what a printer model understands, and the outcome of
// one delivery. They carry no behaviour and are copied by value.

// The enumerations are plain ints in the records; 0 always means "not given".
namespace PrintJobType {
enum Value : int { Label = 1 };
}

namespace PrintProtocol {
enum Value : int { Tspl = 1 };
}

namespace PrinterTransportKind {
enum Value : int {
    Queue = 1,    // raw job through the desktop print queue
    WinSpool = 2, // raw job through the Windows spooler
    UsbHost = 3,  // Android USB host
};
}

struct PrintJob
{
    int jobType = 0;     // PrintJobType
    QString templateId;
    QVariantMap payload; // the label variables (LabelPayload)
    int copies = 1;
    QString printerId;
    int protocol = 0;    // PrintProtocol, 0 = the profile's default
    QString tag;         // "self-test" for the test print
};

struct PrinterDescriptor
{
    QString id;
    QString name;
    QString backend; // "windows-native" or "desktop"
    QString driver;
    QString port;
    int transportKind = 0; // PrinterTransportKind, 0 = the profile's default
    quint16 vendorId = 0;
    quint16 productId = 0;
    bool available = false;
    bool isDefault = false;
};

using UsbIdPair = QPair<quint16, quint16>; // (vendor id, product id)

struct PrinterProfile
{
    QString id;
    QString name;
    QStringList nameKeywords;
    QStringList driverKeywords;
    QList<UsbIdPair> usbIds;
    int defaultProtocol = 0;  // PrintProtocol
    QList<int> protocols;     // PrintProtocol values accepted
    int defaultTransport = 0; // PrinterTransportKind
    int dpi = 0;              // consumers take 203 below 1
    QString encoding;         // character set of TSPL text
    bool supportsBitmap = false;
    int maxBitmapWidth = 0;   // dots; 0 or less: no limit
    QStringList encodings;
    QString description;
};

struct PrintResult
{
    bool ok = false;
    QString code;    // snake_case failure code, empty on success
    QString message; // English text for the operator, empty on success
    QString detail;
    bool failureFlag = false; // the delivery itself was attempted and failed
    QString jobId;
};
