#pragma once

#include <QUrl>

class QQmlApplicationEngine;

// The program's start-up, kept out of main() so that tests can drive the same
// steps with a root document of their own.
namespace Startup {

inline constexpr char displayName[] = "Lumiro";
inline constexpr char organizationDomain[] = "lumiro.local";

// Organisation and application name decide where settings and local data live,
// so this runs before anything reads settings or standard paths.
void setApplicationIdentity();

// Loads the module's root document, or rootDocument when one is given.
void loadRootDocument(QQmlApplicationEngine &engine, const QUrl &rootDocument = {});

// The whole run: identity, database, engine, print service, root document and
// event loop. Returns the process exit code (-1 when the root object fails).
int run(int argc, char *argv[], const QUrl &rootDocument = {});

} // namespace Startup
