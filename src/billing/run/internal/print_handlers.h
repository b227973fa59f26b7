#pragma once
// The handlers the billing layouts run while they print: the user label, the
// company logo, the titles of each client group with their running total,
// and the shading of the titles rows.
namespace korva::data {
class TQuery;
}
namespace korva::report {
class Report;
}

namespace korva::billing {

class ClientTitles;
struct ReportFilters;

// Before each generation the label reads "Usuário: " and the database user
// (asked anew each time), in the dispatcher's language.
void attachUserLabel(report::Report &layout, const char *labelName);

// On the first page header that prints it while it is visible, the image
// asks once for the session company's logo (tag 0 -> 1); it stays for the
// life of the layout. No logo, or a failure while loading, leaves it empty.
void attachLogo(report::Report &layout, const char *imageName);

// Before each client group header of RB_Relatorio: the titles of the
// client on the load list of the billing row become `titles`' rows (read by
// the titles subreport) and their total is added to ppVariable1. A header
// printed again on a continuation page shows the same titles but does not
// add them again; ppVariable1 starts from 0 in every generation. `filters`
// are the current run's, given to `titles` when each generation starts.
void attachClientTitles(report::Report &rbRelatorio, ClientTitles &titles, data::TQuery &relatorio,
                        const ReportFilters &filters);

// Each titles row flips ppShape26 between white and EBEBEB before it prints.
// The colour stays between rows, subreports and generations, so the first
// row after the layout is made is grey and the shading never restarts.
void attachTitlesShading(report::Report &rbRelatorio);

}  // namespace korva::billing
