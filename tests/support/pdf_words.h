#pragma once
// The words of a PDF with their places, read back with pdftotext -bbox, in
// millimetres from the printable area's left edge (as the layouts place
// their elements) and from the top of the page.
#include <QString>

#include <vector>

namespace korva::billing::testing {

struct PdfWord {
    int page;  // 1-based
    double left, right, top;
    QString text;
};

// Reads the file; a failing pdftotext gives no words and a test failure.
std::vector<PdfWord> pdfWords(const QString &file, double leftMargin = 6.35);

// Every word of the file in reading order, joined by single blanks: what
// two PDFs of the same report must share.
QString pdfWordsText(const QString &file);

// Page count as pdfinfo reports it (0 when it fails).
int pdfPageCount(const QString &file);

// The text printed at the same height as `anchor` (within 1.5 mm) on its
// page, starting within [left, right) mm: the words of that box joined.
QString textBeside(const std::vector<PdfWord> &words, const PdfWord &anchor, double left,
                   double right);

// A number as the layouts print it ("1.234,50", "(12,500)", "-3,00").
double printedNumber(const QString &text);

}  // namespace korva::billing::testing
