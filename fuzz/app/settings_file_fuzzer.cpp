#include "app/jsonsettingsformat.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

// The settings file can be edited by hand: whatever it holds must read without
// harm, and what was read must write and read back to the same keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    if (!JsonSettingsFormat::read(input, map))
        return 0;

    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    if (!JsonSettingsFormat::write(output, map))
        std::abort();

    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    QSettings::SettingsMap reread;
    if (!JsonSettingsFormat::read(again, reread) || reread.keys() != map.keys())
        std::abort();
    return 0;
}
