#pragma once
// The captions of the billing layouts in the dispatcher's language. The
// layouts are designed in Portuguese; Spanish and English readers get
// their own words for the same captions.
#include <QString>

namespace korva::report {
class Report;
}

namespace korva::billing {

// Before each generation, every caption of the layout that has a
// translation is set in the active language (Portuguese restores the
// design text).
void attachLayoutTexts(report::Report &layout);

// Whether a caption, as a layout writes it in Portuguese, has its Spanish
// and English words here.
bool hasLayoutTranslation(const QString &caption);

// "Usuário: " in the active language, before the user name.
QString userCaption();

}  // namespace korva::billing
