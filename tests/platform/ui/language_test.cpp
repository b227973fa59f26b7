/*
 * Tests LanguageDispatcher, which holds the active language (1 at start, with only 1 to 3
 * accepted) and signals each change. It also tests FormTranslation, which applies a table of
 * object name, property and per-language texts to a form when created and again on every language
 * change.
 */
#include "platform/ui/language.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace korva::ui {
namespace {

TEST(LanguageDispatcher, AcceptsOnlyTheThreeLanguages)
{
    LanguageDispatcher d;
    QSignalSpy spy(&d, &LanguageDispatcher::activeLanguageChanged);
    EXPECT_EQ(d.activeLanguage(), 1);
    struct Case {
        int asked;
        bool accepted;
        int active;
        int emitted;
    };
    // Setting the current language again is accepted without a second signal. The values 0, 4 and
    // -1 are refused and leave the language as it was.
    const Case cases[] = {{3, true, 3, 1},  {3, true, 3, 1}, {0, false, 3, 1},
                          {4, false, 3, 1}, {2, true, 2, 2}, {-1, false, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(d.setActiveLanguage(c.asked), c.accepted);
        EXPECT_EQ(d.activeLanguage(), c.active);
        EXPECT_EQ(spy.count(), c.emitted);
    }
}

// Each entry names a child object (an empty name means the form itself), a property, and its texts
// in Portuguese, Spanish and English. B_Ausente has no widget on the form.
std::vector<TranslationEntry> printFormTable()
{
    return {
        {"", "windowTitle", {"Relatorio", "Reporte", "Report"}},
        {"B_Sair", "text", {"&Sair", "&Salir", "E&xit"}},
        {"B_Sair", "toolTip", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
        {"B_Ausente", "text", {"a", "b", "c"}},
    };
}

TEST(FormTranslation, AppliesOnAttachAndFollowsTheDispatcher)
{
    LanguageDispatcher d;
    d.setActiveLanguage(LanguageDispatcher::Spanish);
    QWidget form;
    form.setObjectName("F_Print_Form5");
    auto *sair = new QPushButton(&form);
    sair->setObjectName("B_Sair");
    // Created with the form as its parent, the translation is applied at once for Spanish.
    auto *t = new FormTranslation(&form, printFormTable(), d);

    EXPECT_EQ(form.windowTitle(), "Reporte");
    EXPECT_EQ(sair->text(), "&Salir");
    // text() looks up the table value for the active language.
    EXPECT_EQ(t->text("B_Sair", "toolTip"), "Cierre la ventana");

    d.setActiveLanguage(LanguageDispatcher::English);
    EXPECT_EQ(form.windowTitle(), "Report");
    EXPECT_EQ(sair->toolTip(), "Close the window");
    d.setActiveLanguage(LanguageDispatcher::Portuguese);
    EXPECT_EQ(sair->text(), "&Sair");
}

TEST(FormTranslation, DestroyedFormNoLongerFollows)
{
    LanguageDispatcher d;
    auto form = std::make_unique<QWidget>();
    // After the form is destroyed, a language change must still succeed without touching it.
    new FormTranslation(form.get(), printFormTable(), d);
    form.reset();
    EXPECT_TRUE(d.setActiveLanguage(LanguageDispatcher::English));
}

}  // namespace
}  // namespace korva::ui
