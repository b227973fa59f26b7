/*
 * Gives each lookup slot a factory that allocates its dialog, and gives each slot the object name
 * that dialog receives. Both answer in kLookupSlots order.
 */
#include "plugin/internal/lookup_dialog_slots.h"

#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"

namespace korva::plugin {

std::array<LookupDialogFactory, 4> lookupDialogFactories()
{
    // Each factory allocates a new parentless widget on every call; the caller owns it.
    return {[]() -> QWidget * { return new lookup::TF_PesquisaGlobal; },
            []() -> QWidget * { return new lookup::TF_PesquisaGlobal2; },
            []() -> QWidget * { return new lookup::TF_PesquisaGlobal5; },
            []() -> QWidget * { return new lookup::TF_PesquisaGlobal5Report; }};
}

const char *lookupSlotName(LookupSlot slot)
{
    switch (slot) {
    case LookupSlot::PesquisaGlobal:
        return "F_PesquisaGlobal";
    case LookupSlot::PesquisaGlobal2:
        return "F_PesquisaGlobal2";
    case LookupSlot::PesquisaGlobal5:
        return "F_PesquisaGlobal5";
    case LookupSlot::PesquisaGlobal5Report:
        return "F_PesquisaGlobal5Report";
    }
    // This is reached only for a value outside the four enumerators.
    return "";
}

}  // namespace korva::plugin
