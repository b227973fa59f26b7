/*
 * Creates the billing report dialog with a callback that reads F_PesquisaGlobal5 each time it
 * runs. qobject_cast yields null when that object is absent or is not a TF_PesquisaGlobal5.
 */
#include "library/report_form_slot.h"

#include "library/library.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "report_form/U_RFaturamentoAgente.h"

namespace korva::library {

QDialog *createReportForm(QWidget *parent)
{
    return new reports::TF_RFaturamentoAgente(
        [] { return qobject_cast<lookup::TF_PesquisaGlobal5 *>(F_PesquisaGlobal5.data()); },
        parent);
}

}  // namespace korva::library
