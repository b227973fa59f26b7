/*
 * Looks up the captions of the standard message dialogs and the texts of their buttons in fixed
 * three-column tables, choosing the column by language number. Every lookup goes through pick(),
 * so an out-of-range language falls back to the first column. A kind or button with no row yields
 * an empty string.
 */
#include "platform/ui/internal/dialog_texts.h"

#include <array>

namespace korva::ui {
namespace {

using Texts = std::array<const char *, 3>;  // Portuguese, Spanish, English

const char *pick(const Texts &t, int language)
{
    // Maps language 1..3 to index 0..2; any other value, such as 0 or 4, picks index 0.
    const int i = (language >= 1 && language <= 3) ? language - 1 : 0;
    return t[static_cast<std::size_t>(i)];
}

}  // namespace

QString dialogCaption(MessageKind kind, int language)
{
    static const Texts warning{"Warning", "Advertencia", "Warning"};
    static const Texts error{"Error", "Error", "Error"};
    static const Texts information{"Information", "Información", "Information"};
    static const Texts confirm{"Confirm", "Confirmar", "Confirm"};
    switch (kind) {
    case MessageKind::Warning:
        return QString::fromUtf8(pick(warning, language));
    case MessageKind::Error:
        return QString::fromUtf8(pick(error, language));
    case MessageKind::Information:
        return QString::fromUtf8(pick(information, language));
    case MessageKind::Confirmation:
        return QString::fromUtf8(pick(confirm, language));
    // Custom has no standard caption and falls through to the empty result.
    case MessageKind::Custom:
        break;
    }
    return {};
}

QString buttonText(Button button, int language)
{
    struct Row {
        Button button;
        Texts texts;
    };
    // '&' marks the mnemonic letter Qt underlines on the button. Rows are searched one by one for
    // an exact match, so a combined Button value such as Yes|No matches no row and yields an empty
    // string.
    static const Row rows[] = {
        {Button::Yes, {"&Yes", "&Sí", "&Yes"}},
        {Button::No, {"&No", "&No", "&No"}},
        {Button::Ok, {"OK", "OK", "OK"}},
        {Button::Cancel, {"Cancel", "Cancelar", "Cancel"}},
        {Button::Abort, {"&Abort", "&Abortar", "&Abort"}},
        {Button::Retry, {"&Retry", "&Reintente", "&Retry"}},
        {Button::Ignore, {"&Ignore", "&Pasar por alto", "&Ignore"}},
        {Button::All, {"&All", "&Todo", "&All"}},
        {Button::NoToAll, {"N&o to All", "N&o a todo", "N&o to All"}},
        {Button::YesToAll, {"Yes to &All", "Sí &a todo", "Yes to &All"}},
        {Button::Help, {"&Help", "&Ayudar", "&Help"}},
    };
    for (const Row &r : rows)
        if (r.button == button)
            return QString::fromUtf8(pick(r.texts, language));
    return {};
}

}  // namespace korva::ui
