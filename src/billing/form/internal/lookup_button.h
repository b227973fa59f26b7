#pragma once
// The small search button beside a filter field: a magnifying-glass glyph,
// flat, and never in the tab order (like the speed buttons it stands for).
class QToolButton;
class QWidget;

namespace korva::billing {

QToolButton *lookupButton(QWidget *parent, const char *name);

}  // namespace korva::billing
