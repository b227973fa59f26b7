/*
 * Supplies the table of lookup-dialog factories and the object name for each lookup slot.
 * lookupDialogFactories returns four value-initialized entries. A LookupSlot value outside the
 * four cases falls through to an empty name.
 */
#include "library/lookup_dialog_slots.h"

namespace korva::library {

std::array<LookupDialogFactory, 4> lookupDialogFactories()
{
    // TF_PesquisaGlobal, TF_PesquisaGlobal2, TF_PesquisaGlobal5 and
    // TF_PesquisaGlobal5Report are not built yet.
    return {};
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
    return "";
}

}  // namespace korva::library
