#pragma once
// A query's rows as CSV: a header line of column names, then one line per
// row. RFC 4180 quoting (fields holding a comma, a double quote or a line
// break are quoted, quotes doubled), lines ended by LF; NULL is an empty
// field, numbers and dates as Oracle converts them to text.
#include <QTextStream>

namespace korva::data {
class TQuery;
}

namespace korva::apps {

void writeCsvRows(data::TQuery &query, QTextStream &out);

}  // namespace korva::apps
