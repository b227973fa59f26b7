// The window of an analytic function: OVER ([PARTITION BY ...] [ORDER BY
// ... [ROWS | RANGE frame]]), and the order of LISTAGG's values.
#include "platform/oracle/translator/internal/parser.h"

namespace korva::oracle::parsing {

// From the bracket after OVER.
std::unique_ptr<Window> Parser::parseWindow()
{
    expect("(");
    auto window = std::make_unique<Window>();
    if (peekWord("PARTITION")) {
        next();
        expectWord("BY");
        do {
            window->partitionBy.push_back(parseExpr());
        } while (accept(","));
    }
    if (peekWord("ORDER")) {
        next();
        expectWord("BY");
        window->orderBy = parseOrderList();
    }
    if (peekWord("ROWS") || peekWord("RANGE")) {
        if (window->orderBy.empty())
            fail("ORA-30485: missing ORDER BY expression in the window specification");
        window->frame = parseFrame();
    }
    expect(")");
    return window;
}

WindowFrame Parser::parseFrame()
{
    const Token &at = next();
    WindowFrame frame;
    frame.range = at.value == "RANGE";
    frame.line = at.line;
    frame.column = at.column;
    if (acceptWord("BETWEEN")) {
        frame.start = parseFrameBound();
        expectWord("AND");
        frame.end = parseFrameBound();
    } else {
        frame.start = parseFrameBound();
        frame.end.kind = FrameBound::Kind::CurrentRow;
    }
    using K = FrameBound::Kind;
    // A frame ends no sooner than it starts: Oracle's syntax has no
    // UNBOUNDED FOLLOWING start, no UNBOUNDED PRECEDING end, and a start
    // after the end would be a frame of no rows.
    if (frame.start.kind == K::UnboundedFollowing || frame.end.kind == K::UnboundedPreceding
        || frame.start.kind > frame.end.kind)
        failAt(at, "A window frame must not end before it starts");
    return frame;
}

// LISTAGG(value [, 'delimiter']) WITHIN GROUP (ORDER BY ...), from after
// its arguments. The delimiter is a text literal (Oracle wants a constant);
// LISTAGG over a window and LISTAGG(DISTINCT ...) are refused.
void Parser::parseWithinGroup(Expr &call)
{
    const auto refuse = [&](const std::string &what) {
        throw TranslationError(what, "LISTAGG", call.line, call.column);
    };
    if (call.args.empty() || call.args.size() > 2 || call.star)
        refuse("ORA-00909: invalid number of arguments");
    if (call.distinct)
        refuse("LISTAGG(DISTINCT ...) is not supported");
    if (call.args.size() == 2 && call.args[1]->kind != ExprKind::String
        && call.args[1]->kind != ExprKind::Null)
        refuse("The delimiter of LISTAGG must be a text literal");
    if (!peekWord("WITHIN") || !peekWord("GROUP", 1))
        fail("ORA-02000: missing WITHIN keyword");
    next();
    next();
    expect("(");
    if (!peekWord("ORDER") || !peekWord("BY", 1))
        fail("Expected ORDER BY");
    next();
    next();
    call.withinGroup = parseOrderList();
    expect(")");
    if (peekWord("OVER"))
        fail("LISTAGG over a window is not supported");
}

FrameBound Parser::parseFrameBound()
{
    FrameBound bound;
    if (acceptWord("UNBOUNDED")) {
        if (acceptWord("PRECEDING"))
            bound.kind = FrameBound::Kind::UnboundedPreceding;
        else if (acceptWord("FOLLOWING"))
            bound.kind = FrameBound::Kind::UnboundedFollowing;
        else
            fail("Expected PRECEDING or FOLLOWING");
        return bound;
    }
    if (acceptWord("CURRENT")) {
        expectWord("ROW");
        bound.kind = FrameBound::Kind::CurrentRow;
        return bound;
    }
    const Token &n = cur();
    if (n.kind != TokenKind::Number || n.value.find_first_not_of("0123456789") != std::string::npos)
        fail("A window frame offset must be a whole number");
    next();
    bound.offset = n.value;
    if (acceptWord("PRECEDING"))
        bound.kind = FrameBound::Kind::Preceding;
    else if (acceptWord("FOLLOWING"))
        bound.kind = FrameBound::Kind::Following;
    else
        fail("Expected PRECEDING or FOLLOWING");
    return bound;
}

}  // namespace korva::oracle::parsing
