// The table from payload kind to card entry: defaults of a registration, replacement, the once-only
// fill, and kinds that have no entry.
#include "test_registry.h"

#include "widgets/interrupts/payload_kind_registry.h"

#include <QLabel>
#include <QTest>

namespace {

QWidget* payloadRegistryBody(QWidget* context, const Message& message, HitlPayloadController& controller)
{
    controller.state = message.id;
    return new QLabel(message.content, context);
}

ChatResumeEventPtr payloadRegistryConfirm(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<ConfirmProposalEventV1>(message.interruptId.value_or(message.id));
}

Message payloadRegistryMessage(const QString& id, const std::optional<QString>& interruptId)
{
    Message message;
    message.id = id;
    message.interruptId = interruptId;
    message.content = QStringLiteral("Shall I pin this?");
    return message;
}

} // namespace

class PayloadKindRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void kindsWithoutAnEntryAreNoError()
    {
        registerDefaultPayloadKinds();
        auto& registry = PayloadKindRegistry::instance();
        const auto broadcast = registry.lookup(ChatPayloadKind::broadcastBatchApprovalV1);
        QVERIFY(broadcast);
        const qsizetype count = registry.kinds().size();
        // A second call changes nothing: the entries are not made again.
        registerDefaultPayloadKinds();
        QCOMPARE(registry.kinds().size(), count);
        QCOMPARE(registry.lookup(ChatPayloadKind::broadcastBatchApprovalV1), broadcast);
        // A kind nobody registered answers "none"; the host shows its unhandled line.
        QVERIFY(!registry.lookup(ChatPayloadKind::magazineIssueProposalV1));
    }

    void registrationFillsTheDefaults_data()
    {
        QTest::addColumn<QString>("messageId");
        QTest::addColumn<QString>("interruptId");
        QTest::addColumn<QByteArray>("cancel");
        QTest::newRow("declines the interrupt") << "m1" << "i1" << QByteArray(R"({"kind":"cancel-proposal-v1","proposalId":"i1"})");
        QTest::newRow("declines by message id without an interrupt id") << "m1" << "" << QByteArray(R"({"kind":"cancel-proposal-v1","proposalId":"m1"})");
    }
    void registrationFillsTheDefaults()
    {
        QFETCH(QString, messageId);
        QFETCH(QString, interruptId);
        QFETCH(QByteArray, cancel);
        auto& registry = PayloadKindRegistry::instance();
        registry.registerKind(ChatPayloadKind::widgetProposalV1, payloadRegistryBody, payloadRegistryConfirm,
                              { .refineAvailable = [](const Message&) { return true; } });
        const auto entry = registry.lookup(ChatPayloadKind::widgetProposalV1);
        QVERIFY(entry);
        const Message message = payloadRegistryMessage(messageId, interruptId.isEmpty() ? std::nullopt : std::optional(interruptId));
        HitlPayloadController controller;
        QVERIFY(!controller.state.has_value());
        QCOMPARE(entry->cancelEvent(nullptr, message, controller)->toJson().toJson(), cancel);
        QCOMPARE(entry->refineLabel, QStringLiteral("Ask for something different"));
        QCOMPARE(entry->secondaryLabel, QStringLiteral("Change something"));
        // Without a refine composer there is no refine action, whatever the predicate says.
        QVERIFY(!entry->offersRefine(message));
        QVERIFY(!entry->offersSecondary(message));

        QWidget card;
        std::unique_ptr<QWidget> body(entry->renderBody(&card, message, controller));
        QCOMPARE(std::any_cast<QString>(controller.state), messageId);
    }

    void laterRegistrationReplacesTheEntry()
    {
        auto& registry = PayloadKindRegistry::instance();
        registry.registerKind(ChatPayloadKind::imageProposalV1, payloadRegistryBody, payloadRegistryConfirm);
        const auto first = registry.lookup(ChatPayloadKind::imageProposalV1);
        const qsizetype count = registry.kinds().size();
        // The entry outlives this test in the process-wide registry: it holds its flag itself.
        auto branded = std::make_shared<bool>(false);
        registry.registerKind(ChatPayloadKind::imageProposalV1, payloadRegistryBody, payloadRegistryConfirm,
                              { .refineEvent = [](QWidget*, const Message& message, HitlPayloadController&, const QString& instructions) {
                                    return ChatResumeEventPtr(std::make_shared<RefineProposalEventV1>(*message.interruptId, instructions));
                                },
                                .refineLabel = QStringLiteral("Ask for different ideas"),
                                .refineAvailable = [branded](const Message&) { return *branded; } });
        QCOMPARE(registry.kinds().size(), count);
        const auto second = registry.lookup(ChatPayloadKind::imageProposalV1);
        QVERIFY(second != first);
        QVERIFY(!first->refineEvent); // a card built earlier keeps its own entry
        QCOMPARE(second->refineLabel, QStringLiteral("Ask for different ideas"));
        const Message message = payloadRegistryMessage(QStringLiteral("m2"), QStringLiteral("i2"));
        QVERIFY(!second->offersRefine(message)); // asked again on every rebuild
        *branded = true;
        QVERIFY(second->offersRefine(message));
        HitlPayloadController controller;
        QCOMPARE(second->refineEvent(nullptr, message, controller, QStringLiteral("Warmer colours"))->toJson().toJson(),
                 QByteArray(R"({"kind":"refine-proposal-v1","proposalId":"i2","instructions":"Warmer colours"})"));
    }
};

QUENBY_TEST(PayloadKindRegistryTest)
#include "payload_kind_registry_test.moc"
