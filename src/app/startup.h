#pragma once

#include <QUrl>

class QQmlApplicationEngine;

// The program's start-up, kept out of main() so that tests and the developer
// window launcher can drive the same steps with a root document of their own.
namespace Startup {

inline constexpr char displayName[] = "Lumiro";
inline constexpr char organizationDomain[] = "lumiro.local";

// Organisation and application name decide where settings and local data live,
// so this runs before anything reads settings or standard paths.
void setApplicationIdentity();

// What the process needs before the GUI application is created.
void prepareProcess();

// Everything between the GUI application and the first document: identity,
// window icon and the database opened ahead of any QML.
void prepareApplication();

// The engine as every document of the module expects it: the context property
// "printService", and the run ended with -1 when the root object cannot be
// created.
void prepareEngine(QQmlApplicationEngine &engine);

// Loads the module's root document, or rootDocument when one is given, with
// the module's import path.
void loadRootDocument(QQmlApplicationEngine &engine, const QUrl &rootDocument = {});

// The whole run: identity, database, engine, print service, root document and
// event loop. Returns the process exit code (-1 when the root object fails).
int run(int argc, char *argv[], const QUrl &rootDocument = {});

} // namespace Startup
