// The review view and its rows against the stand-in service: only ready rows tick, "Send the rest" and
// "Hold the rest" release or cancel and then answer the pending question, a typed variable survives the
// next poll (rows keyed by post id), the summary counts ready posts, the first-batch banner, a final
// campaign, and the page's words.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_campaign_review.h"
#include "seed_chat_answers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "services/campaign_review/saga_review_grid_artifact.h"
#include "services/chat/chat_service.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "widgets/campaign_review/saga_review_grid_view.h"
#include "widgets/campaign_review/saga_review_row_tile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

QJsonObject viewRow(const QString& postId, const QString& status = QStringLiteral("PENDING"), bool flagged = false,
                    QJsonObject variables = {})
{
    if (variables.isEmpty())
        variables = QJsonObject { { "first_name", postId } };
    QJsonObject row { { "postId", postId }, { "status", status }, { "target", QJsonObject { { "name", postId } } }, { "variables", variables } };
    if (flagged)
        row.insert("flags", QJsonArray { QJsonObject { { "code", "c" }, { "message", "Needs a fix" } } });
    return row;
}

QJsonObject viewCampaign(const QJsonArray& sections, const QString& status = QStringLiteral("AWAITING_REVIEW"), int total = 4)
{
    return { { "saga", QJsonObject { { "id", "s1" }, { "status", status }, { "totalPosts", total }, { "releasedCount", 0 } } }, { "sections", sections } };
}

QJsonObject viewSection(const QString& channel, const QJsonArray& rows)
{
    return { { "channel", channel }, { "mode", "dm" }, { "rows", rows } };
}

QJsonArray viewManyRows(int count)
{
    QJsonArray rows;
    for (int n = 0; n < count; ++n)
        rows.append(viewRow(QStringLiteral("v%1").arg(n)));
    return rows;
}

SagaReviewRowTile* viewTile(QWidget* view, const QString& postId)
{
    return view->findChild<SagaReviewRowTile*>(QStringLiteral("sagaReviewRow_") + postId);
}

QString viewLabelText(QWidget* root, const QString& objectName)
{
    auto* label = root->findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class SagaReviewViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<ChatService> chat_;
    std::shared_ptr<SagaReviewGridArtifact> artifact_;
    std::unique_ptr<SagaReviewGridView> view_;

    bool open(const QJsonObject& campaign, const QString& proposalId = QStringLiteral("i1"))
    {
        campaignReviewSeedPut("s1", campaign);
        artifact_ = std::make_shared<SagaReviewGridArtifact>(proposalId, QStringLiteral("s1"), &fx_->clock);
        if (!QTest::qWaitFor([this] { return !artifact_->isLoading(); }, 5000))
            return false;
        view_ = std::make_unique<SagaReviewGridView>(artifact_, QStringLiteral("c1"));
        return testing_kit::showAt(view_.get(), QSize(560, 900)) && view_->shown() == SagaReviewGridView::Shown::review;
    }

    bool confirm()
    {
        if (!QTest::qWaitFor([this] { return view_->findChild<ElegantConfirmDialog*>() != nullptr; }, 5000))
            return false;
        return testing_kit::clickChild(view_->findChild<ElegantConfirmDialog*>(), "ElegantConfirmButton");
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        campaignReviewSeedClear();
        seedCampaignReviewRoutes(fx_->service);
        fx_->service.route("GET", "/conversations/:id", [](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", request.param("id") }, { "title", "Spring sale" }, { "messages", QJsonArray {} }, { "totalMessages", 0 } });
        });
        fx_->service.route("POST", "/conversation/respond", [](const StandInRequest& request, StandInReply& reply) {
            writeInterruptAnswerFollowUp(reply, request.json().toObject());
        });
        chat_ = std::make_unique<ChatService>();
        QCoro::waitFor(chat_->initializeConversation(QStringLiteral("c1")));
        ChatService* chat = chat_.get();
        SagaReviewGridView::setChatLookup([chat](QWidget*, const std::optional<QString>& conversationId) {
            return conversationId == QStringLiteral("c1") ? chat : nullptr;
        });
    }
    void cleanup()
    {
        SagaReviewGridView::setChatLookup({});
        view_.reset();
        artifact_.reset();
        chat_.reset();
        fx_.reset();
        campaignReviewSeedClear();
    }

    void onlyReadyRowsTick()
    {
        QVERIFY(open(viewCampaign({ viewSection("email", { viewRow("p1"), viewRow("p2", "PENDING", true), viewRow("p3", "EXECUTING"),
                                                           viewRow("p4", "pending") }) })));
        for (const QString& postId : { "p2", "p3", "p4" }) {
            SagaReviewRowTile* tile = viewTile(view_.get(), postId);
            QVERIFY(tile);
            QVERIFY2(tile->checkbox()->isDisabledBox(), qPrintable(postId));
            testing_kit::click(tile->checkbox());
        }
        QVERIFY(artifact_->selectedPostIds().isEmpty());
        QCOMPARE(viewTile(view_.get(), "p2")->findChild<QLabel*>("sagaReviewFlag")->text(), QStringLiteral("Needs a fix"));
        QCOMPARE(viewTile(view_.get(), "p3")->findChild<ElegantToneChip*>("sagaReviewStatusChip")->label(), QStringLiteral("Sending"));
        QVERIFY(!viewTile(view_.get(), "p4")->findChild<ElegantToneChip*>("sagaReviewStatusChip"));
        QVERIFY(!view_->findChild<QWidget*>("sagaReviewSelectedCount")->isVisibleTo(view_.get()));

        SagaReviewRowTile* ready = viewTile(view_.get(), "p1");
        QVERIFY(!ready->checkbox()->isDisabledBox());
        testing_kit::click(ready->checkbox());
        QCOMPARE(artifact_->selectedPostIds(), QStringList { "p1" });
        QVERIFY(ready->checkbox()->isSelected());
        QCOMPARE(viewLabelText(view_.get(), "sagaReviewSelectedCount"), QStringLiteral("1 selected"));
        QCOMPARE(view_->findChild<PrimaryButton*>("sagaReviewSendSelected")->params().text, QStringLiteral("Send 1"));
        QCOMPARE(view_->findChild<TextActionButton*>("sagaReviewReworkToggle")->accessibleName(),
                 QStringLiteral("Ask ") + BrandConfig::appName() + QStringLiteral(" to rework"));

        // A flagged row opens on fields that cannot be edited and no buttons.
        SagaReviewRowTile* flagged = viewTile(view_.get(), "p2");
        flagged->setExpanded(true);
        auto* field = flagged->findChild<ElegantTextField*>("sagaReviewField_first_name");
        QVERIFY(field && !field->params().enabled);
        QVERIFY(!flagged->findChild<QWidget*>("sagaReviewSave")->isVisibleTo(flagged));
    }

    void theRestIsReleasedOrHeldThenAnswered_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("event");
        QTest::newRow("send the rest") << "sagaReviewSendRest" << "/broadcast/saga/s1/release" << QByteArray(R"({"scope":"remainder"})")
                                       << "HITL_ACTION::APPROVE"
                                       << QByteArray(R"("resumeEvent":{"kind":"release-broadcast-v1","proposalId":"i1","sagaId":"s1","scope":"remainder"}})");
        QTest::newRow("hold the rest") << "sagaReviewHoldRest" << "/broadcast/saga/s1/cancel" << QByteArray() << "HITL_ACTION::REJECT"
                                       << QByteArray(R"("resumeEvent":{"kind":"cancel-broadcast-v1","proposalId":"i1","sagaId":"s1"}})");
    }
    void theRestIsReleasedOrHeldThenAnswered()
    {
        QFETCH(QString, button);
        QFETCH(QString, call);
        QFETCH(QByteArray, sent);
        QFETCH(QString, command);
        QFETCH(QByteArray, event);
        QVERIFY(open(viewCampaign({ viewSection("email", { viewRow("p1"), viewRow("p2") }) })));
        QVERIFY(testing_kit::clickChild(view_.get(), button));
        QVERIFY(confirm());
        QVERIFY(fx_->service.waitForRequest("POST", call));
        QVERIFY(fx_->service.waitForRequest("POST", "/conversation/respond"));
        QCOMPARE(fx_->service.lastRequest("POST", call)->body, sent);
        const auto answer = fx_->service.lastRequest("POST", "/conversation/respond");
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value("command").toString(), command);
        QVERIFY2(answer->body.endsWith(event), answer->body.constData());
        // The server call comes first, the answer after it.
        int callAt = -1;
        int answerAt = -1;
        const auto& requests = fx_->service.requests();
        for (int i = 0; i < requests.size(); ++i) {
            if (requests.at(i).path == call && callAt < 0)
                callAt = i;
            if (requests.at(i).path == QLatin1String("/conversation/respond"))
                answerAt = i;
        }
        QVERIFY(callAt >= 0 && callAt < answerAt);
        QTRY_VERIFY(!view_->isBusy());
    }

    void withoutAPendingQuestionNothingIsAnswered()
    {
        QVERIFY(open(viewCampaign({ viewSection("email", { viewRow("p1") }) }), QString()));
        QVERIFY(testing_kit::clickChild(view_.get(), "sagaReviewSendRest"));
        QVERIFY(confirm());
        QVERIFY(fx_->service.waitForRequest("POST", "/broadcast/saga/s1/release"));
        QTRY_VERIFY(!view_->isBusy());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("POST", "/conversation/respond").isEmpty());
    }

    void aTypedVariableSurvivesThePoll()
    {
        const QJsonObject vars { { "first_name", "Ann" }, { "offer", "SPRING" } };
        QVERIFY(open(viewCampaign({ viewSection("email", { viewRow("p1", "PENDING", false, vars), viewRow("p2") }) })));
        artifact_->onVisibilityChanged(true);
        QPointer<SagaReviewRowTile> tile = viewTile(view_.get(), "p1");
        tile->setExpanded(true);
        auto* field = tile->findChild<ElegantTextField*>("sagaReviewField_first_name");
        QVERIFY(field);
        auto* editor = field->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setFocus();
        testing_kit::typeText(editor, QStringLiteral(" B."));
        QCOMPARE(tile->variableController("first_name")->text(), QStringLiteral("Ann B."));

        // The server moves the post to the end and changes the other variable; the poll brings both.
        campaignReviewSeedPut("s1", viewCampaign({ viewSection("email", { viewRow("p2"), viewRow("p1", "PENDING", false,
                                                                                               { { "first_name", "Ann" }, { "offer", "SUMMER" } }) }) }));
        testing_kit::AnswerWatch poll(QStringLiteral("/broadcast/saga/s1/review"));
        fx_->clock.advance(SagaReviewGridArtifact::kPollIntervalMs);
        QVERIFY(poll.wait(1));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(viewTile(view_.get(), "p1"), tile.data());
        QVERIFY(tile->isExpanded());
        QCOMPARE(tile->variableController("first_name")->text(), QStringLiteral("Ann B."));
        QCOMPARE(tile->variableController("offer")->text(), QStringLiteral("SUMMER"));
        QCOMPARE(view_->sectionBlocks().first()->tiles().last(), tile.data());

        // Saving sends every field as text.
        testing_kit::clickChild(tile, "sagaReviewSave");
        QVERIFY(fx_->service.waitForRequest("PATCH", "/broadcast/saga/s1/posts/p1"));
        QCOMPARE(fx_->service.lastRequest("PATCH", "/broadcast/saga/s1/posts/p1")->body,
                 QByteArray(R"({"fields":{"first_name":"Ann B.","offer":"SUMMER"}})"));
        QTRY_VERIFY(!tile->isSaving());
    }

    void theSummaryCountsReadyPosts()
    {
        QVERIFY(open(viewCampaign({ viewSection("email", { viewRow("p1", "COMPLETED"), viewRow("p2"), viewRow("p3") }) }, "AWAITING_REVIEW", 3)));
        QCOMPARE(viewLabelText(view_.get(), "sagaReviewSummary"), QStringLiteral("2 items ready to send"));
        campaignReviewSeedPut("s1", viewCampaign({ viewSection("email", { viewRow("p1", "PENDING", true), viewRow("p2") }) }, "AWAITING_REVIEW", 2));
        QCoro::waitFor(artifact_->refresh(true));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(viewLabelText(view_.get(), "sagaReviewSummary"), QStringLiteral("2 items — 1 needs a fix before it can go out"));
    }

    void aFinalCampaignClosesTheBulkActions()
    {
        QVERIFY(open(viewCampaign({ viewSection("email", { viewRow("p1"), viewRow("p2", "COMPLETED") }) }, "COMPLETED")));
        QVERIFY(!view_->findChild<PrimaryButton*>("sagaReviewSendRest")->isEnabledButton());
        QVERIFY(!view_->findChild<TextActionButton*>("sagaReviewHoldRest")->isEnabledButton());
        QVERIFY(testing_kit::clickChild(view_.get(), "sagaReviewSelectAll"));
        QCOMPARE(artifact_->selectedPostIds(), QStringList { "p1" });
        QCOMPARE(viewLabelText(view_.get(), "sagaReviewProgress"), QStringLiteral("Nothing sent yet"));
    }

    void bigSectionsOfferAFirstBatch_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("ready");
        QTest::addColumn<QString>("button");
        QTest::newRow("20 ready: no banner") << "email" << 20 << QString();
        QTest::newRow("21 items") << "email" << 21 << "Send 5 items first";
        QTest::newRow("21 calls") << "Voice" << 21 << "Send 5 calls first";
    }
    void bigSectionsOfferAFirstBatch()
    {
        QFETCH(QString, channel);
        QFETCH(int, ready);
        QFETCH(QString, button);
        QVERIFY(open(viewCampaign({ viewSection(channel, viewManyRows(ready)) }, "AWAITING_REVIEW", ready)));
        QWidget* banner = view_->sectionBlocks().first()->banner();
        QCOMPARE(banner != nullptr, !button.isEmpty());
        if (!banner)
            return;
        QCOMPARE(banner->findChild<TextActionButton*>("sagaReviewCanarySend")->accessibleName(), button);
        QVERIFY(testing_kit::clickChild(banner, "sagaReviewCanarySend"));
        QVERIFY(fx_->service.waitForRequest("POST", "/broadcast/saga/s1/release"));
        QCOMPARE(fx_->service.lastRequest("POST", "/broadcast/saga/s1/release")->body, QByteArray(R"({"scope":"all-unflagged","canaryCount":5})"));
    }

    void theWordsOfThePage()
    {
        QCOMPARE(SagaReviewGridView::summaryLine(1, 1), QStringLiteral("1 item — 1 needs a fix before it can go out"));
        QCOMPARE(SagaReviewGridView::summaryLine(12, 2), QStringLiteral("12 items — 2 need a fix before they can go out"));
        QCOMPARE(SagaReviewGridView::progressLine(3, 12), QStringLiteral("3 of 12 sent"));
        QCOMPARE(SagaReviewGridView::canaryButtonText(1, QStringLiteral("item")), QStringLiteral("Send 1 item first"));
        const QList<std::pair<QString, QString>> labels { { "TWITTER", "Posts on X" }, { "x", "Posts on X" }, { "voice", "Calls" },
                                                          { "sms", "Sms" }, { "SMS", "SMS" }, { "", "Items" }, { "whatsapp", "WhatsApp messages" } };
        for (const auto& [channel, label] : labels)
            QCOMPARE(SagaReviewGridView::channelLabel(channel), label);
        const QString script = QStringLiteral("Hi {{ first_name }}, use {{offer.code}} not {first} or {{first name}}");
        QList<QString> found;
        for (const auto& [start, length] : SagaReviewGridView::scriptPlaceholders(script))
            found << script.mid(start, length);
        QCOMPARE(found, (QList<QString> { "{{ first_name }}", "{{offer.code}}" }));

        SagaReviewRow row;
        row.variables = SagaReviewMap::of(QJsonObject { { "a", 1 }, { "b", QJsonValue::Null }, { "c", "x" }, { "d", "y" } });
        QCOMPARE(SagaReviewRowTile::subtitle(row), QStringLiteral("a: 1 · b: null · c: x"));
        row.variables = {};
        QCOMPARE(SagaReviewRowTile::subtitle(row), QString());
        QCOMPARE(SagaReviewRowTile::resultSummary(SagaReviewMap::of(QJsonObject {})), QStringLiteral("Delivered"));
        QCOMPARE(SagaReviewRowTile::resultSummary(SagaReviewMap::of(QJsonObject { { "transcript", "hi" } })), QStringLiteral("Call completed"));
        QCOMPARE(SagaReviewRowTile::resultSummary(SagaReviewMap::of(QJsonObject { { "callOutcome", "Voicemail" }, { "transcript", "hi" } })),
                 QStringLiteral("Voicemail"));
    }
};

QUENBY_TEST(SagaReviewViewTest)
#include "saga_review_view_test.moc"
