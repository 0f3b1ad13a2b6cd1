/*
 * Tests BuiltInProfileResolver, which picks a built-in TSPL profile for a printer from keywords
 * found in its name and driver text. resolve() is table-driven: each row sets a name, a driver and
 * a vendor id and names the expected profile id, or none. On a match only the profile is written,
 * and on no match only the error is written; null output pointers are accepted. The last test pins
 * the three built-in profiles and their fixed values.
 */
#include "print/profiles/builtinprofileresolver.h"

#include <QtTest>

class ProfileResolverTest : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void resolve_nullPointers_writeNothing();
    void profiles_haveTheirFixedValues();
};

void ProfileResolverTest::resolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<QString>("expectedProfile"); // empty: no match

    // 'label' matches without regard to case.
    QTest::newRow("name keyword label") << "Shop label printer" << "" << 0
                                        << "generic_tspl_windows_spooler";
    // A keyword counts only where it starts a word: not right after an ASCII letter.
    QTest::newRow("PostScript inside a word is no tsc") << "Generic PostScript Printer"
                                                        << "Generic PostScript Printer" << 0 << "";
    // Both fields fail: 'label' follows X, and 'tsc' follows R.
    QTest::newRow("keyword after a letter") << "Xlabel" << "Rtsc" << 0 << "";
    QTest::newRow("keyword at the start of a word") << "Shop TSC-1" << "" << 0
                                                    << "generic_tspl_windows_spooler";
    // Only the start must be at a word boundary; letters may follow the keyword.
    QTest::newRow("keyword starting a longer word") << "Labels" << "" << 0
                                                    << "generic_tspl_windows_spooler";
    // An underscore after the keyword does not stop the match.
    QTest::newRow("keyword before an underscore") << "TSPL_TEST" << "" << 0
                                                  << "generic_tspl_windows_spooler";
    // A digit is not an ASCII letter, so 2tsc matches.
    QTest::newRow("keyword after a digit") << "2tsc" << "" << 0 << "generic_tspl_windows_spooler";
    // The 'tsc' inside Postscript is passed over, but the later one after a blank matches.
    QTest::newRow("second occurrence starts a word") << "Postscript tsc" << "" << 0
                                                     << "generic_tspl_windows_spooler";
    // Keywords are searched in the driver text too; the underscore before Label is not a letter,
    // so it counts as a word start.
    QTest::newRow("queue name in the driver field") << "Office" << "Counter_Label" << 0
                                                    << "generic_tspl_windows_spooler";
    // A Chinese character before the keyword does not block it, since it is not an ASCII letter.
    QTest::newRow("chinese name keyword") << "前台标签机" << "" << 0
                                          << "generic_tspl_windows_spooler";
    QTest::newRow("chinese name keyword first") << "标签机" << "" << 0
                                                << "generic_tspl_windows_spooler";
    QTest::newRow("gp_ in the name") << "GP_Counter" << "" << 0 << "generic_tspl_windows_spooler";
    // 'gp-' is a driver keyword only, so it matches in the driver text but not in the name.
    QTest::newRow("gp- only in the name does not match") << "Counter GP-A" << "Generic / Text Only"
                                                         << 0 << "";
    QTest::newRow("gp- in the driver") << "Counter GP-A" << "Counter GP-A Driver" << 0
                                       << "generic_tspl_windows_spooler";
    // 'libusb' in the driver picks the USB profile, and the keyword is matched without regard to
    // case.
    QTest::newRow("libusb driver alone") << "" << "libusb-win32 printer" << 0 << "generic_tspl_usb";
    // When the name also matches, the spooler profile, earlier in the list, is chosen over the USB
    // one.
    QTest::newRow("libusb with a TSPL name") << "Shop TSC-1" << "LIBUSB-win32 printer" << 0
                                             << "generic_tspl_windows_spooler";
    // Every profile has empty usbIds, so vendor and product ids alone select nothing.
    QTest::newRow("usb ids alone match nothing") << "" << "" << 0x1203 << "";
    QTest::newRow("unrelated printer") << "Office Laser" << "Generic Laser Driver" << 0 << "";
}

void ProfileResolverTest::resolve()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    QFETCH(int, vendorId);
    QFETCH(QString, expectedProfile);

    PrinterDescriptor descriptor;
    descriptor.name = name;
    descriptor.driver = driver;
    descriptor.vendorId = quint16(vendorId);
    // A product id is set only when there is a vendor id, here 0x0141.
    descriptor.productId = quint16(vendorId ? 0x0141 : 0);

    BuiltInProfileResolver resolver;
    PrinterProfile profile;
    // The 'untouched' values show which of the two outputs resolve wrote.
    profile.id = QStringLiteral("untouched");
    QString error = QStringLiteral("untouched");
    const bool resolved = resolver.resolve(descriptor, &profile, &error);

    QCOMPARE(resolved, !expectedProfile.isEmpty());
    if (resolved) {
        QCOMPARE(profile.id, expectedProfile);
        QCOMPARE(error, QStringLiteral("untouched"));
    } else {
        QCOMPARE(profile.id, QStringLiteral("untouched"));
        // The error quotes the name, not the driver.
        QCOMPARE(error, QStringLiteral("No built-in printer profile matched descriptor '%1'.").arg(name));
    }
}

void ProfileResolverTest::resolve_nullPointers_writeNothing()
{
    BuiltInProfileResolver resolver;
    PrinterDescriptor matching;
    matching.name = QStringLiteral("Counter TSC-2");
    // Null profile and error pointers are allowed; the return value alone reports the match.
    QVERIFY(resolver.resolve(matching, nullptr, nullptr));
    PrinterDescriptor other;
    other.name = QStringLiteral("Office Laser");
    QVERIFY(!resolver.resolve(other, nullptr, nullptr));
}

void ProfileResolverTest::profiles_haveTheirFixedValues()
{
    BuiltInProfileResolver resolver;
    const QList<PrinterProfile> &profiles = resolver.profiles();
    // Three profiles in fixed order (spooler, queue, USB), each paired with the transport kind at
    // the same index.
    QCOMPARE(profiles.size(), 3);
    QCOMPARE(profiles.at(0).id, QStringLiteral("generic_tspl_windows_spooler"));
    QCOMPARE(profiles.at(1).id, QStringLiteral("generic_tspl_queue"));
    QCOMPARE(profiles.at(2).id, QStringLiteral("generic_tspl_usb"));
    const QList<int> transports = {PrinterTransportKind::WinSpool, PrinterTransportKind::Queue,
                                   PrinterTransportKind::UsbHost};
    for (int i = 0; i < profiles.size(); ++i) {
        const PrinterProfile &profile = profiles.at(i);
        QCOMPARE(profile.defaultTransport, transports.at(i));
        QCOMPARE(profile.defaultProtocol, int(PrintProtocol::Tspl));
        QCOMPARE(profile.protocols, QList<int>{PrintProtocol::Tspl});
        // All three share TSPL, 203 dpi, GB18030 first with UTF-8 as the second encoding, and
        // bitmaps up to 640 wide.
        QCOMPARE(profile.dpi, 203);
        QCOMPARE(profile.encoding, QStringLiteral("GB18030"));
        QVERIFY(profile.supportsBitmap);
        QCOMPARE(profile.maxBitmapWidth, 640);
        QCOMPARE(profile.encodings, QStringList({"GB18030", "UTF-8"}));
        QVERIFY(profile.usbIds.isEmpty());
    }
    // The spooler and queue profiles match the same names; the USB profile matches only 'libusb'
    // in the driver text.
    QCOMPARE(profiles.at(0).nameKeywords, profiles.at(1).nameKeywords);
    QCOMPARE(profiles.at(0).driverKeywords,
             QStringList({"tsc", "tspl", "label", "gprinter", "gp-"}));
    QCOMPARE(profiles.at(2).driverKeywords, QStringList{"libusb"});
    QVERIFY(profiles.at(2).nameKeywords.isEmpty());
}

QTEST_GUILESS_MAIN(ProfileResolverTest)
#include "tst_profileresolver.moc"
