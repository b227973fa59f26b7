// RB_Relatorio (analytic, client break) over the whole period of a demo
// database of 20,000 and 100,000 orders, every filter off, as a run does it:
//   Statement  opening Q_Relatorio (the billing text with the client column);
//   Generate   the pages, with each client's titles read per client group
//              (titles_statements_ms: the time those statements took);
//   GenerateEngine  the same pages with each client's titles replayed from
//              memory: the engine's own processor time per detail row
//              (cpu_us_per_row, the least of three runs);
//   WritePdf   the generated pages to a PDF file (cpu_us_per_page, the least
//              of three runs);
//   GeneratePdf the pages written to a PDF file as they are generated (what
//              the PDF device and `korva report --pdf` do), the titles too.
// Generate and WritePdf keep the whole document, as the preview and the
// printer do. Counters: rows, pages, PDF bytes per page, the growth of the
// peak resident memory during generation and PDF writing per detail row,
// and the process's whole peak per detail row (peak_rss_bytes_per_row);
// Statement's statement_bytes_per_row is the growth while the statement's
// rows are read into their buffer. The peak never shrinks: run one
// benchmark and scale per process (--benchmark_filter=GeneratePdf/20000).
//
// The demo files are built once in $KORVA_BENCH_DIR (default: a temporary
// folder removed at exit), as demo-<orders>.db. BM_WritePdf also leaves
// rb-<orders>.items there: every item of the generated pages, one a line,
// which reportlab_canvas.py draws with a plain ReportLab canvas to time the
// same pages written by another PDF library.
#include "erpdb/data_layer_hooks.h"
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"
#include "forms/query_pipeline.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/oracle/functions/functions.h"
#include "platform/oracle/translator/sqlite/sqlite_schema.h"
#include "platform/report/engine/generator.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/engine/pipeline.h"
#include "platform/report/pdf/streamed_pdf.h"
#include "billing/layouts/billing_layouts.h"
#include "billing/layouts/report_filters.h"
#include "billing/layouts/report_statements.h"

#include "platform/report/engine/text_cache.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace korva;

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time of the calling thread, in nanoseconds.
double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

QString benchDir()
{
    static QTemporaryDir temp;
    const QString dir = qEnvironmentVariable("KORVA_BENCH_DIR");
    return dir.isEmpty() ? temp.path() : dir;
}

struct Demo {
    QString file;
    QDate baseDate;  // the period runs 200 days up to it
};

const Demo &demo(long long orders)
{
    static std::map<long long, Demo> built;
    auto it = built.find(orders);
    if (it != built.end())
        return it->second;
    Demo d;
    d.file = QDir(benchDir()).filePath(QStringLiteral("demo-%1.db").arg(orders));
    erpdb::DemoOptions options;
    options.orders = orders;
    d.baseDate = erpdb::demoBaseDate(options.seed);
    if (!QFileInfo::exists(d.file))
        erpdb::createDemoDatabase(d.file, options, erpdb::generateRolePassword());
    return built.emplace(orders, d).first->second;
}

// The form's datasets on one demo file, with the titles read per client.
struct Run {
    explicit Run(const Demo &d)
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.setParams({QStringLiteral("DATABASE NAME=") + d.file});
        filters.inicio = d.baseDate.addDays(-200);
        filters.fim = d.baseDate;
        for (data::TQuery *q : {&relatorio, &vencimentos, &empresa})
            q->setDatabaseName(QStringLiteral("Data_Base"));
        relatorio.setSqlText(billing::statementText(billing::Statement::RelatorioComQuebra));
        vencimentos.setSqlText(billing::statementText(billing::Statement::Vencimentos));
        empresa.setSqlText(billing::statementText(billing::Statement::Empresa));
        empresa.open();
    }
    void openStatement()
    {
        relatorio.close();
        billing::bindFilters(relatorio, filters);
        relatorio.open();
    }
    std::unique_ptr<report::Report> layout()
    {
        auto r = billing::createRB_Relatorio(pipeline1, pipeline3, pipeline5);
        auto *total = r->find<report::Variable>(QStringLiteral("ppVariable1"));
        r->beforePrint.push_back([this] { billing::bindFilters(vencimentos, filters); });
        r->group(QStringLiteral("ppGroup3"))->header.beforePrint.push_back([this, total] {
            QElapsedTimer clock;
            clock.start();
            total->value =
                total->value.toDouble() + billing::openClientTitles(vencimentos, relatorio);
            titlesNs += clock.nsecsElapsed();
        });
        return r;
    }

    data::TDatabase database;
    qint64 titlesNs = 0;  // spent opening each client's titles during generation
    billing::ReportFilters filters;
    data::TQuery relatorio, vencimentos, empresa;
    forms::QueryPipeline pipeline1{QStringLiteral("ppBDEPipeline1"), &relatorio};
    forms::QueryPipeline pipeline3{QStringLiteral("ppBDEPipeline3"), &vencimentos};
    forms::QueryPipeline pipeline5{QStringLiteral("ppBDEPipeline5"), &empresa};
};

void BM_Statement(benchmark::State &state)
{
    Run run(demo(state.range(0)));
    const long before = peakRssKb();
    for (auto _ : state)
        run.openStatement();
    const int rows = run.relatorio.recordCount();
    state.counters["rows"] = rows;
    state.counters["statement_bytes_per_row"] =
        static_cast<double>(peakRssKb() - before) * 1024.0 / std::max(rows, 1);
}

void BM_Generate(benchmark::State &state)
{
    Run run(demo(state.range(0)));
    run.openStatement();
    const long before = peakRssKb();
    int pages = 0;
    for (auto _ : state) {
        auto r = run.layout();
        run.titlesNs = 0;
        auto document = report::generate(*r);
        pages = document->pageCount();
    }
    // Wall-clock time of the titles statements run by the client headers,
    // part of the generation's time.
    state.counters["titles_statements_ms"] = static_cast<double>(run.titlesNs) / 1e6;
    const int rows = run.relatorio.recordCount();
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["peak_growth_bytes_per_row"] =
        static_cast<double>(peakRssKb() - before) * 1024.0 / std::max(rows, 1);
}

// The engine alone: the same generation with each client's titles replayed
// from memory (recorded during one untimed generation with the statements),
// so the time is the report engine's own work per row.
void BM_GenerateEngine(benchmark::State &state)
{
    Run run(demo(state.range(0)));
    run.openStatement();
    std::vector<std::vector<std::vector<QVariant>>> titles;  // per client group
    QStringList titleFields;
    {
        auto r = run.layout();
        r->group(QStringLiteral("ppGroup3"))->header.beforePrint.push_back([&] {
            titleFields = run.vencimentos.fieldNames();
            auto &rows = titles.emplace_back();
            for (int row = 0; row < run.vencimentos.recordCount(); ++row) {
                auto &values = rows.emplace_back();
                for (int column = 0; column < titleFields.size(); ++column)
                    values.push_back(run.vencimentos.valueAt(row, column));
            }
        });
        report::generate(*r);
    }
    report::TablePipeline replay(QStringLiteral("ppBDEPipeline3"), titleFields);
    int pages = 0;
    double cpuNs = HUGE_VAL;  // the least of the runs: the machine is shared
    size_t shaped = 0;
    for (auto _ : state) {
        auto r = billing::createRB_Relatorio(run.pipeline1, replay, run.pipeline5);
        size_t next = 0;
        r->group(QStringLiteral("ppGroup3"))->header.beforePrint.push_back([&] {
            replay.clear();
            for (const auto &row : titles.at(next++))
                replay.addRow(row);
        });
        const double start = threadCpuNs();
        auto document = report::generate(*r);
        cpuNs = std::min(cpuNs, threadCpuNs() - start);
        pages = document->pageCount();
        shaped = document->texts().shapedCount();
    }
    const int rows = run.relatorio.recordCount();
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["shaped_strings"] = static_cast<double>(shaped);
    state.counters["cpu_us_per_row"] = cpuNs / 1e3 / std::max(rows, 1);
}

// "T page x y family bold size text", "L page x1 y1 x2 y2 weight",
// "R page x y w h fill border weight" (points from the top-left corner,
// colours as #rrggbb or "-" for none), "I page x y w h" (pictures).
void writeItems(const report::Document &document, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    auto colour = [](QRgb c) { return qAlpha(c) == 0 ? QStringLiteral("-") : QColor(c).name(); };
    for (int p = 0; p < document.pageCount(); ++p) {
        for (const report::Item &item : document.page(p).items) {
            if (const auto *t = std::get_if<report::TextItem>(&item)) {
                const report::FontSpec &f = document.texts().fontSpec(t->text->fontId);
                out << "T " << p << ' ' << t->origin.x() << ' ' << t->origin.y() << ' '
                    << QString(f.family).replace(' ', '_') << ' ' << int(f.bold) << ' ' << f.size
                    << ' ' << t->text->text << '\n';
            } else if (const auto *l = std::get_if<report::LineItem>(&item)) {
                out << "L " << p << ' ' << l->from.x() << ' ' << l->from.y() << ' ' << l->to.x()
                    << ' ' << l->to.y() << ' ' << l->weight << '\n';
            } else if (const auto *r = std::get_if<report::RectItem>(&item)) {
                out << "R " << p << ' ' << r->rect.x() << ' ' << r->rect.y() << ' '
                    << r->rect.width() << ' ' << r->rect.height() << ' ' << colour(r->fill) << ' '
                    << colour(r->border) << ' ' << r->borderWeight << '\n';
            } else if (const auto *i = std::get_if<report::ImageItem>(&item)) {
                out << "I " << p << ' ' << i->rect.x() << ' ' << i->rect.y() << ' '
                    << i->rect.width() << ' ' << i->rect.height() << '\n';
            }
        }
    }
}

void BM_WritePdf(benchmark::State &state)
{
    Run run(demo(state.range(0)));
    run.openStatement();
    auto r = run.layout();
    const long before = peakRssKb();
    auto document = report::generate(*r);
    const QString file = QDir(benchDir()).filePath(QStringLiteral("rb-%1.pdf").arg(state.range(0)));
    double cpuNs = HUGE_VAL;  // the least of the runs: the machine is shared
    for (auto _ : state) {
        const double start = threadCpuNs();
        report::writePdf(*document, file);
        cpuNs = std::min(cpuNs, threadCpuNs() - start);
    }
    writeItems(*document,
               QDir(benchDir()).filePath(QStringLiteral("rb-%1.items").arg(state.range(0))));
    const int rows = run.relatorio.recordCount();
    state.counters["pages"] = document->pageCount();
    state.counters["cpu_us_per_page"] = cpuNs / 1e3 / std::max(document->pageCount(), 1);
    state.counters["pdf_bytes_per_page"] =
        static_cast<double>(QFileInfo(file).size()) / std::max(document->pageCount(), 1);
    state.counters["peak_growth_bytes_per_row"] =
        static_cast<double>(peakRssKb() - before) * 1024.0 / std::max(rows, 1);
}

void BM_GeneratePdf(benchmark::State &state)
{
    Run run(demo(state.range(0)));
    run.openStatement();
    const long before = peakRssKb();
    const QString file =
        QDir(benchDir()).filePath(QStringLiteral("rb-streamed-%1.pdf").arg(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        auto r = run.layout();
        report::Generator generator(*r);
        report::pdf::StreamedPdf pdf(generator, file);
        generator.run();
        pdf.finish();
        pages = generator.pageCount();
        state.counters["pdf_ms"] = pdf.writingMs();
    }
    const int rows = run.relatorio.recordCount();
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["pdf_bytes_per_page"] =
        static_cast<double>(QFileInfo(file).size()) / std::max(pages, 1);
    state.counters["peak_growth_bytes_per_row"] =
        static_cast<double>(peakRssKb() - before) * 1024.0 / std::max(rows, 1);
    state.counters["peak_rss_bytes_per_row"] =
        static_cast<double>(peakRssKb()) * 1024.0 / std::max(rows, 1);
}

// The billing text alone on the demo file, straight on SQLite, every row
// stepped: as translated (the ORA_ functions: Oracle's exact arithmetic,
// rounding and texts) and as a SQLite developer would write it by hand
// (billing_statement.sql). Compare them with
//   --benchmark_filter=Sqlite --benchmark_repetitions=15
//   --benchmark_enable_random_interleaving=true
// and the medians: the machine's load then falls on both alike.
class RawStatement {
public:
    RawStatement(const Demo &d, bool translated)
    {
        sqlite3_open_v2(d.file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        oracle::registerFunctions(db_);
        std::string sql;
        std::vector<std::string> names;
        if (translated) {
            const oracle::SqliteSchema schema(db_);
            const auto t = oracle::translate(
                billing::statementText(billing::Statement::RelatorioComQuebra).toStdString(),
                &schema);
            sql = t->statements.at(0).sql;
            names = t->statements.at(0).binds;
        } else {
            QFile file(QStringLiteral(KORVA_BENCH_SOURCE_DIR "/billing_statement.sql"));
            file.open(QIODevice::ReadOnly);
            sql = file.readAll().toStdString();
            names = {"CODIGO_REPRESENTANTE",    "CODIGO_EQUIPE_VENDA",  "SEQUENCIAL_REGIAO_VENDA",
                     "DATA_FATURAMENTO_INICIO", "DATA_FATURAMENTO_FIM", "CATEGORIA",
                     "SEQUENCIAL_CATEGORIA",    "CODIGO_EMPRESA",       "CODIGO_CLIENTE",
                     "CODIGO_OBJETO_CUSTO",     "INCLUIR_FILHOS"};
        }
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        // The report's filters: the whole period, every other filter off.
        const std::string inicio =
            d.baseDate.addDays(-200).toString(Qt::ISODate).toStdString() + " 00:00:00";
        const std::string fim = d.baseDate.toString(Qt::ISODate).toStdString() + " 00:00:00";
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (names[i] == "DATA_FATURAMENTO_INICIO" || names[i] == "DATA_FATURAMENTO_FIM") {
                const std::string &v = names[i] == "DATA_FATURAMENTO_FIM" ? fim : inicio;
                sqlite3_bind_text(stmt_, at, v.c_str(), -1, SQLITE_TRANSIENT);
            } else if (names[i] == "INCLUIR_FILHOS") {
                sqlite3_bind_text(stmt_, at, "N", -1, SQLITE_STATIC);
            } else {
                sqlite3_bind_double(stmt_, at, 0.0);
            }
        }
    }
    ~RawStatement()
    {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    long run()
    {
        sqlite3_reset(stmt_);
        long rows = 0;
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return rows;
    }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
};

// translated: 1 for the translated text, 0 for the hand-written one.
void BM_StatementSqlite(benchmark::State &state)
{
    RawStatement statement(demo(state.range(0)), state.range(1) == 1);
    long rows = 0;
    for (auto _ : state)
        rows = statement.run();
    state.counters["rows"] = static_cast<double>(rows);
}

void scales(benchmark::internal::Benchmark *b)
{
    b->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (qEnvironmentVariableIntValue("KORVA_BENCH_LARGE") == 1)
        b->Arg(100000);
}

// Runs whose set-up (statement, generation) is done once: several
// iterations, with the least processor time as the figure.
void repeatedScales(benchmark::internal::Benchmark *b)
{
    b->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
    if (qEnvironmentVariableIntValue("KORVA_BENCH_LARGE") == 1)
        b->Arg(100000);
}

BENCHMARK(BM_Statement)->Apply(scales);
BENCHMARK(BM_Generate)->Apply(scales);
BENCHMARK(BM_GenerateEngine)->Apply(repeatedScales);
BENCHMARK(BM_WritePdf)->Apply(repeatedScales);
BENCHMARK(BM_GeneratePdf)->Apply(scales);
BENCHMARK(BM_StatementSqlite)
    ->ArgNames({"orders", "translated"})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    korva::erpdb::installDataLayerHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
