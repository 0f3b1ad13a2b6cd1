#include "app/settingsstore.h"
#include "app/startup.h"
#include "typedsettings.h"

#include <QCoreApplication>
#include <QTextStream>

// settings_probe write <case> | read <case>: one run of the program's settings
// store, so a test can compare what one process wrote with what the next reads.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Startup::setApplicationIdentity();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QString &name = args.at(2);
    SettingsStore store(nullptr);
    if (args.at(1) == QLatin1String("write")) {
        store.setValue(TypedSettings::key(name), TypedSettings::cases().value(name));
        return 0;
    }
    QTextStream(stdout) << TypedSettings::describe(store.value(TypedSettings::key(name)));
    return 0;
}
