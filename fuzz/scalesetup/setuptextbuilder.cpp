/*
 * Builds text like a scale's set-up output from fuzzer bytes, reading one byte to choose a piece
 * and further bytes for its details. build repeats this until the input is used up or the output
 * reaches 6,144 bytes. Every helper appends to the same buffer and draws bytes through next, so
 * one input always gives the same text. After the input ends next returns 0, so a piece cut short
 * still finishes, using its first choices.
 */
#include "setuptextbuilder.h"

namespace {
const char *const keys[] = {"UNIT", "DEC", "CAPA", "FILTER", "SAMPLERT", "REPORTRT",
                            "PRINTX", "DIV", "ZTRACK", "OPENC", "BAUD", "AUTO", "unit", "X"};
// sizeof minus 1 leaves out the terminating NUL, so every picked character is one of the listed
// ones.
const char valueChars[] = "0123456789.,;+- \tabeEx";
const char *const deviceTexts[] = {"Calibrating in progress, please keep the platform clear.",
                                   "Completed, please proceed to the next step.",
                                   "Calibrating in progress", "Calibration Complete"};
const char *const lineEnds[] = {"\r", "\n", "\r\n", "\r\r\n"};
} // namespace

uint8_t SetupTextBuilder::next()
{
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

QByteArray SetupTextBuilder::build()
{
    QByteArray out;
    // The limit is checked before each piece, so the output can pass 6,144 by up to one piece, for
    // example a 300-digit run.
    while (!atEnd() && out.size() < 6144) {
        switch (next() % 10) {
        case 0: { // raw bytes as they come
            const int count = next() % 24;
            // The loop also stops at the end of the input, so fewer than count bytes may be
            // appended.
            for (int i = 0; i < count && !atEnd(); ++i)
                out.append(static_cast<char>(next()));
            break;
        }
        case 1: out.append(next() & 1 ? "OK" : " OK "); break;
        case 2: appendEcho(out); break;
        case 3: out.append("ST+0001.500,1,0"); break;
        case 4: appendLineEnd(out); break;
        case 5: appendDeviceText(out); break;
        case 6: appendPrompt(out); break;
        case 7: out.append(next() & 1 ? "  " : "\t"); break;
        case 8: out.append(QByteArray(1 + next() % 300, static_cast<char>('0' + next() % 10))); break;
        case 9: // cut what came so far at an arbitrary point
            if (!out.isEmpty())
                out.truncate(out.size() - 1 - next() % qMin<qsizetype>(out.size(), 16));
            break;
        }
    }
    return out;
}

void SetupTextBuilder::appendEcho(QByteArray &out)
{
    out.append(next() & 1 ? "AT+" : "at+");
    out.append(keys[next() % (sizeof keys / sizeof *keys)]);
    if (next() & 1)
        out.append(' ');
    out.append('=');
    appendValue(out);
}

void SetupTextBuilder::appendValue(QByteArray &out)
{
    const int shape = next() % 3;
    // The digit run is one repeated digit, 1 to 14 long, and the separator comes with or without
    // blanks, for example "1,9600 ; 2 , 7777777".
    if (shape == 0) { // a baud pair, with digits of any length
        out.append("1,");
        out.append(QByteArray(1 + next() % 14, static_cast<char>('0' + next() % 10)));
        out.append(next() & 1 ? ";2," : " ; 2 , ");
        out.append(QByteArray(1 + next() % 14, static_cast<char>('0' + next() % 10)));
        return;
    }
    // Shape 1 gives a short value of 1 to 4 characters; shape 2 gives 0 to 23 characters, so an
    // empty value after '=' is possible.
    const int length = shape == 1 ? 1 + next() % 4 : next() % 24;
    for (int i = 0; i < length; ++i)
        out.append(valueChars[next() % (sizeof valueChars - 1)]);
}

void SetupTextBuilder::appendDeviceText(QByteArray &out)
{
    QByteArray text = deviceTexts[next() % (sizeof deviceTexts / sizeof *deviceTexts)];
    const uint8_t form = next();
    if (form & 1)
        text = text.toLower();
    if (form & 2) // a line end inside the text
        text.insert(next() % text.size(), lineEnds[next() % 4]);
    // This drops the last character, for example "Calibration Complete" becomes "Calibration
    // Complet".
    if (form & 4)
        text.chop(1);
    out.append(text);
}

void SetupTextBuilder::appendPrompt(QByteArray &out)
{
    QByteArray prompt = "Please place the ";
    // The weight is one digit repeated 1 to 20 times, for example "Please place the 555 g standard
    // weight".
    prompt.append(QByteArray(1 + next() % 20, static_cast<char>('0' + next() % 10)));
    prompt.append(next() & 1 ? " g standard weight" : "G standard  weight");
    if (next() & 1)
        prompt = prompt.toUpper();
    out.append(prompt);
}

void SetupTextBuilder::appendLineEnd(QByteArray &out)
{
    out.append(lineEnds[next() % 4]);
}
