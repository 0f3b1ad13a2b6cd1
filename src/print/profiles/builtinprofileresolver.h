#pragma once

#include "print/document/iprofileresolver.h"

#include <QList>

// Three fixed generic TSPL profiles, one per way of reaching a printer; a
// printer resolves to the first whose keywords or USB ids match it.
class BuiltInProfileResolver : public IProfileResolver
{
    Q_OBJECT

public:
    explicit BuiltInProfileResolver(QObject *parent = nullptr);

    bool resolve(const PrinterDescriptor &descriptor, PrinterProfile *profile,
                 QString *error) override;

    static bool matches(const PrinterProfile &profile, const PrinterDescriptor &descriptor);

    static PrinterProfile genericTsplQueueProfile();
    static PrinterProfile genericTsplWindowsSpoolerProfile();
    static PrinterProfile genericTsplUsbProfile();

    const QList<PrinterProfile> &profiles() const { return m_profiles; }

private:
    QList<PrinterProfile> m_profiles;
};
