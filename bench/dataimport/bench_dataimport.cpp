// A catalogue synchronisation of 5,000 products with 1,000 images from the
// HTTPS catalogue server fixture, beside curl fetching the same lists and
// images from the same server in one process: the time of a whole run (the
// first one creates every product, a later one updates every product), the
// transfer alone through the HTTP client, and the peak memory a run adds for
// 1,000 and for 5,000 products.
#include "catalogueserver.h"
#include "isolatedfolders.h"
#include "processmemory.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// With pages of 100, this size gives 50 product pages, which is what the curl config requests.
constexpr int productCount = 5000;
constexpr int imageCount = 1000;
constexpr int categoryCount = 50;
constexpr int pageSize = 100;

// Session points these at its own members. Every helper below reaches the folder, server and
// runner through them, so a Session must exist before any helper is called.
QTemporaryDir *workDir;
CatalogueServer *server;
QObject *runner;
// Starting at 1e9 lets std::min keep the first measured time. firstSyncSeconds is assigned rather
// than minimised, because it comes from the single run that creates the products.
double firstSyncSeconds = 0, repeatSyncSeconds = 1e9, transferSeconds = 1e9, curlSeconds = 1e9;
// Stays -1 when a memory run reports no value.
qint64 peakGrowthSmall = -1, peakGrowthLarge = -1;

// Drives the scripts as the product page does, with the same options.
const char runnerQml[] = R"(
import QtQml
import Tarvos

QtObject {
    id: runner
    property bool finished: true
    property string failure: ""

    function options(baseUrl, tempDir) {
        return { owner: runner, network: Network, tools: Tools, localDatabase: LocalDatabase,
                 account: "13800000000", password: "secret", baseUrl: baseUrl, tempDir: tempDir }
    }
    function settle(promise) {
        failure = ""
        finished = false
        promise.then(() => { finished = true },
                     error => { failure = error.message || String(error); finished = true })
    }
    function sync(baseUrl, tempDir) {
        settle(DataImport.runImport(options(baseUrl, tempDir)))
    }
    // Login, both lists and the images: what curl fetches, through the client.
    function transfer(baseUrl, tempDir) {
        const state = DataImport.makeState(options(baseUrl, tempDir), tempDir)
        settle(CatalogueClient.resolveToken(state).then(token => {
            state.token = token
            return CatalogueClient.fetchCategories(state)
        }).then(categories => {
            state.categories = categories
            return CatalogueClient.fetchProducts(state)
        }).then(products => {
            state.products = products
            return DataImport.syncImages(state)
        }).then(() => DataImport.cleanupTempImages(state)))
    }
}
)";

QString cacheFolder()
{
    // This is the tempDir passed to the scripts; it sits inside the Session's private folder.
    return workDir->filePath(QStringLiteral("demo-import-cache"));
}

bool configureCatalogue(int products, int images)
{
    // The image count is given separately from the product count; Session asks for one image per
    // five products.
    return server->configure({{QStringLiteral("generate"),
                               QVariantMap{{QStringLiteral("categories"), categoryCount},
                                           {QStringLiteral("products"), products},
                                           {QStringLiteral("images"), images}}}});
}

// Runs one of the runner's functions to its end; the failure text, empty on success.
QString runToEnd(const char *function)
{
    // The connection is made before the call, so a finishedChanged emitted during invokeMethod
    // still reaches the loop. The while re-checks finished, so any wake-up that leaves the run
    // unfinished, such as settle first setting finished to false, just waits again.
    QEventLoop loop;
    const QMetaObject::Connection connection =
        QObject::connect(runner, SIGNAL(finishedChanged()), &loop, SLOT(quit()));
    QMetaObject::invokeMethod(runner, function, Q_ARG(QVariant, server->baseUrl()),
                              Q_ARG(QVariant, cacheFolder()));
    while (!runner->property("finished").toBool())
        loop.exec();
    QObject::disconnect(connection);
    return runner->property("failure").toString();
}

double timedRun(benchmark::State &state, const char *function)
{
    // The elapsed time is returned even when the run fails; the failure is recorded on the state
    // with its text.
    QElapsedTimer timer;
    timer.start();
    const QString failure = runToEnd(function);
    if (!failure.isEmpty())
        state.SkipWithError(qPrintable(failure));
    return timer.nsecsElapsed() / 1e9;
}

// One curl process, one connection: the category page, every product page
// and every image, each image into a file as the client writes it.
QString writeCurlConfig()
{
    const QString path = workDir->filePath(QStringLiteral("curl.cfg"));
    const QString images = workDir->filePath(QStringLiteral("curl-images"));
    QDir().mkpath(images);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    const QString base = server->baseUrl();
    // Options shared by every transfer: silent except for errors, fail on an HTTP error status,
    // trust the fixture's CA certificate, and send the authorisation header with each request.
    QString config = QStringLiteral("silent\nshow-error\nfail\ncacert = \"%1\"\n"
                                    "header = \"Authorization: Bearer test-token-7f3a\"\n")
                         .arg(server->caCertificatePath());
    config += QStringLiteral("url = \"%1/sku/categorys?kind_id=0&name=&page_index=0&page_size=%2\"\n"
                             "output = \"/dev/null\"\n")
                  .arg(base)
                  .arg(pageSize);
    // productCount / pageSize pages, which is indices 0 to 49 for 5,000 products at 100 a page.
    for (int page = 0; page < productCount / pageSize; ++page) {
        config += QStringLiteral("url = \"%1/sku/products?barcode=&code=&name=&page_index=%2"
                                 "&page_size=%3&pinyin=\"\noutput = \"/dev/null\"\n")
                      .arg(base)
                      .arg(page)
                      .arg(pageSize);
    }
    // Images are numbered 1 to imageCount and each is saved as p<n>.png in curl-images, while the
    // lists go to /dev/null.
    for (int image = 1; image <= imageCount; ++image) {
        config += QStringLiteral("url = \"%1/img/p%2.png\"\noutput = \"%3/p%2.png\"\n")
                      .arg(base)
                      .arg(image)
                      .arg(images);
    }
    file.write(config.toUtf8());
    return path;
}

void BM_SyncFirstRun(benchmark::State &state)
{
    // Registered first with one iteration, so this run meets the empty database and creates every
    // product.
    for (auto _ : state)
        firstSyncSeconds = timedRun(state, "sync");
    state.counters["products"] = productCount;
    state.counters["images"] = imageCount;
}

void BM_SyncRepeatRun(benchmark::State &state)
{
    // Runs after the first sync, when every product already exists, so it times the update path.
    for (auto _ : state)
        repeatSyncSeconds = std::min(repeatSyncSeconds, timedRun(state, "sync"));
}

void BM_ClientTransfer(benchmark::State &state)
{
    for (auto _ : state)
        transferSeconds = std::min(transferSeconds, timedRun(state, "transfer"));
}

void BM_CurlTransfer(benchmark::State &state)
{
    // The config is written once outside the loop, so only the curl process is timed. A non-zero
    // exit marks the run failed, but its time still enters the minimum.
    const QString config = writeCurlConfig();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-K"), config}) != 0)
            state.SkipWithError("curl failed");
        curlSeconds = std::min(curlSeconds, timer.nsecsElapsed() / 1e9);
    }
}

// Peak resident memory a whole first run adds, in a fresh process with a
// fresh database, for a fifth of the catalogue and for all of it.
void BM_SyncPeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        // Each size runs in a child started from this same executable with --memory-run. The peak
        // is therefore measured in a fresh process with a fresh database, once for 1,000 products
        // and once for 5,000.
        for (const auto &[products, growth] :
             {std::pair{productCount / 5, &peakGrowthSmall}, std::pair{productCount, &peakGrowthLarge}}) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--memory-run"), QString::number(products)});
            // Each child gets up to 30 minutes. A timeout or non-zero exit marks the benchmark
            // failed, and the output is parsed anyway.
            if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0)
                state.SkipWithError("memory run failed");
            const QByteArray output = child.readAllStandardOutput();
            // Takes the last marker; 15 is the length of "peak_growth_kB=", so the number after it
            // is parsed. If there is no marker, the value is -1.
            const qsizetype at = output.lastIndexOf("peak_growth_kB=");
            *growth = at < 0 ? -1 : output.mid(at + 15).trimmed().toLongLong();
        }
    }
    state.counters["peak_growth_1000_kB"] = double(peakGrowthSmall);
    state.counters["peak_growth_5000_kB"] = double(peakGrowthLarge);
}

// Everything a run needs: private folders, the server and the script runner.
class Session
{
public:
    explicit Session(int products)
    {
        // The globals point into this object, so it must outlive every benchmark. The environment
        // points at the private folders before the server starts and the runner is created.
        workDir = &m_dir;
        setUpIsolatedFolders(m_dir);
        server = &m_server;
        // A fifth as many images as products, so 1,000 for 5,000. If the server fails to start or
        // configure, the process ends.
        if (!m_server.start() || !configureCatalogue(products, products / 5))
            qFatal("catalogue server did not start");
        // The import path for modules compiled into resources, where the runner's imports are
        // looked up.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData(runnerQml, QUrl(QStringLiteral("bench_dataimport.qml")));
        // The runner is owned through m_runner. If creation fails, the process ends with the
        // component's error text.
        m_runner.reset(component.create());
        if (!m_runner)
            qFatal("runner: %s", qPrintable(component.errorString()));
        runner = m_runner.data();
    }

private:
    QTemporaryDir m_dir;
    CatalogueServer m_server;
    QQmlEngine m_engine;
    QScopedPointer<QObject> m_runner;
};

// The child side of BM_SyncPeakMemory builds its own Session for the given size and resets the
// peak. It then prints how much VmHWM, the process's peak resident size in kB, grew across one
// sync. A failed sync returns 1 and prints nothing.
int memoryRun(int products)
{
    Session session(products);
    ProcessMemory::resetPeak();
    const qint64 before = ProcessMemory::statusKb("VmHWM:");
    if (!runToEnd("sync").isEmpty())
        return 1;
    std::printf("peak_growth_kB=%lld\n", ProcessMemory::statusKb("VmHWM:") - before);
    return 0;
}

// Every ratio divides by the best curl time. All times are minimums over their iterations, except
// the first run.
void printSummary()
{
    std::printf("\nCatalogue synchronisation, %d products and %d images over HTTPS on loopback\n",
                productCount, imageCount);
    std::printf("  curl, lists and images (one process)   %7.2f s\n", curlSeconds);
    std::printf("  client transfer (login, lists, images) %7.2f s   %5.2fx curl\n", transferSeconds,
                transferSeconds / curlSeconds);
    std::printf("  whole run, products created            %7.2f s   %5.2fx curl (goal <= 1.5x)\n",
                firstSyncSeconds, firstSyncSeconds / curlSeconds);
    std::printf("  whole run, products updated            %7.2f s   %5.2fx curl (goal <= 1.5x)\n",
                repeatSyncSeconds, repeatSyncSeconds / curlSeconds);
    std::printf("  peak memory added by a first run: %lld kB for %d products, %lld kB for %d\n",
                peakGrowthSmall, productCount / 5, peakGrowthLarge, productCount);
}

} // namespace

// Benchmarks run in registration order, so the first sync creates the products that the repeat
// sync then updates.
BENCHMARK(BM_SyncFirstRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyncRepeatRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientTransfer)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlTransfer)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyncPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already chosen, so the program runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    const QStringList arguments = QCoreApplication::arguments();
    // Child mode for the memory benchmark. It returns before the main Session is built, so the
    // child holds only its own.
    if (arguments.value(1) == QStringLiteral("--memory-run"))
        return memoryRun(arguments.value(2).toInt());

    // One Session serves every benchmark in this process and lives until main returns, after the
    // summary.
    Session session(productCount);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    return 0;
}
