// Prints how long the order-keeping writer takes for a typical list payload, next to QJsonDocument.
#include "utils/json_writer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main()
{
    constexpr int kMessages = 2000;
    constexpr int kRounds = 20;

    QElapsedTimer timer;
    qsizetype bytes = 0;
    timer.start();
    for (int round = 0; round < kRounds; ++round) {
        OrderedJsonArray list;
        for (int i = 0; i < kMessages; ++i) {
            list.append(OrderedJsonObject{{"id", qint64(1) << 40 | i},
                                          {"role", "assistant"},
                                          {"content", "Here is the summary of \"Q3\" you asked for.\n"},
                                          {"score", 0.1 * i},
                                          {"tags", QStringList{"a", "b"}},
                                          {"meta", OrderedJsonObject{{"ms", i}, {"final", true}}}});
        }
        bytes += list.toJson().size();
    }
    const double orderedMs = timer.nsecsElapsed() / 1e6 / kRounds;

    timer.restart();
    for (int round = 0; round < kRounds; ++round) {
        QJsonArray list;
        for (int i = 0; i < kMessages; ++i) {
            list.append(QJsonObject{{"id", qint64(1) << 40 | i},
                                    {"role", "assistant"},
                                    {"content", "Here is the summary of \"Q3\" you asked for.\n"},
                                    {"score", 0.1 * i},
                                    {"tags", QJsonArray{"a", "b"}},
                                    {"meta", QJsonObject{{"ms", i}, {"final", true}}}});
        }
        bytes += QJsonDocument(list).toJson(QJsonDocument::Compact).size();
    }
    const double qtMs = timer.nsecsElapsed() / 1e6 / kRounds;

    constexpr int kNumbers = 1000000;
    timer.restart();
    for (int i = 0; i < kNumbers; ++i)
        bytes += json::formatNumber(i * 1.000001e-3).size();
    const double numberNs = double(timer.nsecsElapsed()) / kNumbers;

    std::printf("ordered writer, %d messages: %.2f ms (QJsonDocument compact: %.2f ms)\n", kMessages, orderedMs, qtMs);
    std::printf("formatNumber: %.0f ns per double\n", numberNs);
    std::printf("(%lld bytes written)\n", static_cast<long long>(bytes));
    return 0;
}
