// Every window of the library in every language: one accelerator letter per
// control (Alt+letter must reach one action), and no Portuguese left on a
// window shown in Spanish or English.
#include "../support/case_name.h"

#include "forms/U_Preview.h"
#include "forms/U_RelatorioExportar.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/language.h"
#include "billing/form/U_RFaturamentoAgente.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace korva::testing {
namespace {

// make is called after the language is set, so each window is built in its case's language.
struct WindowCase {
    const char *label;
    std::function<std::unique_ptr<QWidget>()> make;
    bool shown = false;  // shown for the check: its tool bar lays its buttons out only then
};

const WindowCase kWindows[] = {
    {"report form",
     [] { return std::make_unique<billing::TF_RFaturamentoAgente>([] { return nullptr; }); }},
    {"export window", [] { return std::make_unique<forms::TF_RelatorioExportar>(); }},
    {"preview", [] { return std::make_unique<forms::TF_Preview>(); }, true},
    {"word search lookup", [] { return std::make_unique<lookup::TF_PesquisaGlobal5>(); }},
    {"word search lookup 2", [] { return std::make_unique<lookup::TF_PesquisaGlobal2>(); }},
    {"multi selection lookup", [] { return std::make_unique<lookup::TF_PesquisaGlobal5Report>(); }},
    {"plain lookup", [] { return std::make_unique<lookup::TF_PesquisaGlobal>(); }},
};

struct Case {
    const WindowCase *window;
    int language;
};

// Pairs each of the seven windows with languages 1 to 3, giving 21 cases; language 1 is
// Portuguese, as caseLabel's 'pt' shows.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const WindowCase &w : kWindows)
        for (int language = 1; language <= 3; ++language)
            all.push_back({&w, language});
    return all;
}

// The texts a user reads on the window: its title and what its visible
// controls show (hints too).
QStringList shownTexts(QWidget &window)
{
    // Hidden children are skipped, and empty strings from controls without text or hint are
    // dropped at the end.
    QStringList texts{window.windowTitle()};
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        // Every visible widget adds its tool tip, whatever its kind.
        texts << w->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

class WindowTexts : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override
    {
        // Restores Portuguese so that the next case starts from the windows' own language.
        ui::languageDispatcher().setActiveLanguage(ui::LanguageDispatcher::Portuguese);
    }
};

TEST_P(WindowTexts, OneAcceleratorPerLetter)
{
    ui::languageDispatcher().setActiveLanguage(GetParam().language);
    const std::unique_ptr<QWidget> window = GetParam().window->make();
    if (GetParam().window->shown)
        window->show();
    std::map<QChar, QStringList> owners;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Only visible, enabled controls count, since hidden or disabled ones cannot take
        // Alt+letter.
        if (!w->isVisibleTo(window.get()) || !w->isEnabled())
            continue;
        QString text;
        // A label counts only when it has a buddy, because only then does its mnemonic move focus
        // anywhere.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        const qsizetype amp = text.indexOf(u'&');
        // No '&', an '&' at the end, or '&&' (a literal ampersand) means no accelerator; only the
        // first '&' is looked at, so 'A&&B &C' is skipped entirely.
        if (amp < 0 || amp + 1 >= text.size() || text.at(amp + 1) == u'&')
            continue;
        // Letters are lowered so that '&Sair' and '&sair' count as the same accelerator.
        owners[text.at(amp + 1).toLower()] << text;
    }
    // Every window must have at least one accelerator.
    EXPECT_FALSE(owners.empty());
    for (const auto &[letter, texts] : owners)
        EXPECT_EQ(texts.size(), 1)
            << "Alt+" << QString(letter).toStdString() << ": " << texts.join(", ").toStdString();
}

// Words only the Portuguese windows use: none may stay on a Spanish or
// English window.
TEST_P(WindowTexts, NoPortugueseLeftInOtherLanguages)
{
    if (GetParam().language == ui::LanguageDispatcher::Portuguese)
        GTEST_SKIP() << "Portuguese is the windows' own language";
    ui::languageDispatcher().setActiveLanguage(GetParam().language);
    const std::unique_ptr<QWidget> window = GetParam().window->make();
    const QStringList portuguese{
        "Sair",     "Salvar",     "Caminho",        "Pesquisa",  "Cancela",  "Iniciado",
        "Contendo", "Maiúsculas", "Página Inteira", "Paginação", "Fechar",   "Visualiza",
        "Ativos",   "Selecionar", "Largura",        "Tamanho",   "relatório"};
    for (const QString &text : shownTexts(*window)) {
        // Removing '&' lets 'Sai&r' match 'Sair'.
        QString plain = text;
        plain.remove(u'&');
        for (const QString &word : portuguese)
            EXPECT_FALSE(plain.contains(word)) << text.toStdString();
    }
}

std::string caseLabel(const ::testing::TestParamInfo<Case> &info)
{
    // language - 1 indexes this array, so a case's language must stay within 1 to 3.
    static const char *const kLanguages[] = {"pt", "es", "en"};
    return caseName(info.param.window->label) + "_" + kLanguages[info.param.language - 1];
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTexts, ::testing::ValuesIn(cases()), caseLabel);

}  // namespace
}  // namespace korva::testing
