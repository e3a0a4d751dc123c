#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/pending_action_screens.h"
#include "state/floating_composer_session.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

// The detail page and the floating composer: when the page binds it, what it declares, and what a send
// or a mode switch does to the draft.
class PendingDetailComposerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<FloatingComposerSession> session_;
    FakeClock toastClock_;

    std::unique_ptr<PendingActionDetailPage> openPage(const QJsonObject& row)
    {
        addPendingDetailRows({ row });
        FloatingComposerSession* session = session_.get();
        return detail_testing::openDetailPage(row.value("id").toString(), { .size = QSize(900, 700), .prepare = [session](PendingActionDetailPage& page) {
                                                                               page.setComposerSession(session);
                                                                           } });
    }

    static QJsonObject replyRow(const QString& type, const QJsonObject& payload, const QString& status = QStringLiteral("PENDING"))
    {
        return QJsonObject { { "id", "row-1" }, { "actionType", type }, { "status", status }, { "payload", payload } };
    }

    bool bound(PendingActionDetailPage& page) const
    {
        return page.composerCapabilities() && session_->capabilities() == page.composerCapabilities();
    }

    QString lastToast() const
    {
        const auto& items = ToastQueue::instance().items();
        return items.isEmpty() ? QString() : items.last()->title;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        seedPendingDetail(fx_->service, LocalHost::General);
        clearPendingDetailRows();
        session_ = std::make_unique<FloatingComposerSession>();
        detail_testing::holdToasts(toastClock_);
        for (const QString& type : { QStringLiteral("DM_REPLY"), QStringLiteral("COMMENT_REPLY") })
            PendingActionScreens::forType(type) = [](PendingActionDetailHost& host, const QJsonObject&) {
                return host.pageListView({ new QLabel(QStringLiteral("reply")) });
            };
    }
    void cleanup()
    {
        PendingActionScreens::forType(QStringLiteral("DM_REPLY")) = {};
        PendingActionScreens::forType(QStringLiteral("COMMENT_REPLY")) = {};
        clearPendingDetailRows();
        detail_testing::releaseToasts();
        session_.reset();
        fx_.reset();
    }

    void bindsOnlyWaitingReplies_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("addressee");
        QTest::newRow("a waiting direct message") << R"j({"actionType":"DM_REPLY","status":"pending","platform":"instagram","payload":{"contactDisplay":"Ana"}})j"
                                                  << true << "INSTAGRAM" << "Ana";
        QTest::newRow("a WhatsApp template reply") << R"j({"actionType":"DM_REPLY","status":"PENDING","payload":{"platform":"WhatsApp","messageMode":"template-required"}})j"
                                                   << false << "" << "";
        QTest::newRow("a WhatsApp free reply") << R"j({"actionType":"DM_REPLY","status":"PENDING","payload":{"platform":"whatsapp","messageMode":"session"}})j"
                                               << true << "Platform" << "this contact";
        QTest::newRow("a reply to many recipients") << R"j({"actionType":"DM_REPLY","status":"PENDING","payload":{"recipients":["a"]}})j" << false << "" << "";
        QTest::newRow("a comment on Instagram") << R"j({"actionType":"COMMENT_REPLY","status":"PENDING","payload":{"platform":"INSTAGRAM"}})j"
                                                << true << "Instagram" << "this commenter";
        QTest::newRow("a comment without platform") << R"j({"actionType":"COMMENT_REPLY","status":"PENDING","payload":{"commentAuthorName":"Lee"}})j"
                                                    << true << "this platform" << "Lee";
        QTest::newRow("a settled reply") << R"j({"actionType":"DM_REPLY","status":"APPROVED","payload":{}})j" << false << "" << "";
        QTest::newRow("an e-mail reply") << R"j({"actionType":"EMAIL_REPLY","status":"PENDING","payload":{}})j" << false << "" << "";
    }
    void bindsOnlyWaitingReplies()
    {
        QFETCH(QString, row);
        QFETCH(bool, bound);
        QFETCH(QString, label);
        QFETCH(QString, addressee);
        QJsonObject stored = QJsonDocument::fromJson(row.toUtf8()).object();
        stored.insert("id", "row-1");
        auto page = openPage(stored);
        QVERIFY(page);
        QCOMPARE(this->bound(*page), bound);
        if (!bound)
            return;
        QCOMPARE(page->composerCapabilities()->literalBinding->label, label);
        QCOMPARE(page->composerCapabilities()->literalBinding->addressee, addressee);
        QCOMPARE(session_->mode(), ComposerMode::youPlusAiRefine);
    }

    void settlingReleasesTheComposer()
    {
        auto page = openPage(replyRow("DM_REPLY", { { "draftText", "Hi" } }));
        QVERIFY(page);
        QVERIFY(bound(*page));
        fx_->run(page->approveGeneralized());
        QTRY_COMPARE(page->pendingAction().value("status").toString(), QStringLiteral("APPROVED"));
        QVERIFY(!page->composerCapabilities());
        QVERIFY(session_->capabilities() != nullptr && !session_->capabilities()->literalBinding);
    }

    void anEditableCardBodyOffersOnlyTheAiModes()
    {
        const QJsonObject card { { "version", 1 }, { "headline", "Reply" },
                                 { "fields", QJsonArray { QJsonObject { { "key", "body" }, { "kind", "text" }, { "value", "Hi" } } } } };
        auto page = openPage(replyRow("DM_REPLY", { { "card", card } }));
        QVERIFY(page);
        QVERIFY(bound(*page));
        QList<ComposerMode> modes;
        for (const ComposerModeOption& option : page->composerCapabilities()->modes())
            modes << option.mode;
        QCOMPARE(modes, (QList<ComposerMode> { ComposerMode::youPlusAiRefine, ComposerMode::aiRegen }));
    }

    void sendsAsGuidanceOrAsTheDraft()
    {
        auto page = openPage(replyRow("COMMENT_REPLY", { { "draftText", "Yes, at nine." }, { "commentAuthorName", "Lee" } }));
        QVERIFY(page);
        QCOMPARE(page->draftController().text(), QStringLiteral("Yes, at nine."));
        const ComposerCapabilitiesPtr caps = page->composerCapabilities();
        QVERIFY(caps);

        // Blanks do nothing.
        caps->onSend(QStringLiteral("   "));
        QVERIFY(fx_->service.requestsTo("POST", "/pending-actions/row-1/regenerate-draft").isEmpty());

        // "You + AI": the trimmed text is the guidance, and the new draft replaces the field.
        caps->onSend(QStringLiteral("  warmer  "));
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/row-1/regenerate-draft"));
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/row-1/regenerate-draft")->json().toObject(),
                 QJsonObject({ { "guidance", "warmer" } }));
        QTRY_COMPARE(page->draftController().text(), QStringLiteral("Rewritten: warmer"));
        QTRY_COMPARE(lastToast(), QStringLiteral("Draft updated"));
        QVERIFY(!page->regenerating());

        // "AI": a new draft without guidance.
        fx_->service.clearRequests();
        session_->setMode(ComposerMode::aiRegen);
        caps->onModeChanged(ComposerMode::aiRegen);
        QVERIFY(fx_->service.waitForRequest("POST", "/pending-actions/row-1/regenerate-draft"));
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/row-1/regenerate-draft")->json().toObject(), QJsonObject());

        // "You": the text becomes the draft.
        QTRY_VERIFY(!page->regenerating());
        session_->setMode(ComposerMode::you);
        caps->onSend(QStringLiteral(" My own words "));
        QCOMPARE(page->draftController().text(), QStringLiteral("My own words"));
        QCOMPARE(lastToast(), QStringLiteral("Draft updated. Tap Approve to send it."));
    }

    void draftFollowsTheServerOnlyWhenItChanges()
    {
        auto page = openPage(replyRow("DM_REPLY", { { "draftText", "First" } }));
        QVERIFY(page);
        page->draftController().setText(QStringLiteral("First, edited"));
        QVERIFY(fx_->run(page->loadPendingAction(true)));
        QCOMPARE(page->draftController().text(), QStringLiteral("First, edited"));
        addPendingDetailRows({ replyRow("DM_REPLY", { { "draftText", "Second" } }) });
        QVERIFY(fx_->run(page->loadPendingAction(true)));
        QCOMPARE(page->draftController().text(), QStringLiteral("Second"));
    }

    void regenerateAnswerWithoutPayloadKeepsTheDraft()
    {
        fx_->service.route("POST", "/pending-actions/:id/regenerate-draft", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "status", "PENDING" }, { "updatedAt", "2026-12-17T10:00:00Z" } });
        });
        auto page = openPage(replyRow("DM_REPLY", { { "draftText", "Keep me" } }));
        QVERIFY(page);
        fx_->run(page->regenerateDraft(std::nullopt));
        QCOMPARE(page->draftController().text(), QStringLiteral("Keep me"));
        QCOMPARE(page->pendingAction().value("updatedAt").toString(), QStringLiteral("2026-12-17T10:00:00Z"));
        QCOMPARE(page->pendingAction().value("payload").toObject().value("draftText").toString(), QStringLiteral("Keep me"));
    }

    void fourSlotRegenerationWaitsForTheWrittenDraft()
    {
        QJsonObject row = pendingDetailDemoRows().first();
        row.insert("leaderId", "someone-else");
        auto page = openPage(row);
        QVERIFY(page);
        QVERIFY(bound(*page));
        page->composerCapabilities()->onSend(QStringLiteral("shorter"));
        QTRY_COMPARE(lastToast(), QStringLiteral("Write the take first"));
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/pd-dm-card/regenerate-draft")).isEmpty());
    }
};

QUENBY_TEST(PendingDetailComposerTest)
#include "pending_detail_composer_test.moc"
