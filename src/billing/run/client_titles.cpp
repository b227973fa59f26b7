/*
 * Serves a report pipeline the titles of one client group, from one of two sources chosen per
 * generation. start resets the state. When the period query's database has the PostgresOracle
 * dialect, start opens the period query once and records each client and load list's run of rows
 * as a slice. Otherwise start only binds the filters to the per-client query. open then either
 * hands the billing row to openClientTitles or picks the matching slice, and the navigation and
 * value methods read the forwarded per-client pipeline or the slice row at row_; start must run
 * before open, and open before first or next.
 */
#include "billing/run/internal/client_titles.h"

#include "platform/data/database.h"
#include "platform/data/query.h"
#include "billing/layouts/report_filters.h"

namespace korva::billing {

namespace {

constexpr int kClientColumn = 0;
constexpr int kLoadListColumn = 1;
constexpr int kTotalColumn = 5;

}  // namespace

ClientTitles::ClientTitles(QString name, data::TQuery &perClient, data::TQuery &period)
    : name_(name), perClient_(perClient), period_(period),
      perClientRows_(std::move(name), &perClient)
{
}

void ClientTitles::start(const ReportFilters &filters)
{
    slices_.clear();
    slice_ = {};
    row_ = 0;
    period_.close();
    const data::TDatabase *db = period_.database();
    // With no database the flag is false, and the per-client path is used.
    fromPeriod_ = db && db->dialect() == data::Dialect::PostgresOracle;
    if (!fromPeriod_) {
        bindFilters(perClient_, filters);
        return;
    }
    perClient_.close();
    bindFilters(period_, filters);
    period_.open();
    // Sorted by client and load list: each pair's rows are one run. A NULL
    // client or load list equals no bound value, so its rows are no group's.
    const int rows = period_.recordCount();
    // Example: client and load list keys (7,3),(7,3),(7,4) give slice (7,3) rows 0 to 2 and slice
    // (7,4) rows 2 to 3, with end excluded.
    for (int r = 0; r < rows;) {
        const QVariant client = period_.valueAt(r, kClientColumn);
        const QVariant loadList = period_.valueAt(r, kLoadListColumn);
        int end = r + 1;
        while (end < rows && period_.valueAt(end, kClientColumn) == client
               && period_.valueAt(end, kLoadListColumn) == loadList)
            ++end;
        if (!client.isNull() && !loadList.isNull())
            slices_.insert({client.toDouble(), loadList.toDouble()}, {r, end});
        r = end;
    }
}

double ClientTitles::open(data::TQuery &relatorio)
{
    if (!fromPeriod_)
        return openClientTitles(perClient_, relatorio);
    const Key key{relatorio.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat(),
                  relatorio.fieldByName(QStringLiteral("ROMANEIO")).asFloat()};
    // A billing row with no slice gets the default {0,0}, so it is at eof at once, has no rows and
    // has a total of 0.
    slice_ = slices_.value(key);
    row_ = slice_.begin;
    return slice_.begin < slice_.end ? period_.valueAt(slice_.begin, kTotalColumn).toDouble() : 0;
}

void ClientTitles::first()
{
    if (fromPeriod_)
        row_ = slice_.begin;
    else
        perClientRows_.first();
}

void ClientTitles::next()
{
    if (!fromPeriod_)
        perClientRows_.next();
    else if (row_ < slice_.end)
        ++row_;
}

bool ClientTitles::eof() const
{
    return fromPeriod_ ? row_ >= slice_.end : perClientRows_.eof();
}

QStringList ClientTitles::fieldNames() const
{
    return fromPeriod_ ? period_.fieldNames() : perClientRows_.fieldNames();
}

QVariant ClientTitles::value(const QString &field) const
{
    if (!fromPeriod_)
        return perClientRows_.value(field);
    const data::TField *f = period_.findField(field);
    return f ? valueAt(f->index()) : QVariant();
}

QVariant ClientTitles::valueAt(int column) const
{
    if (!fromPeriod_)
        return perClientRows_.valueAt(column);
    return row_ < slice_.end ? period_.valueAt(row_, column) : QVariant();
}

int ClientTitles::rowCount() const
{
    return fromPeriod_ ? slice_.end - slice_.begin : perClientRows_.rowCount();
}

}  // namespace korva::billing
