// The pinyin service beside the unmodified pinyin-pro 3.27.0 (the installed
// package), each figure printed with its ratio to the library's:
//  - importing the module (ours must not build the word patterns);
//  - buildDefaultPatterns() at once, beside the share of the library's import
//    that builds them;
//  - the search text of 10,000 product names (ours reads per character; the
//    library segments words with its patterns);
//  - Pinyin.match of a keyword against 10,000 names, as the product picker
//    runs it at every keystroke (goal: under 16 ms, one frame at 60 Hz): the
//    first keystroke after start (no readings memoised yet, a fresh engine)
//    and the following ones, and the same through a reading cache.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int NameCount = 10000;
constexpr double FrameMs = 1000.0 / 60.0;

const QByteArray helperDocument = R"(
import QtQml
import Tarvos

QtObject {
    function names(count) {
        const origins = ["五常", "东北", "有机", "新鲜", "进口", "精选", "山东", "云南", "海南", "本地", "特级", "散装"]
        const goods = ["大米", "苹果", "香蕉", "绿豆", "薄荷糖", "银行卡", "猪肉", "牛腩", "鸡蛋", "西红柿", "土豆",
                       "白菜", "葡萄", "橙子", "花生油", "面粉", "小米", "黄豆", "草莓", "Cola可乐"]
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(origins[i % origins.length] + goods[Math.floor(i / origins.length) % goods.length]
                      + (i % 3 === 0 ? "" : (i % 7) + "号"))
        return list
    }
    function ourPinyin(word) {
        return Pinyin.pinyin(word, { toneType: "none" })
    }
    function buildPatterns() {
        Pinyin.buildDefaultPatterns()
        return Pinyin.isPatternBuilt
    }
    function searchTexts(names, converter) {
        let length = 0
        for (const name of names)
            length += ProductSearchPinyin.searchText(name, converter).length
        return length
    }
    // The product picker's loop: one match per name, without options.
    function matchAll(names, keyword, matcher) {
        let count = 0
        for (let i = 0; i < names.length; ++i) {
            if (matcher.match(names[i], keyword) !== null)
                ++count
        }
        return count
    }
    // What the matcher does for every character and keyword letter.
    function characterReadings(names) {
        let count = 0
        for (const name of names)
            count += Pinyin.pinyin(name.charAt(0), { toneType: "none", multiple: true, type: "array" }).length
        return count
    }
    property var readingCache: null
    function findInCache(names, keyword) {
        if (!readingCache)
            readingCache = Pinyin.createCache(names)
        return Pinyin.findMatches(readingCache, keyword).length
    }
    readonly property var pinyinService: Pinyin
}
)";

// One engine with the Tarvos module and, on request, the unmodified library.
class PinyinEngine
{
public:
    PinyinEngine()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData(helperDocument, QUrl(QStringLiteral("qrc:/bench_pinyin_helper.qml")));
        m_object.reset(component.create());
        if (!m_object)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        else
            m_helper = m_engine.newQObject(m_object.get());
    }

    bool isReady() const { return m_object != nullptr; }
    QJSValue call(const char *function, const QJSValueList &arguments = {})
    {
        return m_helper.property(QLatin1String(function)).call(arguments);
    }
    // The unmodified library, imported once into this engine.
    QJSValue library()
    {
        if (m_library.isUndefined())
            m_library = m_engine.importModule(QStringLiteral(PINYINPRO_LIBRARY));
        return m_library;
    }
    QJSValue service() { return m_helper.property(QStringLiteral("pinyinService")); }
    // Our module file itself, without the singleton in front of it.
    QJSValue moduleFile()
    {
        if (m_module.isUndefined())
            m_module = m_engine.importModule(QStringLiteral(PINYINPRO_MODULE));
        return m_module;
    }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_object;
    QJSValue m_helper;
    QJSValue m_library;
    QJSValue m_module;
};

std::map<std::string, double> meanMs;

void record(benchmark::State &state, const std::string &name, double totalMs)
{
    const double ms = totalMs / double(state.iterations());
    state.counters["ms"] = ms;
    meanMs[name] = ms; // the last (measured) run of this benchmark wins
}

// Import in a fresh engine and convert one word, as the first use does.
void importModuleFile(benchmark::State &state, std::string name, const char *path)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QQmlEngine engine;
        const QJSValue module = engine.importModule(QString::fromUtf8(path));
        const QJSValue word = module.property(QStringLiteral("pinyin")).call({QStringLiteral("薄荷")});
        const double ms = timer.nsecsElapsed() / 1e6;
        if (module.isError() || !word.isString()) {
            state.SkipWithError("the module did not load");
            return;
        }
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    record(state, name, total);
}

void importSingleton(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PinyinEngine engine;
        const QString word = engine.call("ourPinyin", {QStringLiteral("薄荷")}).toString();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (word != QStringLiteral("bao he")) {
            state.SkipWithError("the import built the word patterns");
            return;
        }
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    record(state, "import/Pinyin singleton", total);
}

// The first keystroke: a fresh engine, so neither the memoised readings nor
// the compiled matcher are there yet.
void firstKeystroke(benchmark::State &state, const std::string &name, const QString &keyword, bool library)
{
    double total = 0;
    for (auto _ : state) {
        PinyinEngine engine;
        const QJSValue names = engine.call("names", {NameCount});
        const QJSValue matcher = library ? engine.library() : engine.service();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(engine.call("matchAll", {names, keyword, matcher}).toInt());
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    record(state, name, total);
}

void buildAtOnce(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        PinyinEngine engine;
        engine.call("ourPinyin", {QStringLiteral("米")});
        QElapsedTimer timer;
        timer.start();
        const bool built = engine.call("buildPatterns").toBool();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!built) {
            state.SkipWithError("not built");
            return;
        }
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    record(state, "buildDefaultPatterns() at once", total);
}

// run(engine, names) once per iteration over 10,000 names, after one warm-up run.
template<typename Run>
void overNames(benchmark::State &state, const std::string &name, Run run)
{
    PinyinEngine engine;
    const QJSValue names = engine.call("names", {NameCount});
    run(engine, names); // warm-up: first calls compile
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(run(engine, names));
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        state.SetIterationTime(ms / 1000);
    }
    record(state, name, total);
}

template<typename Run>
void registerOverNames(const std::string &name, int iterations, Run run)
{
    benchmark::RegisterBenchmark(name.c_str(), [name, run](benchmark::State &state) { overNames(state, name, run); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
}

void printRow(const char *label, const std::string &ours, const std::string &library, const char *note = "")
{
    if (!meanMs.count(ours))
        return;
    if (library.empty() || !meanMs.count(library) || meanMs[library] <= 0) {
        std::printf("  %-46s %9.2f ms  %-22s %s\n", label, meanMs[ours], "", note);
        return;
    }
    std::printf("  %-46s %9.2f ms  library %9.2f ms  ratio %7.4f  %s\n", label, meanMs[ours],
                meanMs[library], meanMs[ours] / meanMs[library], note);
}

// The figure beside the goal of one frame at 60 Hz, as a ratio (under 1: met).
std::string goalNote(const std::string &name)
{
    if (!meanMs.count(name))
        return {};
    char note[96];
    std::snprintf(note, sizeof note, "goal %.1f ms: ratio %.3f, %s", FrameMs, meanMs[name] / FrameMs,
                  meanMs[name] < FrameMs ? "met" : "NOT MET");
    return note;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Compiled modules are cached on disk as in a real run; keep the cache private.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QGuiApplication app(argc, argv);
    // The library's own style draws compiler notes when it is loaded from its file.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.compiler=false"));
    if (!PinyinEngine().isReady())
        return 1;

    const auto manual = [](benchmark::internal::Benchmark *b, int iterations) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    manual(benchmark::RegisterBenchmark("import/library file", importModuleFile, std::string("import/library file"),
                                        PINYINPRO_LIBRARY), 8);
    manual(benchmark::RegisterBenchmark("import/our module file", importModuleFile,
                                        std::string("import/our module file"), PINYINPRO_MODULE), 8);
    manual(benchmark::RegisterBenchmark("import/Pinyin singleton", importSingleton), 8);
    manual(benchmark::RegisterBenchmark("buildDefaultPatterns at once", buildAtOnce), 5);

    registerOverNames("search text/ours", 3, [](PinyinEngine &engine, const QJSValue &names) {
        return engine.call("searchTexts", {names, engine.service()}).toInt();
    });
    registerOverNames("search text/library", 3, [](PinyinEngine &engine, const QJSValue &names) {
        return engine.call("searchTexts", {names, engine.library()}).toInt();
    });
    registerOverNames("readings of one character", 5, [](PinyinEngine &engine, const QJSValue &names) {
        return engine.call("characterReadings", {names}).toInt();
    });
    manual(benchmark::RegisterBenchmark("keystroke/first/ours", firstKeystroke, std::string("match/ours/first p"),
                                        QStringLiteral("p"), false), 3);
    manual(benchmark::RegisterBenchmark("keystroke/first/library", firstKeystroke,
                                        std::string("match/library/first p"), QStringLiteral("p"), true), 1);
    // Following keystrokes: the warm-up run has memoised the names' readings.
    for (const char *keyword : {"pg", "dm", "wcdm", "pingguo"}) {
        const QString text = QString::fromLatin1(keyword);
        registerOverNames(std::string("match/ours/") + keyword, 5, [text](PinyinEngine &engine, const QJSValue &names) {
            return engine.call("matchAll", {names, text, engine.service()}).toInt();
        });
    }
    // The same keystroke without the singleton: what the call into it costs.
    registerOverNames("match/module file/pg", 5, [](PinyinEngine &engine, const QJSValue &names) {
        return engine.call("matchAll", {names, QStringLiteral("pg"), engine.moduleFile()}).toInt();
    });
    for (const char *keyword : {"pg", "dm"}) {
        const QString text = QString::fromLatin1(keyword);
        registerOverNames(std::string("match/library/") + keyword, 2,
                          [text](PinyinEngine &engine, const QJSValue &names) {
            return engine.call("matchAll", {names, text, engine.library()}).toInt();
        });
        // The cache is filled in the warm-up run; the measured runs only match.
        registerOverNames(std::string("match/reading cache/") + keyword, 5,
                          [text](PinyinEngine &engine, const QJSValue &names) {
            return engine.call("findInCache", {names, text}).toInt();
        });
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nPinyin service beside the unmodified pinyin-pro 3.27.0 (ratio = ours / library)\n");
    printRow("import + first conversion (module file)", "import/our module file", "import/library file");
    printRow("import + first conversion (Pinyin singleton)", "import/Pinyin singleton", "import/library file",
             "(precompiled, as the application loads it)");
    if (meanMs.count("import/library file") && meanMs.count("import/our module file"))
        meanMs["eager build in the library's import"] =
                meanMs["import/library file"] - meanMs["import/our module file"];
    printRow("buildDefaultPatterns() at once", "buildDefaultPatterns() at once",
             "eager build in the library's import", "(library: its import minus ours)");
    printRow("search text of 10,000 names", "search text/ours", "search text/library");
    printRow("readings of one character x 10,000", "readings of one character", "",
             "(the matcher looks up every character once per keyword letter)");
    for (const char *keyword : {"pg", "dm"}) {
        const std::string cached = std::string("match/reading cache/") + keyword;
        printRow((std::string("findMatches \"") + keyword + "\" on a cache of 10,000").c_str(), cached,
                 std::string("match/library/") + keyword, goalNote(cached).c_str());
    }

    std::printf("\nPinyin.match over 10,000 names per keystroke, default options (the product picker)\n");
    printRow("first keystroke \"p\" (fresh engine)", "match/ours/first p", "match/library/first p",
             goalNote("match/ours/first p").c_str());
    for (const char *keyword : {"pg", "dm", "wcdm", "pingguo"}) {
        const std::string ours = std::string("match/ours/") + keyword;
        printRow((std::string("following keystroke \"") + keyword + "\"").c_str(), ours,
                 std::string("match/library/") + keyword, goalNote(ours).c_str());
    }
    printRow("following keystroke \"pg\", module called directly", "match/module file/pg", "match/library/pg",
             goalNote("match/module file/pg").c_str());
    return 0;
}
