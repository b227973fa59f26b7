#pragma once
// TF_Consult_Form5: search and list windows. Adds the maximise box and the
// buttons B_Localiza, b_detalhe, b_imprime and b_grafico (hidden) after
// B_Sair, and CliqueTitulo, the handler a descendant connects to its grid's
// title clicks to sort the grid's query by that column.
#include "forms/C_Form5.h"
#include "platform/ui/prompter.h"

namespace korva::grid {
class DataGrid;
}

namespace korva::forms {

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QWidget *ToolButton1;  // divider
    QToolButton *B_Localiza;
    QToolButton *b_detalhe;
    QToolButton *b_imprime;
    QToolButton *b_grafico;
    ui::PrintRequest PrintDialog1;

    // Takes the focus from every control, so a control being edited posts
    // its value. Descendants call it first and then search.
    virtual void B_LocalizaClick();
    // Orders the grid's query by the field of the clicked column and opens
    // it again (the marker lines of title_sort.h).
    virtual void CliqueTitulo(grid::DataGrid *Grid, int Column);
};

}  // namespace korva::forms
