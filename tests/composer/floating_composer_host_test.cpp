#include "test_registry.h"

#include "composer_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/attachments/attachment_staging_controller.h"
#include "services/chat/chat_service.h"
#include "services/chat/conversation_side_services.h"
#include "shell/artifact_panel_calls.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/modal_presence.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "shell/desktop_shell.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "widgets/chat/floating_composer_host.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/attachment_preview_strip.h"
#include "widgets/composer/composer_input_bar.h"

#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

Attachment hostTestUploaded(const QString& id)
{
    Attachment a = Attachment::fromLocalFile(id, id + QStringLiteral(".pdf"), QStringLiteral("/tmp/") + id, QStringLiteral("application/pdf"), 3);
    a.uploadStatus = UploadStatus::success;
    a.url = QStringLiteral("https://files.test/") + id;
    return a;
}

ComposerCapabilitiesPtr hostTestWhatsApp(const QString& phone)
{
    auto caps = std::make_shared<ComposerCapabilities>();
    caps->literalBinding = LiteralSendBinding::whatsappDm(phone, QStringLiteral("Dana Whitfield"));
    return caps;
}

} // namespace

// The floating composer host: where each send goes, what survives a refused or uncertain send, drafts per
// target, and when the composer shows.
class FloatingComposerHostTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ComposerFixture>();
        seedLocalService(fx_->session.service, LocalHost::Assistant);
        window_ = std::make_unique<QWidget>();
        session_ = new FloatingComposerSession(window_.get());
        staging_ = new AttachmentStagingController(window_.get());
        metrics_ = std::make_unique<FloatingComposerMetrics>();
    }
    void cleanup()
    {
        host_ = nullptr;
        window_.reset();
        ArtifactPanelCalls::reset();
        fx_.reset();
    }

    // The bar hands the trimmed words; the chat gets them with the open artifact of this conversation, and
    // the draft empties once the chat took the turn.
    void anAssistantSendReachesTheChat()
    {
        ChatService chat;
        session_->attach(&chat, QStringLiteral("c-41"));
        ArtifactPanelCalls::instance().openArtifact = [] {
            return std::optional<ChatPanelOpenArtifact>(ChatPanelOpenArtifact { QStringLiteral("art-9"), QStringLiteral("markdown"), false, QStringLiteral("fp-1") });
        };
        ArtifactPanelCalls::instance().conversationId = [] { return std::optional<QString>(QStringLiteral("c-41")); };
        makeHost();
        QCOMPARE(host_->currentTargetKey(), QStringLiteral("chat:c-41"));
        host_->controller()->setText(QStringLiteral("  what is overdue?  "));
        ComposerInputBar* bar = host_->composer()->inputBar();
        QVERIFY(bar);
        bar->handleSend();
        QVERIFY(fx_->session.service.waitForRequest("POST", "/conversation/respond"));
        const QJsonObject body = fx_->session.service.lastRequest("POST", "/conversation/respond")->json().toObject();
        QCOMPARE(body.value("command").toString(), QStringLiteral("what is overdue?"));
        QCOMPARE(body.value("activeArtifactId").toString(), QStringLiteral("art-9"));
        QCOMPARE(body.value("fingerprint").toString(), QStringLiteral("fp-1"));
        QTRY_VERIFY(host_->controller()->text().isEmpty());
        QCOMPARE(session_->draftFor(QStringLiteral("chat:c-41")), QString());
        QTRY_VERIFY(!chat.isStreaming());
    }

    // While an answer streams the chat would refuse a turn: the words and the files stay where they are.
    void aSendRefusedWhileTheChatStreamsKeepsTextAndFiles()
    {
        QPointer<StandInStream> stream;
        fx_->session.service.route("POST", "/conversation/respond", [&stream](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        ChatService chat;
        session_->attach(&chat, QStringLiteral("c-7"));
        makeHost();
        QVERIFY(host_->handleComposerSend(QStringLiteral("first"), std::nullopt));
        QTRY_VERIFY(stream);
        QTRY_VERIFY(chat.isStreaming());

        host_->controller()->setText(QStringLiteral("second thought"));
        staging_->add(hostTestUploaded(QStringLiteral("f1")));
        testing_kit::drainEvents();
        QVERIFY(host_->composer()->params().isStreaming);
        QVERIFY(!host_->handleComposerSend(QStringLiteral("second thought"), staging_->attachments()));
        testing_kit::drainEvents();
        QCOMPARE(host_->controller()->text(), QStringLiteral("second thought"));
        QCOMPARE(staging_->count(), 1);
        QCOMPARE(session_->stagedFor(QStringLiteral("chat:c-7")).size(), 1);
        QCOMPARE(fx_->session.service.requestsTo("POST", "/conversation/respond").size(), 1);
        if (stream)
            stream->finish();
    }

    void theRoutePolicyDecidesWhetherItShows_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<bool>("shown");
        QTest::newRow("root always shows") << "/" << false << true;
        QTest::newRow("never hides the shell's host") << "/switching" << false << false;
        QTest::newRow("a docked host ignores never") << "/switching" << true << true;
    }
    void theRoutePolicyDecidesWhetherItShows()
    {
        QFETCH(QString, location);
        QFETCH(bool, docked);
        QFETCH(bool, shown);
        RouterConfig config;
        config.initialLocation = location;
        for (const char* path : { "/", "/switching" })
            config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) -> QWidget* { return new QLabel; }));
        auto* router = new Router(config, window_.get());
        makeHost(router, docked);
        QCOMPARE(host_->showsComposer(), shown);
        QCOMPARE(host_->sizeHint().height() > 0, shown);
        if (shown)
            QTRY_VERIFY(metrics_->height() > FloatingComposerHost::kFadeBand);

        // An open modal hides it too, and the measured height stays.
        const double measured = metrics_->height();
        ModalPresence::instance().enter();
        testing_kit::drainEvents();
        QVERIFY(!host_->showsComposer());
        QCOMPARE(host_->sizeHint().height(), 0);
        QCOMPARE(metrics_->height(), measured);
        ModalPresence::instance().exit();
        testing_kit::drainEvents();
        QCOMPARE(host_->showsComposer(), shown);
    }

    // A verbatim send whose answer never came may have gone out: the words stay, are shown as sending and
    // are refused until edited; the send after the edit declines the pending reply draft.
    void aTimedOutDirectMessageIsRefusedUntilEdited()
    {
        int posts = 0;
        fx_->session.service.route("POST", "/whatsapp/messaging/conversations/:phone/reply", [&posts](const StandInRequest&, StandInReply& reply) {
            if (++posts == 1)
                reply.hold();
            else
                reply.sendData(QJsonObject {});
        });
        QStringList declined;
        fx_->session.service.route("POST", "/pending-actions/:id/reject", [&declined](const StandInRequest& request, StandInReply& reply) {
            declined << request.param(QStringLiteral("id")) + u'|' + request.json().toObject().value("reason").toString();
            reply.sendData(QJsonObject {});
        });
        PendingActionsForThreadService pending(QStringLiteral("WHATSAPP"), QStringLiteral("+1 555 0142"));
        PendingActionSnapshot draft;
        draft.id = QStringLiteral("pa-1");
        pending.upsertSnapshot(draft);
        const auto caps = hostTestWhatsApp(QStringLiteral("+1 555 0142"));
        session_->declareCapabilities(caps, std::nullopt);
        session_->bindPendingActionsService(&pending);
        session_->bindActivePa(QStringLiteral("pa-1"));
        session_->setMode(ComposerMode::you);
        makeHost();
        const QString key = caps->literalBinding->targetKey();
        QCOMPARE(host_->currentTargetKey(), key);
        QVERIFY(!host_->composer()->params().showAttach);

        host_->controller()->setText(QStringLiteral("See you at 5"));
        QVERIFY(host_->handleComposerSend(QStringLiteral("See you at 5"), std::nullopt));
        QVERIFY(fx_->session.service.waitForRequest("POST", "/whatsapp/messaging/conversations/+1 555 0142/reply"));
        fx_->session.clock.advance(10 * 60 * 1000);
        QTRY_VERIFY(ComposerFixture::toasts().contains(QString::fromUtf8(FloatingComposerHost::kUncertainWarning)));
        QCOMPARE(host_->controller()->text(), QStringLiteral("See you at 5"));
        QVERIFY(declined.isEmpty());
        testing_kit::drainEvents();
        QVERIFY(host_->composer()->params().isSending);

        const qsizetype warned = ComposerFixture::toasts().count(QString::fromUtf8(FloatingComposerHost::kUncertainWarning));
        QVERIFY(!host_->handleComposerSend(QStringLiteral("See you at 5"), std::nullopt));
        QCOMPARE(ComposerFixture::toasts().count(QString::fromUtf8(FloatingComposerHost::kUncertainWarning)), warned + 1);
        QCOMPARE(posts, 1);

        // Adding to the words keeps them refused; changing them lifts the refusal.
        host_->controller()->setText(QStringLiteral("See you at 5!"));
        testing_kit::drainEvents();
        QVERIFY(host_->composer()->params().isSending);
        host_->controller()->setText(QStringLiteral("See you at "));
        host_->controller()->setText(QStringLiteral("See you at 6"));
        testing_kit::drainEvents();
        QVERIFY(!host_->composer()->params().isSending);
        QVERIFY(host_->handleComposerSend(QStringLiteral("See you at 6"), std::nullopt));
        QTRY_COMPARE(declined, QStringList { QStringLiteral("pa-1|user-sent-own-message") });
        QCOMPARE(posts, 2);
        QTRY_VERIFY(host_->controller()->text().isEmpty());
    }

    // Direct messages carry words only: files are refused with the words and files kept, never dropped.
    void directMessagesRefuseFiles()
    {
        int posts = 0;
        fx_->session.service.route("POST", "/whatsapp/messaging/conversations/:phone/reply", [&posts](const StandInRequest&, StandInReply& reply) {
            ++posts;
            reply.sendData(QJsonObject {});
        });
        session_->declareCapabilities(hostTestWhatsApp(QStringLiteral("+1 555 0100")), std::nullopt);
        session_->setMode(ComposerMode::you);
        makeHost();
        host_->controller()->setText(QStringLiteral("here"));
        staging_->add(hostTestUploaded(QStringLiteral("menu")));
        QVERIFY(!host_->handleComposerSend(QString(), staging_->attachments()));
        QVERIFY(!host_->handleComposerSend(QStringLiteral("here"), staging_->attachments()));
        testing_kit::drainEvents();
        QCOMPARE(posts, 0);
        QCOMPARE(staging_->count(), 1);
        QCOMPARE(host_->controller()->text(), QStringLiteral("here"));
        QVERIFY(ComposerFixture::toasts().first().startsWith(QStringLiteral("Files can't be sent on WhatsApp yet")));
    }

    // A draft request sends the guidance, not the files: they stay staged once it succeeds.
    void aiDraftingKeepsTheStagedFiles()
    {
        session_->declareCapabilities(hostTestWhatsApp(QStringLiteral("+1 555 0100")), std::nullopt);
        session_->setMode(ComposerMode::youPlusAiRefine);
        makeHost();
        host_->controller()->setText(QStringLiteral("keep it short"));
        staging_->add(hostTestUploaded(QStringLiteral("menu")));
        testing_kit::drainEvents();
        // The file staged while the bar is on screen shows its tile.
        QWidget* tile = host_->composer()->inputBar()->previews()->tileFor(staging_->attachments().first().id);
        QVERIFY(tile && tile->isVisible());
        QVERIFY(tile->parentWidget()->width() >= tile->width());
        QVERIFY(host_->handleComposerSend(QStringLiteral("keep it short"), staging_->attachments()));
        QVERIFY(fx_->session.service.waitForRequest("POST", "/pending-actions/threads/+1 555 0100/draft"));
        QCOMPARE(fx_->session.service.lastRequest("POST")->json().toObject().value("guidance").toString(), QStringLiteral("keep it short"));
        QTRY_VERIFY(host_->controller()->text().isEmpty());
        testing_kit::drainEvents();
        QCOMPARE(staging_->count(), 1);
        QCOMPARE(staging_->attachments().first().url, std::optional<QString>(QStringLiteral("https://files.test/menu")));
    }

    // Each thread keeps its own words, and the general draft is separate.
    void draftsStayWithTheirTargets()
    {
        makeHost();
        host_->controller()->setText(QStringLiteral("general"));
        const auto a = hostTestWhatsApp(QStringLiteral("+1 555 0001"));
        const auto b = hostTestWhatsApp(QStringLiteral("+1 555 0002"));
        session_->declareCapabilities(a, std::nullopt);
        testing_kit::drainEvents();
        QCOMPARE(host_->controller()->text(), QString());
        host_->controller()->setText(QStringLiteral("for A"));
        staging_->add(hostTestUploaded(QStringLiteral("a1")));
        session_->declareCapabilities(b, std::nullopt);
        testing_kit::drainEvents();
        QCOMPARE(host_->controller()->text(), QString());
        QCOMPARE(staging_->count(), 0);
        host_->controller()->setText(QStringLiteral("for B"));
        session_->declareCapabilities(a, std::nullopt);
        testing_kit::drainEvents();
        QCOMPARE(host_->controller()->text(), QStringLiteral("for A"));
        QCOMPARE(staging_->count(), 1);
        session_->resetCapabilities();
        testing_kit::drainEvents();
        QCOMPARE(host_->controller()->text(), QStringLiteral("general"));
        QCOMPARE(host_->currentTargetKey(), QStringLiteral("orlo"));
    }

    // Pages keep room under their content: 160 until the composer was measured, then its height less the
    // fade band plus 40; nothing on wide layouts or where the composer never shows.
    void pagesKeepClearanceForTheComposer()
    {
        installFloatingComposerHost();
        RouterConfig config;
        config.initialLocation = QStringLiteral("/");
        for (const char* path : { "/", "/switching" })
            config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) -> QWidget* { return new QLabel; }));
        auto* router = new Router(config, window_.get());
        auto* view = new RouterView(router, window_.get());
        view->setTransitionDuration(0);
        auto* layout = new QVBoxLayout(window_.get());
        layout->addWidget(view);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(700, 600)));
        testing_kit::drainEvents();
        const auto clearance = [this] { return ComposerClearance::instance().of(window_->findChild<QLabel*>()); };
        FloatingComposerMetrics::instance().setHeight(0);
        QCOMPARE(clearance(), 160);
        FloatingComposerMetrics::instance().setHeight(128);
        QCOMPARE(clearance(), 140);
        window_->resize(1000, 600);
        testing_kit::drainEvents();
        QCOMPARE(clearance(), 0);
        window_->resize(700, 600);
        router->go(QStringLiteral("/switching"));
        testing_kit::drainEvents();
        QCOMPARE(clearance(), 0);
        FloatingComposerMetrics::instance().setHeight(0);
        FloatingComposerHooks::instance() = {};
        ComposerClearance::instance().setRule({});
    }

private:
    void makeHost(Router* router = nullptr, bool docked = false)
    {
        FloatingComposerHostParams params;
        params.docked = docked;
        params.session = session_;
        params.staging = staging_;
        params.router = router;
        params.metrics = metrics_.get();
        host_ = new FloatingComposerHost(std::move(params), window_.get());
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        layout->addWidget(host_);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 700)));
        testing_kit::drainEvents();
    }

    std::unique_ptr<ComposerFixture> fx_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<FloatingComposerMetrics> metrics_;
    FloatingComposerSession* session_ = nullptr;
    AttachmentStagingController* staging_ = nullptr;
    FloatingComposerHost* host_ = nullptr;
};

QUENBY_TEST(FloatingComposerHostTest)
#include "floating_composer_host_test.moc"
