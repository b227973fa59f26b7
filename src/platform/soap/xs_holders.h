#pragma once
// Holders for the XML Schema values that travel as owned objects: decimal
// numbers (kept as their exact text) and date-times, plus the XML document
// reference that a data-set member carries.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace korva::soap {

class TXSDecimal {
public:
    TXSDecimal() = default;
    // Throws std::invalid_argument unless `text` is an xs:decimal lexical
    // value (optional sign, digits, optional fraction).
    explicit TXSDecimal(const QString &text);

    QString decimalString() const { return m_text; }
    void setDecimalString(const QString &text);
    double toDouble() const { return m_text.toDouble(); }

    static bool isValid(const QString &text);

private:
    QString m_text = QStringLiteral("0");
};

class TXSDateTime {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(const QDateTime &value) : m_value(value) {}

    QDateTime asDateTime() const { return m_value; }
    void setAsDateTime(const QDateTime &value) { m_value = value; }
    // xs:dateTime text, e.g. "2024-03-01T10:20:30.000-03:00".
    QString nativeToXS() const;
    // Throws std::invalid_argument when `text` is not an xs:dateTime.
    void XSToNative(const QString &text);

private:
    QDateTime m_value;
};

// An XML document held by reference; the last reference frees it.
struct XmlDocument {
    QByteArray xml;
};
using XmlDocumentRef = std::shared_ptr<XmlDocument>;

}  // namespace korva::soap
