// Figures of printing a thousand lines: the report engine alone (a line report written as a
// PDF), and a stored sale of a thousand lines printed from its shipped template (queries,
// variables, layout and PDF). The target is three seconds each on the development machine.

#include "common/printing/document_print.h"
#include "report/engine/output.h"
#include "report/engine/report.h"
#include "tests/common/print_fixture.h"
#include "tests/report/line_report.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_EngineThousandLinesToPdf(benchmark::State& st)
{
    QTemporaryDir dir;
    report::Report r;
    r.setLayout(testing_support::lineTemplate());
    const report::TableRows rows = testing_support::lines(1000);
    r.setDataset(QStringLiteral("ds"), &rows);
    const QString file = dir.filePath(QStringLiteral("big.pdf"));
    for (auto _ : st) {
        if (!r.exportPdf(file))
            st.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_EngineThousandLinesToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintSaleOfThousandLines(benchmark::State& st)
{
    testing_support::PrintFixture f;
    f.shipTemplates(QStringLiteral(CORVANE_TEMPLATE_DIR));
    const QString no = QStringLiteral("XS22082810001");
    f.saleWithLines(no, 1000);
    report::PdfOutput out(f.database().folder() + QStringLiteral("out.pdf"));
    for (auto _ : st) {
        const common::PrintResult r = common::printDocument(f.dm(), f.state, no, QStringLiteral("spxs"), out);
        if (!r.ok())
            st.SkipWithError(r.message.toStdString().c_str());
    }
}
BENCHMARK(BM_PrintSaleOfThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
