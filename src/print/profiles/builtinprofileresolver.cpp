/*
 * Builds three generic TSPL profiles from one shared base and resolves a printer descriptor to the
 * first listed profile whose name keywords, driver keywords or USB id pairs match it. The Windows
 * spooler profile is a copy of the queue profile with a different id, name, transport and
 * description. Because it is listed ahead of the queue profile with the same keywords and ids,
 * resolve returns the spooler profile for every printer the queue profile would match. The USB
 * profile adds only a driver keyword of its own.
 */
#include "print/profiles/builtinprofileresolver.h"

namespace {

// Settings every built-in profile shares. Each factory below starts from it, the spooler one by
// way of the queue one, and then sets only its identity, keywords and transport.
PrinterProfile tsplBase()
{
    PrinterProfile profile;
    profile.defaultProtocol = PrintProtocol::Tspl;
    profile.protocols = {PrintProtocol::Tspl};
    profile.dpi = 203;
    profile.encoding = QStringLiteral("GB18030");
    profile.supportsBitmap = true;
    profile.maxBitmapWidth = 640;
    profile.encodings = {QStringLiteral("GB18030"), QStringLiteral("UTF-8")};
    return profile;
}

// Only ASCII letters count as word characters. A keyword after a digit, a blank, punctuation or a
// CJK character still starts a word, so "标签" is found in "热敏标签".
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A keyword counts only where it starts a word, so "tsc" is found in
// "Shop TSC-1" and "2tsc" but not inside "PostScript": an office printer must
// never be taken for a label printer and sent raw TSPL.
bool startsAWord(const QString &text, const QString &keyword)
{
    // After a hit inside a word the search resumes one character later. "PostScript TSC" skips the
    // "tSc" at 3, which follows 's', and matches at 11. Only the start of the word is checked, so
    // "TSC244" also matches.
    for (qsizetype at = text.indexOf(keyword, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(keyword, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !isAsciiLetter(text.at(at - 1)))
            return true;
    }
    return false;
}

bool containsAny(const QString &text, const QStringList &keywords)
{
    for (const QString &keyword : keywords) {
        // An empty keyword is skipped because indexOf finds it at 0 in every text, which would
        // match every printer.
        if (!keyword.isEmpty() && startsAWord(text, keyword))
            return true;
    }
    return false;
}

} // namespace

// The order decides the result, because resolve takes the first profile that matches.
BuiltInProfileResolver::BuiltInProfileResolver(QObject *parent)
    : IProfileResolver(parent),
      m_profiles{genericTsplWindowsSpoolerProfile(), genericTsplQueueProfile(),
                 genericTsplUsbProfile()}
{
}

PrinterProfile BuiltInProfileResolver::genericTsplQueueProfile()
{
    PrinterProfile profile = tsplBase();
    profile.id = QStringLiteral("generic_tspl_queue");
    profile.name = QStringLiteral("Generic TSPL Queue");
    // The name list has "标签" and "gp_", the driver list "gp-": printer names
    // and driver names are written differently.
    profile.nameKeywords = {QStringLiteral("tsc"),      QStringLiteral("tspl"),
                            QStringLiteral("label"),    QStringLiteral("标签"),
                            QStringLiteral("gprinter"), QStringLiteral("gp_")};
    profile.driverKeywords = {QStringLiteral("tsc"), QStringLiteral("tspl"),
                              QStringLiteral("label"), QStringLiteral("gprinter"),
                              QStringLiteral("gp-")};
    profile.defaultTransport = PrinterTransportKind::Queue;
    profile.description = QStringLiteral("Fallback profile for TSPL-capable printer queues.");
    return profile;
}

PrinterProfile BuiltInProfileResolver::genericTsplWindowsSpoolerProfile()
{
    PrinterProfile profile = genericTsplQueueProfile();
    profile.id = QStringLiteral("generic_tspl_windows_spooler");
    profile.name = QStringLiteral("Generic TSPL Windows Spooler");
    profile.defaultTransport = PrinterTransportKind::WinSpool;
    profile.description = QStringLiteral(
            "Fallback profile for TSPL-capable printers discovered via Windows spooler.");
    return profile;
}

PrinterProfile BuiltInProfileResolver::genericTsplUsbProfile()
{
    PrinterProfile profile = tsplBase();
    profile.id = QStringLiteral("generic_tspl_usb");
    profile.name = QStringLiteral("Generic TSPL USB Printer");
    // The only driver keyword is "libusb", checked at a word start. No name keywords are set here.
    profile.driverKeywords = {QStringLiteral("libusb")};
    profile.defaultTransport = PrinterTransportKind::UsbHost;
    profile.description =
            QStringLiteral("Fallback profile for TSPL-capable USB printers discovered via libusb.");
    return profile;
}

// Name, driver and USB ids are tried in turn, and any one match is enough. A USB id matches only
// when both vendor and product are equal.
bool BuiltInProfileResolver::matches(const PrinterProfile &profile,
                                     const PrinterDescriptor &descriptor)
{
    if (containsAny(descriptor.name, profile.nameKeywords))
        return true;
    if (containsAny(descriptor.driver, profile.driverKeywords))
        return true;
    for (const UsbIdPair &ids : profile.usbIds) {
        if (descriptor.vendorId == ids.first && descriptor.productId == ids.second)
            return true;
    }
    return false;
}

// The profile is written only on a match and the error only on failure. Either pointer may be
// null, and on failure the profile is left as it was.
bool BuiltInProfileResolver::resolve(const PrinterDescriptor &descriptor,
                                     PrinterProfile *profile, QString *error)
{
    for (const PrinterProfile &candidate : qAsConst(m_profiles)) {
        if (!matches(candidate, descriptor))
            continue;
        if (profile)
            *profile = candidate;
        return true;
    }
    if (error) {
        *error = QStringLiteral("No built-in printer profile matched descriptor '%1'.")
                         .arg(descriptor.name);
    }
    return false;
}
