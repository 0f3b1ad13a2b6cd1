/*
 * Gives default answers for the optional spooler calls, for back ends that cannot query status or
 * jobs, plus the fixed error-text table that formatMessage uses.
 */
#include "print/transports/spoolerapi.h"

#include <QHash>

// A null out-pointer is allowed. The status reads as 0, meaning no SpoolerStatus bit is set, and
// the call always succeeds.
bool SpoolerApi::printerStatus(SpoolerHandle, quint32 *status)
{
    if (status)
        *status = 0;
    return true;
}

// Any job id, known or unknown, yields Complete with an empty status text.
bool SpoolerApi::getJob(SpoolerHandle, quint32, SpoolerJobInfo *job)
{
    if (job)
        *job = {SpoolerJobStatus::Complete, QString()};
    return true;
}

// Does nothing and reports success, whatever the handle or job id.
bool SpoolerApi::cancelJob(SpoolerHandle, quint32)
{
    return true;
}

QString SpoolerApi::formatMessage(quint32 code) const
{
    // System texts end with a line break; the bridge trims it.
    static const QHash<quint32, QString> texts = {
        {SpoolerError::None, QStringLiteral("The operation completed successfully.\r\n")},
        {SpoolerError::AccessDenied, QStringLiteral("Access is denied.\r\n")},
        {SpoolerError::InvalidHandle, QStringLiteral("The printer handle is not valid.\r\n")},
        {SpoolerError::NotReady, QStringLiteral("The printer is not accepting jobs.\r\n")},
        {SpoolerError::WriteFault, QStringLiteral("The data could not be written to the printer.\r\n")},
        {SpoolerError::GeneralFailure, QStringLiteral("The print spooler could not complete the request.\r\n")},
        {SpoolerError::InvalidParameter, QStringLiteral("A parameter is not valid.\r\n")},
        {SpoolerError::InsufficientBuffer, QStringLiteral("The buffer is too small for the printer list.\r\n")},
        {SpoolerError::SpoolerUnavailable, QStringLiteral("The print spooler is not available.\r\n")},
        {SpoolerError::InvalidPrinterName, QStringLiteral("The printer name is not valid.\r\n")},
        {SpoolerError::InvalidDataType, QStringLiteral("The data type is not supported.\r\n")},
        {SpoolerError::PrinterNotFound, QStringLiteral("The printer could not be found.\r\n")},
    };
    // A code missing from the table gives an empty string, because value() returns a
    // default-constructed QString; for example, code 2 yields "".
    return texts.value(code);
}
