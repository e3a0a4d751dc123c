// Merging costs of the direct-message screens:
//   1. the transcript merge (`interleaveTranscript`): a thread's messages and its reply drafts put in time
//      order, per entry, with 2,000 messages and 200 drafts against 200 and 20: the ratio must stay near 1
//      (goal <= 1.3); every draft shares its time with a message, so the tie rule is exercised;
//   2. the inbox merge (`MessagingInboxModel::sortedNewestFirst`) of three platforms' thread lists, each
//      newest first as the server sends it, per thread, for 3 x 100 and 3 x 1,000 threads.
#include "models/messaging/social_conversation.h"
#include "services/chat/conversation_data_source.h"
#include "view_models/messaging/messaging_inbox_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const QDateTime kBenchStart(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);

QList<ConversationMessage> benchMessages(int count)
{
    QList<ConversationMessage> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({ QStringLiteral("m%1").arg(i), kBenchStart.addSecs(30LL * i), QStringLiteral("Message %1").arg(i), {}, std::nullopt });
    return rows;
}

// One draft for every tenth message, at that message's time.
QList<HitlInterruptCell> benchCells(int count)
{
    QList<HitlInterruptCell> cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells.append({ QStringLiteral("pa-%1").arg(i), kBenchStart.addSecs(30LL * (i * 10 + 5)), {} });
    return cells;
}

// Nanoseconds per merged entry.
double benchInterleaveNs(int messages, int cells, int rounds)
{
    const QList<ConversationMessage> rows = benchMessages(messages);
    const QList<HitlInterruptCell> drafts = benchCells(cells);
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round)
        sink += interleaveTranscript(rows, drafts).size();
    const double ns = double(timer.nsecsElapsed());
    if (sink != qsizetype(rounds) * (messages + cells))
        std::printf("  (unexpected entry count %lld)\n", static_cast<long long>(sink));
    return ns / (double(rounds) * (messages + cells));
}

// One platform's threads, newest first, interleaved in time with the other platforms'.
QList<SocialConversation> benchThreads(const QString& platform, int offset, int count)
{
    QList<SocialConversation> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        SocialConversation thread;
        thread.id = platform + QString::number(i);
        thread.platform = platform;
        thread.pageId = QStringLiteral("page-") + platform;
        thread.snippet = QStringLiteral("See you Saturday");
        thread.updatedTime = kBenchStart.addSecs(-(60LL * (3 * i + offset))).toString(Qt::ISODate);
        list.append(thread);
    }
    return list;
}

// Nanoseconds per thread of the merged inbox.
double benchInboxNs(int perPlatform, int rounds)
{
    QList<SocialConversation> all = benchThreads(QStringLiteral("facebook"), 0, perPlatform);
    all += benchThreads(QStringLiteral("instagram"), 1, perPlatform);
    all += benchThreads(QStringLiteral("whatsapp"), 2, perPlatform);
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round)
        sink += MessagingInboxModel::sortedNewestFirst(all).size();
    const double ns = double(timer.nsecsElapsed());
    if (sink != qsizetype(rounds) * all.size())
        std::printf("  (unexpected thread count %lld)\n", static_cast<long long>(sink));
    return ns / (double(rounds) * all.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchInterleaveNs(200, 20, 200); // warm up
    const double small = benchInterleaveNs(200, 20, 2000);
    const double large = benchInterleaveNs(2000, 200, 200);
    std::printf("transcript merge, 200 messages + 20 drafts:    %8.1f ns per entry\n", small);
    std::printf("transcript merge, 2000 messages + 200 drafts:  %8.1f ns per entry\n", large);
    std::printf("ratio large/small: %.2f (goal <= 1.30)\n", large / small);

    benchInboxNs(100, 20); // warm up
    const double inboxSmall = benchInboxNs(100, 200);
    const double inboxLarge = benchInboxNs(1000, 20);
    std::printf("inbox merge, 3 x 100 threads:   %8.1f ns per thread\n", inboxSmall);
    std::printf("inbox merge, 3 x 1000 threads:  %8.1f ns per thread\n", inboxLarge);
    std::printf("ratio 1000/100: %.2f\n", inboxLarge / inboxSmall);
    return 0;
}
