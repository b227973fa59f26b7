#pragma once
// The lookup dialogs' texts in the three languages (Portuguese as the
// dialogs were designed), and the operator list, whose items show the
// user's language while each keeps its Portuguese name as item data: the
// search builds its predicate from that name.
#include "platform/ui/language.h"

#include <vector>

class QComboBox;

namespace korva::lookup {

// Texts the word-search dialogs share (tool bar, case modes, menus).
std::vector<ui::TranslationEntry> wordSearchTexts();
// TF_PesquisaGlobal2's own: its search button and menu items.
std::vector<ui::TranslationEntry> pesquisaGlobal2Texts();
// TF_PesquisaGlobal5Report's own: the active filter and the bulk buttons.
std::vector<ui::TranslationEntry> reportLookupTexts();
// The plain dialog TF_PesquisaGlobal.
std::vector<ui::TranslationEntry> plainLookupTexts();

// Fills `operators` with the Portuguese names given, shown in the active
// language, and keeps them so from then on; the selection is kept.
void translateOperators(QComboBox *operators, const QStringList &names);
// The Portuguese name of the selected operator.
QString operatorName(const QComboBox *operators);

}  // namespace korva::lookup
