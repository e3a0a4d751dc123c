// The inbox's merged order of several platforms' threads: newest first, threads of the same time in the
// order they came, a thread without a readable time last.
#include "test_registry.h"

#include "view_models/messaging/messaging_inbox_model.h"

#include <QTest>

class InboxMergeOrderTest : public QObject {
    Q_OBJECT
private slots:
    void newestFirstKeepingArrivalOrderOnTies()
    {
        auto thread = [](const char* id, const char* platform, std::optional<QString> time) {
            SocialConversation conversation;
            conversation.id = QString::fromLatin1(id);
            conversation.platform = QString::fromLatin1(platform);
            conversation.updatedTime = std::move(time);
            return conversation;
        };
        const QList<SocialConversation> merged = MessagingInboxModel::sortedNewestFirst({
            thread("fb-old", "facebook", QStringLiteral("2026-03-01T08:00:00+0000")),
            thread("fb-tie", "facebook", QStringLiteral("2026-03-02T08:00:00+0000")),
            thread("none", "facebook", std::nullopt),
            thread("ig-new", "instagram", QStringLiteral("2026-03-03T09:30:00Z")),
            thread("garbled", "instagram", QStringLiteral("yesterday")),
            thread("wa-tie", "whatsapp", QStringLiteral("2026-03-02T09:00:00+01:00")),
        });
        QStringList ids;
        for (const SocialConversation& conversation : merged)
            ids << conversation.id;
        QCOMPARE(ids, QStringList({ "ig-new", "fb-tie", "wa-tie", "fb-old", "none", "garbled" }));
    }
};

QUENBY_TEST(InboxMergeOrderTest)

#include "inbox_merge_order_test.moc"
