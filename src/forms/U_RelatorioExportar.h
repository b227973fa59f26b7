#pragma once
// TF_RelatorioExportar: the "Exportar" window, where the user picks the
// format (spreadsheet or PDF) and the file of a report's data. It writes
// nothing itself: a hidden report form of its own (F_Print_Form5, living as
// long as the window) does, with its exportar_excel2 or exportar_pdf, so
// each spreadsheet saved from one window adds one more empty worksheet.
//
// "&Salvar" (B_Localiza) takes the path as typed: the spreadsheet goes to
// exactly that name, the PDF to that name followed by ".pdf". The window
// stays open after a save.
#include "forms/C_Consult_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace korva::data {
class TQuery;
}
namespace korva::report {
class Report;
}

namespace korva::ui {
class FormTranslation;
}

namespace korva::forms {

class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the caller before showing.
    data::TQuery *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;  // kept, not used here

    QLabel *Label1;
    QComboBox *cxComboFormaExportar;  // "Excel", "PDF"
    QLabel *Label11;
    QLineEdit *caminho;
    QToolButton *b_arquivo;
    ui::SaveFileRequest SaveDialog1;
    TF_Print_Form5 *F_Print_Form5 = nullptr;  // the hidden report form
    ui::FormTranslation *siLang_F_RelatorioExportar = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void b_arquivoClick();
    void B_LocalizaClick() override;
};

}  // namespace korva::forms
