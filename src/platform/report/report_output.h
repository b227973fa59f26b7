#pragma once
// Printing a report to its device (Report::deviceType):
//  "Printer": generates the pages, asks the prompter (else the default
//             prompter, else the print dialog when the report shows its
//             dialog) and prints the
//             chosen pages; document name and print-to-file follow the report.
//  "PDFFile": generates the pages into Report::outputFileName.
//  "Screen":  regenerates the pages in the viewer bound to the report.
// Returns false when the user cancelled the print dialog.
#include "platform/report/display_list.h"

namespace korva::report {

class PrintPrompter;

inline const QString kDeviceScreen = QStringLiteral("Screen");
inline const QString kDevicePrinter = QStringLiteral("Printer");
inline const QString kDevicePdfFile = QStringLiteral("PDFFile");

bool print(Report &report, PrintPrompter *prompter = nullptr);

// Asks prompter (or the print dialog) and prints already generated pages.
bool printWithPrompt(const Document &document, const Report &report, PrintPrompter *prompter);

}  // namespace korva::report
