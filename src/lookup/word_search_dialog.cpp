/*
 * Builds the word-search lookup dialog in code and drives its search, sort and accept flow. The
 * constructor creates the query, tool bar, search line and pop-up menus, and wires every signal
 * through ui::guarded. setGrid attaches the grid to that query and sets grid_, which the grid
 * handlers and runModal then use. searchedStatement swaps the WHERE line between the statement's
 * markers, and runModal shows the dialog and returns the chosen row's value, closing the query
 * however the modal run ends.
 */
#include "lookup/word_search_dialog.h"

#include "lookup/internal/lookup_texts.h"

#include "lookup/internal/lookup_grid.h"
#include "lookup/internal/lookup_widgets.h"
#include "lookup/internal/match_count.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/prompter.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

WordSearchDialog::WordSearchDialog(const QStringList &operators, QWidget *parent)
    : QDialog(parent), Query(new data::TQuery(this))
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->setFetchOnDemand(true);

    Panel_ToolBar = toolBarPanel(this, QStringLiteral("ToolBar2"), &ToolBar2);
    B_OK = toolButton(ToolBar2, QStringLiteral("B_OK"), QStringLiteral("&OK"),
                      QStyle::SP_DialogApplyButton);
    B_Cancela = toolButton(ToolBar2, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                           QStyle::SP_DialogCancelButton);
    ToolBar2->addSeparator();
    B_Localiza = toolButton(ToolBar2, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                            QStyle::SP_FileDialogContentsView);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // Stays disabled until Word_Search holds text; the textChanged handler keeps it in step.
    B_Localiza->setEnabled(false);
    B_Tabela = toolButton(ToolBar2, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"),
                          QStyle::SP_FileDialogDetailedView);
    setToolButtonVisible(ToolBar2, B_Tabela, false);  // hidden, no action

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The combo shows translated labels but keeps the Portuguese names as data, which
    // searchedStatement passes on to predicate.
    translateOperators(ComboBox2, operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Upper case is the default, so an untouched dialog compares Upper of the column with the
    // upper-cased value.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    searchLine_ = new QHBoxLayout;
    searchLine_->addWidget(ComboBox1, 2);
    searchLine_->addWidget(ComboBox2, 1);
    searchLine_->addWidget(Word_Search, 3);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // F3 is also handled in keyPressEvent, which triggers Pesquisar1 only while it is enabled.
    Pesquisar1 = menuAction(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"),
                            QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = menuAction(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
                     QKeySequence(Qt::Key_Return));
    Cancela1 = menuAction(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                          QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuAction(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                            QKeySequence(Qt::Key_Return));

    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { accept(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { reject(); }));
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded([this] { search(); }));
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded([this] { search(); }));
    // The menu items click the tool buttons instead of calling accept or reject, so both paths run
    // the same handlers.
    connect(OK1, &QAction::triggered, this, ui::guarded([this] { B_OK->click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this] { B_Cancela->click(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            ui::guarded([this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); }));
    // The component names in wordSearchTexts match the object names set above, so renaming a
    // widget needs the same change there.
    new ui::FormTranslation(this, wordSearchTexts());
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        Word_Search, &QWidget::customContextMenuRequested, this,
        ui::guarded([this](const QPoint &p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); }));
}

// Forwards to predicate, so an unknown operator throws std::invalid_argument.
QString WordSearchDialog::Predicado(const QString &operador, const QString &valor) const
{
    return predicate(operador, valor);
}

void WordSearchDialog::setGrid(grid::DataGrid *grid)
{
    grid_ = grid;
    // The grid now shows this dialog's query; the connections below are made on every call, so
    // setGrid is meant to run once per dialog.
    grid->setQuery(Query);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Localizar1, &QAction::triggered, this, ui::guarded([this] { locate(grid_); }));
    connect(grid, &grid::DataGrid::titleClicked, this,
            ui::guarded([this](int column) { titleClick(column); }));
    connect(grid, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { rowDoubleClick(); }));
    connect(grid, &QWidget::customContextMenuRequested, this, ui::guarded([this](const QPoint &p) {
                PopupMenu1->popup(grid_->viewport()->mapToGlobal(p));
            }));
}

void WordSearchDialog::reopen(const QStringList &lines)
{
    // Closed before the SQL changes and opened after it; an error from open reaches the caller.
    Query->close();
    Query->setSql(lines);
    Query->open();
}

void WordSearchDialog::fillColumnList(int defaultField)
{
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());
    selectColumn(defaultField);
}

void WordSearchDialog::selectColumn(int defaultField)
{
    // defaultField is 1-based: with 4 fields, 4 selects index 3, while 0 or 5 clears the selection
    // (-1).
    ComboBox1->setCurrentIndex(
        defaultField >= 1 && defaultField <= ComboBox1->count() ? defaultField - 1 : -1);
}

void WordSearchDialog::selectOperator(int defaultOperator)
{
    // Same 1-based rule as selectColumn.
    ComboBox2->setCurrentIndex(
        defaultOperator >= 1 && defaultOperator <= ComboBox2->count() ? defaultOperator - 1 : -1);
}

QVariant WordSearchDialog::runModal(int column)
{
    QVariant result;
    try {
        // Only an accepted dialog yields a value; a rejected one leaves result Null.
        if (ui::prompter().execModal(*this) == QDialog::Accepted)
            result = currentValue(grid_, column);
    } catch (...) {
        // The query is closed on every exit, and the exception is rethrown unchanged.
        Query->close();
        throw;
    }
    Query->close();
    return result;
}

QStringList WordSearchDialog::searchedStatement() const
{
    const CaseMode mode = RadioMaiuscula->isChecked()   ? CaseMode::Upper
                          : RadioMinuscula->isChecked() ? CaseMode::Lower
                                                        : CaseMode::Identical;
    // Works on a copy of the SQL lines, so the query is untouched until it is reopened; without
    // both markers the copy comes back unchanged.
    QStringList lines = Query->sql();
    replaceWhereLine(lines, whereLine(ComboBox1->currentText(), mode, operatorName(ComboBox2),
                                      Word_Search->text()));
    return lines;
}

void WordSearchDialog::acceptSingleMatch()
{
    // One match accepts the dialog at once, no match returns quietly, and several end the handling
    // through ui::abortSilently.
    switch (countMatches(*Query)) {
    case MatchCount::None:
        return;
    case MatchCount::One:
        B_OK->click();
        return;
    case MatchCount::Several:
        ui::abortSilently();
    }
}

void WordSearchDialog::titleClick(int column)
{
    // Sorts ascending through sortByTitle; an error while reopening propagates to the guarded
    // handler.
    sortByTitle(grid_, column);
}

void WordSearchDialog::rowDoubleClick()
{
    B_OK->click();
}

void WordSearchDialog::locate(QWidget *grid)
{
    // The grid gets focus only if the dialog is still shown after the search.
    search();
    if (isVisible())
        grid->setFocus();
}

bool WordSearchDialog::enterSearches(QWidget *focus) const
{
    // Enter searches only from the search text box; with the focus anywhere else it accepts the
    // current row.
    return focus == Word_Search;
}

void WordSearchDialog::keyPressEvent(QKeyEvent *event)
{
    // Keys that lookupKey leaves alone go to QDialog's default handling, inside ui::guard like the
    // other handlers.
    ui::guard([&] {
        if (!lookupKey(event, enterSearches(focusWidget()), Localizar1, OK1, Cancela1, Pesquisar1))
            QDialog::keyPressEvent(event);
    });
}

}  // namespace korva::lookup
