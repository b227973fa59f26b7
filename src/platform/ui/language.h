#pragma once
// The user-interface language (Portuguese, Spanish, English) and the
// translation tables that keep a form's texts in it.

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace korva::ui {

// The language switch that every translatable form follows:
// 1 Portuguese, 2 Spanish, 3 English.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int Portuguese = 1;
    static constexpr int Spanish = 2;
    static constexpr int English = 3;
    static constexpr int LanguageCount = 3;

    explicit LanguageDispatcher(QObject *parent = nullptr);

    int activeLanguage() const { return active_; }
    // Switches the language; a number outside 1..3 is refused (returns false).
    bool setActiveLanguage(int language);
    QStringList languageNames() const;

signals:
    void activeLanguageChanged(int language);

private:
    int active_ = Portuguese;
};

// The process's dispatcher (the data module's main dispatcher).
LanguageDispatcher &languageDispatcher();

// Of three texts (Portuguese, Spanish, English; UTF-8), the one of the
// process dispatcher's active language: the plain messages of a window.
QString inLanguage(const char *pt, const char *es, const char *en);

// The locale whose month and day names a language's users read (pt_BR,
// es_ES, en_US); numbers never take their separators from it.
QLocale languageLocale(int language);

// One translated item: a property of a named component of a form, with its
// text in each language. An empty component names the form itself.
struct TranslationEntry {
    QString component;
    QByteArray property;           // Qt property: "windowTitle", "text", "toolTip", ...
    std::array<QString, 3> texts;  // Portuguese, Spanish, English
};

// One entry of a table (texts in UTF-8); a "toolTip" also gives the
// "statusTip" entry, as a hint shows in both.
TranslationEntry translation(const char *component, const char *property, const char *pt,
                             const char *es, const char *en);
void addTranslation(std::vector<TranslationEntry> &table, const char *component,
                    const char *property, const char *pt, const char *es, const char *en);

// The translation table of one form. It applies the dispatcher's language on
// attach and again whenever the language changes, for as long as the form lives.
class FormTranslation : public QObject {
    Q_OBJECT
public:
    // The object is a child of `form`; it follows `dispatcher`.
    FormTranslation(QObject *form, std::vector<TranslationEntry> entries,
                    LanguageDispatcher &dispatcher = languageDispatcher());

    // Applies one language now (1..3); entries whose component is missing are
    // skipped.
    void apply(int language);
    // The text of an entry in the active language (plain strings of the form).
    QString text(const QString &component, const QByteArray &property) const;

private:
    QObject *find(const QString &component) const;

    QObject *form_;
    QPointer<LanguageDispatcher> dispatcher_;
    std::vector<TranslationEntry> entries_;
};

}  // namespace korva::ui
