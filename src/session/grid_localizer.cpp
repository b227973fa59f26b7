/*
 * Parses a sectioned translation file into an ordered list of languages, each a name-to-text hash,
 * and answers lookups for the selected language. LoadFromFile swaps in the new languages only
 * after a full parse and resets the selection and the active flag. After each load, callers must
 * call setLanguageIndex and setActive again; until both are done, text returns the fallback.
 */
#include "session/grid_localizer.h"

#include <QFile>
#include <QStringDecoder>

namespace korva::session {

void TcxLocalizer::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LocalizerError("Cannot read " + fileName.toStdString() + ": "
                             + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(bytes);
    // Any invalid UTF-8 makes the whole file be decoded again as Latin-1, never a mix of both.
    if (utf8.hasError())  // the ERP's files are often Latin-1
        content = QString::fromLatin1(bytes);

    std::vector<Language> parsed;
    const QStringList lines = content.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming each piece of the split also strips a trailing \r, so CRLF files parse the same
        // way.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        auto fail = [&](const char *why) {
            return LocalizerError(fileName.toStdString() + ", line " + std::to_string(i + 1) + ": "
                                  + why);
        };
        if (line.startsWith(u'[')) {
            // A header needs at least three characters: "[]" is refused, while "[ ]" passes with
            // an empty name after trimming.
            if (!line.endsWith(u']') || line.size() < 3)
                throw fail("malformed section header");
            parsed.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line with no '=' and one starting with '=' are both refused, since either would have
        // no name.
        if (eq <= 0)
            throw fail("expected name=text");
        if (parsed.empty())
            throw fail("text outside a language section");
        // Only the name is trimmed; the text keeps the spaces after the first '=' and may itself
        // contain '='. A repeated name replaces the earlier text.
        parsed.back().texts.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    // Nothing is assigned until the whole file parses, so a failed load leaves the previous
    // languages and selection intact.
    languages_ = std::move(parsed);
    languageIndex_ = -1;
    active_ = false;
}

QStringList TcxLocalizer::languages() const
{
    QStringList names;
    for (const Language &l : languages_)
        names << l.name;
    return names;
}

void TcxLocalizer::setLanguageIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(languages_.size()))
        throw LocalizerError("Language index " + std::to_string(index)
                             + " out of range: the file defines "
                             + std::to_string(languages_.size()) + " language(s)");
    languageIndex_ = index;
}

QString TcxLocalizer::text(const QString &name, const QString &fallback) const
{
    if (!active_ || languageIndex_ < 0)
        return fallback;
    return languages_[static_cast<size_t>(languageIndex_)].texts.value(name, fallback);
}

}  // namespace korva::session
