#pragma once
// The titles subreport's rows (ppBDEPipeline3): the titles of the client
// group the billing row stands on, and their total.
//
// On the file each client group opens Q_Vencimentos with its client and
// load list, a call into the same process. On the PostgreSQL server every
// statement is a round trip to the server's process, which a generation
// with thousands of client groups would wait for thousands of times: there
// the generation reads the period's titles once (Q_VencimentosPeriodo,
// sorted by client and load list) and each group reads its slice of them.
// The server's Q_Vencimentos gives a group's titles sorted by its selected
// columns (its DISTINCT sorts), which is the order the slice keeps; the
// file gives them in its join's order, which no ORDER BY of the selected
// columns names, so the file keeps one statement per group.
#include "forms/query_pipeline.h"
#include "platform/report/engine/pipeline.h"

#include <QHash>

#include <utility>

namespace korva::data {
class TQuery;
}

namespace korva::billing {

struct ReportFilters;

class ClientTitles : public report::Pipeline {
public:
    // `perClient` holds Q_Vencimentos, `period` Q_VencimentosPeriodo; both
    // on the run's database.
    ClientTitles(QString name, data::TQuery &perClient, data::TQuery &period);

    // When a generation starts: binds the filters, and on the server reads
    // the period's titles.
    void start(const ReportFilters &filters);
    // The titles of the client and load list of the billing query's current
    // row become the rows; returns their total (0 when there is none).
    double open(data::TQuery &relatorio);

    QString name() const override { return name_; }
    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;
    QVariant valueAt(int column) const override;
    int rowCount() const override;

private:
    using Key = std::pair<double, double>;  // client, load list
    struct Slice {
        int begin = 0;
        int end = 0;
    };

    QString name_;
    data::TQuery &perClient_;
    data::TQuery &period_;
    forms::QueryPipeline perClientRows_;
    bool fromPeriod_ = false;
    QHash<Key, Slice> slices_;
    Slice slice_;
    int row_ = 0;
};

}  // namespace korva::billing
