#pragma once
// The texts of the standard message dialogs in each of the three languages.

#include "platform/ui/prompter.h"

#include <QString>

namespace korva::ui {

// Captions of the standard message dialogs and texts of their buttons in a
// language (1 Portuguese, 2 Spanish, 3 English). Portuguese keeps the
// English texts, as the ERP's own dialogs do.
QString dialogCaption(MessageKind kind, int language);
QString buttonText(Button button, int language);

}  // namespace korva::ui
