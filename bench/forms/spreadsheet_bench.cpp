// Spreadsheet export: rows per second of a report form's exportar_excel2 on
// a buffered query (the question afterwards answered No), and the peak
// memory of the process (max resident set) while doing so. Runs offscreen.
#include "../support/item_database.h"

#include "forms/C_Print_Form5.h"
#include "platform/data/query.h"
#include "platform/ui/scripted_prompter.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace korva;

constexpr int kRows = 100'000;

long peakResidentKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_ExportarExcel2(benchmark::State &state)
{
    static bench::ItemDatabase items(kRows);
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM WHERE ID <= %1")
                     .arg(state.range(0)));
    q.open();
    forms::TF_Print_Form5 form;
    ui::ScriptedPrompterScope prompter;
    prompter->setDefaultMessageAnswer(ui::Button::No);
    const QString file = items.dir.filePath(QStringLiteral("out.xlsx"));
    const long before = peakResidentKb();
    for (auto _ : state) {
        form.XLS.emptySheets = 0;  // the same workbook every time
        form.exportar_excel2(q, file);
    }
    if (prompter->messages().size() != state.iterations()
        || prompter->messages().back().caption != QStringLiteral(".:: Processo Concluído ::."))
        state.SkipWithError("the export failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_MB"] = static_cast<double>(peakResidentKb()) / 1024.0;
    state.counters["peak_growth_MB"] = static_cast<double>(peakResidentKb() - before) / 1024.0;
}
BENCHMARK(BM_ExportarExcel2)->Arg(10'000)->Arg(kRows)->Unit(benchmark::kMillisecond);

}  // namespace
