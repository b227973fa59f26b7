/*
 * Keeps at most one Qt catalogue installed on the application, owned by a function-local static so
 * that it outlives the call that loaded it. useQtTranslation drops the previous catalogue before
 * it does anything else, and dropQtTranslation removes that catalogue from the application and
 * frees it.
 */
#include "platform/ui/qt_translation.h"

#include "platform/ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace korva::ui {
namespace {

std::unique_ptr<QTranslator> &installed()
{
    // Qt's installTranslator does not take ownership, so this pointer keeps the translator alive
    // while it is installed.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

bool useQtTranslation(int language)
{
    // This runs before any early return, so English or a failed load leaves no catalogue
    // installed: switching from Spanish to English ends with none.
    dropQtTranslation();
    if (!QCoreApplication::instance())
        return false;
    if (language == LanguageDispatcher::English)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // Every language other than Spanish that reaches this line gets the Brazilian Portuguese
    // catalogue.
    const QString name = language == LanguageDispatcher::Spanish ? QStringLiteral("qtbase_es")
                                                                 : QStringLiteral("qtbase_pt_BR");
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

void dropQtTranslation()
{
    if (!installed())
        return;
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(installed().get());
    installed().reset();
}

}  // namespace korva::ui
