/*
 * Wraps the report engine's viewer in a maximised dialog with a toolbar of exit, print, page and
 * zoom controls, a status line and a right-click menu whose shortcuts stay live while it is
 * closed. Execute hands the report to the viewer and runs the dialog modally; viewer signals flow
 * back to keep the page box and status label current. The go-to-page box is the keyboard hub: an
 * event filter routes its key presses into scrolling and paging, and the first time it takes focus
 * after each showing the pages are regenerated. Handlers run under ui::guard or ui::guarded, so
 * thrown errors, including generation errors rethrown in GenerationFinished, go to the
 * application's handler.
 */
#include "forms/U_Preview.h"

#include "lookup/NumEdit.h"
#include "platform/report/viewer/viewer.h"
#include "platform/ui/guard.h"
#include "platform/ui/language.h"
#include "platform/ui/prompter.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <exception>
#include <cmath>

namespace korva::forms {

// Starts null.
TF_Preview *F_Preview = nullptr;
namespace {

using report::ZoomMode;

// A simple printer glyph for the print button.
QIcon printerIcon()
{
    // The transparent fill leaves only the drawn shapes visible; the body is drawn after the
    // incoming sheet so it covers that sheet's lower edge, and the outgoing sheet is drawn last so
    // it sits on the body.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));  // paper in
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);  // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9));  // paper out
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26.5), QPointF(19, 26.5));
    return QIcon(pm);
}

// Builds the large captioned toolbar buttons (exit and print), each a fixed 65x50 with a 24-pixel
// icon above bold text.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption,
                        const QString &hint, const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(65, 50);
    // NoFocus lets a click leave keyboard focus where it was, for example in the go-to-page box.
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// Builds the small 25x25 page buttons from the parent's style icons; they take no focus, for the
// same reason as the toolbar buttons.
QToolButton *speedButton(QWidget *parent, const char *name, const QString &hint,
                         QStyle::StandardPixmap glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(glyph));
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QFrame *sunkenPanel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Each entry is keyed by an object name and a property, with texts in Portuguese, Spanish and
// English order; the entry with the empty object name carries the window title.
std::vector<ui::TranslationEntry> translations()
{
    std::vector<ui::TranslationEntry> t;
    auto add = [&t](const char *component, const char *property, const char *pt, const char *es,
                    const char *en) { ui::addTranslation(t, component, property, pt, es, en); };
    add("", "windowTitle", "Visualização", "Vista previa", "Preview");
    add("B_Sair", "text", "&Sair", "&Salir", "E&xit");
    add("B_Sair", "toolTip", "Fechar a janela", "Cierre la ventana", "Close the window");
    add("B_Imprime", "text", "&Imprime", "&Imprime", "&Print");
    add("B_Imprime", "toolTip", "Imprimir o relatório", "Imprimir el informe", "Print the report");
    add("Label2", "text", "Paginação", "Paginación", "Pages");
    add("Label3", "text", "Zoom", "Zoom", "Zoom");
    add("SpeedButton3", "toolTip", "Primeira página", "Primera página", "First page");
    add("SpeedButton4", "toolTip", "Página anterior", "Página anterior", "Previous page");
    add("SpeedButton5", "toolTip", "Próxima página", "Página siguiente", "Next page");
    add("SpeedButton6", "toolTip", "Última página", "Última página", "Last page");
    add("NumEdit1", "toolTip", "Ir para a página ...", "Ir a la página ...", "Go to page ...");
    add("Imprime1", "text", "Imprime", "Imprimir", "Print");
    add("Irparapgina1", "text", "Ir para página ...", "Ir a la página ...", "Go to page ...");
    add("Sair1", "text", "Sair", "Salir", "Exit");
    return t;
}

// The zoom list's first three items; the rest are percentages.
const char *const kZoomItems[3][3] = {
    {"Largura da Página", "Ancho de página", "Page width"},
    {"Página Inteira", "Página entera", "Whole page"},
    {"Tamanho Normal", "Tamaño normal", "Normal size"},
};

}  // namespace

// Widgets stack top to bottom with no margins or spacing: toolbar, viewer (the only stretching
// item), then a 15-pixel status strip.
TF_Preview::TF_Preview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(979, 692);
    setWindowState(Qt::WindowMaximized);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BuildToolBar();
    layout->addWidget(ToolBar1);

    // The viewer starts in page-width mode, which FormShow relies on when it selects the first
    // zoom item without applying it.
    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setPageSpacing(30);
    ppViewer1->setZoomMode(ZoomMode::PageWidth);
    layout->addWidget(ppViewer1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto *statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    QPalette black = L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(black);
    statusLayout->addWidget(L_Status);
    layout->addWidget(Panel1);

    // Every named widget and action exists by this point, before the FormTranslation is given a
    // table that refers to them by object name.
    BuildPopupMenu();
    siLang_F_Preview = new ui::FormTranslation(this, translations());
    // The first three zoom items are not in the translation table, so they are set here and again
    // on each language change.
    translateZoomItems();
    connect(&ui::languageDispatcher(), &ui::LanguageDispatcher::activeLanguageChanged, this,
            [this] { translateZoomItems(); });

    // Each handler goes through ui::guarded, so an exception it throws reaches the application's
    // handler instead of the event loop.
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this] { B_ImprimeClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this,
            ui::guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this,
            ui::guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this,
            ui::guarded([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this,
            ui::guarded([this] { SpeedButton6Click(); }));
    connect(ppViewer1, &report::ReportViewer::pageChanged, this,
            ui::guarded([this](int page) { ppViewer1PageChange(page); }));
    connect(ppViewer1, &report::ReportViewer::statusChanged, this,
            ui::guarded([this](const QString &text) { ppViewer1StatusChange(text); }));
    connect(ppViewer1, &report::ReportViewer::generationFinished, this,
            ui::guarded([this](bool completed) { GenerationFinished(completed); }));
    connect(AdrockComboBox1, &QComboBox::activated, this,
            ui::guarded([this] { AdrockComboBox1Change(); }));
    connect(NumEdit1, &lookup::TNumEdit::OnEnter, this, ui::guarded([this] { NumEdit1Enter(); }));
    connect(NumEdit1, &lookup::TNumEdit::OnExit, this, ui::guarded([this] { NumEdit1Exit(); }));
    // Routes NumEdit1's key presses through eventFilter before the box sees them.
    NumEdit1->installEventFilter(this);
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setMovable(false);
    ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar#ToolBar1 { border-bottom: 1px solid palette(dark); }"));

    B_Sair =
        toolButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                   style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Imprime = toolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                           QStringLiteral("Imprimir o relatório"), printerIcon());
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addWidget(B_Imprime);
    ToolButton7 = ToolBar1->addSeparator();
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(4, 2, 4, 2);
    groups->setSpacing(6);

    // Page navigation.
    Panel2 = sunkenPanel(Panel4, "Panel2");
    auto *nav = new QVBoxLayout(Panel2);
    nav->setContentsMargins(4, 1, 4, 2);
    nav->setSpacing(1);
    Label2 = new QLabel(QStringLiteral("Paginação"), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    nav->addWidget(Label2);
    auto *navRow = new QHBoxLayout;
    navRow->setSpacing(1);
    SpeedButton3 = speedButton(Panel2, "SpeedButton3", QStringLiteral("Primeira página"),
                               QStyle::SP_MediaSkipBackward);
    SpeedButton4 = speedButton(Panel2, "SpeedButton4", QStringLiteral("Página anterior"),
                               QStyle::SP_MediaSeekBackward);
    NumEdit1 = new lookup::TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    QFont boldFont = NumEdit1->font();
    boldFont.setBold(true);
    NumEdit1->setFont(boldFont);
    // The box does not scroll, so it is made wide enough for five digits.
    NumEdit1->setFixedSize(
        qMax(34, NumEdit1->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 14), 24);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    // Matches the viewer's first page until pageChanged updates it.
    NumEdit1->SetValue(1);
    SpeedButton5 = speedButton(Panel2, "SpeedButton5", QStringLiteral("Próxima página"),
                               QStyle::SP_MediaSeekForward);
    SpeedButton6 = speedButton(Panel2, "SpeedButton6", QStringLiteral("Última página"),
                               QStyle::SP_MediaSkipForward);
    navRow->addWidget(SpeedButton3);
    navRow->addWidget(SpeedButton4);
    navRow->addWidget(NumEdit1);
    navRow->addWidget(SpeedButton5);
    navRow->addWidget(SpeedButton6);
    nav->addLayout(navRow);
    groups->addWidget(Panel2);

    // Zoom.
    Panel3 = sunkenPanel(Panel4, "Panel3");
    auto *zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(4, 1, 4, 2);
    zoom->setSpacing(1);
    Label3 = new QLabel(QStringLiteral("Zoom"), Panel3);
    Label3->setObjectName(QStringLiteral("Label3"));
    zoom->addWidget(Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"),
                               QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                               QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    AdrockComboBox1->setFixedHeight(24);
    zoom->addWidget(AdrockComboBox1);
    groups->addWidget(Panel3);

    Panel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Panel3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    Panel4->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ToolBar1->addWidget(Panel4);
}

void TF_Preview::BuildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action is added both to the menu and to the dialog itself; the dialog entry keeps its
    // window-wide shortcut working while the menu is closed.
    auto item = [this](const char *name, const QString &caption, const QKeySequence &shortcut) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        PopupMenu1->addAction(a);
        addAction(a);  // the shortcuts work while the menu is closed
        return a;
    };
    Imprime1 = item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = item("Irparapgina1", QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    // Print and Exit click the toolbar buttons, so they share those buttons' guarded handlers.
    connect(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    connect(Irparapgina1, &QAction::triggered, this,
            ui::guarded([this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); }));
    connect(Zoom1, &QAction::triggered, this,
            ui::guarded([this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }));
    connect(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
}

// The result is whatever the prompter's modal run returns once the dialog closes.
int TF_Preview::Execute(report::Report *Report)
{
    ppViewer1->setReport(Report);
    return ui::prompter().execModal(*this);
}

void TF_Preview::showEvent(QShowEvent *event)
{
    // The base class runs first; FormShow's errors are then caught by the guard.
    QDialog::showEvent(event);
    ui::guard([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // Reset on every showing, so the first entry into the go-to-page box after each show
    // regenerates the pages again.
    Executed = false;
    // The viewer already starts at page width: select the item without applying it.
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setFocus(Qt::OtherFocusReason);
}

// Runs as the dialog finishes; an ongoing generation is cancelled first so the viewer is not left
// generating behind a closed window.
void TF_Preview::done(int result)
{
    if (ppViewer1->isGenerating())
        ppViewer1->cancelGeneration();
    QDialog::done(result);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() does not block; the event is accepted so it goes no further up the parent chain.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TF_Preview::B_SairClick()
{
    // close() ends in done(), which cancels any generation in progress.
    close();
}

void TF_Preview::B_ImprimeClick()
{
    // The viewer asks through the application's prompter; a failed
    // generation throws its error here, which the guard hands on.
    ppViewer1->print();
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}
void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}
void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}
void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::ppViewer1PageChange(int page)
{
    // Only moves the box's number; gotoPage runs on Enter or when the box loses focus, so this
    // update does not jump back to the viewer.
    NumEdit1->SetValue(page);
}

void TF_Preview::ppViewer1StatusChange(const QString &text)
{
    L_Status->setText(text);
}

// Errors of the report engine during generation go to the application's
// exception handler (this runs inside guard()).
void TF_Preview::GenerationFinished(bool completed)
{
    // A completed run needs nothing; a failed run with no stored error ends silently.
    if (completed)
        return;
    if (const std::exception_ptr error = ppViewer1->generationError())
        std::rethrow_exception(error);
}

void TF_Preview::translateZoomItems()
{
    // Expects activeLanguage in 1..3: 1 picks the Portuguese column, 3 the English one, as the
    // language - 1 index shows.
    const int language = ui::languageDispatcher().activeLanguage();
    for (int i = 0; i < 3; ++i)
        AdrockComboBox1->setItemText(i, QString::fromUtf8(kZoomItems[i][language - 1]));
}

void TF_Preview::AdrockComboBox1Change()
{
    // Items 0 to 2 are chosen by index, so their translated text never matters; later items are
    // parsed from their text.
    const QString item = AdrockComboBox1->currentText();
    const int index = AdrockComboBox1->currentIndex();
    if (index == 0) {
        ppViewer1->setZoomMode(ZoomMode::PageWidth);
    } else if (index == 1) {
        ppViewer1->setZoomMode(ZoomMode::WholePage);
    } else if (index == 2) {
        ppViewer1->setZoomPercentage(100);
    } else if (item.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        const int percent = item.chopped(1).toInt(&ok);
        if (ok)
            ppViewer1->setZoomPercentage(percent);
    }
    // Focus goes back to the go-to-page box so its keyboard scrolling works again straight after a
    // zoom change.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::NumEdit1Enter()
{
    // Regenerates only once per showing; FormShow clears Executed.
    if (Executed)
        return;
    // Pages are generated again for navigation the first time the box is used.
    ppViewer1->regenerate();
    Executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    // The value is truncated toward zero and clamped into int range: 3.7 goes to page 3, and 5e9
    // becomes INT_MAX; the viewer's gotoPage handles out-of-range page numbers.
    const double v = std::trunc(NumEdit1->Value());
    const int page = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    ppViewer1->gotoPage(page);
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the page box are intercepted; everything else takes the normal QDialog
    // path.
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // handled starts false, so the key reaches the box unless NumEdit1KeyDown claims it.
        bool handled = false;
        ui::guard([&] { handled = NumEdit1KeyDown(ke->key(), ke->modifiers()); });
        return handled;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true for each key it acts on, which keeps that key out of the box; digits and editing
// keys return false and reach the box.
bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    QScrollBar *vbar = ppViewer1->verticalScrollBar();
    QScrollBar *hbar = ppViewer1->horizontalScrollBar();
    // The keypad bit is masked off so Ctrl with the keypad Home or End still counts;
    // Ctrl+Shift+Home is not ctrl-only and just scrolls to the top.
    const bool ctrlOnly = (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // Scrolls up by ten single steps until the top; at the top it moves to the previous page
        // and, if the page really changed, shows that page's bottom so reading continues upward.
        if (vbar->value() != 0) {
            vbar->setValue(vbar->value() - 10 * vbar->singleStep());
        } else {
            const int before = ppViewer1->currentPage();
            ppViewer1->priorPage();
            if (ppViewer1->currentPage() != before)
                ppViewer1->scrollToBottom();
        }
        return true;
    case Qt::Key_PageDown:
        // The mirror of Page Up: ten steps down until the bottom, then the next page shown from
        // its top; on the last page nothing moves.
        if (vbar->value() != vbar->maximum()) {
            vbar->setValue(vbar->value() + 10 * vbar->singleStep());
        } else {
            const int before = ppViewer1->currentPage();
            ppViewer1->nextPage();
            if (ppViewer1->currentPage() != before)
                ppViewer1->scrollToTop();
        }
        return true;
    case Qt::Key_Home:
        // Ctrl+Home jumps to the first page; plain Home scrolls the current page to its top.
        if (ctrlOnly)
            ppViewer1->firstPage();
        else
            ppViewer1->scrollToTop();
        return true;
    case Qt::Key_End:
        if (ctrlOnly)
            ppViewer1->lastPage();
        else
            ppViewer1->scrollToBottom();
        return true;
    case Qt::Key_Left:
        // Arrow keys move one single step; the scroll bar clamps values outside its range.
        hbar->setValue(hbar->value() - hbar->singleStep());
        return true;
    case Qt::Key_Right:
        hbar->setValue(hbar->value() + hbar->singleStep());
        return true;
    case Qt::Key_Up:
        vbar->setValue(vbar->value() - vbar->singleStep());
        return true;
    case Qt::Key_Down:
        vbar->setValue(vbar->value() + vbar->singleStep());
        return true;
    default:
        return false;
    }
}

}  // namespace korva::forms
