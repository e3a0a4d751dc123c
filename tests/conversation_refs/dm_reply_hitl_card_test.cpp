// The reply-draft card of a direct-message thread: which form a snapshot gets, the status rows, the pills and
// their actions, the "Sending…" state, dimming, and the card as a cell row of the shared transcript list.
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/conversation_data_source.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/conversation/dm_reply_hitl_card.h"

#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

PendingActionSnapshot dmCardSnapshot(const QString& status, QJsonObject payload = {}, bool retryable = false)
{
    PendingActionSnapshot snapshot;
    snapshot.id = QStringLiteral("pa-1");
    snapshot.status = status;
    snapshot.createdAt = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    snapshot.payload = payload;
    snapshot.retryable = retryable;
    return snapshot;
}

const QJsonObject kDmCardPayload { { "draftText", "  Yes, we open at 9 on Saturday.  " }, { "contactDisplay", "Mira Olsen" },
    { "platform", "whatsapp" } };

QJsonObject dmCardWithOutcome(const QString& line)
{
    QJsonObject payload = kDmCardPayload;
    payload.insert("outcome", QJsonObject { { "line", line } });
    return payload;
}

class DmCardSource : public ConversationDataSource {
public:
    QList<ConversationMessage> rows;
    QList<HitlInterruptCell> cells;
    bool isLoading() const override { return false; }
    std::optional<QString> errorMessage() const override { return std::nullopt; }
    QList<ConversationMessage> messages() const override { return rows; }
    QList<HitlInterruptCell> hitlCells() const override { return cells; }
};

} // namespace

class DmReplyHitlCardTest : public QObject {
    Q_OBJECT
private slots:
    void payloadReadersFallBack_data()
    {
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("channel");
        QTest::newRow("display name, platform") << kDmCardPayload << "Mira Olsen" << "WhatsApp";
        QTest::newRow("blank name: phone; channel wins")
            << QJsonObject { { "contactDisplay", "  " }, { "contactPhone", "+45 1234" }, { "channel", "SMS" }, { "platform", "whatsapp" } }
            << "+45 1234" << "SMS";
        QTest::newRow("nothing") << QJsonObject {} << "this contact" << "this channel";
        QTest::newRow("instagram upper case") << QJsonObject { { "platform", "INSTAGRAM" } } << "this contact" << "Instagram DM";
        QTest::newRow("facebook") << QJsonObject { { "platform", "facebook" } } << "this contact" << "Messenger";
        QTest::newRow("messenger") << QJsonObject { { "platform", "messenger" } } << "this contact" << "Messenger";
        QTest::newRow("unknown platform, number name")
            << QJsonObject { { "platform", "telegram" }, { "contactDisplay", 42 } } << "this contact" << "this channel";
    }
    void payloadReadersFallBack()
    {
        QFETCH(QJsonObject, payload);
        QFETCH(QString, recipient);
        QFETCH(QString, channel);
        const PendingActionSnapshot snapshot = dmCardSnapshot(QStringLiteral("PENDING"), payload);
        QCOMPARE(snapshot.recipientDisplay(), recipient);
        QCOMPARE(snapshot.channelDisplay(), channel);
    }

    void outcomeReadsOnlyAnObjectsNonBlankLine()
    {
        QVERIFY(!PendingActionOutcome::tryParse(QJsonValue(QStringLiteral("sent"))));
        QVERIFY(!PendingActionOutcome::tryParse(QJsonValue()));
        QCOMPARE(PendingActionOutcome::tryParse(QJsonObject { { "line", "  Sent at 9:02 " } })->line, QStringLiteral("Sent at 9:02"));
        QVERIFY(!PendingActionOutcome::tryParse(QJsonObject { { "line", "   " } })->line);
    }

    void resolvedRowsByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("label");
        const QString approved = QStringLiteral("Approved — sent to Mira Olsen on WhatsApp");
        QTest::newRow("executed with a line") << "EXECUTED" << dmCardWithOutcome("Delivered 9:02") << "✅" << "Delivered 9:02";
        QTest::newRow("executed without a line reads as approved") << "EXECUTED" << kDmCardPayload << "✅" << approved;
        QTest::newRow("approved ignores the line") << "APPROVED" << dmCardWithOutcome("Delivered 9:02") << "✅" << approved;
        QTest::newRow("failed, not retryable, with line") << "FAILED" << dmCardWithOutcome("Window closed") << "—" << "Window closed";
        QTest::newRow("failed without line") << "FAILED" << kDmCardPayload << "—" << "Not sent";
        QTest::newRow("executing") << "EXECUTING" << kDmCardPayload << "—" << "Sending";
        QTest::newRow("rejected") << "REJECTED" << kDmCardPayload << "—" << "Declined";
        QTest::newRow("expired") << "EXPIRED" << kDmCardPayload << "⏰" << "Expired — window closed";
        QTest::newRow("superseded") << "SUPERSEDED" << kDmCardPayload << "↻" << "Updated by a fresher draft";
        QTest::newRow("unknown status as it is") << "CANCELLED" << kDmCardPayload << "ℹ️" << "CANCELLED";
        QTest::newRow("statuses compare exactly") << "approved" << kDmCardPayload << "ℹ️" << "approved";
    }
    void resolvedRowsByStatus()
    {
        QFETCH(QString, status);
        QFETCH(QJsonObject, payload);
        QFETCH(QString, glyph);
        QFETCH(QString, label);
        const PendingActionSnapshot snapshot = dmCardSnapshot(status, payload);
        QCOMPARE(DmReplyHitlCard::statusVisual(snapshot), (DmReplyStatusVisual { glyph, label }));

        DmReplyHitlCard card(snapshot, {}, {});
        QVERIFY(!card.isPendingForm());
        QVERIFY(card.resolvedRow());
        QVERIFY(!card.primaryPill());
        const auto* shown = card.resolvedRow()->findChild<QLabel*>(QStringLiteral("dmReplyStatus"));
        QCOMPARE(shown->text(), label);
    }

    void pendingAndRetryableDraftsShowTheirPills_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("retryable");
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("failure"); // empty: none shown
        QTest::newRow("pending") << "PENDING" << false << kDmCardPayload << "Approve" << "Decline" << "";
        QTest::newRow("pending with a retry flag") << "PENDING" << true << kDmCardPayload << "Approve" << "Decline" << "";
        QTest::newRow("failed, retryable, no line") << "FAILED" << true << kDmCardPayload << "Try again" << "Dismiss" << "Not sent";
        QTest::newRow("failed, retryable, with line")
            << "FAILED" << true << dmCardWithOutcome("The 24-hour window closed") << "Try again" << "Dismiss" << "The 24-hour window closed";
    }
    void pendingAndRetryableDraftsShowTheirPills()
    {
        QFETCH(QString, status);
        QFETCH(bool, retryable);
        QFETCH(QJsonObject, payload);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(QString, failure);
        QStringList ran;
        DmReplyHitlCard card(dmCardSnapshot(status, payload, retryable), [&ran] { ran << "approve"; }, [&ran] { ran << "decline"; });
        QVERIFY(testing_kit::showAt(&card, QSize(520, 320)));
        QVERIFY(card.isPendingForm());
        QCOMPARE(card.primaryPill()->text(), primary);
        QCOMPARE(card.secondaryPill()->text(), secondary);
        QCOMPARE(card.quoteLabel()->text(), QStringLiteral("Yes, we open at 9 on Saturday."));
        QCOMPARE(card.failureLabel() ? card.failureLabel()->text() : QString(), failure);
        QVERIFY(!card.sendingFooter());
        // Equal widths.
        QCOMPARE(card.primaryPill()->width(), card.secondaryPill()->width());

        testing_kit::click(card.primaryPill());
        testing_kit::click(card.secondaryPill());
        QCOMPARE(ran, QStringList({ "approve", "decline" }));
    }

    void draftChangedLocallyShowsSendingAndRefusesPresses()
    {
        int ran = 0;
        PendingActionSnapshot snapshot = dmCardSnapshot(QStringLiteral("PENDING"), kDmCardPayload);
        snapshot.changedLocally = true;
        DmReplyHitlCard card(snapshot, [&ran] { ++ran; }, [&ran] { ++ran; });
        QVERIFY(testing_kit::showAt(&card, QSize(520, 320)));
        QVERIFY(card.sendingFooter() && card.sendingFooter()->isVisible());
        QVERIFY(PressableWidget::labelText(card.sendingFooter()).contains(DmReplyHitlCard::kSendingText));
        QVERIFY(!card.primaryPill()->isEnabled());
        QVERIFY(!card.secondaryPill()->isEnabled());
        testing_kit::click(card.primaryPill());
        testing_kit::click(card.secondaryPill());
        QCOMPARE(ran, 0);
    }

    void blankDraftLeavesOutTheQuote()
    {
        QJsonObject payload = kDmCardPayload;
        payload.insert("draftText", "   ");
        DmReplyHitlCard pending(dmCardSnapshot(QStringLiteral("PENDING"), payload), {}, {});
        QVERIFY(!pending.quoteLabel());
        QVERIFY(pending.primaryPill());

        // Settled without text: the row expands to nothing.
        DmReplyHitlCard resolved(dmCardSnapshot(QStringLiteral("REJECTED"), payload), {}, {});
        QVERIFY(testing_kit::showAt(&resolved, QSize(520, 200)));
        testing_kit::click(resolved.resolvedRow());
        QVERIFY(!resolved.isExpanded());
    }

    void resolvedRowExpandsToAtMostFiveLines()
    {
        QJsonObject payload = kDmCardPayload;
        QString longText;
        for (int i = 1; i <= 40; ++i)
            longText += QStringLiteral("word%1 ").arg(i);
        payload.insert("draftText", longText);
        DmReplyHitlCard card(dmCardSnapshot(QStringLiteral("APPROVED"), payload), {}, {});
        QVERIFY(testing_kit::showAt(&card, QSize(300, 400)));
        QVERIFY(!card.isExpanded());
        testing_kit::click(card.resolvedRow());
        QVERIFY(card.isExpanded());
        const QStringList lines = card.quoteLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), DmReplyHitlCard::kResolvedLines);
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        testing_kit::click(card.resolvedRow());
        QVERIFY(!card.isExpanded());
    }

    void onlyThePendingFormDims()
    {
        testing_kit::FakeMotion motion;
        DmReplyHitlCard pending(dmCardSnapshot(QStringLiteral("PENDING"), kDmCardPayload), {}, {});
        QCOMPARE(pending.opacity(), 1.0);
        pending.setDimmed(true);
        motion.advance(DmReplyHitlCard::kDimMs / 2);
        QVERIFY(pending.opacity() < 1.0 && pending.opacity() > DmReplyHitlCard::kDimmedOpacity);
        motion.settle();
        QCOMPARE(pending.opacity(), DmReplyHitlCard::kDimmedOpacity);
        pending.setDimmed(false);
        motion.settle();
        QCOMPARE(pending.opacity(), 1.0);

        DmReplyHitlCard resolved(dmCardSnapshot(QStringLiteral("EXECUTED"), kDmCardPayload), {}, {}, true);
        motion.settle();
        QCOMPARE(resolved.opacity(), 1.0);
    }

    void sortedThreadsMergeMessagesBeforeDraftsOfTheSameTime_data()
    {
        // Seconds of the messages and of the drafts, both in time order, and the merged order.
        QTest::addColumn<QList<int>>("messages");
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<QString>("order");
        QTest::newRow("ties") << QList<int> { 1, 2, 2, 3 } << QList<int> { 2, 2 } << "m0 m1 m2 c0 c1 m3";
        QTest::newRow("drafts first and last") << QList<int> { 5, 6 } << QList<int> { 1, 9 } << "c0 m0 m1 c1";
        QTest::newRow("no messages") << QList<int> {} << QList<int> { 1, 1 } << "c0 c1";
        QTest::newRow("drafts out of order") << QList<int> { 1, 4 } << QList<int> { 5, 2 } << "m0 c1 m1 c0";
    }
    void sortedThreadsMergeMessagesBeforeDraftsOfTheSameTime()
    {
        QFETCH(QList<int>, messages);
        QFETCH(QList<int>, cells);
        QFETCH(QString, order);
        const QDateTime at(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
        QList<ConversationMessage> rows;
        for (int second : messages)
            rows.append({ QStringLiteral("m%1").arg(rows.size()), at.addSecs(second), {}, {}, std::nullopt });
        QList<HitlInterruptCell> drafts;
        for (int second : cells)
            drafts.append({ QStringLiteral("c%1").arg(drafts.size()), at.addSecs(second), {} });
        QStringList merged;
        for (const TranscriptEntry& entry : interleaveTranscript(rows, drafts))
            merged << (entry.isMessage() ? rows.at(entry.messageIndex).id : drafts.at(entry.cellIndex).id);
        QCOMPARE(merged.join(QLatin1Char(' ')), order);
    }

    void cardIsTheCellRowOfTheThreadTranscript()
    {
        // A message and a draft at the same time: the message is drawn first, the card after it.
        DmCardSource source;
        const QDateTime at(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
        source.rows = { { QStringLiteral("m1"), at, QStringLiteral("Are you open Saturday?"), {}, std::nullopt } };
        source.cells = { { QStringLiteral("pa-1"), at, { { "snapshot", QJsonObject { { "id", "pa-1" }, { "status", "PENDING" } } }, { "dimmed", true } } },
            { QStringLiteral("other"), at.addSecs(1), { { "note", "not a draft" } } } };
        ConversationViewParams params;
        params.dataSource = &source;
        params.messageBuilder = [](const ConversationMessage& message, int, int, const std::optional<QString>&) {
            auto* label = new QLabel(message.content);
            label->setObjectName(QStringLiteral("messageRow"));
            return label;
        };
        params.cellBuilder = [](const HitlInterruptCell& cell) -> QWidget* { return DmReplyHitlCard::forCell(cell, {}, {}); };
        ConversationView view(params);
        QVERIFY(testing_kit::showAt(&view, QSize(600, 500)));
        view.refresh();
        QCOMPARE(view.showing(), ConversationView::Showing::rows);
        auto* message = view.findChild<QLabel*>(QStringLiteral("messageRow"));
        auto* card = view.findChild<DmReplyHitlCard*>();
        QVERIFY(message && card);
        QVERIFY(message->mapTo(&view, QPoint()).y() < card->mapTo(&view, QPoint()).y());
        QVERIFY(card->isPendingForm());
        QVERIFY(card->isDimmed());
        QCOMPARE(view.findChildren<DmReplyHitlCard*>().size(), 1);
    }
};

QUENBY_TEST(DmReplyHitlCardTest)
#include "dm_reply_hitl_card_test.moc"
