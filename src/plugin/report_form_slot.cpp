/*
 * Builds the billing report dialog with a callback that reads the shared lookup global on every
 * call, so the callback yields null once that dialog is freed.
 */
#include "plugin/internal/report_form_slot.h"

#include "plugin/internal/plugin.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "billing/form/U_RFaturamentoAgente.h"

namespace korva::plugin {

QDialog *createReportForm(QWidget *parent)
{
    return new billing::TF_RFaturamentoAgente(
        [] { return qobject_cast<lookup::TF_PesquisaGlobal5 *>(F_PesquisaGlobal5.data()); },
        parent);
}

}  // namespace korva::plugin
