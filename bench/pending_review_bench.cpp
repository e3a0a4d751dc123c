// The review list's grouping and sorting at 100 and at 1,000 waiting rows (comment replies under their
// posts, the rest by node; a tenth of the rows undated, some critical), timed in alternating rounds so
// that both sizes see the same machine state; prints the median time per row of each size and their
// ratio, which should stay at most 1.3. Then the merge of 20 bulk replies of 50 ids each, per id.
#include "models/pending_action/bulk_actions.h"
#include "models/pending_action/review_list_layout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QList<QJsonObject> benchRows(int count)
{
    const QDateTime base = QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate);
    const int nodes = std::max(3, count / 10);
    const int posts = std::max(2, count / 50);
    QList<QJsonObject> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A fixed scramble of the creation times, so that the sorts have work to do.
        const qint64 offset = (qint64(i) * 7919) % (count * 60);
        QJsonObject row { { "id", QStringLiteral("r%1").arg(i) }, { "status", "PENDING" }, { "bulkApprovable", true } };
        if (i % 10 != 3)
            row.insert("createdAt", base.addSecs(offset * 60).toString(Qt::ISODateWithMs));
        if (i % 5 == 0) {
            row.insert("actionType", "COMMENT_REPLY");
            row.insert("platform", "instagram");
            row.insert("payload", QJsonObject { { "parentPostId", QStringLiteral("post-%1").arg(i % posts) }, { "draftText", "Thank you!" } });
        } else {
            row.insert("actionType", i % 3 ? "EMAIL_REPLY" : "DM_REPLY");
            row.insert("node", QStringLiteral("shop.area%1.part").arg(i % nodes));
            row.insert("nodeLabel", QStringLiteral("Area %1").arg(i % nodes));
            QJsonObject payload { { "draftText", "See you on Monday." } };
            if (i % 17 == 0)
                payload.insert("criticality", "critical");
            row.insert("payload", payload);
        }
        rows.append(row);
    }
    return rows;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Nanoseconds per row of grouping and sorting `rows`, over `repeats` runs.
double groupingNsPerRow(const QList<QJsonObject>& rows, int repeats, qsizetype& sink)
{
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < repeats; ++r)
        sink += review_list::buildEntries(rows, true).size();
    return double(timer.nsecsElapsed()) / (double(repeats) * double(rows.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QList<QJsonObject> small = benchRows(100);
    const QList<QJsonObject> large = benchRows(1000);
    qsizetype sink = 0;
    groupingNsPerRow(small, 20, sink); // warm up
    groupingNsPerRow(large, 2, sink);

    constexpr int kRounds = 31;
    std::vector<double> smallNs;
    std::vector<double> largeNs;
    for (int round = 0; round < kRounds; ++round) {
        // The same number of rows per measurement: ten runs of 100 against one of 1,000.
        smallNs.push_back(groupingNsPerRow(small, 10, sink));
        largeNs.push_back(groupingNsPerRow(large, 1, sink));
    }
    const double perRowSmall = median(smallNs);
    const double perRowLarge = median(largeNs);
    const double ratio = perRowLarge / perRowSmall;
    std::printf("pending_review_bench: grouping and sorting, median per row: 100 rows %.0f ns, 1000 rows %.0f ns, ratio %.2f (%s 1.3)\n",
        perRowSmall, perRowLarge, ratio, ratio <= 1.3 ? "within" : "ABOVE");

    // 20 chunk replies of 50 ids each (two skipped per chunk) merged and read back.
    QList<QJsonObject> replies;
    for (int chunk = 0; chunk < 20; ++chunk) {
        QJsonArray approved;
        QJsonArray skipped;
        for (int i = 0; i < 50; ++i)
            (i < 48 ? approved : skipped).append(QStringLiteral("a%1").arg(chunk * 50 + i));
        replies.append(QJsonObject { { "approvedActionIds", approved }, { "skippedActionIds", skipped } });
    }
    std::vector<double> mergeNs;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QJsonObject merged;
        for (const QJsonObject& reply : std::as_const(replies))
            bulk::mergeReply(merged, reply);
        sink += bulk::idsUnder(merged, { QStringLiteral("approvedActionIds") }).size();
        sink += bulk::summariseBulkOutcome(merged, { QStringLiteral("approvedActionIds") }, QStringLiteral("sent")).text.size();
        mergeNs.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::printf("pending_review_bench: bulk outcome merge of 20 chunks (1000 ids), median %.0f ns per id (%lld)\n", median(mergeNs),
        static_cast<long long>(sink % 10));
    return 0;
}
