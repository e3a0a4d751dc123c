#include "api_session_fixture.h"
#include "async_result.h"
#include "seed_panel_run.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/chat/chat_service.h"
#include "state/floating_composer_session.h"
#include "theme/toast.h"
#include "widgets/artifact_panel/panel_chat_handoff.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// Where a panel instruction goes (the chat on screen, the composer's conversation, a background run) and
// the one toast each outcome gives, against the stand-in's hosts.
class PanelChatHandoffTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chatOnScreen_data();
    void chatOnScreen();
    void targetResolutionOrder();
    void theVisibleChatTakesTheInstruction();
    void theComposersConversationTakesItWhenItIsTheTarget();
    void aBackgroundRunGoesToTheOpenedFromConversation();
    void goneConversationsFallBackToTheNextBoundThenANewOne();
    void refusals_data();
    void refusals();
    void thePanelsOpenDocumentGivesTheBindingAndBlocksWhenUnsaved();

private:
    QCoro::Task<bool> send(PanelInstruction request) { return sendPanelInstruction(std::move(request), context_.get()); }
    PanelInstruction instruction(std::optional<QString> openedFrom = std::nullopt) const;
    QStringList toastTitles() const;
    const ToastItem* toast(const QString& title) const;
    int posts() const { return int(fx_->service.requestsTo("POST", QStringLiteral("/conversation/respond")).size()); }
    void routeBound(const QStringList& ids, bool fail = false);

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> context_;
    std::unique_ptr<FloatingComposerSession> session_;
    std::optional<QString> top_;
    bool dirty_ = false;
    QStringList panelBinds_;
    QStringList senderBinds_;
    bool failSenderBind_ = false;
    QStringList navigations_;
};

void PanelChatHandoffTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    seedPanelRun(fx_->service, LocalHost::Assistant);
    fx_->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
    routePanelRunRespond(fx_->service, PanelRunRespond::splitMeta);
    routeBound({});
    ToastQueue::instance().reset();
    context_ = std::make_unique<QWidget>();
    QVERIFY(testing_kit::showAt(context_.get(), QSize(400, 300)));
    session_ = std::make_unique<FloatingComposerSession>();
    top_ = QStringLiteral("/documents");
    dirty_ = false;
    panelBinds_.clear();
    senderBinds_.clear();
    failSenderBind_ = false;
    navigations_.clear();

    PanelHandoffHooks& hooks = PanelHandoffHooks::instance();
    hooks.composerSession = [this](QWidget*) { return session_.get(); };
    hooks.panelPresent = [](QWidget*) { return true; };
    hooks.hasUnsavedWork = [this](const QString& id) { return dirty_ && id == QLatin1String("doc-7"); };
    hooks.bindingFor = [](const QString& id) -> std::optional<BoundArtifact> {
        BoundArtifact binding;
        binding.artifactId = id;
        binding.kind = QStringLiteral("markdown");
        binding.fileName = QStringLiteral("Plan.md");
        return binding;
    };
    hooks.bindToConversation = [this](const QString& conversationId, const BoundArtifact& artifact) {
        panelBinds_ << conversationId + QLatin1Char('/') + artifact.artifactId;
    };
    hooks.hasRouter = [](QWidget*) { return true; };
    hooks.topLocation = [this](QWidget*) { return top_; };
    hooks.makeSender = [this] {
        return PanelRunSender({ .bindArtifact = [this](QString conversationId, BoundArtifact artifact) -> QCoro::Task<> {
            senderBinds_ << conversationId + QLatin1Char('/') + artifact.artifactId;
            if (failSenderBind_)
                throw std::runtime_error("bind refused");
            co_return;
        } });
    };
    hooks.navigate = [this](QWidget*, const QString& location) { navigations_ << location; };
}

void PanelChatHandoffTest::cleanup()
{
    PanelHandoffHooks::reset();
    session_.reset();
    context_.reset();
    ToastQueue::instance().reset();
    fx_.reset();
}

PanelInstruction PanelChatHandoffTest::instruction(std::optional<QString> openedFrom) const
{
    PanelInstruction request;
    request.artifactId = QStringLiteral("doc-7");
    request.fingerprint = [] { return QStringLiteral("fp-1"); };
    request.instruction = QStringLiteral("Convert this to a deck");
    request.openedFromConversationId = std::move(openedFrom);
    request.sentNote = QStringLiteral("Check the conversation, I'll drop it there for you to review.");
    request.instructionOffScreen = QStringLiteral("Convert the document Plan.md to a deck");
    return request;
}

QStringList PanelChatHandoffTest::toastTitles() const
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

const ToastItem* PanelChatHandoffTest::toast(const QString& title) const
{
    for (const auto& item : ToastQueue::instance().items())
        if (item->title == title)
            return item.get();
    return nullptr;
}

void PanelChatHandoffTest::routeBound(const QStringList& ids, bool fail)
{
    fx_->service.route("GET", "/documents/:id/conversations", [ids, fail](const StandInRequest&, StandInReply& reply) {
        if (fail) {
            reply.sendError(500, "Lookup failed");
            return;
        }
        QJsonArray data;
        for (const QString& id : ids)
            data.append(QJsonObject { { "conversationId", id } });
        reply.sendData(data);
    });
}

void PanelChatHandoffTest::chatOnScreen_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("router");
    QTest::addColumn<bool>("chat");
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("chat page") << "/chat" << true << true << true;
    QTest::newRow("unified home") << "/unified-home" << true << true << true;
    QTest::newRow("new conversation") << "/conversation/new" << true << true << true;
    QTest::newRow("the composer's conversation") << "/conversation/c-1" << true << true << true;
    QTest::newRow("another conversation") << "/conversation/c-2" << true << true << false;
    QTest::newRow("deeper conversation path") << "/conversation/c-1/files" << true << true << false;
    QTest::newRow("documents") << "/documents" << true << true << false;
    QTest::newRow("no page") << "" << true << true << false;
    QTest::newRow("no router") << "" << false << true << true;
    QTest::newRow("no chat service") << "/chat" << true << false << false;
}

void PanelChatHandoffTest::chatOnScreen()
{
    QFETCH(QString, top);
    QFETCH(bool, router);
    QFETCH(bool, chat);
    QFETCH(bool, onScreen);
    QCOMPARE(panelChatIsOnScreen(top.isEmpty() ? std::nullopt : std::optional<QString>(top), router, chat, QStringLiteral("c-1")), onScreen);
}

void PanelChatHandoffTest::targetResolutionOrder()
{
    int lookups = 0;
    const auto lookup = [&lookups](QStringList ids, bool fail = false) -> HandoffConversationLookup {
        return [&lookups, ids, fail]() -> QCoro::Task<QStringList> {
            ++lookups;
            if (fail)
                throw std::runtime_error("lookup failed");
            co_return ids;
        };
    };
    const auto resolve = [this](HandoffConversationLookup l, std::optional<QString> from, QSet<QString> gone = {}) {
        return fx_->run(resolveHandoffTarget(std::move(l), std::move(from), std::move(gone)));
    };
    QCOMPARE(resolve(lookup({ "b" }), QStringLiteral("a")), (HandoffTarget { HandoffSource::openedFrom, QStringLiteral("a") }));
    QCOMPARE(lookups, 0);
    QCOMPARE(resolve(lookup({ "a", "b", "c" }), QStringLiteral("a"), { "a" }), (HandoffTarget { HandoffSource::boundIn, QStringLiteral("b") }));
    QCOMPARE(resolve(lookup({ "a" }), QString(), { "a" }), HandoffTarget::startNew());
    QCOMPARE(resolve(lookup({}), std::nullopt), HandoffTarget::startNew());
    QVERIFY(!resolve(lookup({ "a" }, true), std::nullopt).has_value());
}

void PanelChatHandoffTest::theVisibleChatTakesTheInstruction()
{
    ChatService chat;
    session_->attach(&chat);
    top_ = QStringLiteral("/conversation/new");
    dirty_ = true; // unsaved edits do not hold back the visible chat
    auto result = startAsync(send(instruction(QStringLiteral("panel-run-idle"))));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    const QJsonObject body = fx_->service.lastRequest("POST", QStringLiteral("/conversation/respond"))->json().toObject();
    QCOMPARE(body.value("command").toString(), QStringLiteral("Convert this to a deck"));
    QCOMPARE(body.value("activeArtifactId").toString(), QStringLiteral("doc-7"));
    QCOMPARE(body.value("fingerprint").toString(), QStringLiteral("fp-1"));
    QCOMPARE(toastTitles(), QStringList { QStringLiteral("Sent") });
    QVERIFY(toast("Sent")->actions.isEmpty());
    QVERIFY(fx_->service.requestsTo("GET", QStringLiteral("/conversation/panel-run-idle/run-status")).isEmpty());
}

void PanelChatHandoffTest::theComposersConversationTakesItWhenItIsTheTarget()
{
    ChatService chat;
    QVERIFY(fx_->run(chat.sendMessage(QStringLiteral("Hello"))));
    QTRY_VERIFY(chat.conversationId() == kPanelRunNewId && !chat.isStreaming() && !chat.isSending());
    session_->attach(&chat, kPanelRunNewId);
    top_ = QStringLiteral("/documents");
    auto result = startAsync(send(instruction(kPanelRunNewId)));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    // The chat is not on screen: the fuller wording goes, and the toast offers the conversation.
    const QJsonObject body = fx_->service.lastRequest("POST", QStringLiteral("/conversation/respond"))->json().toObject();
    QCOMPARE(body.value("command").toString(), QStringLiteral("Convert the document Plan.md to a deck"));
    QCOMPARE(toastTitles(), QStringList { QStringLiteral("Sent") });
    QCOMPARE(toast("Sent")->durationMs, 8000);
    QCOMPARE(toast("Sent")->actions.size(), 1);
    toast("Sent")->actions.first().onPressed();
    QCOMPARE(navigations_, QStringList { QStringLiteral("/conversation/") + kPanelRunNewId });
    QVERIFY(fx_->service.requestsTo("GET", QStringLiteral("/conversation/%1/run-status").arg(kPanelRunNewId)).isEmpty());
}

void PanelChatHandoffTest::aBackgroundRunGoesToTheOpenedFromConversation()
{
    auto result = startAsync(send(instruction(kPanelRunIdleId)));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    const auto post = fx_->service.lastRequest("POST", QStringLiteral("/conversation/respond"));
    QCOMPARE(post->header("x-conversation-id"), kPanelRunIdleId.toUtf8());
    QCOMPARE(post->json().toObject().value("command").toString(), QStringLiteral("Convert the document Plan.md to a deck"));
    QCOMPARE(post->json().toObject().value("fingerprint").toString(), QStringLiteral("fp-1"));
    QCOMPARE(toastTitles(), QStringList { QStringLiteral("Sent") });
    const ToastItem* sent = toast("Sent");
    QCOMPARE(*sent->message, QStringLiteral("Check the conversation, I'll drop it there for you to review."));
    QCOMPARE(sent->durationMs, 8000);
    QCOMPARE(sent->actions.first().label, QStringLiteral("Open conversation"));
    sent->actions.first().onPressed();
    QCOMPARE(navigations_, QStringList { QStringLiteral("/conversation/") + kPanelRunIdleId });
    // An existing conversation is never bound again.
    QVERIFY(panelBinds_.isEmpty() && senderBinds_.isEmpty());
}

void PanelChatHandoffTest::goneConversationsFallBackToTheNextBoundThenANewOne()
{
    routeBound({ kPanelRunGoneId, kPanelRunIdleId });
    auto result = startAsync(send(instruction(kPanelRunGoneId)));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    QCOMPARE(fx_->service.lastRequest("POST", QStringLiteral("/conversation/respond"))->header("x-conversation-id"), kPanelRunIdleId.toUtf8());
    QCOMPARE(posts(), 1);

    const qsizetype before = toastTitles().size();
    routeBound({ kPanelRunGoneId });
    result = startAsync(send(instruction(kPanelRunGoneId)));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    const auto post = fx_->service.lastRequest("POST", QStringLiteral("/conversation/respond"));
    QVERIFY(!post->hasHeader("x-conversation-id"));
    QVERIFY(post->json().toObject().value("conversationId").isNull());
    QCOMPARE(senderBinds_, QStringList { kPanelRunNewId + QStringLiteral("/doc-7") });
    QCOMPARE(panelBinds_, QStringList { kPanelRunNewId + QStringLiteral("/doc-7") });
    QCOMPARE(toastTitles().mid(before), QStringList { QStringLiteral("Sent") });
    ToastQueue::instance().items().last()->actions.first().onPressed();
    QCOMPARE(navigations_.last(), QStringLiteral("/conversation/") + kPanelRunNewId);
}

void PanelChatHandoffTest::refusals_data()
{
    QTest::addColumn<QString>("openedFrom");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<int>("posts");
    QTest::addColumn<QStringList>("toasts");
    const QString sent = QStringLiteral("Sent");
    QTest::newRow("busy") << kPanelRunBusyId << "" << false << 0 << QStringList { "Still finishing the last reply" };
    QTest::newRow("unsaved edits") << kPanelRunIdleId << "dirty" << false << 0 << QStringList { "Save your changes first" };
    QTest::newRow("lookup fails") << "" << "lookup-fails" << false << 0 << QStringList { "Couldn't open a conversation for this" };
    QTest::newRow("uncertain") << kPanelRunIdleId << "done-first" << false << 1 << QStringList { "I couldn't confirm that went through" };
    QTest::newRow("refused") << kPanelRunIdleId << "refused" << false << 1 << QStringList { "Couldn't send that" };
    QTest::newRow("fingerprint throws") << kPanelRunIdleId << "no-fingerprint" << false << 0 << QStringList { "Couldn't send that" };
    QTest::newRow("binding fails") << "" << "bind-fails" << true << 1
                                   << QStringList { sent, "Couldn't attach the document to this conversation" };
    QTest::newRow("every try gone") << kPanelRunGoneId << "all-gone" << false << 0 << QStringList { "Couldn't open a conversation for this" };
    QTest::newRow("no composer") << kPanelRunIdleId << "no-composer" << false << 0 << QStringList { "Couldn't open a conversation for this" };
}

void PanelChatHandoffTest::refusals()
{
    QFETCH(QString, openedFrom);
    QFETCH(QString, setup);
    QFETCH(bool, handed);
    QFETCH(int, posts);
    QFETCH(QStringList, toasts);
    PanelInstruction request = instruction(openedFrom.isEmpty() ? std::nullopt : std::optional<QString>(openedFrom));
    if (setup == QLatin1String("dirty"))
        dirty_ = true;
    else if (setup == QLatin1String("lookup-fails"))
        routeBound({}, true);
    else if (setup == QLatin1String("done-first"))
        routePanelRunRespond(fx_->service, PanelRunRespond::doneFirst);
    else if (setup == QLatin1String("refused"))
        routePanelRunRespond(fx_->service, PanelRunRespond::refused);
    else if (setup == QLatin1String("no-fingerprint"))
        request.fingerprint = []() -> QString { throw std::runtime_error("no buffer"); };
    else if (setup == QLatin1String("bind-fails"))
        failSenderBind_ = true;
    else if (setup == QLatin1String("all-gone")) {
        // Every bound conversation reads as gone: run status says 404 for any id.
        routeBound({ "gone-1", "gone-2", "gone-3", "gone-4", "gone-5" });
        fx_->service.route("GET", "/conversation/:id/run-status",
                           [](const StandInRequest&, StandInReply& reply) { reply.sendError(404, "Conversation not found"); });
    } else if (setup == QLatin1String("no-composer"))
        PanelHandoffHooks::instance().composerSession = [](QWidget*) -> FloatingComposerSession* { return nullptr; };

    auto result = startAsync(send(request));
    QTRY_VERIFY(result->done);
    QVERIFY(!result->failure);
    QCOMPARE(*result->value, handed);
    QCOMPARE(this->posts(), posts);
    QCOMPARE(toastTitles(), toasts);
    if (setup == QLatin1String("done-first")) {
        const ToastItem* warning = toast(toasts.first());
        QCOMPARE(*warning->message, QStringLiteral("Check your conversations before sending it again."));
        QCOMPARE(warning->actions.size(), 1);
    }
    if (setup == QLatin1String("bind-fails"))
        QVERIFY(panelBinds_.isEmpty());
    if (setup == QLatin1String("all-gone"))
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/documents/doc-7/conversations")).size(), 3);
}

void PanelChatHandoffTest::thePanelsOpenDocumentGivesTheBindingAndBlocksWhenUnsaved()
{
    ValueNotifier<bool> column { false };
    ArtifactPanelController controller;
    controller.setClock(&fx_->clock);
    controller.setMiddleColumnCollapse(&column);
    PanelHandoffHooks& hooks = PanelHandoffHooks::instance();
    hooks.panelPresent = nullptr;
    hooks.hasUnsavedWork = nullptr;
    hooks.bindingFor = nullptr;
    hooks.bindToConversation = nullptr;
    const std::shared_ptr<MarkdownBuffer> buffer = MarkdownBuffer::fromBytes("# Plan");
    OpenArtifact open;
    open.id = OpenArtifact::newId();
    open.title = QStringLiteral("Plan.md");
    open.summary = QStringLiteral("The spring plan");
    open.artifact = buffer;
    open.backendArtifactId = QStringLiteral("doc-7");
    controller.open(open);

    auto result = startAsync(send(instruction()));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    QCOMPARE(senderBinds_, QStringList { kPanelRunNewId + QStringLiteral("/doc-7") });
    const QList<BoundArtifact> bound = controller.boundFor(kPanelRunNewId);
    QCOMPARE(bound.size(), 1);
    QCOMPARE(bound.first().fileName, QStringLiteral("Plan.md"));
    QCOMPARE(bound.first().kind, QStringLiteral("markdown"));
    QCOMPARE(bound.first().summary, std::optional<QString>(QStringLiteral("The spring plan")));
    QCOMPARE(bound.first().role, BoundArtifactRole::referenced);

    buffer->markDirty();
    const int before = posts();
    result = startAsync(send(instruction(kPanelRunIdleId)));
    QTRY_VERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(false));
    QCOMPARE(posts(), before);
    QCOMPARE(toastTitles().last(), QStringLiteral("Save your changes first"));
}

QUENBY_TEST(PanelChatHandoffTest)
#include "panel_chat_handoff_test.moc"
