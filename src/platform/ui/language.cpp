/*
 * Keeps the process's active interface language and pushes it into forms. setActiveLanguage()
 * emits activeLanguageChanged only on a real change. Each FormTranslation, connected to that
 * signal at construction, writes the matching column of its entries into Qt properties of the form
 * or of its named children. inLanguage() and languageLocale() give one-off texts and locales for a
 * language number, and the translation helpers build the entry tables.
 */
#include "platform/ui/language.h"

#include <QVariant>

namespace korva::ui {

LanguageDispatcher::LanguageDispatcher(QObject *parent) : QObject(parent) {}

bool LanguageDispatcher::setActiveLanguage(int language)
{
    // Rejects out-of-range numbers before anything changes, so active_ always stays within 1..3.
    if (language < 1 || language > LanguageCount)
        return false;
    // Setting the same language again returns true without emitting, so forms are not translated a
    // second time.
    if (language != active_) {
        active_ = language;
        emit activeLanguageChanged(language);
    }
    return true;
}

QStringList LanguageDispatcher::languageNames() const
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

LanguageDispatcher &languageDispatcher()
{
    // A function-local static: created on first use and shared by every caller.
    static LanguageDispatcher instance;
    return instance;
}

TranslationEntry translation(const char *component, const char *property, const char *pt,
                             const char *es, const char *en)
{
    return TranslationEntry{QString::fromLatin1(component),
                            QByteArray(property),
                            {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)}};
}

void addTranslation(std::vector<TranslationEntry> &table, const char *component,
                    const char *property, const char *pt, const char *es, const char *en)
{
    table.push_back(translation(component, property, pt, es, en));
    // A tooltip entry gets a twin statusTip entry with the same texts, so one call with "toolTip"
    // pushes two entries.
    if (QByteArray(property) == "toolTip")
        table.push_back(translation(component, "statusTip", pt, es, en));
}

QString inLanguage(const char *pt, const char *es, const char *en)
{
    switch (languageDispatcher().activeLanguage()) {
    case LanguageDispatcher::Spanish:
        return QString::fromUtf8(es);
    case LanguageDispatcher::English:
        return QString::fromUtf8(en);
    // Portuguese (1) and any other value fall back to the Portuguese text.
    default:
        return QString::fromUtf8(pt);
    }
}

QLocale languageLocale(int language)
{
    switch (language) {
    case LanguageDispatcher::Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case LanguageDispatcher::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

FormTranslation::FormTranslation(QObject *form, std::vector<TranslationEntry> entries,
                                 LanguageDispatcher &dispatcher)
    : QObject(form), form_(form), dispatcher_(&dispatcher), entries_(std::move(entries))
{
    // Connected before the first apply so that later switches are followed; the connection ends
    // when this object, a child of the form, is destroyed.
    connect(&dispatcher, &LanguageDispatcher::activeLanguageChanged, this, &FormTranslation::apply);
    // Applies the current language at once, because the signal fires only on a later change.
    apply(dispatcher.activeLanguage());
}

QObject *FormTranslation::find(const QString &component) const
{
    // An empty name or the form's own objectName addresses the form itself; other names are
    // searched recursively among its children, and the first match wins.
    if (component.isEmpty() || component == form_->objectName())
        return form_;
    return form_->findChild<QObject *>(component);
}

void FormTranslation::apply(int language)
{
    if (language < 1 || language > LanguageDispatcher::LanguageCount)
        return;
    for (const TranslationEntry &e : entries_) {
        QObject *target = find(e.component);
        if (target == nullptr)
            continue;
        // Writes through Qt's property system; a name the target does not declare becomes a
        // dynamic property.
        target->setProperty(e.property.constData(),
                            QVariant(e.texts[static_cast<std::size_t>(language - 1)]));
    }
}

QString FormTranslation::text(const QString &component, const QByteArray &property) const
{
    // When the dispatcher has been destroyed the QPointer is null, and the Portuguese column is
    // used.
    const int language = dispatcher_ ? dispatcher_->activeLanguage() : 1;
    // The first entry matching both component and property wins; if none matches, an empty string
    // is returned.
    for (const TranslationEntry &e : entries_)
        if (e.component == component && e.property == property)
            return e.texts[static_cast<std::size_t>(language - 1)];
    return {};
}

}  // namespace korva::ui
