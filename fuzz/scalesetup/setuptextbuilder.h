#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// Turns fuzzer bytes into what the scale writes while it is being set up:
// "OK" lines, parameter echoes (the read-back's keys and others, any value),
// weight lines, the calibration texts and weight prompts in any letter case,
// blanks, garbage and line ends, cut anywhere. The JavaScript under test
// gives libFuzzer no coverage of its own, so the structure comes from here.
class SetupTextBuilder
{
public:
    SetupTextBuilder(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    QByteArray build();
    // Next input byte, 0 once the input is used up.
    uint8_t next();
    bool atEnd() const { return m_pos >= m_size; }

private:
    void appendEcho(QByteArray &out);
    void appendValue(QByteArray &out);
    void appendDeviceText(QByteArray &out);
    void appendPrompt(QByteArray &out);
    void appendLineEnd(QByteArray &out);

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
