/*
 * Implements the plain lookup dialog: a tool bar with OK and Cancel, an optional search panel, and
 * a grid bound to Query. The caller sets Query's statement, ResultField and WordSearch, then calls
 * Open. showEvent shows or hides the search panel, sets the WordSearch parameter and reopens
 * Query, and each search does the same with the typed pattern. Buttons, menu actions, keys and
 * double-clicks all lead to the same accept, reject or search paths, each run through ui::guarded.
 * Open copies the chosen row into Results before it closes Query.
 */
#include "lookup/C_PesquisaGlobal.h"

#include "lookup/internal/lookup_texts.h"

#include "lookup/internal/OrdenaPorColuna.h"
#include "lookup/internal/lookup_grid.h"
#include "lookup/lookup_statement.h"
#include "lookup/internal/lookup_widgets.h"
#include "platform/data/query.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : QDialog(parent), Query(new data::TQuery(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(426, 336);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->setFetchOnDemand(true);

    // toolBarPanel stores the tool bar it creates through &ToolBar1, so ToolBar1 is set from this
    // line on, before any button is added to it.
    Panel_ToolBar = toolBarPanel(this, QStringLiteral("ToolBar1"), &ToolBar1);
    B_OK = toolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"),
                      QStyle::SP_DialogApplyButton);
    B_Cancela = toolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                           QStyle::SP_DialogCancelButton);
    ToolBar1->addSeparator();
    B_Tabela = toolButton(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"),
                          QStyle::SP_FileDialogDetailedView);
    setToolButtonVisible(ToolBar1, B_Tabela, false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(
        QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(
        QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    // The box starts out holding "%", but showEvent clears it before the dialog appears.
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // Not auto-default, so Return is not taken by the dialog's default-button handling;
    // keyPressEvent decides what Return does.
    B_Pesquisa->setAutoDefault(false);
    auto *modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch();
    auto *box = new QHBoxLayout;
    box->addWidget(Word_Search, 1);
    box->addWidget(B_Pesquisa);
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->addLayout(modes);
    panel->addLayout(box);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = menuAction(PopupMenu2, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                            QKeySequence(Qt::Key_Return));
    // A right-click on the panel opens PopupMenu2 through the customContextMenuRequested
    // connection at the end of the constructor.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);

    DBGrid1 = new grid::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(Query);
    fitColumnsOnEveryResult(DBGrid1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only the header's font is made bold; the grid cells keep the dialog's font.
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuAction(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                            QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = menuAction(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
                     QKeySequence(Qt::Key_Return));
    Cancela1 = menuAction(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                          QKeySequence(Qt::Key_Escape));
    new ui::FormTranslation(this, plainLookupTexts());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // Menu actions click the buttons instead of calling accept or reject directly, so every route
    // ends in the same button handler.
    connect(B_OK, &QToolButton::clicked, this, ui::guarded([this] { accept(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded([this] { reject(); }));
    connect(B_Pesquisa, &QPushButton::clicked, this, ui::guarded([this] { search(); }));
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded([this] { B_Pesquisa->click(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded([this] { B_OK->click(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded([this] { B_Cancela->click(); }));
    // Unlike B_Pesquisa, the panel menu's Localizar also moves focus to the grid after searching.
    connect(Pesquisar2, &QAction::triggered, this, ui::guarded([this] {
                search();
                DBGrid1->setFocus();
            }));
    connect(DBGrid1, &grid::DataGrid::titleClicked, this,
            ui::guarded([this](int column) { OrdenaPorColuna(DBGrid1, column); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { B_OK->click(); }));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint &p) {
                // The position arrives relative to the grid's viewport, so the viewport maps it to
                // screen coordinates.
                PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
            }));
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint &p) { PopupMenu2->popup(Panel1->mapToGlobal(p)); }));
}

// Query is closed on every exit. If execModal or reading the values throws, Query is closed and
// the exception is rethrown. On cancel the result stays a null QVariant and Results keeps the row
// of the previous accepted Open.
QVariant TF_PesquisaGlobal::Open()
{
    QVariant result;
    try {
        if (ui::prompter().execModal(*this) == QDialog::Accepted) {
            // ResultField is 1-based while currentValue takes a 0-based column: ResultField 1
            // reads column 0.
            result = currentValue(DBGrid1, ResultField - 1);
            // Results is filled only while Query is active, sized to its field count. Otherwise it
            // keeps its earlier contents.
            if (Query->active()) {
                Results.resize(Query->fieldCount());
                for (int i = 0; i < Query->fieldCount(); ++i)
                    Results[i] = currentValue(DBGrid1, i);
            }
        }
    } catch (...) {
        Query->close();
        throw;
    }
    Query->close();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // 1-based: with three fields, index 1 gives Results[0] and 3 gives Results[2], while 0 or 4
    // give a null QVariant.
    return index >= 1 && index <= Results.size() ? Results[index - 1] : QVariant();
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    // The base class handles the event first; the set-up then runs inside ui::guard.
    QDialog::showEvent(event);
    ui::guard([this] {
        Pesquisar1->setEnabled(WordSearch);
        // The box is cleared on every show, so the parameter is built from an empty text with the
        // selected mode.
        Word_Search->clear();
        Panel1->setVisible(WordSearch);
        if (WordSearch) {
            Word_Search->setFocus();
            Query->paramByName(QStringLiteral("WordSearch"))
                .setAsString(wordSearchPattern(Word_Search->text(), searchMode()));
        } else {
            DBGrid1->setFocus();
        }
        // Closing and then opening reruns the statement with the current parameter value, even
        // when Query was already active.
        Query->close();
        Query->open();
    });
}

SearchMode TF_PesquisaGlobal::searchMode() const
{
    // Contains is the fallback: it is used whenever neither StartsWith nor EndsWith is checked.
    return RadioButton2->isChecked()   ? SearchMode::StartsWith
           : RadioButton3->isChecked() ? SearchMode::EndsWith
                                       : SearchMode::Contains;
}

void TF_PesquisaGlobal::search()
{
    Query->paramByName(QStringLiteral("WordSearch"))
        .setAsString(wordSearchPattern(Word_Search->text(), searchMode()));
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::keyPressEvent(QKeyEvent *event)
{
    ui::guard([&] {
        // lookupKey gets the key, whether focus is inside the search panel, and the four actions.
        // Only when it returns false does QDialog's own key handling run.
        if (!lookupKey(event, Panel1->isAncestorOf(focusWidget()), Pesquisar2, OK1, Cancela1,
                       Pesquisar1))
            QDialog::keyPressEvent(event);
    });
}

}  // namespace korva::lookup
