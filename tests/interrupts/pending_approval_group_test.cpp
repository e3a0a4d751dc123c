// A run of adjacent interrupts: each member's state, its title in the select, which member is active as
// the run's messages change, and the group as drawn (status line, switcher, chip, visible card).
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "view_models/interrupts/pending_approval_run.h"
#include "widgets/interrupts/pending_approval_group.h"

#include <QLabel>
#include <QTest>

namespace {

Message pendingRunMember(const QString& id, const QJsonObject& state = { { "interruptStatus", "PENDING" } }, const QString& content = {})
{
    Message member;
    member.id = id;
    member.content = content.isEmpty() ? QStringLiteral("Approve ") + id : content;
    QJsonObject metadata { { "type", "interrupt" } };
    for (auto it = state.begin(); it != state.end(); ++it)
        metadata.insert(it.key(), it.value());
    member.metadata = metadata;
    return member;
}

QJsonObject pendingRunResolved(const QString& kind)
{
    QJsonObject state { { "interruptStatus", "RESOLVED" } };
    if (!kind.isEmpty())
        state.insert("resolutionKind", kind);
    return state;
}

QList<Message> pendingRunThree() { return { pendingRunMember("m1"), pendingRunMember("m2"), pendingRunMember("m3") }; }

} // namespace

class PendingApprovalGroupTest : public QObject {
    Q_OBJECT
private slots:
    void memberStateComesFromItsMetadata_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("chip");
        QTest::newRow("no status waits") << QJsonObject {} << int(PendingMemberState::waiting) << QString();
        QTest::newRow("pending in lower case waits") << QJsonObject { { "interruptStatus", "pending" } } << int(PendingMemberState::waiting) << QString();
        QTest::newRow("retrying is working") << QJsonObject { { "interruptStatus", "PENDING" }, { "retrying", true } }
                                             << int(PendingMemberState::working) << QStringLiteral("Trying again");
        QTest::newRow("expired status lapsed") << QJsonObject { { "interruptStatus", "EXPIRED" } } << int(PendingMemberState::lapsed)
                                               << QStringLiteral("No longer open");
        QTest::newRow("no kind is done") << pendingRunResolved({}) << int(PendingMemberState::done) << QStringLiteral("Done");
        QTest::newRow("FAILED in capitals") << pendingRunResolved("FAILED") << int(PendingMemberState::failed) << QStringLiteral("Couldn't finish");
        QTest::newRow("approved with failed items")
            << QJsonObject { { "interruptStatus", "RESOLVED" }, { "resolutionKind", "approved" },
                             { "resolutionPayload", QJsonObject { { "failed", QJsonArray { "x" } } } } }
            << int(PendingMemberState::partly) << QStringLiteral("Partly done");
        QTest::newRow("approved with an empty failed list")
            << QJsonObject { { "interruptStatus", "RESOLVED" }, { "resolutionKind", "approved" },
                             { "resolutionPayload", QJsonObject { { "failed", QJsonArray {} } } } }
            << int(PendingMemberState::done) << QStringLiteral("Done");
        QTest::newRow("skipped is declined") << pendingRunResolved("skipped") << int(PendingMemberState::declined) << QStringLiteral("Declined");
        QTest::newRow("superseded lapsed") << pendingRunResolved("superseded") << int(PendingMemberState::lapsed) << QStringLiteral("No longer open");
        QTest::newRow("refining waits again") << pendingRunResolved("refining") << int(PendingMemberState::waiting) << QString();
    }
    void memberStateComesFromItsMetadata()
    {
        QFETCH(QJsonObject, state);
        QFETCH(int, expected);
        QFETCH(QString, chip);
        const PendingMemberState read = pendingMemberStateOf(pendingRunMember("m", state));
        QCOMPARE(int(read), expected);
        QCOMPARE(pendingMemberChip(read), chip);
    }

    void titlesAreCleanedAndCut_data()
    {
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::newRow("headline wins") << QStringLiteral("Send the invoice") << QStringLiteral("ignored") << QStringLiteral("Send the invoice");
        QTest::newRow("blank headline falls back to content") << QStringLiteral("   ") << QStringLiteral("## **Post** `now`\nmore")
                                                              << QStringLiteral("Post now");
        QTest::newRow("60 characters cut to 47 and an ellipsis") << QString(46, QLatin1Char('a')) + QStringLiteral(" b") + QString(12, QLatin1Char('c'))
                                                                 << QString() << QString(46, QLatin1Char('a')) + QStringLiteral("…");
        QTest::newRow("nothing left names the position") << QString() << QStringLiteral("**\n  \n") << QStringLiteral("Approval 2");
    }
    void titlesAreCleanedAndCut()
    {
        QFETCH(QString, headline);
        QFETCH(QString, content);
        QFETCH(QString, title);
        Message member = pendingRunMember("m", {}, QStringLiteral("x"));
        member.content = content;
        if (!headline.isNull())
            member.metadata->insert("headline", headline);
        QCOMPARE(pendingMemberLabel(member, 1), title);
    }

    void activeMemberFollowsTheRun_data()
    {
        QTest::addColumn<QList<Message>>("before");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QList<Message>>("after");
        QTest::addColumn<QString>("expected");
        const QList<Message> three = pendingRunThree();
        QTest::newRow("approving the first moves to the second")
            << three << "m1" << QList<Message> { pendingRunMember("m1", pendingRunResolved("approved")), three.at(1), three.at(2) } << "m2";
        QTest::newRow("answering the last wraps to a waiting first")
            << three << "m3"
            << QList<Message> { three.at(0), pendingRunMember("m2", pendingRunResolved("approved")), pendingRunMember("m3", pendingRunResolved({})) }
            << "m1";
        QTest::newRow("a failed member stays in view")
            << three << "m1" << QList<Message> { pendingRunMember("m1", pendingRunResolved("failed")), three.at(1), three.at(2) } << "m1";
        QTest::newRow("a retried member hands over")
            << three << "m2"
            << QList<Message> { three.at(0), pendingRunMember("m2", { { "interruptStatus", "PENDING" }, { "retrying", true } }), three.at(2) }
            << "m3";
        QTest::newRow("an active member that left gives way to the first waiting")
            << three << "m2" << QList<Message> { pendingRunMember("m1", pendingRunResolved({})), three.at(2) } << "m3";
        QTest::newRow("a member answered while another was active changes nothing")
            << three << "m3" << QList<Message> { pendingRunMember("m1", pendingRunResolved({})), three.at(1), three.at(2) } << "m3";
    }
    void activeMemberFollowsTheRun()
    {
        QFETCH(QList<Message>, before);
        QFETCH(QString, active);
        QFETCH(QList<Message>, after);
        QFETCH(QString, expected);
        PendingApprovalRun run(before);
        run.setActiveId(active);
        run.follow(after);
        QCOMPARE(run.activeId(), expected);
    }

    void groupStepsOnAcrossRebuilds()
    {
        PendingApprovalRunMemory memory;
        QList<Message> members = pendingRunThree();
        const auto build = [](const Message& member) { return new QLabel(member.id); };
        auto group = std::make_unique<PendingApprovalGroup>(members, build, memory.runFor(members));
        QVERIFY(testing_kit::showAt(group.get(), QSize(600, 400)));
        QCOMPARE(group->statusLine(), QStringLiteral("3 things waiting for you"));
        QVERIFY(group->segments());
        QCOMPARE(group->segments()->params().options.at(0).label, QStringLiteral("1"));
        QCOMPARE(group->segments()->params().options.at(2).label, QStringLiteral("3"));
        QVERIFY(group->memberView(0)->isVisible());
        QVERIFY(!group->memberView(1)->isVisible());
        QVERIFY(!group->statusChip());

        // The first is approved: the transcript builds the group again from the new messages.
        members[0] = pendingRunMember("m1", pendingRunResolved("approved"));
        group = std::make_unique<PendingApprovalGroup>(members, build, memory.runFor(members));
        QVERIFY(testing_kit::showAt(group.get(), QSize(600, 400)));
        QCOMPARE(group->statusLine(), QStringLiteral("2 of 3 still waiting"));
        QCOMPARE(group->segments()->params().options.at(0).label, QStringLiteral("1 ✓"));
        QCOMPARE(group->activeIndex(), 1);
        QVERIFY(group->memberView(1)->isVisible());
        QVERIFY(!group->memberView(0)->isVisible());

        // Going back to the answered one shows its chip; the choice is kept for the next rebuild.
        group->choose(0);
        QVERIFY(group->memberView(0)->isVisible());
        QVERIFY(group->statusChip());
        QCOMPARE(group->statusChip()->label(), QStringLiteral("Done"));
        QCOMPARE(group->statusChip()->tone(), ElegantTone::success);
        QCOMPARE(memory.runFor(members)->activeId(), QStringLiteral("m1"));
    }

    void fiveMembersUseASelect()
    {
        QList<Message> members;
        for (int i = 1; i <= 5; ++i)
            members.append(pendingRunMember(QStringLiteral("m%1").arg(i)));
        members[1] = pendingRunMember("m2", pendingRunResolved("declined"), QStringLiteral("# Reply to Bo"));
        PendingApprovalGroup group(members, [](const Message& member) { return new QLabel(member.id); });
        QVERIFY(!group.segments());
        auto* select = dynamic_cast<ElegantSelect<int>*>(group.select());
        QVERIFY(select);
        QCOMPARE(select->params().options.at(1).label, QStringLiteral("2. Reply to Bo — declined"));
        QCOMPARE(select->params().options.at(0).label, QStringLiteral("1. Approve m1"));
        QVERIFY(select->params().searchable);
        QCOMPARE(select->params().menuWidth, 240.0);
        group.choose(1);
        QVERIFY(!group.statusChip()); // no chip row beside a select
    }
};

QUENBY_TEST(PendingApprovalGroupTest)
#include "pending_approval_group_test.moc"
