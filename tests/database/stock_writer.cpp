// A station that books stock and logs weighings, printing one line after each
// call that returned success, until it is killed or has booked count
// movements (then it exits with 0).
//   stock_writer <product name> [count]
// Lines: "P <id>", then "M <n> IN|OUT <quantity>" and "L <n>".
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    DatabaseTestSupport::useApplicationIdentity();
    const QString productName = QCoreApplication::arguments().value(1);
    bool bounded = false;
    const long count = QCoreApplication::arguments().value(2).toLong(&bounded);
    LocalDatabase &db = *LocalDatabase::sharedInstance();
    if (productName.isEmpty() || !db.initialize()
        || !db.createProduct(productName, 0, QStringLiteral("斤"), 3.5)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(db.lastError()));
        return 2;
    }
    const int productId = DatabaseTestSupport::scalar(QStringLiteral("SELECT id FROM product WHERE name = :n"),
                                                      {{QStringLiteral(":n"), productName}})
                                  .toInt();
    if (!db.createInventory(productId))
        return 3;
    std::printf("P %d\n", productId);
    std::fflush(stdout);

    for (long n = 1; !bounded || n <= count; ++n) {
        // Every third movement books a little out; quarters stay exact in
        // binary, so stock and logged sums can be compared exactly.
        const bool in = n % 3 != 0;
        const double quantity = in ? double(n % 8 + 1) * 0.25 : 0.25;
        if (!(in ? db.addInventory(productId, quantity) : db.subInventory(productId, quantity))) {
            std::fprintf(stderr, "movement %ld failed: %s\n", n, qPrintable(db.lastError()));
            return 4;
        }
        std::printf("M %ld %s %.2f\n", n, in ? "IN" : "OUT", quantity);
        std::fflush(stdout);
        if (!db.appendLogEntry(QStringLiteral("weigh-%1-%2").arg(productName).arg(n), quantity,
                               QStringLiteral("斤"), 3.5, quantity * 3.5, QStringLiteral("称重"))) {
            std::fprintf(stderr, "log %ld failed: %s\n", n, qPrintable(db.lastError()));
            return 5;
        }
        std::printf("L %ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}
