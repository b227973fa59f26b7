#pragma once
// The report form that Ex_F_RFaturamentoAgente opens: a new billing report
// window whose lookups use the library's shared F_PesquisaGlobal5.
#include <QDialog>

namespace korva::plugin {

QDialog *createReportForm(QWidget *parent = nullptr);

}  // namespace korva::plugin
