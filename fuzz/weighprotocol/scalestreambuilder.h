#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Turns fuzzer bytes into what a scale link carries: whole and broken 16-byte
// frames, weight lines of the three line formats, replies, garbage and NUL
// bytes, cut anywhere. The JavaScript under test gives libFuzzer no coverage
// of its own, so the structure comes from here.
class ScaleStreamBuilder
{
public:
    ScaleStreamBuilder(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    QByteArray build();
    // Next input byte, 0 once the input is used up.
    uint8_t next();
    bool atEnd() const { return m_pos >= m_size; }

private:
    void appendFrame(QByteArray &out, bool corrupt);
    void appendNativeLine(QByteArray &out);
    void appendSgLine(QByteArray &out);
    void appendBareLine(QByteArray &out);
    void appendReply(QByteArray &out);
    void appendNumber(QByteArray &out, int maxLength);
    void appendLineEnd(QByteArray &out);

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
