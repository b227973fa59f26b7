#pragma once
// Generator: turns a report layout and its pipelines into pages (a
// Document). Generation is pulled in steps so that the caller decides how
// much work runs at a time (the viewer runs a few rows per event-loop turn
// and shows pages as they complete); run() does it all at once.
//
// Errors in the layout (a field a pipeline lacks, a sum reset by a group that
// does not exist) and exceptions thrown by handlers leave step() and run();
// the pages completed until then stay in the document, which keeps the error
// (Document::failure) so that they are never printed as a whole report.
#include "platform/report/engine/display_list.h"

#include <QDateTime>

#include <memory>

namespace korva::report {

class Generator {
public:
    explicit Generator(Report &report);
    ~Generator();
    Generator(const Generator &) = delete;
    Generator &operator=(const Generator &) = delete;

    std::shared_ptr<Document> document() const;

    // Processes up to rowBudget rows. Returns true while work remains.
    bool step(int rowBudget = 100);
    void run();
    bool isFinished() const;

    int rowsDone() const;
    int rowsTotal() const;  // -1 when the pipeline does not know
    int pageCount() const;  // pages completed so far

    // The date and time that print-date elements show (default: now).
    void setPrintTime(const QDateTime &time);

private:
    bool stepRows(int rowBudget);
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Generates all pages of a report.
std::shared_ptr<Document> generate(Report &report);

}  // namespace korva::report
