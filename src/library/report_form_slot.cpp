#include "library/report_form_slot.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korva::library {

QDialog *createReportForm(QWidget *parent)
{
    auto *form = new QDialog(parent);
    form->setObjectName(QStringLiteral("F_RFaturamentoAgente"));
    form->setWindowTitle(QStringLiteral("Faturamento por Agente de Venda (Pedido)"));
    auto *text = new QLabel(
        QStringLiteral("O relatório \"Faturamento por Agente de Venda (Pedido)\" ainda não foi "
                       "construído nesta versão da biblioteca."));
    text->setObjectName(QStringLiteral("L_Pendente"));
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(text);
    form->resize(420, 140);
    return form;
}

}  // namespace korva::library
