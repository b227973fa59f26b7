#pragma once
// The billing report window's texts in the three languages: captions of
// the window, labels, check boxes and radio buttons, and the plain string
// "Todos" (the description of a filter that is off).
#include "platform/ui/language.h"

#include <vector>

namespace korva::billing {

std::vector<ui::TranslationEntry> reportFormTexts();

// The component name of the plain string "<Todos>" in that table.
inline constexpr const char *kTodosEntry = "sTodos";

}  // namespace korva::billing
