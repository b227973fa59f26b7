/*
 * Validates xs:decimal text and stores it exactly as given, trimmed, and converts QDateTime values
 * to and from ISO 8601 text. Both setters throw std::invalid_argument on bad input before
 * assigning, so the held value is left unchanged.
 */
#include "platform/soap/xs_holders.h"

#include <QRegularExpression>

#include <stdexcept>

namespace korva::soap {

TXSDecimal::TXSDecimal(const QString &text)
{
    setDecimalString(text);
}

bool TXSDecimal::isValid(const QString &text)
{
    // Accepts an optional sign, then digits with an optional fraction, or a bare fraction: "12",
    // "-3." and "+.5" match, while "." and "1e3" do not.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    return re.match(text.trimmed()).hasMatch();
}

void TXSDecimal::setDecimalString(const QString &text)
{
    if (!isValid(text))
        throw std::invalid_argument("not a decimal value: " + text.toStdString());
    m_text = text.trimmed();
}

QString TXSDateTime::nativeToXS() const
{
    return m_value.toString(Qt::ISODateWithMs);
}

void TXSDateTime::XSToNative(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    // Retries with plain Qt::ISODate when the millisecond form fails to parse.
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!parsed.isValid())
        throw std::invalid_argument("not a date-time value: " + text.toStdString());
    m_value = parsed;
}

}  // namespace korva::soap
