#include "test_registry.h"

#include "config/floating_composer_route_policy.h"
#include "services/chat/chat_service.h"
#include "services/chat/conversation_side_services.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const QString kComposerTestOrlo = QStringLiteral("orlo");

Attachment composerTestAttachment(const QString& id, const QString& name = {})
{
    Attachment attachment;
    attachment.id = id;
    attachment.fileName = name.isEmpty() ? id + QStringLiteral(".png") : name;
    attachment.mimeType = QStringLiteral("image/png");
    return attachment;
}

QStringList composerTestIds(const QList<Attachment>& attachments)
{
    QStringList ids;
    for (const Attachment& attachment : attachments)
        ids.append(attachment.id);
    return ids;
}

// A page's capabilities with a literal binding to one messaging thread.
ComposerCapabilitiesPtr composerTestThreadCapabilities(const QString& conversationId = QStringLiteral("t1"))
{
    auto capabilities = std::make_shared<ComposerCapabilities>();
    capabilities->literalBinding = LiteralSendBinding { QStringLiteral("dm"), QStringLiteral("WhatsApp"), QStringLiteral("Dana"),
                                                        { { QStringLiteral("conversationId"), conversationId } }, {} };
    return capabilities;
}

} // namespace

// The composer session's per-target drafts, send bookkeeping, modes and pending-action binding.
class FloatingComposerSessionTest : public QObject {
    Q_OBJECT
private slots:
    void completeSendKeepsWordsTypedMeanwhile_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("the sent text itself is emptied") << "hello " << "hello " << "";
        QTest::newRow("the sent text without its trailing space is emptied") << "hello " << "hello" << "";
        QTest::newRow("words typed after a space survive") << "hello" << "hello there" << "there";
        QTest::newRow("words typed after a line feed survive") << "hello" << "hello\nsee you" << "see you";
        QTest::newRow("sent with a trailing space, more typed") << "hi " << "hi  you" << "you";
        QTest::newRow("the last word continued without a space is kept") << "hello" << "helloo" << "helloo";
        QTest::newRow("edited sent words are kept") << "hello" << "jello there" << "jello there";
    }
    void completeSendKeepsWordsTypedMeanwhile()
    {
        QFETCH(QString, sent);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        FloatingComposerSession session;
        // An earlier attempt that may have gone out leaves its words uncertain.
        session.setDraft(sent);
        session.beginSend(kComposerTestOrlo, {});
        session.failSend(kComposerTestOrlo, true);
        QCOMPARE(session.uncertainTextFor(kComposerTestOrlo), std::optional<QString>(sent));
        QVERIFY(session.holdsSentWords(kComposerTestOrlo));

        session.beginSend(kComposerTestOrlo, {});
        QVERIFY(session.isBusyFor(kComposerTestOrlo));
        session.setDraft(typed);
        session.completeSend(kComposerTestOrlo);
        QCOMPARE(session.draft(), left);
        QCOMPARE(session.uncertainTextFor(kComposerTestOrlo), std::nullopt);
        QVERIFY(!session.isBusyFor(kComposerTestOrlo));
        QVERIFY(!session.holdsSentWords(kComposerTestOrlo));
    }

    void completeSendUnstagesOnlyTheSentAttachments()
    {
        FloatingComposerSession session;
        const QString target = QStringLiteral("chat:c1");
        session.setStagedFor(target, { composerTestAttachment("a"), composerTestAttachment("b") });
        const QList<Attachment> before = session.stagedFor(target);
        session.beginSend(target, { QStringLiteral("a") });
        session.setStagedFor(target, { composerTestAttachment("a"), composerTestAttachment("b"), composerTestAttachment("c") });
        session.completeSend(target);
        QCOMPARE(composerTestIds(session.stagedFor(target)), QStringList({ "b", "c" }));
        QCOMPARE(composerTestIds(before), QStringList({ "a", "b" })); // a list handed out earlier stays
        // A target that held only what was sent goes away.
        session.beginSend(target, { QStringLiteral("b"), QStringLiteral("c") });
        session.completeSend(target);
        QVERIFY(session.stagedFor(target).isEmpty());
        QVERIFY(!session.isBusyFor(target));
    }

    void failSendRecordsWhatMayHaveGone()
    {
        FloatingComposerSession session;
        const QString target = QStringLiteral("dm:conversationId=t1");
        // Without a recorded send the current words become uncertain.
        session.setDraftFor(target, QStringLiteral("on my way"));
        session.failSend(target, true);
        QCOMPARE(session.uncertainTextFor(target), std::optional<QString>(QStringLiteral("on my way")));
        // A later failure that surely did not send keeps the earlier uncertain words.
        session.beginSend(target, {});
        session.failSend(target, false);
        QCOMPARE(session.uncertainTextFor(target), std::optional<QString>(QStringLiteral("on my way")));
        QVERIFY(session.holdsSentWords(target));
        // Editing the draft away from them drops them.
        session.setDraftFor(target, QStringLiteral("on my"));
        QCOMPARE(session.uncertainTextFor(target), std::nullopt);
        QVERIFY(!session.holdsSentWords(target));

        // A recorded sent text of "" never counts as held words.
        session.setDraftFor(target, QString());
        session.beginSend(target, {});
        session.setDraftFor(target, QStringLiteral("anything"));
        QVERIFY(!session.holdsSentWords(target));
        session.settleDispatch(target);
        QVERIFY(!session.isBusyFor(target));
    }

    void operationsOnATargetWithoutADraftDoNothing()
    {
        FloatingComposerSession session;
        QSignalSpy changes(&session, &ChangeNotifier::changed);
        session.completeSend(QStringLiteral("nobody"));
        session.failSend(QStringLiteral("nobody"), true);
        session.settleDispatch(QStringLiteral("nobody"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(session.uncertainTextFor(QStringLiteral("nobody")), std::nullopt);
        QVERIFY(!session.holdsSentWords(QStringLiteral("nobody")));
        QVERIFY(session.stagedFor(QStringLiteral("nobody")).isEmpty());
        // A dispatch makes the target busy once and settles it away.
        session.beginDispatch(QStringLiteral("t"));
        session.beginDispatch(QStringLiteral("t"));
        QCOMPARE(changes.count(), 1);
        session.settleDispatch(QStringLiteral("t"));
        QCOMPARE(changes.count(), 2);
        QVERIFY(!session.isBusyFor(QStringLiteral("t")));
    }

    void draftsAreKeptPerTarget()
    {
        FloatingComposerSession session;
        QSignalSpy changes(&session, &ChangeNotifier::changed);
        session.setDraft(QStringLiteral("for orlo"));
        session.activateTarget(QStringLiteral("chat:c1"));
        session.activateTarget(QStringLiteral("chat:c1"));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(session.draft(), QString());
        session.setDraft(QStringLiteral("for the chat"));
        session.activateTarget(kComposerTestOrlo);
        QCOMPARE(session.draft(), QStringLiteral("for orlo"));
        session.clearDraft();
        QCOMPARE(session.draft(), QString());
        QCOMPARE(session.draftFor(QStringLiteral("chat:c1")), QStringLiteral("for the chat"));
    }

    void updateStagedAttachmentReplacesInEveryTarget()
    {
        FloatingComposerSession session;
        session.setStagedFor(kComposerTestOrlo, { composerTestAttachment("x"), composerTestAttachment("up", "one.png"),
                                                  composerTestAttachment("up", "one.png") });
        session.setStagedFor(QStringLiteral("chat:c1"), { composerTestAttachment("up", "one.png") });
        QSignalSpy changes(&session, &ChangeNotifier::changed);
        Attachment uploaded = composerTestAttachment("up", "one.png");
        uploaded.url = QStringLiteral("https://files.example/one.png");
        uploaded.uploadStatus = UploadStatus::success;
        session.updateStagedAttachment(QStringLiteral("up"), uploaded);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(session.stagedFor(kComposerTestOrlo).at(1).url, uploaded.url); // position kept
        QCOMPARE(session.stagedFor(kComposerTestOrlo).at(0).id, QStringLiteral("x"));
        QCOMPARE(session.stagedFor(kComposerTestOrlo).at(2).url, std::nullopt); // the first entry only
        QCOMPARE(session.stagedFor(QStringLiteral("chat:c1")).at(0).url, uploaded.url);
        session.updateStagedAttachment(QStringLiteral("nowhere"), uploaded);
        QCOMPARE(changes.count(), 1);
    }

    void modesFollowTheBinding()
    {
        FloatingComposerSession session;
        // Without a literal binding only the assistant modes exist.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, session.setMode(ComposerMode::aiRegen));
        session.setMode(ComposerMode::youPlusAiRefine); // the current one: nothing

        const auto capabilities = composerTestThreadCapabilities();
        const QString key = capabilities->literalBinding->targetKey();
        QCOMPARE(key, QStringLiteral("dm:conversationId=t1"));
        session.declareCapabilities(capabilities, QStringLiteral("/messaging/t1"));
        QCOMPARE(session.mode(), ComposerMode::you);
        QSignalSpy changes(&session, &ChangeNotifier::changed);
        session.setMode(ComposerMode::you);
        QCOMPARE(changes.count(), 0);

        // aiRegen is used but never remembered; a reverted aiRegen switches without being remembered.
        session.setMode(ComposerMode::aiRegen);
        session.setMode(ComposerMode::youPlusAiRefine);
        session.revertModeFor(key, ComposerMode::aiRegen);
        QCOMPARE(session.mode(), ComposerMode::aiRegen);
        const auto again = composerTestThreadCapabilities();
        session.declareCapabilities(again, QStringLiteral("/messaging/t1"));
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine); // the last remembered choice
        // A revert for another target is remembered but leaves the current mode.
        session.revertModeFor(QStringLiteral("dm:conversationId=t2"), ComposerMode::you);
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine);
        session.declareCapabilities(composerTestThreadCapabilities(QStringLiteral("t2")), QStringLiteral("/messaging/t2"));
        QCOMPARE(session.mode(), ComposerMode::you);
    }

    void pendingActionBindingSyncsFromTheThread()
    {
        FloatingComposerSession session;
        const auto capabilities = composerTestThreadCapabilities();
        session.declareCapabilities(capabilities, QStringLiteral("/messaging/t1"));
        PendingActionsForThreadService thread(QStringLiteral("WHATSAPP"), QStringLiteral("t1"));
        // Not loaded yet, or stale capabilities: no change.
        QVERIFY(!session.syncActivePaFrom(&thread, capabilities));
        PendingActionSnapshot sent;
        sent.id = QStringLiteral("pa-0");
        sent.status = QStringLiteral("EXECUTED");
        PendingActionSnapshot waiting;
        waiting.id = QStringLiteral("pa-1");
        thread.upsertSnapshot(sent);
        thread.upsertSnapshot(waiting);
        QVERIFY(!session.syncActivePaFrom(&thread, composerTestThreadCapabilities()));
        QCOMPARE(session.activePendingActionId(), std::nullopt);

        QVERIFY(session.syncActivePaFrom(&thread, capabilities));
        QCOMPARE(session.activePendingActionId(), std::optional<QString>(QStringLiteral("pa-1")));
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine); // a bound draft is refined, not replaced
        QSignalSpy changes(&session, &ChangeNotifier::changed);
        QVERIFY(session.syncActivePaFrom(&thread, capabilities));
        QCOMPARE(changes.count(), 0);

        session.bindPendingActionsService(&thread);
        session.resetCapabilities();
        QCOMPARE(session.activePendingActionId(), std::nullopt);
        QCOMPARE(session.pendingActionsService(), nullptr);
        QVERIFY(session.capabilities() == ComposerCapabilities::aiOnly());
    }
};

// Which routes show the floating composer.
class FloatingComposerPolicyTest : public QObject {
    Q_OBJECT
private slots:
    void policyOfRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("policy");
        const int always = int(FloatingComposerPolicy::Always);
        const int never = int(FloatingComposerPolicy::Never);
        QTest::newRow("root") << "/" << always;
        QTest::newRow("empty") << "" << always;
        QTest::newRow("a listed page") << "/tasks" << always;
        QTest::newRow("trailing slash") << "/tasks/" << always;
        QTest::newRow("a contact's detail") << "/contacts/x" << always;
        QTest::newRow("a contact's edit form") << "/contacts/x/edit" << never;
        QTest::newRow("a new contact") << "/contacts/new" << never;
        QTest::newRow("profile is off until decided") << "/profile" << never;
        QTest::newRow("a profile page left undecided") << "/profile/about" << never;
        QTest::newRow("profile memory") << "/profile/memory" << always;
        QTest::newRow("a playbook in the library") << "/profile/playbooks/library/p1" << always;
        QTest::newRow("operated subjects, add form") << "/profile/operates-subjects/add" << never;
        QTest::newRow("operated subject edit form") << "/profile/operates-subjects/s1/edit" << never;
        QTest::newRow("settings review of accounts") << "/settings/accounts/review" << always;
        QTest::newRow("settings accounts") << "/settings/accounts" << never;
        QTest::newRow("settings privacy") << "/settings/privacy" << never;
        QTest::newRow("home") << "/unified-home" << always;
        QTest::newRow("home profile menu") << "/unified-home/profile" << never;
        QTest::newRow("a notification comment") << "/notifications/comment/n1" << always;
        QTest::newRow("the notifications list") << "/notifications" << never;
        QTest::newRow("a video's compose studio") << "/documents/video/v1/compose" << never;
        QTest::newRow("a deck editor") << "/documents/deck/d1/editor" << never;
        QTest::newRow("a document's detail") << "/documents/d1" << always;
        QTest::newRow("an unlisted route") << "/switching" << never;
        QTest::newRow("a longer path than any rule of its prefix") << "/team/member/m1" << always;
        QTest::newRow("a team member's edit form") << "/team/member/m1/edit" << never;
        QTest::newRow("sign-in") << "/login" << never;
        QTest::newRow("segments compare whole") << "/contactsx" << never;
        QTest::newRow("case matters") << "/Tasks" << never;
    }
    void policyOfRoutes()
    {
        QFETCH(QString, route);
        QFETCH(int, policy);
        QCOMPARE(int(policyForRoute(route)), policy);
    }

};

// The composer's measured height.
class FloatingComposerMetricsTest : public QObject {
    Q_OBJECT
private slots:
    void heightChangesOfHalfAPixelOrMore_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("notes");
        QTest::newRow("a fifth of a pixel is dropped") << 100.0 << 100.2 << 100.0 << 0;
        QTest::newRow("half a pixel is stored") << 100.0 << 100.5 << 100.5 << 1;
        QTest::newRow("half a pixel down is stored") << 100.0 << 99.5 << 99.5 << 1;
        QTest::newRow("the same height") << 72.0 << 72.0 << 72.0 << 0;
        QTest::newRow("the first measure") << 0.0 << 64.0 << 64.0 << 1;
    }
    void heightChangesOfHalfAPixelOrMore()
    {
        QFETCH(double, before);
        QFETCH(double, set);
        QFETCH(double, after);
        QFETCH(int, notes);
        FloatingComposerMetrics metrics;
        metrics.setHeight(before);
        QSignalSpy changes(&metrics, &ChangeNotifier::changed);
        metrics.setHeight(set);
        QCOMPARE(metrics.height(), after);
        QCOMPARE(changes.count(), notes);
    }

    void notANumberCountsAsAChange()
    {
        FloatingComposerMetrics metrics;
        QSignalSpy changes(&metrics, &ChangeNotifier::changed);
        metrics.setHeight(std::numeric_limits<double>::quiet_NaN());
        QVERIFY(std::isnan(metrics.height()));
        metrics.setHeight(80.0);
        QCOMPARE(metrics.height(), 80.0);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(&FloatingComposerMetrics::instance(), &FloatingComposerMetrics::instance());
    }
};

QUENBY_TEST(FloatingComposerSessionTest)
QUENBY_TEST(FloatingComposerPolicyTest)
QUENBY_TEST(FloatingComposerMetricsTest)
#include "floating_composer_test.moc"
