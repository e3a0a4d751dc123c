// The plan card and its cadence rows against the stand-in service: what the card lists where, a cadence
// change (applied as asked, lowered by the server with a note, refused, repeated, answered after the
// row is gone), and the two answers through the conversation's chat service (busy while they run, the
// refinement note that sends nothing).
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_answers.h"
#include "seed_strategy.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "services/chat/chat_service.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/error_hooks.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/chat/source_cadence_row.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/strategy_draft_v2_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTest>

namespace {

QStringList strategyCardToasts()
{
    QStringList out;
    for (const auto& item : ToastQueue::instance().items())
        out << item->title;
    return out;
}

StrategyDraftPayloadV2 strategyCardDraft(const char* json)
{
    return *StrategyDraftPayloadV2::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

QJsonObject strategyCardInterrupt(const QString& id, const std::optional<QString>& interruptId)
{
    QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "payloadKind", "strategy-draft-v2" },
                           { "payload", strategySeedDraftPayload() } };
    if (interruptId)
        metadata.insert("interruptId", *interruptId);
    return { { "id", id }, { "conversationId", "c1" }, { "content", "Here is the plan." }, { "type", "interrupt" },
             { "direction", "INBOUND" }, { "metadata", metadata },
             { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs) } };
}

QString strategyCardLabel(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class StrategyDraftCardTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        BrandConfig::initialize();
        seedLocalService(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        ToastQueue::instance().reset();
        window_ = std::make_unique<QWidget>();
        window_->resize(720, 900);
    }
    void cleanup()
    {
        window_.reset();
        ToastQueue::instance().reset();
        fx_.reset();
    }

    void planListsSourcesRoutinesAndCalendarsApart()
    {
        auto* sheet = new StrategyDraftV2Sheet(*StrategyDraftPayloadV2::fromJson(strategySeedDraftPayload()), false, {}, {}, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        QCOMPARE(sheet->headline(), QStringLiteral("Spring growth plan"));
        QCOMPARE(strategyCardLabel(sheet, "strategyByline"), BrandConfig::appName() + QStringLiteral(" · just now"));
        QCOMPARE(sheet->sectionTitles(), (QStringList { "What I'll watch for you", "What I'll do", "Key dates" }));
        QCOMPARE(sheet->watchRows().size(), 3);
        QCOMPARE(sheet->calendarRows().size(), 1);
        QCOMPARE(sheet->calendarRows().first()->stream().label, QStringLiteral("Shop calendar"));
        // A source without a cadence is looked at once a day.
        QCOMPARE(sheet->calendarRows().first()->cadenceButton()->words(), QStringLiteral("Once a day"));
        QCOMPARE(sheet->watchRows().at(2)->cadenceButton()->words(), QStringLiteral("Every 90 minutes"));
        // A schedule of only spaces leaves the routine's name alone.
        QCOMPARE(sheet->routineLines(), (QStringList { "Weekly sales digest  ·  Mondays at 8:00", "Reply to new reviews" }));
    }

    void barePlanShowsOnlyItsHeadlineAndAnswers()
    {
        auto* sheet = new StrategyDraftV2Sheet(strategyCardDraft(R"({"proposedName":"  ","proposedNarrative":"  "})"), false, {}, {},
                                               window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        QCOMPARE(sheet->headline(), QStringLiteral("Your plan"));
        QVERIFY(sheet->sectionTitles().isEmpty());
        QVERIFY(!sheet->findChild<QLabel*>(QStringLiteral("strategySummary")));
        QVERIFY(sheet->findChildren<SourceCadenceRow*>().isEmpty());
    }

    void cadenceChangesAreSentAndReconciled()
    {
        auto* sheet = new StrategyDraftV2Sheet(*StrategyDraftPayloadV2::fromJson(strategySeedDraftPayload()), false, {}, {}, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        SourceCadenceRow* reviews = sheet->watchRows().at(0);
        SourceCadenceRow* news = sheet->watchRows().at(1);

        // Taken as asked: the picked words show at once, the row is busy until the answer.
        auto run = reviews->pickCadence(15);
        QVERIFY(reviews->isBusy());
        QVERIFY(reviews->cadenceButton()->isBusy());
        QCOMPARE(reviews->cadenceButton()->words(), QStringLiteral("Every 15 minutes"));
        // Picks while busy are ignored.
        ErrorHooks::guardDetached(reviews->pickCadence(1440));
        QCoro::waitFor(std::move(run));
        QVERIFY(!reviews->isBusy());
        QCOMPARE(reviews->cadenceMinutes(), 15);
        const auto patch = fx_->service.lastRequest("PATCH", "/orlo/input-streams/stream-reviews");
        QVERIFY(patch);
        QCOMPARE(patch->body, QByteArray(R"({"cadenceMinutes":15})"));
        QCOMPARE(fx_->service.requestsTo("PATCH", "/orlo/input-streams/stream-reviews").size(), 1);

        // Lowered by the server: the applied cadence and its note show under the row.
        QCoro::waitFor(news->pickCadence(15));
        QCOMPARE(news->cadenceMinutes(), 60);
        QCOMPARE(news->cadenceButton()->words(), QStringLiteral("Hourly"));
        QCOMPARE(news->noteText(), QString::fromLatin1(kStrategySeedCappedMessage));
        QVERIFY(news->findChild<QLabel*>(QStringLiteral("sourceCadenceNote"))->isVisibleTo(news));

        // The cadence already shown sends nothing and only clears the note.
        const qsizetype requests = fx_->service.requests().size();
        QCoro::waitFor(news->pickCadence(60));
        QCOMPARE(fx_->service.requests().size(), requests);
        QCOMPARE(news->noteText(), QString());
        QVERIFY(!news->findChild<QLabel*>(QStringLiteral("sourceCadenceNote"))->isVisibleTo(news));
        QVERIFY(strategyCardToasts().isEmpty());
    }

    void refusedChangePutsThePreviousCadenceBack()
    {
        SourceCadenceRow* row = new SourceCadenceRow({ QString::fromLatin1(kStrategySeedFailingStream), "Instagram mentions", "instagram", 90, {} },
                                                     window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        QCoro::waitFor(row->pickCadence(15));
        QCOMPARE(row->cadenceMinutes(), 90);
        QCOMPARE(row->cadenceButton()->words(), QStringLiteral("Every 90 minutes"));
        QVERIFY(!row->isBusy());
        QCOMPARE(strategyCardToasts().size(), 1);
        QVERIFY(!strategyCardToasts().first().isEmpty());
        // The row words the failure itself: the shared client shows nothing.
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void idIsOnePathSegmentAndALateAnswerChangesNothing()
    {
        fx_->service.route("PATCH", "/orlo/input-streams/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendJson(QJsonObject { { "cadenceMinutes", 15 } }); });
        });
        QPointer<SourceCadenceRow> row = new SourceCadenceRow({ "feed/a b?", "Feed", "rss", 60, {} }, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        auto run = row->pickCadence(15);
        QVERIFY(fx_->service.waitForRequest("PATCH", "/orlo/input-streams/feed/a b?"));
        QCOMPARE(fx_->service.lastRequest("PATCH")->rawPath, QByteArray("/orlo/input-streams/feed%2Fa%20b%3F"));
        delete row.data();
        QCoro::waitFor(std::move(run));
        QVERIFY(!row);
        QVERIFY(strategyCardToasts().isEmpty());
    }

    void presetMenuMarksTheShownCadenceAndPicks()
    {
        auto* row = new SourceCadenceRow({ "stream-reviews", "Google reviews", "google_business", 360, {} }, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        testing_kit::click(row->cadenceButton());
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = window_->findChild<ElegantPopupMenu*>()));
        QCOMPARE(menu->shownIndices(), (QList<int> { 0, 1, 2, 3 }));
        QCOMPARE(menu->shownLabel(2), QStringLiteral("A few times a day"));
        QVERIFY(menu->isTicked(2));
        QVERIFY(!menu->isTicked(3));
        menu->choose(1);
        QTRY_COMPARE(fx_->service.requestsTo("PATCH", "/orlo/input-streams/stream-reviews").size(), 1);
        QTRY_VERIFY(!row->isBusy());
        QCOMPARE(row->cadenceMinutes(), 60);
    }

    // "Lock it in" commits the session and approves under the interrupt id; the card is busy meanwhile.
    void finalizeAnswersUnderTheProposalId()
    {
        auto* chat = openConversation({ strategyCardInterrupt("m-plan", QStringLiteral("int-plan")) });
        auto* card = new StrategyDraftCardMessage(chat->messages().last(), chat, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        QVERIFY(card->sheet());
        QCOMPARE(card->proposalId(), QStringLiteral("int-plan"));

        testing_kit::click(card->sheet()->finalizeButton());
        QVERIFY(card->isBusy());
        QVERIFY(!card->sheet()->finalizeButton()->isEnabledButton());
        QVERIFY(!card->sheet()->refineButton()->isEnabledButton());
        QTRY_VERIFY(!card->isBusy());
        QCOMPARE(fx_->service.requestsTo("POST", "/setup/sessions/c1/commit").size(), 1);
        const QJsonObject sent = fx_->service.lastRequest("POST", "/conversation/respond")->json().toObject();
        QCOMPARE(sent.value("command").toString(), QStringLiteral("HITL_ACTION::APPROVE"));
        QCOMPARE(sent.value("resumeEvent").toObject().value("proposalId").toString(), QStringLiteral("int-plan"));
        QVERIFY(card->sheet()->finalizeButton()->isEnabledButton());
    }

    void refineSendsATrimmedNoteOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("instructions"); // empty: nothing sent
        QTest::newRow("note") << "  drop the news watch  " << true << "drop the news watch";
        QTest::newRow("only spaces") << "   " << true << QString();
        QTest::newRow("cancelled") << "add a weekly roll-up" << false << QString();
    }
    void refineSendsATrimmedNoteOnlyWhenThereIsOne()
    {
        QFETCH(QString, typed);
        QFETCH(bool, send);
        QFETCH(QString, instructions);
        // Without an interrupt id the message's own id is the proposal id.
        auto* chat = openConversation({ strategyCardInterrupt("m-plan", std::nullopt) });
        auto* card = new StrategyDraftCardMessage(chat->messages().last(), chat, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        QCOMPARE(card->proposalId(), QStringLiteral("m-plan"));

        testing_kit::click(card->sheet()->refineButton());
        ElegantConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window_->findChild<ElegantConfirmDialog*>()));
        auto* field = dialog->findChild<ElegantTextField*>(QStringLiteral("strategyRefineNote"));
        QVERIFY(field);
        QCOMPARE(field->params().hint.value_or(QString()), QStringLiteral("e.g. drop the LinkedIn watch, add a daily news roll-up"));
        field->controller()->setText(typed);
        if (send)
            testing_kit::click(dialog->findChild<PrimaryButton*>());
        else
            OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(!window_->findChild<ElegantConfirmDialog*>());
        testing_kit::drainEvents();
        if (instructions.isEmpty()) {
            QVERIFY(!card->isBusy());
            QCOMPARE(fx_->service.requestsTo("POST", "/conversation/respond").size(), 0);
            return;
        }
        QTRY_COMPARE(fx_->service.requestsTo("POST", "/conversation/respond").size(), 1);
        QTRY_VERIFY(!card->isBusy());
        const QJsonObject sent = fx_->service.lastRequest("POST", "/conversation/respond")->json().toObject();
        QCOMPARE(sent.value("command").toString(), QStringLiteral("HITL_ACTION::REJECT"));
        QCOMPARE(QJsonDocument(sent.value("resumeEvent").toObject()).toJson(QJsonDocument::Compact),
                 QByteArray("{\"instructions\":\"") + instructions.toUtf8() + "\",\"kind\":\"refine-proposal-v1\",\"proposalId\":\"m-plan\"}");
    }

    void olderOrUnreadableDraftShowsOneLine()
    {
        QJsonObject json = strategyCardInterrupt("m-old", QStringLiteral("int-old"));
        QJsonObject metadata = json.value("metadata").toObject();
        metadata.insert("payloadKind", "strategy-draft-v1");
        json.insert("metadata", metadata);
        auto* card = new StrategyDraftCardMessage(*Message::fromJson(json), nullptr, window_.get());
        QVERIFY(testing_kit::showAt(window_.get(), QSize(720, 900)));
        QVERIFY(!card->sheet());
        QCOMPARE(card->fallbackLabel()->text(), QStringLiteral("(plan card could not be rendered — it was drafted by an older version)"));
        QVERIFY(card->fallbackLabel()->font().italic());
    }

private:
    ChatService* openConversation(const QJsonArray& messages)
    {
        fx_->service.route("GET", "/conversations/:id", [messages](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject { { "id", request.param("id") }, { "title", "Plan" }, { "messages", messages },
                                         { "totalMessages", messages.size() } });
        });
        fx_->service.route("POST", "/conversation/respond", [](const StandInRequest& request, StandInReply& reply) {
            writeInterruptAnswerFollowUp(reply, request.json().toObject());
        });
        auto* chat = new ChatService(window_.get());
        QCoro::waitFor(chat->initializeConversation(QStringLiteral("c1")));
        return chat;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(StrategyDraftCardTest)
#include "strategy_draft_card_test.moc"
