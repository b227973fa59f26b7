#pragma once
// Drawing generated pages: on any QPainter (screen, image, printer, PDF),
// into an image at a resolution, into a PDF file, and on a printer.
#include "platform/report/engine/display_list.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

namespace korva::report {

// Draws a page in page points; the caller's transform maps points to the
// device (scale dots-per-inch / 72). The background is not painted.
void paintPage(QPainter &painter, const Page &page);

// The page on white at dpi dots per inch.
QImage renderPage(const Page &page, double dpi);

// Writes every page to a PDF file, fonts embedded. Throws ReportError when
// the file cannot be written. Both refuse a document whose generation failed
// (with its error) or was stopped (Document::requireComplete).
void writePdf(const Document &document, const QString &fileName);

// Prints the pages in the printer's page range (all when none is set) at
// paper size, full page.
void printDocument(const Document &document, QPrinter &printer);

}  // namespace korva::report
