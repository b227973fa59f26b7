/*
 * Wraps a caller's statement in a lookup whose columns, search filters, ordering and row ticks all
 * act on the one Query. Open calls prepare, which reopens the base statement and then builds the
 * grid columns and the column combo from the query's field names. Open then runs the dialog
 * modally. Showing the dialog runs the first search. After that, search, titleClick,
 * rowDoubleClick and setTicks reopen or edit Query while the dialog is up. On acceptance,
 * addChosenKeys reads the key column from the rows still in Query. Open then resets
 * parametrosPesquisa and closes the query, whether it returns or throws.
 */
#include "lookup/C_PesquisaGlobal5Report.h"

#include "lookup/internal/lookup_grid.h"
#include "lookup/internal/lookup_texts.h"
#include "lookup/internal/lookup_widgets.h"
#include "lookup/internal/match_count.h"
#include "platform/data/query.h"
#include "platform/data/value_text.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::lookup {

namespace {

// Name of the tick column. prepare compares it against upper-cased field names and titleClick
// compares it case-insensitively, so a lower-case "sel" from the statement is treated the same
// way.
const QString kSel = QStringLiteral("SEL");

// Selected rows white on dark blue; inactive rows red while the active
// filter is offered; the rest black.
class RowPainter : public QStyledItemDelegate {
public:
    explicit RowPainter(TF_PesquisaGlobal5Report *dialog)
        : QStyledItemDelegate(dialog), dialog_(dialog)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor selected(10, 36, 106);
        option->palette.setColor(QPalette::Highlight, selected);
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
        // rowInactive reads the query by the view's row number, so this relies on grid row N being
        // query row N.
        const bool inactive = !dialog_->pnlAtivo->isHidden() && dialog_->rowInactive(index.row());
        option->palette.setColor(QPalette::Text, inactive ? Qt::red : Qt::black);
    }

private:
    TF_PesquisaGlobal5Report *dialog_;
};

QToolButton *flatButton(QWidget *parent, const QString &name, const QString &hint,
                        QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : WordSearchDialog({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                        QStringLiteral("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                        QStringLiteral("<>")},
                       parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    // With cached updates, the SEL ticks posted by setTicks and rowDoubleClick stay in the query's
    // local copy of the result, where addChosenKeys reads them back.
    Query->setCachedUpdates(true);

    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *active = new QHBoxLayout(pnlAtivo);
    active->setContentsMargins(0, 0, 0, 0);
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch();
    auto *radios = new QVBoxLayout;
    radios->setSpacing(0);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    auto *left = new QVBoxLayout;
    left->addLayout(searchLine());
    left->addWidget(pnlAtivo);
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->addLayout(left, 1);
    panel->addLayout(radios);

    cxGrid1DBTableView1 = new grid::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    setGrid(cxGrid1DBTableView1);
    cxGrid1DBTableView1->setItemDelegate(new RowPainter(this));

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = flatButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                   QStringLiteral("Selecionar Todos"), QStyle::SP_DialogYesButton);
    b_DesmarcarTodos = flatButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                  QStringLiteral("Desmarcar Todos"), QStyle::SP_DialogNoButton);
    b_InverterSelecao = flatButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                   QStringLiteral("Inverter Seleção"), QStyle::SP_BrowserReload);
    new ui::FormTranslation(this, reportLookupTexts());
    auto *bottom = new QHBoxLayout(pnlMultiplasSelecao);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->addWidget(b_SelecionarTodos);
    bottom->addWidget(b_DesmarcarTodos);
    bottom->addWidget(b_InverterSelecao);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(pnlMultiplasSelecao);

    // Each checkbox click reruns the whole search. search itself refuses to run when both boxes
    // end up unchecked.
    connect(chkAtivos, &QCheckBox::clicked, this, ui::guarded([this] { search(); }));
    connect(chkInativos, &QCheckBox::clicked, this, ui::guarded([this] { search(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { setTicks(Ticks::All); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            ui::guarded([this] { setTicks(Ticks::None); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            ui::guarded([this] { setTicks(Ticks::Invert); }));
    // Starts from the defaults: ResultField 1, DefaultField 2, DefaultOperator 3, no statement,
    // single selection and no active column.
    LimpaParametros();
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::MontaConsulta()
{
    // search calls this first, before it builds its own lines, so every search starts from the
    // caller's statement wrapped by reportStatement.
    reopen(reportStatement(parametrosPesquisa.Sql));
}

void TF_PesquisaGlobal5Report::prepare()
{
    TParametrosPesquisa &p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multi);
    // The active column is guessed with a substring test on the whole upper-cased statement, so
    // any occurrence of ATIVO in the text (a word such as INATIVO included) selects a column named
    // ATIVO.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    // The query must be open here, because the field names read below come from it.
    MontaConsulta();
    setToolButtonVisible(ToolBar2, B_Localiza, true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);

    // The grid: the tick column (multi-selection only), then every result
    // column but SEL and the active flag, which paints rows instead.
    const QStringList names = Query->fieldNames();
    std::vector<grid::GridColumn> columns;
    if (multi) {
        grid::GridColumn tick;
        tick.field = kSel;
        tick.caption = QString(u' ');
        tick.width = 41;
        tick.alignment = Qt::AlignCenter;
        tick.checkBox = true;
        columns.push_back(tick);
    }
    ComboBox1->clear();
    // The active column goes into neither the combo nor the grid. In multi-selection mode SEL goes
    // into the combo but not the grid (it is removed from the combo further down). In single mode
    // SEL is an ordinary column.
    for (const QString &name : names) {
        const QString upper = name.toUpper();
        if (upper == p.nomeCampoAtivo.toUpper())
            continue;
        ComboBox1->addItem(name);
        if (multi && upper == kSel)
            continue;
        grid::GridColumn c;
        c.field = name;
        c.alignment = Qt::AlignVCenter | Qt::AlignLeft;
        columns.push_back(c);
    }
    // Counted before SEL is removed from the combo. For example, SEL, CODIGO and NOME give a count
    // of 3, so the columns stretch; a fourth field switches to interactive widths sized to their
    // contents.
    const bool fit = ComboBox1->count() > 3;
    // Narrows the first data column, which is index 1 when the tick column sits at 0. A
    // multi-selection grid holding only the tick column has size 1, so nothing is narrowed.
    if (!columns.empty() && columns.size() > (multi ? 1u : 0u))
        columns[multi ? 1 : 0].width = 50;
    cxGrid1DBTableView1->setColumns(std::move(columns));
    QHeaderView *header = cxGrid1DBTableView1->horizontalHeader();
    header->setSectionResizeMode(fit ? QHeaderView::Interactive : QHeaderView::Stretch);
    if (fit)
        cxGrid1DBTableView1->resizeColumnsToContents();
    if (multi) {
        // Set after the header-wide mode so the tick column stays fixed at 41 pixels in both the
        // stretch and interactive cases.
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, 41);
        const int sel = ComboBox1->findText(kSel, Qt::MatchFixedString);
        if (sel >= 0)
            ComboBox1->removeItem(sel);
    }
    // Applied only after SEL has left the combo, so the defaults index the final list of columns.
    // Tag 1 makes showEvent focus the search box.
    selectColumn(p.DefaultField.toInt());
    selectOperator(p.DefaultOperator.toInt());
    Tag = 1;
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // A statement or a key that cannot be read is the caller's error (shown
    // by the application's handler), never an empty or shorter list: the
    // parameters are reset and the query closed either way.
    std::unique_ptr<QStringList> keys;
    try {
        prepare();
        if (ui::prompter().execModal(*this) == QDialog::Accepted) {
            // The list is created only on acceptance, so a null result means cancelled. An
            // accepted but empty query gives an empty list.
            keys = std::make_unique<QStringList>();
            addChosenKeys(*keys);
        }
    } catch (...) {
        LimpaParametros();
        Query->close();
        throw;
    }
    LimpaParametros();
    Query->close();
    return keys;
}

void TF_PesquisaGlobal5Report::addChosenKeys(QStringList &keys)
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    // ResultField is 1-based. In single mode 1 becomes field 0; in multi-selection mode 1 is used
    // as is and reads field 1.
    const int keyColumn = parametrosPesquisa.ResultField.toInt() - (multi ? 0 : 1);
    if (!Query->active() || Query->isEmpty())
        return;
    if (!multi) {
        keys << Query->fields(keyColumn).asString();
        return;
    }
    data::TField &sel = Query->fieldByName(kSel);
    // When countMatches reports exactly one match, that current row's key is returned whether it
    // is ticked or not.
    if (countMatches(*Query) == MatchCount::One) {
        keys << Query->fields(keyColumn).asString();
        return;
    }
    // Walks every cached row and keeps only those whose SEL is 1. Null and any other value are
    // skipped. The walk leaves the cursor past the last row.
    for (Query->first(); !Query->eof(); Query->next()) {
        if (sel.asInteger() == 1)
            keys << Query->fields(keyColumn).asString();
    }
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    ui::guard([this] {
        if (Tag == 1) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else {
            cxGrid1DBTableView1->setFocus();
        }
        // Every showing starts with only the active records listed, whatever the boxes held
        // before.
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
        // The first search runs before the modal loop has started: a single
        // match is accepted from inside that loop, or it would never end.
        firstSearch_ = true;
        // The destructor clears firstSearch_ even when search throws, so later searches never take
        // the deferred-accept path.
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{firstSearch_};
        search();
    });
}

void TF_PesquisaGlobal5Report::search()
{
    // With the filter panel shown and both boxes unchecked, only a message is shown and the
    // current result stays as it is.
    if (!pnlAtivo->isHidden() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageDlg(ui::inLanguage("Informe uma das situações, \"Ativo\" ou \"Inativo\" !",
                                      "Informe una de las situaciones, \"Activo\" o "
                                      "\"Inactivo\".",
                                      "Choose one of the states, \"Active\" or \"Inactive\"."),
                       ui::MessageKind::Information, ui::Button::Ok, this);
        return;
    }
    MontaConsulta();
    {
        ui::SqlWaitCursor wait;
        QStringList lines = searchedStatement();
        if (!pnlAtivo->isHidden()) {
            // One filter line is always appended while the panel is shown: "= 1" for active only,
            // "= 0" for inactive only, and an empty line when both are ticked.
            const QString flag = grid::quotedName(parametrosPesquisa.nomeCampoAtivo);
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        reopen(lines);
    }
    if (firstSearch_ && countMatches(*Query) == MatchCount::One) {
        // The click is queued until the modal loop runs. Using B_OK as the context object drops
        // the click if the button is gone, and isVisible skips it if the dialog has already
        // closed.
        QTimer::singleShot(0, B_OK, [this] {
            if (isVisible())
                B_OK->click();
        });
        return;
    }
    acceptSingleMatch();
}

void TF_PesquisaGlobal5Report::titleClick(int column)
{
    // The statement ends with the active-filter line, so the ordering goes
    // after it; a search drops it again.
    const QString field = cxGrid1DBTableView1->fieldName(column);
    // The tick column and a column with no field name are not sortable.
    if (field.isEmpty() || field.compare(kSel, Qt::CaseInsensitive) == 0)
        return;
    ui::SqlWaitCursor wait;
    QStringList lines = Query->sql();
    // Replaces the previous ordering instead of stacking it. For example, clicking NOME and then
    // CODIGO leaves a single last line, ORDER BY with the quoted CODIGO.
    if (!lines.isEmpty() && lines.last().startsWith(QLatin1String("ORDER BY ")))
        lines.removeLast();
    lines << QStringLiteral("ORDER BY ") + grid::quotedName(field);
    reopen(lines);
}

void TF_PesquisaGlobal5Report::rowDoubleClick()
{
    if (!Query->active() || Query->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // Ticks the double-clicked row before OK, so multi-selection always returns at least that
        // row's key.
        Query->edit();
        Query->fieldByName(kSel).setValue(1);
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::setTicks(Ticks ticks)
{
    // Opens the query if needed. An empty result leaves nothing to tick.
    if (!Query->active())
        Query->open();
    if (Query->isEmpty())
        return;
    // The bookmark puts the cursor back on the row the user was on after the walk over every row.
    const data::TBookmark mark = Query->bookmark();
    data::TField &sel = Query->fieldByName(kSel);
    for (Query->first(); !Query->eof(); Query->next()) {
        Query->edit();
        switch (ticks) {
        case Ticks::All:
            sel.setValue(1);
            break;
        case Ticks::None:
            sel.setValue(0);
            break;
        case Ticks::Invert:
            // Invert maps 0 to 1, and null or any other value to 0. For example, 0, null and 1
            // become 1, 0 and 0.
            sel.setValue(sel.asInteger() == 0 && !sel.isNull() ? 1 : 0);
            break;
        }
        Query->post();
    }
    Query->gotoBookmark(mark);
}

bool TF_PesquisaGlobal5Report::rowInactive(int row) const
{
    const QString &flag = parametrosPesquisa.nomeCampoAtivo;
    // The field is looked up on every call, which happens for each painted cell. With no active
    // column name, no row is inactive.
    const data::TField *field = flag.isEmpty() ? nullptr : Query->findField(flag);
    // Any value whose text is not "1" counts as inactive, including null, 0 and 2.
    return field && data::valueText(Query->valueAt(row, field->index())) != QLatin1String("1");
}

}  // namespace korva::lookup
