/*
 * Validates Oracle analytic function calls and prints their OVER clause. A fixed table gives each
 * supported function its argument-count range, whether it needs an ORDER BY, and whether it may
 * take a window frame. checkAnalytic checks one call against its entry and against the window,
 * failing at the call's position with Oracle's error or with a message naming an unsupported form.
 * writeWindow prints the clause afterward. It has the caller print the partition and order
 * expressions through callbacks, so it lays out only the keywords and the frame bounds.
 */
#include "platform/oracle/translator/internal/analytic_functions.h"

#include "platform/oracle/translator/internal/printer_support.h"

#include <algorithm>
#include <array>

namespace korva::oracle::printing {
namespace {

using ast::FrameBound;

// The SQL Language Reference, "Analytic Functions": the functions whose
// syntax has an order_by_clause but no windowing_clause must be ordered;
// the aggregates and FIRST_VALUE/LAST_VALUE take either.
constexpr std::array kAnalytic = {
    AnalyticFunction{"ROW_NUMBER", 0, 0, true, false},
    AnalyticFunction{"RANK", 0, 0, true, false},
    AnalyticFunction{"DENSE_RANK", 0, 0, true, false},
    AnalyticFunction{"NTILE", 1, 1, true, false},
    AnalyticFunction{"LAG", 1, 3, true, false},
    AnalyticFunction{"LEAD", 1, 3, true, false},
    AnalyticFunction{"FIRST_VALUE", 1, 1, false, true},
    AnalyticFunction{"LAST_VALUE", 1, 1, false, true},
    AnalyticFunction{"SUM", 1, 1, false, true},
    AnalyticFunction{"COUNT", 1, 1, false, true},
    AnalyticFunction{"MIN", 1, 1, false, true},
    AnalyticFunction{"MAX", 1, 1, false, true},
    AnalyticFunction{"AVG", 1, 1, false, true},
};

// Linear, case-sensitive search of the table; returns nullptr for a name not listed.
const AnalyticFunction *find(const std::string &name)
{
    const auto it = std::find_if(kAnalytic.begin(), kAnalytic.end(),
                                 [&](const AnalyticFunction &f) { return name == f.name; });
    return it == kAnalytic.end() ? nullptr : &*it;
}

std::string boundText(const FrameBound &b, const std::string &suffix)
{
    switch (b.kind) {
    case FrameBound::Kind::UnboundedPreceding:
        return "UNBOUNDED PRECEDING";
    case FrameBound::Kind::Preceding:
        // The offset is printed as its text followed by the suffix, so an offset "3" with an empty
        // suffix gives "3 PRECEDING".
        return b.offset + suffix + " PRECEDING";
    case FrameBound::Kind::CurrentRow:
        return "CURRENT ROW";
    case FrameBound::Kind::Following:
        return b.offset + suffix + " FOLLOWING";
    case FrameBound::Kind::UnboundedFollowing:
        return "UNBOUNDED FOLLOWING";
    }
    // Reached only for a kind outside the enumerators above, and yields an empty string.
    return {};
}

bool hasOffset(const FrameBound &b)
{
    return b.kind == FrameBound::Kind::Preceding || b.kind == FrameBound::Kind::Following;
}

}  // namespace

bool isWindowOnly(const std::string &name)
{
    const AnalyticFunction *f = find(name);
    // A function is window-only when it is in the table but not in kAggregates. A name missing
    // from the table is never window-only.
    return f && !contains(kAggregates, name);
}

const AnalyticFunction &checkAnalytic(const ast::Expr &e,
                                      const std::function<KnownType(const ast::Expr &)> &typeOf)
{
    const std::string &name = e.parts[0].text;
    const AnalyticFunction *f = find(name);
    if (!f)
        failAt(e.line, e.column, name, "OVER is not supported with this function");
    if (!e.over)
        failAt(e.line, e.column, name, "ORA-30484: missing window specification for this function");
    // COUNT(*) counts as one argument.
    const std::size_t args = e.star ? 1 : e.args.size();
    if (args < f->low || args > f->high)
        failAt(e.line, e.column, name, "ORA-00909: invalid number of arguments");
    const ast::Window &w = *e.over;
    if (f->ordered && w.orderBy.empty())
        failAt(e.line, e.column, name,
               "ORA-30485: missing ORDER BY expression in the window specification");
    // Neither SQLite nor PostgreSQL computes DISTINCT over a window.
    if (e.distinct)
        failAt(e.line, e.column, name, "DISTINCT with OVER is not supported");
    // Without a frame, none of the frame checks apply.
    if (!w.frame)
        return *f;
    const ast::WindowFrame &frame = *w.frame;
    const char *word = frame.range ? "RANGE" : "ROWS";
    if (!f->framed)
        failAt(frame.line, frame.column, word, "A window frame is not allowed with " + name);
    // A RANGE frame with an offset bound needs exactly one ORDER BY key whose type, according to
    // typeOf, is numeric. Bounds without an offset (UNBOUNDED, CURRENT ROW) are allowed with any
    // keys.
    if (frame.range && (hasOffset(frame.start) || hasOffset(frame.end))
        && (w.orderBy.size() != 1 || typeOf(*w.orderBy[0].expr) != KnownType::Number))
        failAt(frame.line, frame.column, word,
               "RANGE with an offset is supported over one numeric ORDER BY key");
    return *f;
}

void writeWindow(std::string &out, const ast::Window &w, const std::function<void()> &partition,
                 const std::function<void()> &order, const std::string &rangeOffsetSuffix)
{
    out += " OVER (";
    if (!w.partitionBy.empty()) {
        out += "PARTITION BY ";
        partition();
    }
    if (!w.orderBy.empty()) {
        // A separating space is needed only after a partition list.
        out += w.partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
        order();
    }
    if (w.frame) {
        const ast::WindowFrame &frame = *w.frame;
        // The suffix is applied only to RANGE offsets; ROWS offsets are row counts and are printed
        // bare.
        const std::string suffix = frame.range ? rangeOffsetSuffix : std::string();
        out += std::string(frame.range ? " RANGE" : " ROWS") + " BETWEEN "
               + boundText(frame.start, suffix) + " AND " + boundText(frame.end, suffix);
    }
    out += ")";
}

}  // namespace korva::oracle::printing
