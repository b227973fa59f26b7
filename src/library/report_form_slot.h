#pragma once
// The report form that Ex_F_RFaturamentoAgente opens. Until the billing
// report form exists the slot creates a plain window with the report's
// caption that says so; the report form replaces createReportForm's body.
#include <QDialog>

namespace korva::library {

QDialog *createReportForm(QWidget *parent = nullptr);

}  // namespace korva::library
