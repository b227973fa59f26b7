/*
 * Sends a report to the device named by Report::deviceType, compared case-insensitively: the
 * printer, a PDF file, or the viewer bound to the report. Any other value throws ReportError, and
 * only the printer branch can return false.
 */
#include "platform/report/viewer/report_output.h"

#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/viewer/internal/print_prompter.h"
#include "platform/report/pdf/streamed_pdf.h"
#include "platform/report/viewer/viewer.h"

#include <QPrinter>

namespace korva::report {

bool print(Report &report, PrintPrompter *prompter)
{
    const QString &device = report.deviceType;
    if (device.compare(kDevicePrinter, Qt::CaseInsensitive) == 0) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(report.documentName);
        // With no prompter passed and no dialog shown, the printer keeps its defaults and only the
        // document name set above.
        if (prompter || report.showPrintDialog) {
            PrintRequest request;
            request.allowPrintToFile = report.allowPrintToFile;
            request.documentName = report.documentName;
            // Asked before generate, so a cancelled question generates nothing; request.pageCount
            // stays 0 because the page count is not known yet.
            if (!askPrinter(printer, request, prompter))
                return false;
        }
        printDocument(*generate(report), printer);
        return true;
    }
    if (device.compare(kDevicePdfFile, Qt::CaseInsensitive) == 0) {
        // Checked here so an empty file name is refused before pdf::generatePdf starts.
        if (report.outputFileName.isEmpty())
            throw ReportError("report " + report.name.toStdString()
                              + ": no output file for the PDFFile device");
        pdf::generatePdf(report, report.outputFileName);
        return true;
    }
    if (device.compare(kDeviceScreen, Qt::CaseInsensitive) == 0) {
        if (!report.viewer())
            throw ReportError("report " + report.name.toStdString()
                              + ": no viewer for the Screen device");
        report.viewer()->regenerate();
        return true;
    }
    throw ReportError("unknown device type " + device.toStdString());
}

}  // namespace korva::report
