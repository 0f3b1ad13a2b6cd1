#pragma once

#include "print/document/printrecords.h"

// A failed delivery, by the result convention every transport follows.
inline PrintResult printFailure(const QString &code, const QString &message,
                                const QString &detail = {}, bool failureFlag = false,
                                const QString &jobId = {})
{
    PrintResult result;
    result.code = code;
    result.message = message;
    result.detail = detail;
    result.failureFlag = failureFlag;
    result.jobId = jobId;
    return result;
}
