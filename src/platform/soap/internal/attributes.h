#pragma once
// Attribute texts of the registrations: a bracketed list of name-value
// pairs, each value in double quotes, pairs separated by a comma and a
// blank: [Namespace="urn:x", ArrayItemName="fields"].
#include <QList>
#include <QPair>
#include <QString>

namespace korva::soap {

using Attributes = QList<QPair<QString, QString>>;

// Throws std::invalid_argument on malformed text; an empty text is an
// empty list.
Attributes parseAttributes(const QString &text);
QString formatAttributes(const Attributes &attributes);
// The value of `name`, or an empty string.
QString attributeValue(const QString &text, const QString &name);

}  // namespace korva::soap
