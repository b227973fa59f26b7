/*
 * Writes a query's result as CSV text: a header line of column names, then one line per row.
 * csvField quotes a field only when it must, and writeCsvRows walks the rows from the first to the
 * end and flushes the stream when done.
 */
#include "csv_rows.h"

#include "platform/data/query.h"
#include "platform/data/value_text.h"

namespace korva::apps {

namespace {

QString csvField(const QString &s)
{
    // Text without a comma, quote or line break goes out unchanged. Otherwise each quote is
    // doubled and the whole field is quoted, so a"b becomes "a""b".
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString quoted = s;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

void writeCsvRows(data::TQuery &q, QTextStream &out)
{
    QStringList header;
    for (const QString &name : q.fieldNames())
        header << csvField(name);
    out << header.join(u',') << '\n';
    QStringList row;
    // Starts from the first row wherever the query stood, so rows already read are written too.
    for (q.first(); !q.eof(); q.next()) {
        row.clear();
        for (int i = 0; i < q.fieldCount(); ++i)
            row << csvField(data::oracleValueText(q.fields(i).value()));
        out << row.join(u',') << '\n';
    }
    out.flush();
}

}  // namespace korva::apps
