#pragma once
// Texts the grid shows of its own (the empty grid's notice, ...), by the
// grid suite's resource names. The data module points the grid at its
// localizer; without one the built-in texts of the user's language are used.
#include <QString>

#include <functional>

namespace korva::grid {

// name, built-in text -> text to show
using TextSource = std::function<QString(const QString &name, const QString &builtIn)>;

// Installs the source (an empty function restores the built-in texts).
void setTextSource(TextSource source);
QString gridText(const QString &name, const QString &builtIn);

// The texts the grid uses.
inline constexpr const char *kNoDataText = "scxGridNoDataInfoText";
inline constexpr const char *kNoDataBuiltIn = "<No data to display>";

// The empty grid's notice: the source's text, else the built-in one in the
// language (1 Portuguese, 2 Spanish, 3 English).
QString noDataText(int language);

}  // namespace korva::grid
