#pragma once
// Helpers for the report tests: small layouts and where their texts landed.
#include "platform/report/engine/display_list.h"
#include "platform/report/engine/layout.h"
#include "platform/report/engine/pipeline.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

// Readable QString / QStringList values in assertion messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace korva::report::test {

struct PlacedText {
    int page = 0;  // 1-based
    QString text;
    double left = 0;  // mm from the paper's left edge
    double right = 0;
    double top = 0;   // mm from the paper's top edge
    double size = 0;  // font size, points
};

// Every text of the document, page by page, top to bottom, left to right.
std::vector<PlacedText> texts(const Document &document);
// The texts of one page joined top to bottom ("a|b|c"), for compact checks.
QStringList pageTexts(const Document &document, int page);
// The first placed text equal to text (page 0 in the result when absent).
PlacedText findText(const Document &document, const QString &text, int occurrence = 1);
int countText(const Document &document, const QString &text);

// A label / field / sum at (left, top) mm with width and font size 8.
Label &label(Band &band, const QString &name, const QString &caption, double left, double top);
DBText &field(Band &band, const QString &name, const QString &fieldName, double left, double top,
              double width = 30);
DBCalc &sum(Band &band, const QString &name, const QString &fieldName, const QString &resetGroup,
            double left, double top, const QString &format = QStringLiteral("0.00"));

// pdftotext -layout of one page (1-based; 0: every page), or why it failed.
QString pdfText(const QString &file, int page = 0);
// The pages pdfinfo counts (-1 when it fails).
int pdfPages(const QString &file);

// A pipeline with the given columns and rows.
std::unique_ptr<TablePipeline> table(const QString &name, const QStringList &fields,
                                     const std::vector<std::vector<QVariant>> &rows);
// A pipeline "data" with one column ITEM holding "<prefix> 1" to "<prefix> <rows>".
std::unique_ptr<TablePipeline> numberedItems(const QString &prefix, int rows);

// Runs the event loop through `turns` passes of its zero-interval timers,
// the ones a generation steps on: after them a generation still running
// would have taken `turns` steps. False when the loop did not get there.
bool eventLoopTurns(int turns);

}  // namespace korva::report::test
