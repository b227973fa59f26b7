#pragma once
// Creation of the four shared lookup dialogs (F_PesquisaGlobal,
// F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report). The
// library creates and frees them in their places of the load and release
// order; a slot without a factory stays empty.
#include <QWidget>

#include <array>
#include <functional>

namespace korva::plugin {

enum class LookupSlot { PesquisaGlobal, PesquisaGlobal2, PesquisaGlobal5, PesquisaGlobal5Report };
inline constexpr std::array<LookupSlot, 4> kLookupSlots{
    LookupSlot::PesquisaGlobal, LookupSlot::PesquisaGlobal2, LookupSlot::PesquisaGlobal5,
    LookupSlot::PesquisaGlobal5Report};

using LookupDialogFactory = std::function<QWidget *()>;

// One factory per slot, in kLookupSlots order.
std::array<LookupDialogFactory, 4> lookupDialogFactories();

const char *lookupSlotName(LookupSlot slot);

}  // namespace korva::plugin
