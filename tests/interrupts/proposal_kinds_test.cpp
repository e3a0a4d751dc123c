// The entries of the proposal and prerequisite kinds: which kinds the host can show before their cards
// exist, what each body records and builds, which cards survive a rebuild, and the bytes of every answer
// (edited cards, cards gone, batches with dropped rows, another kind's state).
#include "test_registry.h"

#include "models/interrupts/proposal_payload.h"
#include "widgets/interrupts/kinds/entity_payload_kinds.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/kinds/prerequisite_payload_kinds.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTest>

#include <QCoroTask>

namespace {

// A stand-in for every card: records what it was built with and answers what the test sets.
class KindsFakeCard : public QWidget,
                      public EditedProposalCard,
                      public WidgetProposalCardState,
                      public NamedProposalCardState,
                      public FormProposalCardState,
                      public PrerequisiteCardState,
                      public BatchProposalTableState {
public:
    KindsFakeCard(QString heading, const ProposalCardKeyPtr& key) : heading(std::move(heading))
    {
        if (key)
            key->attach(this);
    }
    QJsonObject editedJson() const override { return edited; }
    QJsonObject editedSpec() const override { return edited; }
    QString focusText() const override { return focus; }
    QString policyText() const override { return policy; }
    QJsonObject blueprint() const override { return edited; }
    QString nameText() const override { return name; }
    QString actionText() const override { return action; }
    std::optional<QJsonObject> composeEdited() const override { return form; }
    QJsonObject composeEditedPayload() const override { return edited; }
    bool allDropped() const override { return !dropped.isEmpty() && dropped.size() == rows.size(); }
    QList<int> droppedIndices() const override { return dropped; }

    QString heading;
    QList<BatchProposalRow> rows;
    QJsonObject edited;
    QString focus, policy, name, action;
    std::optional<QJsonObject> form;
    QList<int> dropped;
};

QJsonValue kindsJson(const QByteArray& text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().first();
}

Message kindsMessage(const QByteArray& payload, const std::optional<QString>& interruptId = QStringLiteral("int-1"))
{
    Message message;
    message.id = QStringLiteral("msg-1");
    message.conversationId = QStringLiteral("c-1");
    message.interruptId = interruptId;
    message.metadata = QJsonObject { { QStringLiteral("payload"), kindsJson(payload) } };
    return message;
}

QByteArray kindsBytes(const ChatResumeEventPtr& event)
{
    return event->toJson().toJson();
}

// Every factory set to build fake cards; the cards built so far, in order.
struct KindsFactories {
    QList<QPointer<KindsFakeCard>> built;

    KindsFakeCard* make(const QString& heading, const ProposalCardKeyPtr& key)
    {
        auto* card = new KindsFakeCard(heading, key);
        built.append(card);
        return card;
    }

    void install()
    {
        auto& entity = EntityProposalCards::instance();
        const auto item = [this](const auto&, const QString& heading, const ProposalCardKeyPtr& key) -> QWidget* { return make(heading, key); };
        entity.goalCard = item;
        entity.mandateCard = item;
        entity.widgetCard = item;
        entity.playbookCard = item;
        entity.subjectCard = item;
        entity.inputStreamCard = item;
        entity.projectCard = item;
        entity.routineCard = [this](const RoutineProposalItem&, const ProposalCardKeyPtr& key) { return make({}, key); };
        entity.formCard = [this](const FormProposalPayloadV1& payload, const ProposalCardKeyPtr& key) { return make(payload.title(), key); };
        entity.batchTable = [this](const QString& title, const QList<BatchProposalRow>& rows, const ProposalCardKeyPtr& key) {
            KindsFakeCard* table = make(title, key);
            table->rows = rows;
            return table;
        };
        auto& media = MediaProposalCards::instance();
        media.imageCard = item;
        media.imagePartsCard = [this](const QList<ImageProposalItem>& items, const QList<ProposalCardKeyPtr>& keys) {
            auto* parts = new QWidget;
            for (qsizetype i = 0; i < items.size(); ++i)
                make(QStringLiteral("part"), keys.at(i))->setParent(parts);
            return parts;
        };
        media.videoCard = [this](const MediaProposalItem&, int, const QString& heading, const ProposalCardKeyPtr& key) { return make(heading, key); };
        media.videoPartsCard = [](const QList<MediaProposalItem>&, const QList<ProposalCardKeyPtr>&) { return new QWidget; };
        media.audioCard = item;
        media.documentCard = [this](const MediaProposalItem&, const ProposalCardKeyPtr& key) { return make({}, key); };
        media.presentationCard = [this](const PresentationCardInput& input, const ProposalCardKeyPtr& key) {
            return make(input.heading + QLatin1Char('|') + input.conversationId.value_or(QString()), key);
        };
        media.presentationEditCard = item;
        media.manuscriptEditCard = [this](const MediaProposalItem&) { return make(QStringLiteral("read-only"), nullptr); };
        media.storyProjectCard = item;
        auto& prerequisites = PrerequisiteCards::instance();
        const auto prerequisite = [this](const QJsonObject& payload, const ProposalCardKeyPtr& key) {
            return make(payload.value(QStringLiteral("provider")).toString(), key);
        };
        prerequisites.connectionCard = prerequisite;
        prerequisites.sourceAdapterCard = prerequisite;
        prerequisites.subjectCreateCard = prerequisite;
    }

    ~KindsFactories()
    {
        EntityProposalCards::instance() = {};
        MediaProposalCards::instance() = {};
        PrerequisiteCards::instance() = {};
        for (const auto& card : built)
            delete card.data();
    }
};

// A plain page for the recompose dialog to open over.
class KindsHostPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

QString kindsApology(QWidget* body)
{
    return body && body->objectName() == QLatin1String("proposalApology") ? qobject_cast<QLabel*>(body)->text() : QString();
}

} // namespace

class ProposalKindsTest : public QObject {
    Q_OBJECT
private slots:
    void kindsWithoutTheirCardsShowTheUnhandledLine()
    {
        registerDefaultPayloadKinds();
        auto& registry = PayloadKindRegistry::instance();
        const QList<ChatPayloadKind> ours {
            ChatPayloadKind::goalProposalV1, ChatPayloadKind::mandateProposalV1, ChatPayloadKind::inputStreamProposalV1,
            ChatPayloadKind::widgetProposalV1, ChatPayloadKind::subjectProposalV1, ChatPayloadKind::playbookProposalV1,
            ChatPayloadKind::subjectCreatePrerequisiteV1, ChatPayloadKind::sourceAdapterPrerequisiteV1,
            ChatPayloadKind::connectionPrerequisiteV1, ChatPayloadKind::routineProposalV1, ChatPayloadKind::projectProposalV1,
            ChatPayloadKind::presentationProposalV1, ChatPayloadKind::presentationEditProposalV1, ChatPayloadKind::storyProjectProposalV1,
            ChatPayloadKind::manuscriptEditProposalV1, ChatPayloadKind::videoProposalV1, ChatPayloadKind::imageProposalV1,
            ChatPayloadKind::documentProposalV1, ChatPayloadKind::audioProposalV1, ChatPayloadKind::formProposalV1,
        };
        for (ChatPayloadKind kind : ours) {
            QVERIFY2(registry.kinds().contains(kind), qPrintable(toWire(kind)));
            QVERIFY2(!registry.lookup(kind), qPrintable(toWire(kind)));
        }
        // A kind becomes available once its cards are: a batch kind needs its card and the table.
        KindsFactories factories;
        EntityProposalCards::instance().projectCard = [](const ProjectProposalItem&, const QString&, const ProposalCardKeyPtr&) { return nullptr; };
        QVERIFY(!registry.lookup(ChatPayloadKind::projectProposalV1));
        factories.install();
        for (ChatPayloadKind kind : ours)
            QVERIFY2(registry.lookup(kind), qPrintable(toWire(kind)));
        const auto prerequisite = registry.lookup(ChatPayloadKind::sourceAdapterPrerequisiteV1);
        HitlPayloadController controller;
        QCOMPARE(kindsBytes(prerequisite->cancelEvent(nullptr, kindsMessage("{}"), controller)),
                 QByteArray(R"({"kind":"cancel-prerequisite-v1","proposalId":"int-1"})"));
        QCOMPARE(kindsBytes(registry.lookup(ChatPayloadKind::goalProposalV1)->cancelEvent(nullptr, kindsMessage("{}", std::nullopt), controller)),
                 QByteArray(R"({"kind":"cancel-proposal-v1","proposalId":"msg-1"})"));
        const auto image = registry.lookup(ChatPayloadKind::imageProposalV1);
        QCOMPARE(image->refineLabel, QStringLiteral("Ask for different ideas"));
        QCOMPARE(image->secondaryLabel, QStringLiteral("Change the words"));
        QVERIFY(image->offersRefine(kindsMessage(R"({"creativeDepth":"branded"})")));
        QVERIFY(!image->offersSecondary(kindsMessage(R"({"poster":{"delivered":false,"copySlots":[{}]}})")));
        QCOMPARE(kindsBytes(image->refineEvent(nullptr, kindsMessage("{}"), controller, QStringLiteral("Bolder"))),
                 QByteArray(R"({"kind":"refine-proposal-v1","proposalId":"int-1","instructions":"Bolder"})"));
    }

    void stackedCardsAnswerWithWhatEachCardHoldsNow()
    {
        using namespace entity_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const Message message = kindsMessage(R"([{"spec":{"name":"A"}},{"title":"neither"},{"spec":{"name":"C"}}])");
        std::unique_ptr<QWidget> body(renderGoalProposalBody(nullptr, message, controller));
        QCOMPARE(body->objectName(), QStringLiteral("proposalCardStack"));
        QCOMPARE(body->layout()->count(), 2);
        QCOMPARE(body->layout()->spacing(), proposal_kind_views::kCardGap);
        QCOMPARE(factories.built.first()->heading, QStringLiteral("Here's what I drafted for you"));
        factories.built.at(0)->edited = QJsonObject { { "name", "A" } };
        factories.built.at(1)->edited = QJsonObject { { "name", "C edited" } };
        QCOMPARE(kindsBytes(composeGoalProposalConfirmEvent(nullptr, message, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"name":"A"},{"name":"C edited"}]})"));
        // A card that is gone falls back to its blueprint as read; another kind's state gives the bare event.
        delete factories.built.at(1).data();
        QCOMPARE(kindsBytes(composeGoalProposalConfirmEvent(nullptr, message, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"name":"A"},{"name":"C"}]})"));
        QCOMPARE(kindsBytes(composeMandateProposalConfirmEvent(nullptr, message, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})"));
        // Rebuilding gives fresh cards.
        const QList<ProposalCardKeyPtr> keys = std::any_cast<ProposalCardsState<GoalProposalItem>>(controller.state).keys;
        body.reset(renderGoalProposalBody(nullptr, message, controller));
        QVERIFY(std::any_cast<ProposalCardsState<GoalProposalItem>>(controller.state).keys.first() != keys.first());
    }

    void cardsOfTheirOwnKindAnswer()
    {
        using namespace entity_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        // Widget: the focus cleared by the user goes out empty, the policy trimmed.
        const Message widget = kindsMessage(R"({"spec":{"shapeId":"s","synthesisFocus":"sales"}})");
        std::unique_ptr<QWidget> body(renderWidgetProposalBody(nullptr, widget, controller));
        factories.built.last()->edited = QJsonObject { { "shapeId", "s" }, { "synthesisFocus", "sales" } };
        factories.built.last()->policy = QStringLiteral("  ask first ");
        QCOMPARE(kindsBytes(composeWidgetProposalConfirmEvent(nullptr, widget, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"actionPolicy":"ask first","shapeId":"s","synthesisFocus":""}]})"));
        // Playbook without its card: only the blueprint.
        const Message playbook = kindsMessage(R"({"spec":{"content":"Reply within a day"},"disposition":"conflicts-with-existing"})");
        body.reset(renderPlaybookProposalBody(nullptr, playbook, controller));
        body.reset(); // the body is the card
        QCOMPARE(kindsBytes(composePlaybookProposalConfirmEvent(nullptr, playbook, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"spec":{"content":"Reply within a day"}}]})"));
        // One check-in: the name and action typed on the card, the six keys of a check-in.
        const Message routine = kindsMessage(R"({"proposalIndexId":"r","spec":{"name":"Rent","action":"pay","clockCron":"0 9 1 * *","timezone":"Europe/Oslo"}})");
        body.reset(renderRoutineProposalBody(nullptr, routine, controller));
        KindsFakeCard* card = factories.built.last();
        card->edited = QJsonObject { { "name", "Rent" }, { "action", "pay" }, { "clockCron", "0 9 1 * *" }, { "timezone", "Europe/Oslo" } };
        card->name = QStringLiteral(" Rent day ");
        card->action = QStringLiteral("Pay the landlord ");
        QCOMPARE(kindsBytes(composeRoutineProposalConfirmEvent(nullptr, routine, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"action":"Pay the landlord","cadenceLabel":null,"clockCron":"0 9 1 * *","intent":null,"name":"Rent day","timezone":"Europe/Oslo"}]})"));
        // One project: its name typed on the card.
        const Message project = kindsMessage(R"([{"proposalIndexId":"p","spec":{"name":"Shop","brief":"Open it"}}])");
        body.reset(renderProjectProposalBody(nullptr, project, controller));
        QCOMPARE(factories.built.last()->heading, QStringLiteral("Here's a project I'd set up for you"));
        factories.built.last()->edited = QJsonObject { { "name", "Shop" }, { "brief", "Open it" } };
        factories.built.last()->name = QStringLiteral("Web shop ");
        QCOMPARE(kindsBytes(composeProjectProposalConfirmEvent(nullptr, project, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"brief":"Open it","name":"Web shop"}]})"));
    }

    void batchTableSendsEveryItemWithTheDroppedRows_data()
    {
        QTest::addColumn<QList<int>>("dropped");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray all = R"("editedPayload":[{"name":"A"},{"name":"B"},{"name":"C"},{"name":"D"}])";
        QTest::newRow("rows 1 and 3 dropped") << QList<int> { 3, 1 }
                                              << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1",)" + all + R"(,"droppedIndices":[1,3]})");
        QTest::newRow("nothing dropped") << QList<int> {} << QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1",)" + all + "}");
        QTest::newRow("every row dropped") << QList<int> { 0, 1, 2, 3 } << QByteArray(R"({"kind":"cancel-proposal-v1","proposalId":"int-1"})");
    }
    void batchTableSendsEveryItemWithTheDroppedRows()
    {
        QFETCH(QList<int>, dropped);
        QFETCH(QByteArray, answer);
        using namespace entity_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const Message message = kindsMessage(R"([{"spec":{"name":"A"}},{"spec":{"name":"B"}},{"spec":{"name":"C"}},{"spec":{"name":"D"}}])");
        std::unique_ptr<QWidget> body(renderSubjectProposalBody(nullptr, message, controller));
        KindsFakeCard* table = factories.built.last();
        QCOMPARE(table->heading, QStringLiteral("Who and what I'll watch for you"));
        QCOMPARE(table->rows.size(), 4);
        table->dropped = dropped;
        QCOMPARE(kindsBytes(composeSubjectProposalConfirmEvent(nullptr, message, controller)), answer);
    }

    void batchKeepsItsFirstItemsAcrossRebuilds()
    {
        using namespace entity_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const Message first = kindsMessage(R"([{"proposalIndexId":"1","spec":{"name":"A"}},{"proposalIndexId":"2","spec":{"name":"B"}}])");
        std::unique_ptr<QWidget> body(renderProjectProposalBody(nullptr, first, controller));
        const ProposalCardKeyPtr key = std::any_cast<ProposalBatchState<ProjectProposalItem>>(controller.state).tableKey;
        QCOMPARE(factories.built.last()->heading, QStringLiteral("Projects I'd start for you"));
        const Message changed = kindsMessage(R"([{"proposalIndexId":"1","spec":{"name":"X"}},{"proposalIndexId":"2","spec":{"name":"Y"}},{"proposalIndexId":"3","spec":{"name":"Z"}}])");
        body.reset(renderProjectProposalBody(nullptr, changed, controller));
        QVERIFY(std::any_cast<ProposalBatchState<ProjectProposalItem>>(controller.state).tableKey == key);
        KindsFakeCard* table = factories.built.last();
        QCOMPARE(table->rows.size(), 2);
        QCOMPARE(table->rows.first().title, QStringLiteral("A"));
        table->dropped = { 0 };
        QCOMPARE(kindsBytes(composeProjectProposalConfirmEvent(nullptr, changed, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"name":"A"},{"name":"B"}],"droppedIndices":[0]})"));
        // The table gone: the bare event.
        body.reset(); // the body is the table
        QCOMPARE(kindsBytes(composeProjectProposalConfirmEvent(nullptr, changed, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})"));
    }

    void unreadablePayloadsApologiseAndKeepTheState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("apology");
        QTest::newRow("goal") << "goal-proposal-v1" << QByteArray(R"([{"title":"x"}])")
                              << "I drafted a goal but couldn't load its details here. Please try again.";
        QTest::newRow("input stream") << "input-stream-proposal-v1" << QByteArray("[]")
                                      << "I drafted a stream but the payload looks empty — sorry, please try again.";
        QTest::newRow("form without fields") << "form-proposal-v1" << QByteArray(R"({"spec":{"title":"Intake"}})")
                                             << "I drafted a form but couldn't load its questions here. Please try again.";
        QTest::newRow("document without brief") << "document-proposal-v1" << QByteArray(R"({"title":"Plan"})")
                                                << "I planned a document but couldn't load its details here. Please try again.";
        QTest::newRow("chapter changes") << "manuscript-edit-proposal-v1" << QByteArray(R"("x")")
                                         << "I drafted some chapter changes but couldn't load the details here. Please try again.";
        QTest::newRow("connection given as a list") << "connection-prerequisite-v1" << QByteArray(R"([{"provider":"gmail"}])")
                                                    << "A connection setup is needed — but the prerequisite payload was empty.";
        QTest::newRow("subject to create") << "subject-create-prerequisite-v1" << QByteArray("null")
                                           << "I wanted to add this but couldn't read the details. Please try again.";
    }
    void unreadablePayloadsApologiseAndKeepTheState()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, apology);
        KindsFactories factories;
        factories.install();
        registerDefaultPayloadKinds();
        const auto entry = PayloadKindRegistry::instance().lookup(*fromWire<ChatPayloadKind>(kind));
        HitlPayloadController controller;
        controller.state = QStringLiteral("earlier");
        std::unique_ptr<QWidget> body(entry->renderBody(nullptr, kindsMessage(payload), controller));
        QCOMPARE(kindsApology(body.get()), apology);
        QCOMPARE(std::any_cast<QString>(controller.state), QStringLiteral("earlier"));
        QVERIFY(factories.built.isEmpty());
        // Approving it anyway sends only the kind and the id.
        const QByteArray bare = entry->composeConfirmEvent(nullptr, kindsMessage(payload), controller)->toJson().toJson();
        QVERIFY2(bare.endsWith("\",\"proposalId\":\"int-1\"}"), bare.constData());
    }

    void imageCardsSurviveWhileTheSameImagesAreShown()
    {
        using namespace media_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const QByteArray two = R"([{"proposalId":"a","creativeBrief":"b","subject":"cat"},{"proposalId":"b","creativeBrief":"b","subject":"dog"}])";
        std::unique_ptr<QWidget> body(renderImageProposalBody(nullptr, kindsMessage(two), controller));
        const QList<ProposalCardKeyPtr> keys = std::any_cast<ImageProposalState>(controller.state).keys;
        body.reset(renderImageProposalBody(nullptr, kindsMessage(two), controller));
        QVERIFY(std::any_cast<ImageProposalState>(controller.state).keys == keys);
        // The second card edited, the first gone: the first as read, the second as edited.
        factories.built.last()->edited = QJsonObject { { "proposalId", "b" }, { "subject", "puppy" } };
        delete factories.built.at(factories.built.size() - 2).data();
        QCOMPARE(kindsBytes(composeImageProposalConfirmEvent(nullptr, kindsMessage(two), controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"creativeBrief":"b","proposalId":"a","subject":"cat"},{"proposalId":"b","subject":"puppy"}]})"));
        // A changed id, or the restored flag, gives fresh cards.
        const QByteArray renamed = R"([{"proposalId":"a","creativeBrief":"b","subject":"cat"},{"proposalId":"c","creativeBrief":"b","subject":"dog"}])";
        body.reset(renderImageProposalBody(nullptr, kindsMessage(renamed), controller));
        QVERIFY(std::any_cast<ImageProposalState>(controller.state).keys.first() != keys.first());
        const QList<ProposalCardKeyPtr> renamedKeys = std::any_cast<ImageProposalState>(controller.state).keys;
        const QByteArray restored = R"([{"proposalId":"a","spec":{"creativeBrief":"b","subject":"cat"}},{"proposalId":"c","creativeBrief":"b","subject":"dog"}])";
        body.reset(renderImageProposalBody(nullptr, kindsMessage(restored), controller));
        QVERIFY(std::any_cast<ImageProposalState>(controller.state).restored);
        QVERIFY(std::any_cast<ImageProposalState>(controller.state).keys.last() != renamedKeys.last());
    }

    void singleMediaCards()
    {
        using namespace media_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        // A restyled deck approved with its card gone sends its blueprint, without the payload's effort.
        const Message deck = kindsMessage(R"({"spec":{"title":"Q3"},"proposalIndexId":"d","disposition":"restyle","effort":"deep"})");
        std::unique_ptr<QWidget> body(renderPresentationProposalBody(nullptr, deck, controller));
        QCOMPARE(factories.built.last()->heading, QStringLiteral("A new look for your deck|c-1"));
        const ProposalCardKeyPtr deckKey = std::any_cast<PresentationProposalState>(controller.state).key;
        body.reset(renderPresentationProposalBody(nullptr, deck, controller));
        QVERIFY(std::any_cast<PresentationProposalState>(controller.state).key == deckKey);
        body.reset();
        for (const auto& card : factories.built)
            delete card.data();
        QCOMPARE(kindsBytes(composePresentationProposalConfirmEvent(nullptr, deck, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"title":"Q3"}]})"));
        // A voice clip keeps its card while its id stays; its edited payload goes out.
        const Message clip = kindsMessage(R"([{"proposalId":"v","text":"Hello"}])");
        body.reset(renderAudioProposalBody(nullptr, clip, controller));
        QCOMPARE(factories.built.last()->heading, QStringLiteral("Here's the clip I'd record"));
        const ProposalCardKeyPtr clipKey = std::any_cast<AudioProposalState>(controller.state).key;
        body.reset(renderAudioProposalBody(nullptr, clip, controller));
        QVERIFY(std::any_cast<AudioProposalState>(controller.state).key == clipKey);
        factories.built.last()->edited = QJsonObject { { "proposalId", "v" }, { "text", "Hi there" } };
        QCOMPARE(kindsBytes(composeAudioProposalConfirmEvent(nullptr, clip, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"proposalId":"v","text":"Hi there"}]})"));
        // Chapter changes: read-only, always the bare event.
        const Message chapters = kindsMessage(R"({"proposalId":"m","artifactId":"a","documentTitle":"Book"})");
        body.reset(renderManuscriptEditProposalBody(nullptr, chapters, controller));
        QCOMPARE(factories.built.last()->heading, QStringLiteral("read-only"));
        QCOMPARE(kindsBytes(composeManuscriptEditProposalConfirmEvent(nullptr, chapters, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1"})"));
    }

    void prerequisitesAnswerWithTheCardsChoices()
    {
        using namespace prerequisite_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const Message message = kindsMessage(R"({"provider":" gmail ","action":" choose_default "})");
        std::unique_ptr<QWidget> body(renderConnectionPrerequisiteBody(nullptr, message, controller));
        QCOMPARE(factories.built.last()->heading, QStringLiteral(" gmail "));
        factories.built.last()->edited = QJsonObject { { "provider", "gmail" }, { "action", "choose_default" } };
        QCOMPARE(kindsBytes(composeConnectionPrerequisiteConfirmEvent(nullptr, message, controller)),
                 QByteArray(R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"action":"choose_default","provider":"gmail"}})"));
        // Another prerequisite kind's state, or the card gone: no edited payload.
        QCOMPARE(kindsBytes(composeSourceAdapterPrerequisiteConfirmEvent(nullptr, message, controller)),
                 QByteArray(R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"));
        const ProposalCardKeyPtr key = std::any_cast<PrerequisiteKeyState<ChatPayloadKind::connectionPrerequisiteV1>>(controller.state).key;
        body.reset();
        delete factories.built.last().data();
        QCOMPARE(kindsBytes(composeConnectionPrerequisiteConfirmEvent(nullptr, message, controller)),
                 QByteArray(R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1"})"));
        // Every build is a fresh card.
        body.reset(renderConnectionPrerequisiteBody(nullptr, message, controller));
        QVERIFY(std::any_cast<PrerequisiteKeyState<ChatPayloadKind::connectionPrerequisiteV1>>(controller.state).key != key);
    }

    void formKeepsItsCardWhileTitleAndQuestionCountStay()
    {
        using namespace entity_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const Message form = kindsMessage(R"([{"spec":{"title":"Intake","fields":[{"id":"q1"}]},"access":"TEAM"}])");
        std::unique_ptr<QWidget> body(renderFormProposalBody(nullptr, form, controller));
        const ProposalCardKeyPtr key = std::any_cast<FormProposalState>(controller.state).key;
        body.reset(renderFormProposalBody(nullptr, kindsMessage(R"({"spec":{"title":"Intake","fields":[{"id":"q9"}]}})"), controller));
        QVERIFY(std::any_cast<FormProposalState>(controller.state).key == key);
        body.reset(renderFormProposalBody(nullptr, form, controller));
        // The card gives nothing: the payload as received.
        QCOMPARE(kindsBytes(composeFormProposalConfirmEvent(nullptr, form, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"access":"TEAM","spec":{"fields":[{"id":"q1"}],"title":"Intake"}}]})"));
        factories.built.last()->form = QJsonObject { { "access", "ANYONE" } };
        QCOMPARE(kindsBytes(composeFormProposalConfirmEvent(nullptr, form, controller)),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[{"access":"ANYONE"}]})"));
        body.reset(renderFormProposalBody(nullptr, kindsMessage(R"({"spec":{"title":"Intake","fields":[{"id":"q1"},{"id":"q2"}]}})"), controller));
        QVERIFY(std::any_cast<FormProposalState>(controller.state).key != key);
    }

    void recomposeSendsOnlyTheChangedLines_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("changed headline") << "ElegantConfirmButton" << "  Summer sale "
                                          << QByteArray(R"({"kind":"recompose-proposal-v1","proposalId":"int-1","edits":{"copy":{"h":"Summer sale"}}})");
        QTest::newRow("headline typed back") << "ElegantConfirmButton" << "Spring sale" << QByteArray();
        QTest::newRow("headline emptied") << "ElegantConfirmButton" << "" << QByteArray();
        QTest::newRow("cancelled") << "ElegantConfirmCancel" << "Summer sale" << QByteArray();
    }
    void recomposeSendsOnlyTheChangedLines()
    {
        QFETCH(QString, button);
        QFETCH(QString, headline);
        QFETCH(QByteArray, answer);
        using namespace media_payload_kinds;
        KindsFactories factories;
        factories.install();
        KindsHostPage window;
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        HitlPayloadController controller;
        const Message message = kindsMessage(R"({"proposalId":"p","creativeBrief":"b","subject":"s","poster":{"copySlots":[{"id":"h","role":"headline","text":"Spring sale"},{"id":"c","role":"cta","text":"Come by"}]}})");
        std::unique_ptr<QWidget> body(renderImageProposalBody(&window, message, controller));
        // The lines come from what the card on screen holds now.
        factories.built.last()->edited = proposal_payload::payloadOf(message).toObject();
        auto task = composeImageProposalRecomposeEvent(&window, message, controller);
        ElegantConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<ElegantConfirmDialog*>()) != nullptr);
        auto* headlineField = dialog->findChild<ElegantTextField*>(QStringLiteral("recomposeField_h"));
        auto* ctaField = dialog->findChild<ElegantTextField*>(QStringLiteral("recomposeField_c"));
        QVERIFY(headlineField && ctaField);
        QCOMPARE(headlineField->params().label.value_or(QString()), QStringLiteral("Headline"));
        QCOMPARE(headlineField->params().maxLines.value_or(0), 3);
        QCOMPARE(ctaField->params().label.value_or(QString()), QStringLiteral("Call to action"));
        QCOMPARE(ctaField->params().maxLines.value_or(0), 2);
        QCOMPARE(ctaField->text(), QStringLiteral("Come by"));
        headlineField->controller()->setText(headline);
        QVERIFY(testing_kit::clickChild(dialog, button));
        const ChatResumeEventPtr event = QCoro::waitFor(std::move(task));
        QCOMPARE(event ? kindsBytes(event) : QByteArray(), answer);
    }

    void recomposeWithoutPosterLinesAsksNothing()
    {
        using namespace media_payload_kinds;
        KindsFactories factories;
        factories.install();
        HitlPayloadController controller;
        const Message message = kindsMessage(R"({"proposalId":"p","creativeBrief":"b","subject":"s","poster":{"delivered":true}})");
        QVERIFY(!QCoro::waitFor(composeImageProposalRecomposeEvent(nullptr, message, controller)));
        std::unique_ptr<QWidget> body(renderImageProposalBody(nullptr, message, controller));
        QVERIFY(!QCoro::waitFor(composeImageProposalRecomposeEvent(nullptr, message, controller)));
    }
};

QUENBY_TEST(ProposalKindsTest)
#include "proposal_kinds_test.moc"
