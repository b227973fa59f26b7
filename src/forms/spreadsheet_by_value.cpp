#include "forms/internal/spreadsheet_by_value.h"

#include "forms/internal/xlsx_file.h"
#include "platform/data/query.h"
#include "platform/ui/format_settings.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korva::forms {

namespace {

using data::FieldType;
using data::TField;

// A new worksheet's column width, in characters.
constexpr double kDefaultWidth = 8.43;

// The text as a number: sign, digits with at most one decimal separator, an
// exponent, blanks around; no thousands separators. False also when it has
// more significant digits than a worksheet keeps.
bool numberFromText(const QString &text, double *value)
{
    static thread_local QChar lastSeparator;
    static thread_local QRegularExpression pattern;
    const QChar separator = ui::formatSettings().decimalSeparator;
    if (separator != lastSeparator) {
        lastSeparator = separator;
        pattern = QRegularExpression(QStringLiteral("^\\s*([+-]?)(\\d*)(?:%1(\\d*))?"
                                                    "(?:[eE]([+-]?\\d+))?\\s*$")
                                         .arg(QRegularExpression::escape(QString(separator))));
    }
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // significant digits: from the first non-zero digit to the last one
    const QString digits = whole + fraction;
    qsizetype first = 0;
    qsizetype last = digits.size();
    while (first < last && digits[first] == u'0')
        ++first;
    while (last > first && digits[last - 1] == u'0')
        --last;
    if (last - first > kExactDigits)
        return false;
    QString plain = m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        plain += u'.' + fraction;
    if (!m.captured(4).isEmpty())
        plain += u'e' + m.captured(4);
    bool ok = false;
    *value = plain.toDouble(&ok);
    return ok && std::isfinite(*value);
}

// The text as a date in the short date format, with or without a time.
bool dateFromText(const QString &text, QDateTime *value)
{
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(u' ');
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QString timePart = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    QString format = ui::formatSettings().qtDateFormat();
    QDate d = QDate::fromString(datePart, format);
    if (!d.isValid()) {
        // single-digit days and months read as well
        format.replace(QStringLiteral("dd"), QStringLiteral("d"));
        format.replace(QStringLiteral("MM"), QStringLiteral("M"));
        d = QDate::fromString(datePart, format);
    }
    if (!d.isValid())
        return false;
    QTime t(0, 0);
    if (!timePart.isEmpty()) {
        t = QTime::fromString(timePart, QStringLiteral("H:m:s"));
        if (!t.isValid())
            t = QTime::fromString(timePart, QStringLiteral("H:m"));
        if (!t.isValid())
            return false;
    }
    *value = QDateTime(d, t);
    return true;
}

bool isNumeric(const TField &f)
{
    return f.dataType() == FieldType::Float || f.dataType() == FieldType::Integer;
}

bool isDate(const TField &f)
{
    const QVariant v = f.value();
    return (f.dataType() == FieldType::Date || f.dataType() == FieldType::DateTime)
           && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate);
}

// The text the cell shows, for the width rule: a date as the date format
// shows it.
QString shownText(const TField &f)
{
    if (!isDate(f))
        return f.displayText();
    const QDateTime dt = f.value().toDateTime();
    QString s = ui::formatSettings().formatDate(dt.date());
    if (dt.time() != QTime(0, 0))
        s += dt.time().toString(QStringLiteral(" HH:mm:ss"));
    return s;
}

void writeValue(SheetWriter &sheet, lxw_row_t row, lxw_col_t col, const TField &f)
{
    if (f.isNull())
        return;
    if (isNumeric(f) && sheet.exactNumber(row, col, f.value()))
        return;
    if (isDate(f) && sheet.date(row, col, f.value().toDateTime()))
        return;
    const QString text = f.displayText();
    if (!isNumeric(f) && !isDate(f)) {
        double number = 0;
        if (numberFromText(text, &number))
            return sheet.number(row, col, number);
        QDateTime date;
        if (dateFromText(text, &date) && sheet.date(row, col, date))
            return;
    }
    sheet.text(row, col, text);
}

}  // namespace

void writeQueryByValue(data::TQuery &query, const QString &path, int columns)
{
    XlsxFile file(path);
    SheetWriter sheet(file, file.addSheet(nullptr));
    const int count =
        columns == 0 ? query.fieldCount() : std::clamp(columns, 0, query.fieldCount());
    if (count > static_cast<int>(kWorksheetColumns))
        throw SpreadsheetError("more fields than a worksheet has columns");
    std::vector<double> widths(static_cast<size_t>(count), kDefaultWidth);
    auto widen = [&](int c, const QString &text, int extra) {
        double &w = widths[static_cast<size_t>(c)];
        if (w < static_cast<double>(text.size()))
            w = static_cast<double>(text.size() + extra);
    };

    query.first();
    // A buffered result is refused before its first row is written.
    if (!query.canFetchMore())
        checkRecordCount(query.recordCount());
    // The headings come with the first record: a query without records
    // gives a sheet without headings. (Rows go to disk in order, so the
    // heading row is complete before the first record's row starts.)
    if (!query.eof()) {
        for (int c = 0; c < count; ++c) {
            const QString heading = query.fields(c).displayLabel();
            sheet.text(0, static_cast<lxw_col_t>(c), heading);
            widen(c, heading, 3);
        }
    }
    for (lxw_row_t row = 1; !query.eof(); ++row, query.next()) {
        checkRecordCount(row);
        for (int c = 0; c < count; ++c) {
            const TField &f = query.fields(c);
            if (!f.isNull())
                widen(c, shownText(f), 5);
            writeValue(sheet, row, static_cast<lxw_col_t>(c), f);
        }
    }
    for (int c = 0; c < count; ++c)
        if (widths[static_cast<size_t>(c)] != kDefaultWidth)
            sheet.setWidth(static_cast<lxw_col_t>(c), widths[static_cast<size_t>(c)]);
    file.commit();
}

}  // namespace korva::forms
