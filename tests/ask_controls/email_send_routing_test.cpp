#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_mailbox_routing.h"
#include "widget_helpers.h"

#include "models/pending_action/email_send_routing.h"
#include "models/pending_action/email_send_routing_controller.h"
#include "services/mailbox/mailbox_api.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QJsonObject routingJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QCoro::Task<SendingMailboxDecision> routingFixedDecision(SendingMailboxDecision decision)
{
    co_return decision;
}

QCoro::Task<SendingMailboxDecision> routingThrowingDecision()
{
    throw std::runtime_error("mailbox service down");
    co_return SendingMailboxDecision {};
}

QCoro::Task<bool> routingCheck(EmailSendRoutingController* controller)
{
    co_await controller->checkServer();
    co_return true;
}

} // namespace

class EmailSendRoutingTest : public QObject {
    Q_OBJECT

private slots:
    void readsThePayload()
    {
        QVERIFY(!EmailSendRouting::fromPayload(routingJson(R"({"connectionId":"c1","recipients":[]})")));

        const auto onlyRecipients = EmailSendRouting::fromPayload(
            routingJson(R"({"connectionId":"c1","recipients":{"to":["Ann@x.io"," ","ann@X.io","bo@x.io",7],"cc":"nope"}})"));
        QVERIFY(onlyRecipients);
        QVERIFY(!onlyRecipients->sendingAddress);
        QVERIFY(!onlyRecipients->sendingConnectionId);
        QCOMPARE(onlyRecipients->reason, std::optional<QString>(QStringLiteral("lookup_failed")));
        QVERIFY(onlyRecipients->candidates.isEmpty());
        QCOMPARE(onlyRecipients->to, (QStringList {"Ann@x.io", "bo@x.io", "7"}));
        QVERIFY(onlyRecipients->cc.isEmpty());
        QVERIFY(onlyRecipients->hasRecipients);

        const auto settled = EmailSendRouting::fromPayload(routingJson(
            R"({"connectionId":" c9 ","sendingMailbox":{"address":"me@x.io","provider":"google"},"mailboxChoice":{"reason":"no_mailbox"}})"));
        QCOMPARE(settled->sendingAddress, std::optional<QString>(QStringLiteral("me@x.io")));
        QCOMPARE(settled->sendingConnectionId, std::optional<QString>(QStringLiteral("c9")));
        QVERIFY(!settled->reason);
        QVERIFY(!settled->hasRecipients);

        const auto choice = EmailSendRouting::fromPayload(routingJson(
            R"({"mailboxChoice":{"reason":"","candidates":[{"connectionId":"a","address":"a@x.io","isDefault":"true"},)"
            R"({"connectionId":"","address":"z@x.io"},"junk",{"connectionId":"b","address":"b@x.io","isDefault":true}]},)"
            R"("operatorMailboxChoice":"  b "})"));
        QCOMPARE(choice->reason, std::optional<QString>(QStringLiteral("lookup_failed")));
        QCOMPARE(choice->candidates.size(), 2);
        QVERIFY(!choice->candidates.at(0).isDefault);
        QVERIFY(choice->candidates.at(1).isDefault);
        QCOMPARE(choice->savedPick, std::optional<QString>(QStringLiteral("b")));
    }

    void staticOperations()
    {
        // Exactly one candidate is chosen at once.
        const QJsonObject one = routingJson(
            R"({"mailboxChoice":{"reason":"no_mailbox","candidates":[{"connectionId":"a","address":"a@x.io"}]},"recipients":{"to":["t@x.io"],"cc":[]}})");
        QVERIFY(!EmailSendRouting::needsMailbox(one));
        QVERIFY(!EmailSendRouting::needsAnswer(one));
        const auto body = EmailSendRouting::approveBody(one);
        QCOMPARE(body->value("operatorMailboxChoice").toString(), QStringLiteral("a"));
        QCOMPARE(body->value("operatorRecipients").toObject().value("to").toArray(), QJsonArray {"t@x.io"});
        QCOMPARE(body->value("operatorRecipients").toObject().value("cc").toArray(), QJsonArray {});

        // A saved pick that is not a candidate is dropped; two candidates leave the choice to the operator.
        const QJsonObject two = routingJson(
            R"({"mailboxChoice":{"candidates":[{"connectionId":"a","address":"a@x.io"},{"connectionId":"b","address":"b@x.io"}]},"operatorMailboxChoice":"gone"})");
        QVERIFY(EmailSendRouting::needsMailbox(two));
        QVERIFY(EmailSendRouting::needsAnswer(two));
        QCOMPARE(*EmailSendRouting::approveBody(two), QJsonObject());

        // A settled address never sends a mailbox choice.
        const QJsonObject settled = routingJson(R"({"sendingMailbox":{"address":"me@x.io"},"operatorMailboxChoice":"a"})");
        QVERIFY(!EmailSendRouting::needsMailbox(settled));
        QCOMPARE(*EmailSendRouting::approveBody(settled), QJsonObject());
        QVERIFY(!EmailSendRouting::approveBody(routingJson(R"({"subject":"hi"})")));
    }

    void blockersAndRecipients()
    {
        EmailSendRoutingController controller(*EmailSendRouting::fromPayload(routingJson(
            R"({"sendingMailbox":{"address":"me@x.io"},"recipients":{"to":["ann@x.io"],"cc":["Bo@x.io"]}})")));
        QSignalSpy changed(&controller, &ChangeNotifier::changed);
        QVERIFY(controller.canSend());

        controller.setTicked(QStringLiteral("ann@x.io"), false, false);
        QCOMPARE(controller.blocker(), std::optional<QString>(QString::fromUtf8(EmailSendRoutingController::kKeepSomeoneInTo)));
        controller.setTicked(QStringLiteral("ann@x.io"), false, false);
        QCOMPARE(changed.size(), 1);

        // Typing an address that is in Cc into To moves it, with the Cc spelling, ticked.
        QCOMPARE(controller.addAddress(QStringLiteral(" bo@X.io "), false), std::nullopt);
        QCOMPARE(controller.tickedTo(), QStringList {"Bo@x.io"});
        QVERIFY(controller.ccRows().isEmpty());
        QVERIFY(controller.canSend()); // an empty Cc never blocks

        QCOMPARE(controller.addAddress(QStringLiteral("not an address"), true),
                 std::optional<QString>(QString::fromUtf8(EmailSendRoutingController::kNotAnAddress)));
        controller.setAddField(EmailSendRoutingController::AddTarget::cc, QStringLiteral("half@"));
        QCOMPARE(controller.blocker(), std::optional<QString>(QString::fromUtf8(EmailSendRoutingController::kAddTyped)));
        controller.setAddField(EmailSendRoutingController::AddTarget::none, QStringLiteral("ignored"));
        QVERIFY(controller.addText().isEmpty());
        QVERIFY(controller.canSend());

        // A newer payload keeps the ticks and the typed address; one that differs only in provider changes nothing.
        controller.syncFrom(*EmailSendRouting::fromPayload(routingJson(
            R"({"sendingMailbox":{"address":"me@x.io"},"recipients":{"to":["ann@x.io","cy@x.io"],"cc":["bo@x.io"]}})")));
        QCOMPARE(controller.toRows(), (QList<EmailSendRoutingController::Row> {{"ann@x.io", false}, {"cy@x.io", true}}));
        QCOMPARE(controller.ccRows(), (QList<EmailSendRoutingController::Row> {{"bo@x.io", true}}));
        const EmailSendRouting before = controller.routing();
        controller.syncFrom(*EmailSendRouting::fromPayload(routingJson(
            R"({"sendingMailbox":{"address":"me@x.io","provider":"microsoft"},"operatorMailboxChoice":"x","recipients":{"to":["ann@x.io","cy@x.io"],"cc":["bo@x.io"]}})")));
        QCOMPARE(controller.routing().sendingProvider, before.sendingProvider);
    }

    // After a server answer with one mailbox to pick, nothing is chosen automatically; a throwing lookup
    // changes nothing.
    void serverAnswers()
    {
        SendingMailboxDecision ask;
        ask.reason = QStringLiteral("no_mailbox");
        ask.mailboxes = {EmailMailboxCandidate {"a", "google", "a@x.io", false}};
        EmailSendRoutingController controller(*EmailSendRouting::fromPayload(routingJson(R"({"recipients":{"to":["t@x.io"]}})")),
                                              [ask] { return routingFixedDecision(ask); });
        QVERIFY(QCoro::waitFor(routingCheck(&controller)));
        QVERIFY(!controller.isChecking());
        QVERIFY(controller.routing().hasMailboxToPick());
        QVERIFY(!controller.chosenMailbox());
        QCOMPARE(controller.blocker(), std::optional<QString>(QString::fromUtf8(EmailSendRoutingController::kChooseMailbox)));

        EmailSendRoutingController failing(*EmailSendRouting::fromPayload(routingJson(R"({"recipients":{"to":["t@x.io"]}})")),
                                           [] { return routingThrowingDecision(); });
        QVERIFY(QCoro::waitFor(routingCheck(&failing)));
        QCOMPARE(failing.routing().reason, std::optional<QString>(QStringLiteral("lookup_failed")));
        QVERIFY(!failing.isChecking());
    }

    // Three quick checks make two lookups; the later two calls complete at once.
    void quickChecksCollapse()
    {
        ApiSessionFixture fx(false);
        seedMailboxRouting(fx.service, LocalHost::General);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        EmailSendRoutingController controller(*EmailSendRouting::fromPayload(routingJson(R"({"recipients":{"to":["t@x.io"]}})")),
                                              [] { return MailboxApi::sendingMailbox(QStringLiteral("slow-1")); });
        controller.checkServer();
        QVERIFY(controller.isChecking());
        QVERIFY(QCoro::waitFor(routingCheck(&controller)));
        QVERIFY(QCoro::waitFor(routingCheck(&controller)));
        QVERIFY(controller.isChecking());
        QTRY_VERIFY(!controller.isChecking());
        QCOMPARE(fx.service.requestsTo("GET", QStringLiteral("/pending-actions/slow-1/sending-mailbox")).size(), 2);
        QCOMPARE(controller.routing().sendingAddress, std::optional<QString>(QString::fromLatin1(kMailboxRoutingSeedAddress)));
        QCOMPARE(controller.routing().sendingConnectionId, std::optional<QString>(QString::fromLatin1(kMailboxRoutingSeedConnection)));
    }

    void serviceReadsDecisions()
    {
        ApiSessionFixture fx(false);
        seedMailboxRouting(fx.service, LocalHost::General);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        EmailSendRoutingController controller(*EmailSendRouting::fromPayload(routingJson(R"({"recipients":{"to":["t@x.io"]}})")),
                                              [] { return MailboxApi::sendingMailbox(QStringLiteral("ask-7")); });
        QVERIFY(QCoro::waitFor(routingCheck(&controller)));
        QCOMPARE(controller.routing().candidates.size(), 2);
        QCOMPARE(controller.routing().reason, std::optional<QString>(QStringLiteral("no_mailbox")));
        QVERIFY(controller.routing().candidates.at(1).isDefault);

        EmailSendRoutingController broken(*EmailSendRouting::fromPayload(routingJson(R"({"recipients":{"to":["t@x.io"]}})")),
                                          [] { return MailboxApi::sendingMailbox(QStringLiteral("broken-1")); });
        QVERIFY(QCoro::waitFor(routingCheck(&broken)));
        QVERIFY(!broken.routing().sendingAddress);
        QCOMPARE(fx.service.requestsTo("GET", QStringLiteral("/pending-actions/broken-1/sending-mailbox")).size(), 1);
    }

    void cardShowsTheReasonAndAddsAddresses()
    {
        EmailSendRoutingController controller(*EmailSendRouting::fromPayload(routingJson(R"({"recipients":{"to":["t@x.io"]}})")));
        auto window = std::make_unique<QWidget>();
        auto* card = new EmailSendRoutingCard(&controller, true, true, window.get());
        card->setGeometry(0, 0, 480, 420);
        QVERIFY(testing_kit::showAt(window.get(), QSize(500, 440)));
        const QString text = PressableWidget::labelText(card->fromSection());
        QVERIFY2(text.contains(EmailSendRoutingCard::reasonSentence(QStringLiteral("lookup_failed"))), qPrintable(text));
        QVERIFY(!card->blockerLine()->isVisible());

        card->openAdd(EmailSendRoutingController::AddTarget::cc);
        QVERIFY(card->addField()->isVisible());
        testing_kit::typeText(card->addField()->editor(), QStringLiteral("nobody"));
        QCOMPARE(controller.addText(), QStringLiteral("nobody"));
        QVERIFY(!card->settle());
        QCOMPARE(card->addError(), QString::fromUtf8(EmailSendRoutingController::kNotAnAddress));
        QVERIFY(card->addField()->isVisible());
        testing_kit::typeText(card->addField()->editor(), QStringLiteral("@x.io"));
        QVERIFY(card->addError().isEmpty());
        QVERIFY(card->settle());
        QCOMPARE(controller.tickedCc(), QStringList {"nobody@x.io"});
        QCOMPARE(card->openList(), EmailSendRoutingController::AddTarget::none);
        QVERIFY(controller.addText().isEmpty());

        // A card made again over the living controller reopens the field with what was typed.
        card->openAdd(EmailSendRoutingController::AddTarget::to);
        testing_kit::typeText(card->addField()->editor(), QStringLiteral("half@"));
        QCOMPARE(controller.addText(), QStringLiteral("half@"));
        delete card;
        auto* again = new EmailSendRoutingCard(&controller, true, true, window.get());
        again->show();
        QCOMPARE(again->openList(), EmailSendRoutingController::AddTarget::to);
        QCOMPARE(again->addField()->text(), QStringLiteral("half@"));
        QCOMPARE(controller.addText(), QStringLiteral("half@"));
    }
};

QUENBY_TEST(EmailSendRoutingTest)

#include "email_send_routing_test.moc"
