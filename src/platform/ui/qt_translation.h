#pragma once
// Qt's own texts (the file, print and colour dialogs, a line edit's context
// menu) in the user's language, from Qt's translation catalogues
// (qtbase_pt_BR.qm, qtbase_es.qm; package qt6-translations-l10n).

namespace korva::ui {

// Installs the catalogue of `language` (1 Portuguese, 2 Spanish, 3 English:
// Qt's own texts) on the application, replacing the one installed before.
// Returns false when there is no application or the catalogue is missing.
bool useQtTranslation(int language);
// Removes the catalogue installed by useQtTranslation.
void dropQtTranslation();

}  // namespace korva::ui
