#include "app/settingsstore.h"
#include "cupsscheduler.h"
#include "database/localdatabase.h"
#include "isolatedfolders.h"
#include "lptolastbyte.h"
#include "print/service/printservice.h"
#include "printtestbed.h"
#include "socketprinter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

// The weighing screen's two costly moments: the product picker over a large
// catalogue (first show, and filtering per keystroke), and "打印" on the
// ticket to the last byte at a socket printer, beside plain "lp" of the same
// bytes.

namespace {

using Clock = std::chrono::steady_clock;

QQmlEngine *engine = nullptr;
SocketPrinter *printer = nullptr;
PrintService *service = nullptr;
QHash<QString, double> meanSeconds;
int catalogueSize = 0;

// Product names of two to four characters from common syllables of a market.
QString productName(int i)
{
    static const QString characters = QStringLiteral(
            "苹果香蕉梨桃李杏枣橙柚柠檬葡萄西瓜甜菜白萝卜土豆番茄黄瓜茄子辣椒青豆芹菠韭葱姜蒜米面油盐糖茶");
    QString name;
    int n = i;
    const int length = 2 + i % 3;
    for (int k = 0; k < length; ++k) {
        name += characters.at(n % characters.size());
        n = n / characters.size() + 7 * k + 3;
    }
    return name + QString::number(i);
}

// Grows the catalogue to `size` products in one transaction beside the
// service (creating them one by one would time the disk instead).
bool ensureCatalogue(int size)
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    if (!database->initialize())
        return false;
    if (catalogueSize == 0) {
        for (const char *name : {"水果", "蔬菜", "粮油", "干货"})
            database->createCategory(QString::fromUtf8(name));
    }
    QSqlDatabase bulk = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-bulk"));
    bulk.setDatabaseName(database->databasePath());
    if (!bulk.open())
        return false;
    bulk.transaction();
    QSqlQuery insert(bulk);
    insert.prepare(QStringLiteral(
            "INSERT INTO product (category_id, name, unit_type, unit_price) VALUES (?, ?, ?, ?)"));
    for (int i = catalogueSize; i < size; ++i) {
        insert.addBindValue(1 + i % 4);
        insert.addBindValue(productName(i));
        insert.addBindValue(i % 2 ? QStringLiteral("斤") : QStringLiteral("公斤"));
        insert.addBindValue(1.5 + i % 50);
        insert.exec();
    }
    bulk.commit();
    bulk.close();
    bulk = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-bulk"));
    catalogueSize = size;
    return true;
}

bool waitForFrame(QQuickWindow *window, int timeoutMs = 5000)
{
    QEventLoop loop;
    bool swapped = false;
    auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
    QObject::disconnect(connection);
    return swapped;
}

// The picker reads a large catalogue over several turns of the event loop;
// true once it has all of it.
bool waitForCatalogue(QQuickItem *picker, int timeoutMs = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (picker->property("_loading").toBool()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct Screen
{
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *item = nullptr;
};

// A window showing one document of the module, created now.
Screen show(const QByteArray &document)
{
    Screen screen;
    screen.window = std::make_unique<QQuickWindow>();
    screen.window->resize(1280, 720);
    screen.window->show();
    QQmlComponent component(engine);
    component.setData(document, QUrl());
    screen.item = qobject_cast<QQuickItem *>(component.create());
    if (!screen.item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return screen;
    }
    screen.item->setParent(screen.window.get());
    screen.item->setParentItem(screen.window->contentItem());
    return screen;
}

const QByteArray pickerDocument = "import Tarvos\nProductList { width: 820; height: 640 }";

// A picker shown over a catalogue of state.range(0) products, its first
// frame drawn; an empty screen (and the benchmark skipped) on failure.
Screen shownPicker(benchmark::State &state)
{
    if (!ensureCatalogue(int(state.range(0)))) {
        state.SkipWithError("cannot fill the catalogue");
        return {};
    }
    Screen screen = show(pickerDocument);
    if (!screen.item || !waitForCatalogue(screen.item) || !waitForFrame(screen.window.get())) {
        state.SkipWithError("the picker did not show");
        return {};
    }
    return screen;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// From creating the picker to the first frame that shows the whole catalogue.
void BM_PickerFirstShow(benchmark::State &state)
{
    const int size = int(state.range(0));
    if (!ensureCatalogue(size)) {
        state.SkipWithError("cannot fill the catalogue");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Screen screen = show(pickerDocument);
        if (!screen.item || !waitForCatalogue(screen.item) || !waitForFrame(screen.window.get())) {
            state.SkipWithError("the picker did not show");
            break;
        }
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        state.counters["cards"] = screen.item->property("productModel").toList().size();
    }
    if (state.iterations() > 0)
        meanSeconds.insert(QStringLiteral("first show %1").arg(size), total / double(state.iterations()));
}

// For comparison, the same catalogue shown with every card made at once in
// a flow of cards, instead of the grid that makes only the cards in view.
const QByteArray everyCardDocument = R"(
import QtQuick
import Tarvos
Flickable {
    width: 820; height: 640
    contentHeight: flow.height
    readonly property var cards: ProductCatalog.filter(ProductCatalog.readAll(function(page, size) {
        return LocalDatabase.getProductList("", page, size)
    }), 0, "", null)
    Flow {
        id: flow
        width: parent.width
        padding: 4
        spacing: 12
        Repeater {
            model: cards.length
            ProductCard { entry: cards[index] }
        }
    }
}
)";

void BM_EveryCardAtOnceFirstShow(benchmark::State &state)
{
    if (!ensureCatalogue(int(state.range(0)))) {
        state.SkipWithError("cannot fill the catalogue");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Screen screen = show(everyCardDocument);
        if (!screen.item || !waitForFrame(screen.window.get())) {
            state.SkipWithError("the cards did not show");
            break;
        }
        state.SetIterationTime(secondsSince(start));
    }
}

// One keystroke's filtering: the keyword grows letter by letter (and the
// last one is taken back), each filtering the whole catalogue in memory and
// drawing the next frame.
void BM_PickerKeystroke(benchmark::State &state)
{
    Screen screen = shownPicker(state);
    if (!screen.item)
        return;
    const QStringList keywords = {QStringLiteral("p"), QStringLiteral("pg"), QStringLiteral("pgx"),
                                  QStringLiteral("pg"), QStringLiteral("x"), QStringLiteral("xg"),
                                  QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("")};
    int next = 0;
    double filtering = 0;
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        screen.item->setProperty("searchKeyword", keywords.at(next++ % keywords.size()));
        QMetaObject::invokeMethod(screen.item, "applyFilters");
        const Clock::time_point filtered = Clock::now();
        waitForFrame(screen.window.get());
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        filtering += std::chrono::duration<double>(filtered - start).count();
    }
    if (state.iterations() > 0)
        meanSeconds.insert(QStringLiteral("keystroke"), total / double(state.iterations()));
    // The part spent before drawing: the filter and the bindings it moves.
    state.counters["filter_ms"] = 1000 * filtering / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// A frame of the same picker with nothing changed: the share of a keystroke
// that drawing alone takes on this machine.
void BM_PickerIdleFrame(benchmark::State &state)
{
    Screen screen = shownPicker(state);
    if (!screen.item)
        return;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        waitForFrame(screen.window.get());
        state.SetIterationTime(secondsSince(start));
    }
}

// "↩" in the letter pop-up or "查找": the whole catalogue read again in pages
// of 200, then filtered.
void BM_PickerSearchReload(benchmark::State &state)
{
    Screen screen = shownPicker(state);
    if (!screen.item)
        return;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QMetaObject::invokeMethod(screen.item, "loadProducts", Q_ARG(QVariant, QVariant(QStringLiteral("pg"))));
        waitForCatalogue(screen.item);
        waitForFrame(screen.window.get());
        state.SetIterationTime(secondsSince(start));
    }
}

// Where the first show's time goes: the database's pages alone (read from
// C++, as many pages of 200 as the picker reads), and the picker's whole
// catalogue read, pages turned into catalogue entries included. The rest of
// the first show is filtering, the cards in view and the first frame.
void BM_PickerCatalogueRead(benchmark::State &state)
{
    Screen screen = shownPicker(state);
    if (!screen.item)
        return;
    LocalDatabase *database = LocalDatabase::sharedInstance();
    double pages = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int page = 0;; ++page) {
            const QVariantList rows = database->getProductList(QString(), page, 200)
                                              .value(QStringLiteral("Data")).toList();
            if (rows.size() < 200)
                break;
        }
        const Clock::time_point paged = Clock::now();
        QMetaObject::invokeMethod(screen.item, "_loadAllProductsFromDatabase");
        state.SetIterationTime(secondsSince(paged));
        pages += std::chrono::duration<double>(paged - start).count();
    }
    state.counters["database_pages_ms"] =
            1000 * pages / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// "打印" on a ticket holding one weighed row: payload, print service, CUPS,
// socket printer, and the log row afterwards.
void BM_TicketPrintToLastByte(benchmark::State &state)
{
    Screen screen = show("import Tarvos\nProductDetailList { width: 520; height: 400 }");
    screen.item->setProperty("printServiceRef", QVariant::fromValue(static_cast<QObject *>(service)));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QMetaObject::invokeMethod(screen.item, "addProduct", Q_ARG(QVariant, 1),
                                  Q_ARG(QVariant, QStringLiteral("苹果")), Q_ARG(QVariant, QStringLiteral("3")),
                                  Q_ARG(QVariant, QStringLiteral("斤")), Q_ARG(QVariant, 6.8));
        const int job = printer->jobCount();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        QMetaObject::invokeMethod(screen.item, "printSelected");
        const double seconds = secondsToLastByte(*printer, start, job);
        if (seconds < 0) {
            state.SkipWithError(qPrintable(service->lastError()));
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() > 0)
        meanSeconds.insert(QStringLiteral("ticket"), total / double(state.iterations()));
}

// The bytes of the last ticket label handed to "lp" directly.
void BM_LpToLastByte(benchmark::State &state)
{
    if (printer->jobCount() == 0) {
        state.SkipWithError("no ticket label to replay");
        return;
    }
    const double total = lpToLastByte(state, *printer, QStringLiteral("Bench_Label"),
                                      printer->jobs().constLast());
    if (state.iterations() > 0)
        meanSeconds.insert(QStringLiteral("lp"), total / double(state.iterations()));
}

} // namespace

// The catalogue only grows: the runs at 1,000 come first.
BENCHMARK(BM_PickerFirstShow)->Arg(1000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EveryCardAtOnceFirstShow)->Arg(1000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PickerFirstShow)->Arg(10000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PickerCatalogueRead)->Arg(10000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PickerKeystroke)->Arg(10000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(18);
BENCHMARK(BM_PickerIdleFrame)->Arg(10000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_PickerSearchReload)->Arg(10000)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TicketPrintToLastByte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LpToLastByte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    // Its own home, so the catalogue, the log and the settings are the
    // benchmark's alone.
    QTemporaryDir root;
    setUpIsolatedFolders(root);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));

    SocketPrinter socketPrinter;
    CupsScheduler cups;
    QString error;
    if (!socketPrinter.start(&error) || !cups.start(&error)
        || !cups.addRawQueue(QStringLiteral("Bench_Label"), socketPrinter.port(), {}, &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    printer = &socketPrinter;

    PrintService printService;
    printService.setDocumentOpener(std::make_unique<RecordingOpener>());
    printService.refreshPrinters();
    printService.selectPrinter(QStringLiteral("Bench_Label"));
    printService.setSelectedTemplateId(QStringLiteral("tpl2"));
    service = &printService;

    QQmlEngine qmlEngine;
    qmlEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine = &qmlEngine;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double ticket = meanSeconds.value(QStringLiteral("ticket"));
    const double lp = meanSeconds.value(QStringLiteral("lp"));
    if (ticket > 0 && lp > 0)
        std::printf("打印 to last byte %.1f ms, lp %.1f ms, ratio %.2fx (goal <= 1.5x)\n",
                    ticket * 1000, lp * 1000, ticket / lp);
    const double firstShow = meanSeconds.value(QStringLiteral("first show 1000"));
    if (firstShow > 0)
        std::printf("first show of 1,000 cards %.1f ms, ratio %.2fx of the 300 ms goal\n",
                    firstShow * 1000, firstShow / 0.300);
    const double keystroke = meanSeconds.value(QStringLiteral("keystroke"));
    if (keystroke > 0)
        std::printf("keystroke at 10,000 %.1f ms, ratio %.2fx of the 16 ms goal\n",
                    keystroke * 1000, keystroke / 0.016);
    cups.stop();
    socketPrinter.stop();
    return 0;
}
