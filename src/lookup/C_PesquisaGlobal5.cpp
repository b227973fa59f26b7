/*
 * Builds the newer word-search lookup on WordSearchDialog. The search line and the case radio
 * buttons sit side by side, and ROWID columns are hidden in the grid and removed from the column
 * list. Open shows the Localiza button and the search panel only for pgWordSearch, and records
 * that choice in Tag for showEvent. It then runs the dialog modally. A search reruns the statement
 * and then calls acceptSingleMatch.
 */
#include "lookup/C_PesquisaGlobal5.h"

#include "lookup/internal/lookup_grid.h"
#include "lookup/internal/lookup_widgets.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : WordSearchDialog({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                        QStringLiteral("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                        QStringLiteral("<>")},
                       parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);

    auto *radios = new QVBoxLayout;
    radios->setSpacing(0);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->addLayout(searchLine(), 1);
    panel->addLayout(radios);

    DBGrid1 = new grid::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setGrid(DBGrid1);
    hideRowIdColumns(DBGrid1);
    fitColumnsOnEveryResult(DBGrid1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    // Tab moves from the search box straight to the grid.
    setTabOrder(Word_Search, DBGrid1);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    reopen(wrappedStatement(SQL, OrderField));
    const bool searching = Style == pgWordSearch;
    setToolButtonVisible(ToolBar2, B_Localiza, searching);
    Panel1->setVisible(searching);
    Pesquisar1->setEnabled(searching);
    if (searching) {
        fillColumnList(DefaultField);
        // Finds the last entry whose text is ROWID in any letter case, such as "RowId"; -1 means
        // there is none.
        qsizetype rowId = -1;
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                rowId = i;
        if (rowId >= 0) {
            // Removing the selected entry would make the combo box select a neighbouring one.
            // Index -1 leaves no column selected instead.
            const bool wasSelected = ComboBox1->currentIndex() == rowId;
            ComboBox1->removeItem(static_cast<int>(rowId));
            if (wasSelected)
                ComboBox1->setCurrentIndex(-1);
        }
        selectOperator(DefaultOperator);
        // Tag 1 tells showEvent to put focus in the search box; 0 sends focus to the grid.
        Tag = 1;
    } else {
        Tag = 0;
    }
    return runModal(ResultField - 1);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    ui::guard([this] {
        if (Tag == 1) {
            Word_Search->setFocus();
            // Selecting the text lets new typing replace the previous search.
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
    });
}

void TF_PesquisaGlobal5::search()
{
    {
        ui::SqlWaitCursor wait;
        reopen(searchedStatement());
    }
    acceptSingleMatch();
}

}  // namespace korva::lookup
