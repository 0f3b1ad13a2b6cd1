/*
 * Converts TSPL text to the bytes of a named character set. encodeText handles the common cases
 * without a converter: no name gives UTF-8, pure ASCII passes as Latin-1 bytes, and a UTF-8 name
 * is recognised ignoring case. Other names go through iconv from UTF-8. convertInto grows the
 * output as needed and finishes with a flush call.
 */
#include "print/encoders/tsplencoder.h"

#include <cerrno>
#include <iconv.h>

namespace {

bool isAscii(const QString &text)
{
    for (const QChar unit : text) {
        if (unit.unicode() > 0x7F)
            return false;
    }
    return true;
}

// Only "utf-8" and "utf8" match, ignoring ASCII case, so "UTF-8" matches and "utf_8" does not.
bool isUtf8Name(const QString &name)
{
    for (const char *candidate : {"utf-8", "utf8"}) {
        if (name.size() != qsizetype(qstrlen(candidate)))
            continue;
        bool same = true;
        for (qsizetype i = 0; same && i < name.size(); ++i) {
            char16_t unit = name.at(i).unicode();
            if (unit >= 'A' && unit <= 'Z')
                unit = char16_t(unit - 'A' + 'a');
            same = unit == char16_t(candidate[i]);
        }
        if (same)
            return true;
    }
    return false;
}

// Runs one iconv step, growing the output while it runs short. A null input
// flushes the converter: stateful character sets then write the sequence
// that returns them to their initial state.
bool convertInto(iconv_t converter, char **input, size_t *inputLeft, QByteArray &output,
                 size_t &written, int *failure)
{
    for (;;) {
        char *out = output.data() + written;
        size_t outLeft = size_t(output.size()) - written;
        const size_t result = iconv(converter, input, inputLeft, &out, &outLeft);
        written = size_t(out - output.data());
        if (result != size_t(-1))
            return true;
        if (errno != E2BIG) {
            *failure = errno;
            return false;
        }
        // Only E2BIG retries, after doubling. The buffer starts at 256 bytes or more, so doubling
        // always grows it. iconv has advanced input, so the retry continues where it stopped.
        output.resize(output.size() * 2);
    }
}

} // namespace

QByteArray TsplEncoder::encodeText(const QString &text, const QString &encoding, QString *error)
{
    if (encoding.isEmpty())
        return text.toUtf8();
    // ASCII bytes are the same in the character sets handled here, so the encoding name is not
    // checked for such text.
    if (isAscii(text))
        return text.toLatin1();
    const QString name = encoding.trimmed();
    if (isUtf8Name(name))
        return text.toUtf8();

    const iconv_t converter = iconv_open(name.toUtf8().constData(), "UTF-8");
    if (converter == iconv_t(-1)) {
        if (error)
            *error = QStringLiteral("Unsupported TSPL encoding '%1'.").arg(encoding);
        return {};
    }

    QByteArray input = text.toUtf8();
    // Four output bytes per input byte is a starting guess; the excess is cut off at the end.
    QByteArray output(qMax<qsizetype>(256, input.size() * 4), Qt::Uninitialized);
    size_t written = 0;
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    int failure = 0;
    // The second call flushes the converter, so any closing bytes are counted in written.
    const bool converted = convertInto(converter, &in, &inLeft, output, written, &failure)
        && convertInto(converter, nullptr, nullptr, output, written, &failure);
    iconv_close(converter);
    if (!converted) {
        if (error) {
            *error = QStringLiteral("Failed to encode TSPL payload as '%1' (iconv errno %2).")
                         .arg(encoding, QString::number(failure));
        }
        return {};
    }
    output.truncate(qsizetype(written));
    return output;
}
