#pragma once
// cxLocalizer: translated texts of the grid and editor controls, loaded from
// "traducaodevexpress.ini". The file holds one section per language, in the
// order the file defines them, with "name=text" lines; ';' starts a comment
// line. Until it is activated the controls keep their built-in texts.
#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace korva::session {

class LocalizerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TcxLocalizer {
public:
    // Reads the file; throws LocalizerError when it cannot be read or parsed.
    void LoadFromFile(const QString &fileName);
    // Languages in file order.
    QStringList languages() const;
    // Selects a language by its 0-based index in the file; throws
    // LocalizerError when the file defines no such language.
    void setLanguageIndex(int index);
    int languageIndex() const { return languageIndex_; }
    void setActive(bool active) { active_ = active; }
    bool active() const { return active_; }

    // The selected language's text for `name` while active, else fallback.
    QString text(const QString &name, const QString &fallback) const;

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };
    std::vector<Language> languages_;
    int languageIndex_ = -1;
    bool active_ = false;
};

}  // namespace korva::session
