#pragma once
// StreamedPdf: writes a report into a PDF file while it is generated. Each
// page goes to the file as soon as it is complete and is freed, and so are
// the shaped strings nothing holds any more, so the memory of a generation
// does not grow with its pages. Pages that print the page count refer to
// it, and the count is written at the end.
//
// The file is written beside its name and takes it only in finish(): a
// generation that fails or is abandoned leaves an existing file as it was.
#include "platform/report/engine/display_list.h"

#include <QString>

#include <memory>

namespace korva::report {
class Generator;
}

namespace korva::report::pdf {

class StreamedPdf {
public:
    // Before the generation's first step. Throws ReportError when the file
    // cannot be created.
    StreamedPdf(Generator &generator, const QString &fileName);
    ~StreamedPdf();
    StreamedPdf(const StreamedPdf &) = delete;
    StreamedPdf &operator=(const StreamedPdf &) = delete;

    // After the generation ended: throws its error (or that it was stopped
    // before its end), else writes the rest and gives the file its name.
    void finish();
    // Time the caller spent writing the file so far, milliseconds (the
    // compression and the writes on the writer's own thread count only
    // where the caller waited for them).
    double writingMs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Generates a report straight into a PDF file.
void generatePdf(Report &report, const QString &fileName);

}  // namespace korva::report::pdf
