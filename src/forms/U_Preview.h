#pragma once
// TF_Preview: the on-screen preview window of a generated report.

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace korva::report {
class Report;
class ReportViewer;
}  // namespace korva::report

namespace korva::lookup {
class TNumEdit;
}

namespace korva::ui {
class FormTranslation;
}

namespace korva::forms {

// The on-screen report viewer: a maximised window around the report engine's
// viewer, with print and close buttons, page navigation, a go-to-page box, a
// zoom list and keyboard scrolling from the go-to-page box.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Binds the report to the viewer and shows the window modally (through the
    // prompter); returns when it closes. The report must outlive the window.
    int Execute(report::Report *Report);

    report::ReportViewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;
    ui::FormTranslation *siLang_F_Preview = nullptr;
    QToolBar *ToolBar1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QAction *ToolButton7;  // divider
    QFrame *Panel4;
    QFrame *Panel2;
    QLabel *Label2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    lookup::TNumEdit *NumEdit1;
    QFrame *Panel3;
    QLabel *Label3;
    QComboBox *AdrockComboBox1;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *Sair1;

    bool IsExecuted() const { return Executed; }

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void ppViewer1PageChange(int page);
    void ppViewer1StatusChange(const QString &text);
    void AdrockComboBox1Change();
    void translateZoomItems();
    void NumEdit1Enter();
    void NumEdit1Exit();
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void GenerationFinished(bool completed);

    void BuildToolBar();
    void BuildPopupMenu();

    bool Executed = false;
};

// The preview window on show, while one is open (the report base's Preview).
extern TF_Preview *F_Preview;

}  // namespace korva::forms
