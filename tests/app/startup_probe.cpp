/*
 * Runs the application start-up, with the root taken from LUMIRO_PROBE_ROOT.
 */
#include "app/startup.h"

#include <QUrl>

int main(int argc, char *argv[])
{
    const QString root = qEnvironmentVariable("LUMIRO_PROBE_ROOT");
    return Startup::run(argc, argv, root.isEmpty() ? QUrl() : QUrl::fromLocalFile(root));
}
