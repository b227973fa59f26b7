/*
 * Builds the older word-search lookup on WordSearchDialog, adding its own Pesquisar button, a
 * two-row search panel and the grid. Open reruns the caller's statement through wrappedStatement
 * and shows the search panel only for pgWordSearch. In that case it also fills the column and
 * operator choices, then runs the dialog modally for column ResultField. A search reruns the
 * statement built from the current choices under a wait cursor; choosing a row is left to the
 * user.
 */
#include "lookup/C_PesquisaGlobal2.h"

#include "lookup/internal/lookup_texts.h"

#include "lookup/internal/lookup_grid.h"
#include "lookup/internal/lookup_widgets.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

// The same nine operators as TF_PesquisaGlobal5, but with "Contendo" first. The dialog base
// receives them in this order.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : WordSearchDialog({QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                        QStringLiteral("Finalizado"), QStringLiteral("="), QStringLiteral("<"),
                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                        QStringLiteral("<>")},
                       parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);
    // This dialog's Open does not show B_Localiza again; only TF_PesquisaGlobal5's Open changes
    // its visibility.
    setToolButtonVisible(ToolBar2, B_Localiza, false);
    Pesquisar1->setText(QStringLiteral("&Pesquisar"));
    Localizar1->setText(QStringLiteral("&Localizar"));

    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    // The button goes at the end of the search line that WordSearchDialog provides.
    searchLine()->addWidget(B_Pesquisa);
    new ui::FormTranslation(this, pesquisaGlobal2Texts());
    auto *radios = new QHBoxLayout;
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    radios->addStretch();
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->addLayout(searchLine());
    panel->addLayout(radios);
    // PopupMenu2 belongs to the search panel, not to the search box.
    Word_Search->setContextMenuPolicy(Qt::DefaultContextMenu);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint &p) { PopupMenu2->popup(Panel1->mapToGlobal(p)); }));

    DBGrid1 = new grid::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setGrid(DBGrid1);
    fitColumnsOnEveryResult(DBGrid1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    connect(B_Pesquisa, &QPushButton::clicked, this, ui::guarded([this] { search(); }));
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    // ResultField is 1-based and runModal takes a 0-based column: ResultField 2 reads column 1.
    reopen(wrappedStatement(SQL));
    const bool searching = Style == pgWordSearch;
    Panel1->setVisible(searching);
    Pesquisar1->setEnabled(searching);
    // The column and operator defaults are set only when the search panel is shown.
    if (searching) {
        fillColumnList(DefaultField);
        selectOperator(DefaultOperator);
    }
    return runModal(ResultField - 1);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    ui::guard([this] {
        // isHidden checks the panel's own hidden flag set in Open. That flag is correct even when
        // the dialog itself is not yet visible.
        if (!Panel1->isHidden())
            Word_Search->setFocus();
        else
            DBGrid1->setFocus();
    });
}

bool TF_PesquisaGlobal2::enterSearches(QWidget *focus) const
{
    // Enter searches only when focus is inside Panel1; a null focus widget never searches.
    return focus && Panel1->isAncestorOf(focus);
}

void TF_PesquisaGlobal2::search()
{
    // The wait cursor lasts until reopen returns.
    ui::SqlWaitCursor wait;
    reopen(searchedStatement());
}

}  // namespace korva::lookup
