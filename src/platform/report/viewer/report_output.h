#pragma once
// Printing a report to its device (Report::deviceType):
//  "Printer": asks the print question first (the caller's prompter, else
//             the default one, else the application's; not asked when the
//             report shows no print dialog), then generates the pages and
//             prints the chosen ones; document name and print-to-file follow
//             the report. A cancelled question generates nothing.
//  "PDFFile": generates the pages into Report::outputFileName, each page
//             written as it is completed (StreamedPdf).
//  "Screen":  regenerates the pages in the viewer bound to the report.
// Returns false when the user cancelled the print dialog.
#include "platform/report/engine/display_list.h"

namespace korva::report {

class PrintPrompter;

inline const QString kDeviceScreen = QStringLiteral("Screen");
inline const QString kDevicePrinter = QStringLiteral("Printer");
inline const QString kDevicePdfFile = QStringLiteral("PDFFile");

bool print(Report &report, PrintPrompter *prompter = nullptr);

}  // namespace korva::report
