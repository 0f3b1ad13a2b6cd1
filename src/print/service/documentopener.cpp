#include "print/service/documentopener.h"

#include <QDesktopServices>

void DesktopDocumentOpener::open(const QUrl &url)
{
    // Whether a viewer opens does not change the outcome of the print.
    QDesktopServices::openUrl(url);
}
