/*
 * Parses bracketed name="value" attribute texts into an ordered list of pairs and formats such
 * lists back into text. attributeValue parses the whole text on every call and returns the value
 * of the first pair whose name matches.
 */
#include "platform/soap/internal/attributes.h"

#include <stdexcept>

namespace korva::soap {

namespace {
[[noreturn]] void malformed(const QString &text)
{
    throw std::invalid_argument("malformed attribute text: " + text.toStdString());
}
}  // namespace

Attributes parseAttributes(const QString &text)
{
    Attributes out;
    if (text.isEmpty())
        return out;
    if (!text.startsWith(u'[') || !text.endsWith(u']'))
        malformed(text);
    // Strips the brackets, so "[]" gives an empty body and an empty list.
    const QString body = text.mid(1, text.size() - 2);
    qsizetype pos = 0;
    while (pos < body.size()) {
        const qsizetype eq = body.indexOf(u'=', pos);
        if (eq < 0 || eq + 1 >= body.size() || body.at(eq + 1) != u'"')
            malformed(text);
        const QString name = body.mid(pos, eq - pos);
        if (name.isEmpty() || name.contains(u' '))
            malformed(text);
        // A value runs to the next double quote and no escaping is recognised, so a value cannot
        // itself contain a quote.
        const qsizetype close = body.indexOf(u'"', eq + 2);
        if (close < 0)
            malformed(text);
        out.append({name, body.mid(eq + 2, close - eq - 2)});
        pos = close + 1;
        if (pos == body.size())
            break;
        // Pairs must be separated by exactly a comma and one blank: for [A="1",B="2"] the two
        // characters after the first pair are ",B", so the text is rejected.
        if (body.mid(pos, 2) != QLatin1String(", "))
            malformed(text);
        pos += 2;
    }
    return out;
}

QString formatAttributes(const Attributes &attributes)
{
    if (attributes.isEmpty())
        return {};
    QStringList parts;
    for (const auto &[name, value] : attributes)
        parts << name + QLatin1String("=\"") + value + u'"';
    return u'[' + parts.join(QLatin1String(", ")) + u']';
}

QString attributeValue(const QString &text, const QString &name)
{
    // When a name appears twice, the first value wins; malformed text throws here as well.
    for (const auto &[n, v] : parseAttributes(text))
        if (n == name)
            return v;
    return {};
}

}  // namespace korva::soap
