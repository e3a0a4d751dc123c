// Prints what reading and writing a CSV document costs per row: a table of 10 columns (quoted fields with
// commas and quotes among plain words and numbers) of 10,000 and of 100,000 rows is parsed into a CSV
// buffer and serialized again, several times each, keeping the best run. The goal is a cost per row at
// 100,000 rows within 1.3 times the cost per row at 10,000.
#include "services/artifact_panel/csv_buffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

QByteArray csvBenchTable(int rows)
{
    QString text = QStringLiteral("id,name,city,note,qty,price,sku,date,owner,status");
    for (int r = 0; r < rows; ++r) {
        text += QStringLiteral("\n%1,Item %1,\"Lyon, FR\",\"said \"\"fine\"\"\",%2,%3.50,SKU-%1,2024-05-%4,ana,open")
                    .arg(r)
                    .arg(r % 97)
                    .arg(r % 400)
                    .arg(1 + r % 28, 2, 10, QLatin1Char('0'));
    }
    return text.toUtf8();
}

struct CsvBenchFigures {
    double parseUsPerRow = 0;
    double serializeUsPerRow = 0;
};

CsvBenchFigures csvBenchMeasure(int rows, int runs)
{
    const QByteArray bytes = csvBenchTable(rows);
    qint64 bestParse = std::numeric_limits<qint64>::max();
    qint64 bestWrite = std::numeric_limits<qint64>::max();
    qsizetype written = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto buffer = CsvBuffer::fromBytes(bytes);
        bestParse = std::min(bestParse, timer.nsecsElapsed());
        timer.restart();
        written += buffer->serialize().size();
        bestWrite = std::min(bestWrite, timer.nsecsElapsed());
    }
    if (written == 0)
        std::fprintf(stderr, "nothing written\n");
    return { bestParse / 1000.0 / rows, bestWrite / 1000.0 / rows };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    csvBenchMeasure(10'000, 1); // warm-up
    const CsvBenchFigures small = csvBenchMeasure(10'000, 7);
    const CsvBenchFigures large = csvBenchMeasure(100'000, 5);
    std::printf("rows        parse us/row  serialize us/row\n");
    std::printf("10,000      %12.3f  %16.3f\n", small.parseUsPerRow, small.serializeUsPerRow);
    std::printf("100,000     %12.3f  %16.3f\n", large.parseUsPerRow, large.serializeUsPerRow);
    const double parseRatio = large.parseUsPerRow / small.parseUsPerRow;
    const double writeRatio = large.serializeUsPerRow / small.serializeUsPerRow;
    std::printf("ratio       %12.2f  %16.2f   (goal: at most 1.30)\n", parseRatio, writeRatio);
    return parseRatio <= 1.3 && writeRatio <= 1.3 ? 0 : 1;
}
