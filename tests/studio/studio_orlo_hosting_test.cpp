// The studio frame's assistant against the stand-in service: the first message docks a thread and later
// ones go to its conversation; the editor's verdicts, the AI mode's default instruction, lookup and
// readiness failures, the thread view's identity, "Use this" and "Try again".
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "studio_test_support.h"
#include "task_outcome.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "services/studio/studio_orlo_controller.h"
#include "state/floating_composer_session.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/studio_orlo_scope.h"
#include "widgets/studio/studio_scaffold.h"

#include <QJsonArray>
#include <QTest>

namespace {

constexpr int kStudioWaitMs = 15000;

struct StudioOrloRig {
    ApiSessionFixture fx;
    FloatingComposerSession composer;
    StudioOrloController controller;
    StudioTestSession session;
    std::shared_ptr<StudioOrloConfig> config = std::make_shared<StudioOrloConfig>();
    StudioOrloOutcome verdict = StudioOrloOutcome::toConversation;
    std::unique_ptr<QWidget> window;
    StudioScaffold* scaffold = nullptr;
    // Chat services the fake thread views made (none when the real chat view is used).
    QList<QPointer<ChatService>> chats;
    QList<std::optional<QString>> threadConversations; // what each fake thread view was made for
    bool reportReady = true;

    StudioOrloRig()
    {
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::Assistant);
        fx.service.routeData("GET", QStringLiteral("/documents/art-1/conversations"), QJsonArray());
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&fx.clock);
        config->backendArtifactId = QStringLiteral("art-1");
        config->documentName = QStringLiteral("Spring flyer");
        config->composerPlaceholder = QStringLiteral("Ask Orlo about this picture…");
        config->fingerprint = [] { return QStringLiteral("fp-1"); };
        config->onSend = [this](ComposerMode, QString, QList<Attachment>) -> QCoro::Task<StudioOrloOutcome> { co_return verdict; };
    }
    ~StudioOrloRig()
    {
        window.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
    }

    // `realThread`: the thread is the real chat view; otherwise a plain view with a chat service of its own
    // that reports ready at once (unless `reportReady` is off).
    void open(bool expanded, bool realThread)
    {
        StudioScaffoldParams params;
        params.title = QStringLiteral("Spring flyer");
        params.session = &session;
        params.body = new QWidget;
        params.orloConfig = config;
        params.orloController = &controller;
        params.composerSession = &composer;
        params.clock = &fx.clock;
        params.expanded = expanded;
        if (!realThread) {
            params.threadFactory = [this](const std::optional<QString>& conversationId, const QString&,
                                          std::function<void(ChatService*)> onReady) {
                threadConversations.append(conversationId);
                auto* view = new QWidget;
                auto* chat = new ChatService(view);
                chats.append(chat);
                if (reportReady)
                    onReady(chat);
                return view;
            };
        }
        window = std::make_unique<QWidget>();
        scaffold = new StudioScaffold(params, window.get());
        scaffold->setGeometry(0, 0, expanded ? 1200 : 700, 700);
        testing_kit::showAt(window.get(), QSize(expanded ? 1200 : 700, 700));
        QCoreApplication::processEvents(); // the composer target is declared after the first frame
    }
    int lookups() const { return int(fx.service.requestsTo("GET", QStringLiteral("/documents/art-1/conversations")).size()); }
    QList<StandInRequest> turns() const { return fx.service.requestsTo("POST", QStringLiteral("/conversation/respond")); }
    QString targetKey() const { return composer.capabilities()->literalBinding->targetKey(); }
};

} // namespace

class StudioOrloHostingTest : public QObject {
    Q_OBJECT
private slots:
    // The first message finds no conversation about the document, docks a thread that starts one, and
    // keeps its id; the next message goes to it without another lookup, in the same thread view.
    void firstMessageDocksAndItsConversationIsReused()
    {
        StudioOrloRig rig;
        rig.open(true, true);
        auto first = startTaskOutcome(rig.scaffold->handleOrloSend(ComposerMode::youPlusAiRefine, QStringLiteral("Make it warmer"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(first->done, kStudioWaitMs);
        QVERIFY2(first->error.isEmpty(), qPrintable(first->error));
        QCOMPARE(first->value, true);
        QVERIFY(rig.controller.docked());
        QCOMPARE(rig.lookups(), 1);
        QVERIFY(qobject_cast<ChatWidget*>(rig.scaffold->threadView()->findChild<ChatWidget*>()));
        QVERIFY(StudioOrloScope::maybeOf(rig.scaffold->threadView()->findChild<ChatWidget*>()));
        QCOMPARE(rig.turns().size(), 1);
        const QJsonObject sent = rig.turns().first().json().toObject();
        QCOMPARE(sent.value(QStringLiteral("command")).toString(), QStringLiteral("Make it warmer"));
        QCOMPARE(sent.value(QStringLiteral("activeArtifactId")).toString(), QStringLiteral("art-1"));
        QCOMPARE(sent.value(QStringLiteral("fingerprint")).toString(), QStringLiteral("fp-1"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.controller.conversationId().has_value(), kStudioWaitMs);
        const std::optional<QString> conversation = rig.controller.conversationId();
        QVERIFY(!conversation->isEmpty());
        ChatService* chat = rig.scaffold->threadView()->findChild<ChatWidget*>()->chatService();
        QTRY_VERIFY_WITH_TIMEOUT(!chat->isStreaming(), kStudioWaitMs);

        QWidget* thread = rig.scaffold->threadView();
        const QString key = rig.scaffold->threadKey();
        auto second = startTaskOutcome(rig.scaffold->handleOrloSend(ComposerMode::you, QStringLiteral("And brighter"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(second->done, kStudioWaitMs);
        QCOMPARE(second->value, true);
        QCOMPARE(rig.lookups(), 1);
        QCOMPARE(rig.turns().size(), 2);
        QCOMPARE(rig.turns().last().json().toObject().value(QStringLiteral("conversationId")).toString(), *conversation);
        QCOMPARE(rig.controller.conversationId(), conversation);
        QCOMPARE(rig.scaffold->threadView(), thread);
        QCOMPARE(rig.scaffold->threadKey(), key);
        QCOMPARE(rig.scaffold->lastInstruction(), std::optional<QString>(QStringLiteral("And brighter")));
    }

    // An opened-from conversation is used without asking which conversations the document is bound to.
    void openedFromConversationComesFirst()
    {
        StudioOrloRig rig;
        rig.config->openedFromConversationId = QStringLiteral("demo-conversation");
        rig.open(true, false);
        auto sent = startTaskOutcome(rig.scaffold->sendToConversation(QStringLiteral("Tighten the headline"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(sent->done, kStudioWaitMs);
        QCOMPARE(rig.lookups(), 0);
        QCOMPARE(rig.threadConversations, (QList<std::optional<QString>> { QStringLiteral("demo-conversation") }));
    }

    // The editor's verdict decides: handled and refused send nothing and dock nothing; a refused message
    // goes back into the composer's draft.
    void editorVerdicts_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("draftAfter");
        QTest::newRow("handled locally") << int(StudioOrloOutcome::handledLocally) << "";
        QTest::newRow("refused keeps the words") << int(StudioOrloOutcome::refused) << "Crop it square";
    }
    void editorVerdicts()
    {
        QFETCH(int, verdict);
        QFETCH(QString, draftAfter);
        StudioOrloRig rig;
        rig.verdict = StudioOrloOutcome(verdict);
        rig.open(true, false);
        QVERIFY(rig.composer.capabilities() && rig.composer.capabilities()->onSend);
        // The composer takes the words before it hands them to the page.
        rig.composer.setDraftFor(rig.targetKey(), QString());
        rig.composer.capabilities()->onSend(QStringLiteral("Crop it square"));
        QTRY_COMPARE(rig.composer.draftFor(rig.targetKey()), draftAfter);
        QCoreApplication::processEvents();
        QVERIFY(!rig.controller.docked());
        QCOMPARE(rig.lookups(), 0);
        QVERIFY(rig.turns().isEmpty());
    }

    // What the frame declares to the composer: the page-owned "Orlo" target for the document, three
    // modes, its hints; withdrawn when the frame goes.
    void composerTargetDeclaredAndWithdrawn()
    {
        StudioOrloRig rig;
        rig.open(true, false);
        const ComposerCapabilitiesPtr caps = rig.composer.capabilities();
        QVERIFY(caps && caps->literalBinding);
        QCOMPARE(caps->literalBinding->kind, QStringLiteral("page_owned"));
        QCOMPARE(caps->literalBinding->label, QStringLiteral("Orlo"));
        QCOMPARE(caps->literalBinding->addressee, QStringLiteral("Spring flyer"));
        QCOMPARE(caps->literalBinding->param(QStringLiteral("id")), std::optional<QString>(QStringLiteral("art-1")));
        QStringList labels;
        for (const ComposerModeOption& option : caps->modes())
            labels.append(option.label);
        QCOMPARE(labels, (QStringList { "You", "You + AI", "AI" }));
        QCOMPARE(caps->defaultMode(), ComposerMode::youPlusAiRefine);
        QCOMPARE(caps->youModeHint, std::optional<QString>(QStringLiteral("Goes to Orlo as you wrote it")));
        QCOMPARE(caps->aiModeHint, std::optional<QString>(QStringLiteral("Orlo says what it would change")));
        QVERIFY(!caps->showAddressee);
        rig.window.reset();
        QVERIFY(rig.composer.capabilities() != caps);
    }

    // Switching to AI sends the default instruction at once; without one the switch just happens.
    void aiModeSendsTheDefaultInstruction_data()
    {
        QTest::addColumn<QString>("instruction");
        QTest::newRow("with an instruction") << "Look at this picture and tell me what you would change.";
        QTest::newRow("without") << "";
    }
    void aiModeSendsTheDefaultInstruction()
    {
        QFETCH(QString, instruction);
        StudioOrloRig rig;
        if (!instruction.isEmpty())
            rig.config->defaultInstruction = instruction;
        rig.open(true, false);
        auto switched = startTaskOutcome(rig.scaffold->handleOrloMode(ComposerMode::aiRegen));
        QTRY_VERIFY_WITH_TIMEOUT(switched->done, kStudioWaitMs);
        QCOMPARE(switched->value, true);
        QCOMPARE(rig.controller.docked(), !instruction.isEmpty());
        QCOMPARE(rig.turns().size(), instruction.isEmpty() ? 0 : 1);
        if (!instruction.isEmpty())
            QCOMPARE(rig.turns().first().json().toObject().value(QStringLiteral("command")).toString(), instruction);
    }

    void lookupFailureShowsAToastAndDocksNothing()
    {
        StudioOrloRig rig;
        rig.fx.service.route("GET", QStringLiteral("/documents/art-1/conversations"),
                             [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, QStringLiteral("down")); });
        rig.open(true, false);
        auto sent = startTaskOutcome(rig.scaffold->sendToConversation(QStringLiteral("Make it warmer"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(sent->done, kStudioWaitMs);
        QCOMPARE(sent->value, false);
        QVERIFY(!rig.controller.docked());
        QCOMPARE(studioToastTitles(), QStringList { QStringLiteral("Couldn't open a conversation for this") });
        QCOMPARE(studioToastMessages(), QStringList { QStringLiteral("Try again in a moment.") });
    }

    // A thread whose chat never gets ready gives up after 15 s; undocking while waiting ends quietly.
    void waitingForTheDockedChat_data()
    {
        QTest::addColumn<bool>("undock");
        QTest::newRow("times out") << false;
        QTest::newRow("undocked meanwhile") << true;
    }
    void waitingForTheDockedChat()
    {
        QFETCH(bool, undock);
        StudioOrloRig rig;
        rig.reportReady = false;
        rig.open(true, false);
        auto sent = startTaskOutcome(rig.scaffold->sendToConversation(QStringLiteral("Make it warmer"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(rig.controller.docked(), kStudioWaitMs);
        QCoreApplication::processEvents();
        if (undock) {
            rig.controller.undock();
        } else {
            rig.fx.clock.advance(StudioScaffold::kDockedChatTimeoutMs - 1);
            QCoreApplication::processEvents();
            QVERIFY(!sent->done);
            rig.fx.clock.advance(1);
        }
        QTRY_VERIFY(sent->done);
        QCOMPARE(sent->value, false);
        QCOMPARE(studioToastTitles(), undock ? QStringList() : QStringList { QStringLiteral("Couldn't open the conversation") });
        QVERIFY(rig.turns().isEmpty());
    }

    void leavingWhileASendWaitsEndsItQuietly()
    {
        StudioOrloRig rig;
        rig.reportReady = false;
        rig.open(true, false);
        auto sent = startTaskOutcome(rig.scaffold->sendToConversation(QStringLiteral("Make it warmer"), {}));
        QTRY_VERIFY_WITH_TIMEOUT(rig.controller.docked(), kStudioWaitMs);
        rig.window.reset();
        QTRY_VERIFY(sent->done);
        QCOMPARE(sent->value, false);
        QVERIFY(studioToastTitles().isEmpty());
    }

    // Redraws keep the thread view; undocking and docking again starts a new one.
    void threadViewFollowsTheDockGeneration()
    {
        StudioOrloRig rig;
        rig.open(true, false);
        rig.controller.dock(std::nullopt);
        QWidget* first = rig.scaffold->threadView();
        QVERIFY(first);
        QCOMPARE(rig.scaffold->threadKey(), QStringLiteral("studio-orlo-thread-1"));
        rig.scaffold->setParams(rig.scaffold->params());
        rig.controller.raise();
        QCOMPARE(rig.scaffold->threadView(), first);
        QVERIFY(rig.scaffold->dockedColumn() && rig.scaffold->dockedColumn()->isVisibleTo(rig.scaffold));

        QPointer<QWidget> old(first);
        rig.controller.undock();
        QVERIFY(!rig.scaffold->dockedColumn());
        rig.controller.dock(std::nullopt);
        QCOMPARE(rig.scaffold->threadKey(), QStringLiteral("studio-orlo-thread-2"));
        QVERIFY(rig.scaffold->threadView() && rig.scaffold->threadView() != old.data());
        QCOMPARE(rig.chats.size(), 2);
    }

    // "Use this" leaves a wide window docked and brings a narrow one back to the editor; a refusal
    // changes nothing.
    void useArtifact_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("dockedAfter");
        QTest::newRow("wide") << true << true << true;
        QTest::newRow("narrow") << false << true << false;
        QTest::newRow("narrow, not used") << false << false << true;
    }
    void useArtifact()
    {
        QFETCH(bool, expanded);
        QFETCH(bool, used);
        QFETCH(bool, dockedAfter);
        StudioOrloRig rig;
        QList<QString> applied;
        rig.config->acceptsKind = [](const QString& kind) { return kind == QLatin1String("image"); };
        rig.config->onUseArtifact = [&applied, used](BoundArtifact artifact) -> QCoro::Task<bool> {
            applied.append(artifact.artifactId);
            co_return used;
        };
        rig.open(expanded, false);
        rig.controller.dock(QStringLiteral("demo-conversation"));
        QVERIFY(expanded ? bool(rig.scaffold->dockedColumn()) : bool(rig.scaffold->phoneSheet()));
        StudioOrloScope* scope = StudioOrloScope::maybeOf(rig.scaffold->threadView()->findChild<QWidget*>());
        QVERIFY(scope);
        QVERIFY(scope->accepts(QStringLiteral("image")));
        QVERIFY(!scope->accepts(QStringLiteral("audio")));
        BoundArtifact artifact;
        artifact.artifactId = QStringLiteral("render-9");
        scope->callbacks().useArtifact(artifact);
        QTRY_COMPARE(applied.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(rig.controller.docked(), dockedAfter);
    }

    // Narrow: the docked thread is a sheet over the body; a tap above it undocks back to the composer,
    // and Esc lowers the assistant.
    void narrowSheetUndocksAndEscLowers()
    {
        StudioOrloRig rig;
        rig.open(false, false);
        rig.controller.dock(QStringLiteral("demo-conversation"));
        QWidget* sheet = rig.scaffold->phoneSheet();
        QVERIFY(sheet && sheet->isVisibleTo(rig.scaffold));
        QVERIFY(!rig.scaffold->dockedColumn());
        QVERIFY(!rig.scaffold->orloFoot()->isVisibleTo(rig.scaffold));
        testing_kit::click(sheet->findChild<QWidget*>(QStringLiteral("studioOrloSheetScrim")));
        QVERIFY(!rig.controller.docked());
        QVERIFY(rig.controller.raised());
        QVERIFY(!rig.scaffold->phoneSheet());
        QVERIFY(rig.scaffold->orloFoot()->isVisibleTo(rig.scaffold));
        QTest::keyClick(rig.scaffold, Qt::Key_Escape);
        QVERIFY(!rig.controller.raised());
    }

    void tryAgainBeforeAnythingWasSentDoesNothing()
    {
        StudioOrloRig rig;
        rig.open(true, false);
        rig.scaffold->tryAgain();
        QCoreApplication::processEvents();
        QVERIFY(!rig.controller.docked());
        QCOMPARE(rig.lookups(), 0);
    }
};

QUENBY_TEST(StudioOrloHostingTest)

#include "studio_orlo_hosting_test.moc"
