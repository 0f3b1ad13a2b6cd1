#pragma once

#include "print/document/printdocument.h"
#include "print/document/printrecords.h"

#include <QString>

class QFile;

// Draws a label document into a PDF sketch of the label, one page per copy,
// at the profile's resolution: texts in a desktop font, placeholder patterns
// for barcodes and QR codes, raw BAR and BOX exactly.
class PdfPreviewExporter
{
public:
    // The folder previews are written to (made when missing).
    static QString previewFolder();
    // The file name part made from a template id: "print" for an empty one;
    // every character outside letters, digits, ".", "_" and "-" becomes "_",
    // so no id reaches outside the preview folder.
    static QString baseName(const QString &templateId);

    // Opens stem + ".pdf", or stem + "_2.pdf" and so on when that name is
    // taken, as a new file for writing; the path tried last when none opens.
    static QString reserveFile(const QString &stem, QFile *file);

    static bool exportPreview(const PrintDocument &document, const PrintJob &job,
                              const PrinterProfile &profile, QString *filePath, QString *error);
};
