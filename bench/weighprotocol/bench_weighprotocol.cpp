// How long the home page's parse of the received text takes on a full
// 4,096-byte receive window, beside the time one 16-byte frame needs on the
// wire at 115,200 baud (10 bits a byte): the link's own pace.

#include "serial/serialbytetext.h"
#include "serial/serialportmanager.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double FrameIntervalUs = 16 * 10 * 1e6 / 115200.0;
constexpr double GoalShare = 0.02;

QByteArray frame(char status, const char *field, unsigned char statusByte)
{
    QByteArray body;
    body.append(status).append(' ').append(field, 6).append("kg");
    unsigned char check = statusByte;
    for (char c : body)
        check ^= static_cast<unsigned char>(c);
    QByteArray bytes("\x01\x02");
    bytes.append(body).append(static_cast<char>(check)).append("\x03\x04", 2).append(static_cast<char>(statusByte));
    return bytes;
}

// The newest 4,096 bytes of a stream that repeats one reading.
QByteArray fullWindow(const QByteArray &reading)
{
    QByteArray stream;
    while (stream.size() < SerialPortManager::ReceiveWindowBytes + reading.size())
        stream.append(reading);
    return stream.right(SerialPortManager::ReceiveWindowBytes);
}

struct Scenario
{
    const char *name;
    QByteArray window;
    bool hasWeight;
};

QList<Scenario> scenarios()
{
    QByteArray noWeight;
    for (int i = 0; noWeight.size() < 5000; ++i)
        noWeight.append(i % 3 ? QByteArray("OK\r\n") : QByteArray("\x00\xff V1.0.1 AT+DEC=3\r\n", 20));
    return {
        {"format1_native_line", fullWindow("ST+00012.345,1,0\r\n"), true},
        {"format2_sg_line", fullWindow("sn012.345kg\r\n"), true},
        {"format3_bare_number", fullWindow("12.345\r\n"), true},
        {"format4_frame_escaped_status", fullWindow(frame('S', "12.345", 0x00)), true},
        {"format4_frame_overload_at", fullWindow(frame('S', "12.345", 0x40)), true},
        {"no_weight_in_window", fullWindow(noWeight), false},
    };
}

class ProtocolEngine
{
public:
    ProtocolEngine()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData("import QtQml\nimport Tarvos\nQtObject {\n"
                          "    readonly property var parse: WeighProtocol.parseLatestWeightFromBuffer\n"
                          "}\n", QUrl());
        m_object = component.create();
        if (!m_object) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        QJSEngine::setObjectOwnership(m_object, QJSEngine::CppOwnership);
        m_parse = m_engine.newQObject(m_object).property(QStringLiteral("parse"));
    }
    ~ProtocolEngine() { delete m_object; }

    bool isReady() const { return m_object != nullptr; }
    QJSValue parse(const QJSValue &text, int tail) { return m_parse.call({text, tail}); }
    // The text as a string of the engine, converted once as a QML binding
    // would hold it.
    QJSValue engineString(const QString &text) { return m_engine.toScriptValue(text); }

private:
    QQmlEngine m_engine;
    QObject *m_object = nullptr;
    QJSValue m_parse;
};

struct Figure
{
    std::string name;
    double us;
    bool streaming; // a window the scale's weight stream fills
};
std::vector<Figure> figures;

// convertEachCall: the text reaches the engine anew on every call, as a QML
// read of SerialPortManager::receivedData does after each change.
void runParse(benchmark::State &state, std::string name, ProtocolEngine *engine, QString text, int tail,
              bool expectWeight, bool convertEachCall)
{
    const QJSValue textValue = convertEachCall ? QJSValue(text) : engine->engineString(text);
    const QJSValue first = engine->parse(textValue, tail);
    if (first.isError() || first.isNull() == expectWeight)
        state.SkipWithError("unexpected parse result");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->parse(textValue, tail));
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count()
            / double(state.iterations());
    state.counters["us_per_call"] = us;
    state.counters["percent_of_frame_interval"] = 100.0 * us / FrameIntervalUs;
    // Google Benchmark calls this several times while it sizes the run: the
    // last call is the measured one.
    auto known = std::find_if(figures.begin(), figures.end(), [&](const Figure &f) { return f.name == name; });
    if (known == figures.end())
        figures.push_back({name, us, expectWeight});
    else
        known->us = us;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ProtocolEngine engine;
    if (!engine.isReady())
        return 1;

    for (const Scenario &scenario : scenarios()) {
        const QString text = SerialByteText::renderDisplayText(scenario.window);
        // 2048 is the tail the home page passes; the whole text is the worst case.
        const struct { const char *suffix; int tail; bool convert; } runs[] = {
            {"/tail2048", 2048, false},
            {"/tail2048_text_converted_each_call", 2048, true},
            {"/whole_text", int(text.size()), false},
        };
        for (const auto &run : runs) {
            const std::string name = std::string(scenario.name) + run.suffix;
            benchmark::RegisterBenchmark(name.c_str(), runParse, name, &engine, text, run.tail,
                                         scenario.hasWeight, run.convert)
                    ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nparseLatestWeightFromBuffer on a full 4096-byte window (frame interval %.1f us, goal %.1f us)\n",
                FrameIntervalUs, FrameIntervalUs * GoalShare);
    for (const Figure &figure : figures) {
        const double share = figure.us / FrameIntervalUs;
        std::printf("  %-58s %8.2f us  %6.2f %%  %s\n", figure.name.c_str(), figure.us, 100 * share,
                    !figure.streaming ? "(replies only, no stream)" : share < GoalShare ? "under goal" : "OVER GOAL");
    }
    return 0;
}
