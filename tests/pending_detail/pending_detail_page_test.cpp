#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "seed_demo.h"
#include "seed_pending_detail.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/session/session_context.h"
#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/pending_action_screens.h"
#include "services/auth/auth_service.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

QJsonObject detailJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QJsonObject detailCard(const QJsonArray& choices = {})
{
    return QJsonObject { { "version", 1 }, { "headline", "Send the note" }, { "fields", QJsonArray {} }, { "choices", choices } };
}

struct DetailToast {
    QString title;
    QString message;
    ToastVariant variant;
};

QList<DetailToast> detailToasts()
{
    QList<DetailToast> toasts;
    for (const auto& item : ToastQueue::instance().items())
        toasts.append({ item->title, item->message.value_or(QString()), item->variant });
    return toasts;
}

} // namespace

// The detail page's frame against the stand-in: loading, the choice of screen, the approve and decline
// paths with their wording, the draft written on opening and the screen-context snapshot.
class PendingDetailPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    QList<QJsonObject> bodies_;
    FakeClock toastClock_; // toasts stay queued however slow the run

    std::unique_ptr<PendingActionDetailPage> openPage(const QString& id)
    {
        return detail_testing::openDetailPage(id, { .size = QSize(1000, 760) });
    }

    void recordApproves(int status = 200, const QJsonObject& answer = {})
    {
        fx_->service.route("POST", "/pending-actions/:id/approve", [this, status, answer](const StandInRequest& request, StandInReply& reply) {
            bodies_.append(request.json().toObject());
            if (status == 200)
                reply.sendData(QJsonObject { { "id", request.param("id") } });
            else
                reply.sendJson(answer, status);
        });
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        seedPendingDetail(fx_->service, LocalHost::General);
        clearPendingDetailRows();
        detail_testing::holdToasts(toastClock_);
        bodies_.clear();
    }
    void cleanup()
    {
        for (const QString& type : PendingActionScreens::types())
            PendingActionScreens::forType(type) = {};
        PendingActionScreens::recipients() = {};
        AuthService::instance().setCachedSessionContextForTesting(std::nullopt);
        clearPendingDetailRows();
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void choosesTheScreenForTheRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a direct-message reply with a card gets the four slots")
            << R"j({"actionType":"DM_REPLY","payload":{"card":{"version":1,"headline":"Reply","fields":[]}}})j" << "pendingActionFourSlots";
        QTest::newRow("a direct-message reply without a card gets its screen") << R"j({"actionType":"dm_reply","payload":{}})j" << "screen-DM_REPLY";
        QTest::newRow("a type without a screen gets the four slots") << R"j({"actionType":"SENDER_CHECK"})j" << "pendingActionFourSlots";
        QTest::newRow("no type and no card is a broadcast post") << R"j({"payload":{}})j" << "screen-BROADCAST_POST";
        QTest::newRow("recipients as texts with a card: four slots")
            << R"j({"actionType":"DM_REPLY","payload":{"recipients":["a","b"],"card":{"version":1,"headline":"Reply","fields":[]}}})j"
            << "pendingActionFourSlots";
        QTest::newRow("one recipient object wins over the card")
            << R"j({"actionType":"DM_REPLY","payload":{"recipients":["a",{"name":"Ana"}],"card":{"version":1,"headline":"R","fields":[]}}})j"
            << "screen-recipients";
        QTest::newRow("a screen not installed shows the plain block") << R"j({"actionType":"EMAIL_REPLY"})j" << "pendingActionNotBuilt";
    }
    void choosesTheScreenForTheRow()
    {
        QFETCH(QString, row);
        QFETCH(QString, shown);
        for (const QString& type : { QStringLiteral("DM_REPLY"), QStringLiteral("BROADCAST_POST") })
            PendingActionScreens::forType(type) = [type](PendingActionDetailHost& host, const QJsonObject&) -> QWidget* {
                auto* label = new QLabel(type);
                label->setObjectName(QStringLiteral("screen-") + type);
                return host.pageListView({ label });
            };
        PendingActionScreens::recipients() = [](PendingActionDetailHost& host, const QJsonObject&) -> QWidget* {
            auto* label = new QLabel(QStringLiteral("recipients"));
            label->setObjectName(QStringLiteral("screen-recipients"));
            return host.pageListView({ label });
        };
        QJsonObject stored = detailJson(row.toUtf8());
        stored.insert("id", "row-1");
        stored.insert("status", "PENDING");
        addPendingDetailRows({ stored });
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        QTRY_VERIFY(page->content() && page->content()->findChild<QWidget*>(shown));
        QCOMPARE(PendingActionDetailPage::usesFourSlots(stored), shown == QLatin1String("pendingActionFourSlots"));
    }

    void loadFailuresShowTheErrorViewUnlessARowIsOnShow()
    {
        addPendingDetailRows({ QJsonObject { { "id", "row-1" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" } } });
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        QVERIFY(!page->loadError());

        // A quiet reload that fails keeps the row on show.
        fx_->service.route("GET", "/pending-actions/:id", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        QVERIFY(!fx_->run(page->loadPendingAction(true)));
        QVERIFY(!page->loadError());
        QCOMPARE(page->pendingAction().value("id").toString(), QStringLiteral("row-1"));

        // A success without a row object is a failed load, not a row to show.
        fx_->service.route("GET", "/pending-actions/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", "not a row" } });
        });
        QVERIFY(!fx_->run(page->loadPendingAction(false)));
        QCOMPARE(page->loadError().value_or(QString()), QStringLiteral("Failed to load pending action"));
        QTRY_VERIFY(page->content() && page->content()->objectName() == QLatin1String("pendingActionError"));
        const QList<QLabel*> labels = page->content()->findChildren<QLabel*>();
        QStringList texts;
        for (QLabel* label : labels)
            texts << label->text();
        QVERIFY2(!texts.join(' ').contains(QLatin1String("Failed to load pending action")), qPrintable(texts.join('|')));
    }

    void firstLoadWithoutAnIdFails()
    {
        fx_->service.route("GET", "/pending-actions/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "actionType", "DM_REPLY" } });
        });
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        QVERIFY(page->loadError());
        QVERIFY(page->pendingAction().isEmpty());
    }

    void idGoesIntoEveryPathAsOneSegment()
    {
        const QString id = QStringLiteral("a/b c?d");
        addPendingDetailRows({ QJsonObject { { "id", id }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" } } });
        auto page = openPage(id);
        QVERIFY(page);
        QCOMPARE(fx_->service.lastRequest("GET")->rawPath, QByteArray("/pending-actions/a%2Fb%20c%3Fd"));
        fx_->run(page->approve());
        QCOMPARE(fx_->service.lastRequest("POST")->rawPath, QByteArray("/broadcast/pending-actions/a%2Fb%20c%3Fd/approve"));
    }

    void generalApproveSendsAPressedChoiceOnce()
    {
        const QJsonArray choices { QJsonObject { { "id", "send-tomorrow" }, { "label", "Send tomorrow" } } };
        addPendingDetailRows({ QJsonObject { { "id", "row-1" }, { "actionType", "DM_REPLY" }, { "status", "PENDING" },
                                             { "payload", QJsonObject { { "card", detailCard(choices) } } } } });
        recordApproves();
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);

        fx_->run(page->approveGeneralized());
        QWidget* choice = nullptr;
        QTRY_VERIFY((choice = page->findChild<QWidget*>(QStringLiteral("approvalChoice-send-tomorrow"))) && choice->isVisible());
        testing_kit::click(choice);
        QTRY_COMPARE(bodies_.size(), 2);
        QTRY_VERIFY(!page->submitting());
        fx_->run(page->approveGeneralized());
        QCOMPARE(bodies_, (QList<QJsonObject> { QJsonObject {}, detailJson(R"({"edits":{"__choice":"send-tomorrow"}})"), QJsonObject {} }));
        QCOMPARE(detailToasts().first().title, QStringLiteral("Approved"));
    }

    void generalApproveSendsTheTrimmedDraft()
    {
        addPendingDetailRows({ QJsonObject { { "id", "row-1" }, { "actionType", "COMMENT_REPLY" }, { "status", "PENDING" } } });
        PendingActionScreens::forType(QStringLiteral("COMMENT_REPLY")) = [](PendingActionDetailHost& host, const QJsonObject&) {
            return host.pageListView({ new QLabel(QStringLiteral("reply")) });
        };
        recordApproves();
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        page->draftController().setText(QStringLiteral("  See you at nine.  "));
        fx_->run(page->approveGeneralized());
        QCOMPARE(bodies_, (QList<QJsonObject> { detailJson(R"({"draftText":"See you at nine."})") }));
    }

    void approveFailuresAreWorded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("variant");
        QTest::newRow("501 with an operator message") << 501 << R"j({"status":"error","operatorMessage":" Posting to this page is off. "})j"
                                                      << "Can't post there" << "Posting to this page is off." << int(ToastVariant::warning);
        QTest::newRow("501 with a blank operator message") << 501 << R"j({"status":"error","operatorMessage":"   "})j" << "Not ready to send yet"
                                                           << "We are still wiring this up. Your draft is saved." << int(ToastVariant::warning);
        QTest::newRow("501 with a server message") << 501 << R"j({"status":"error","message":"Soon."})j" << "Not ready to send yet" << "Soon."
                                                   << int(ToastVariant::warning);
        QTest::newRow("may have gone out") << 409 << R"j({"status":"error","outcome":"send_outcome_unknown"})j" << "Check before you send it again"
                                           << "It may already have gone out." << int(ToastVariant::warning);
        QTest::newRow("other error with a message") << 422 << R"j({"status":"error","message":"The account is paused."})j"
                                                    << "Couldn't approve this" << "The account is paused." << int(ToastVariant::error);
    }
    void approveFailuresAreWorded()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, variant);
        addPendingDetailRows({ QJsonObject { { "id", "row-1" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" } } });
        recordApproves(status, detailJson(answer.toUtf8()));
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        fx_->run(page->approveGeneralized());
        QVERIFY(!page->submitting());
        const QList<DetailToast> toasts = detailToasts();
        QVERIFY(!toasts.isEmpty());
        QCOMPARE(toasts.last().title, title);
        QCOMPARE(toasts.last().message, message);
        QCOMPARE(int(toasts.last().variant), variant);
        // The server answered, so the row is read again quietly.
        QTRY_COMPARE(fx_->service.requestsTo("GET", "/pending-actions/row-1").size(), 2);
    }

    void declineSendsTheReasonOrNothing_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("body");
        QTest::newRow("blank reason posts an empty object") << "   " << "{}";
        QTest::newRow("reason trimmed") << " Wrong tone " << R"({"reason":"Wrong tone"})";
    }
    void declineSendsTheReasonOrNothing()
    {
        QFETCH(QString, reason);
        QFETCH(QString, body);
        addPendingDetailRows({ QJsonObject { { "id", "row-1" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" } } });
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        auto run = page->showRejectDialogGeneralized();
        QTRY_VERIFY(page->findChild<ElegantConfirmDialog*>() || page->window()->findChild<ElegantConfirmDialog*>());
        ElegantConfirmDialog* dialog = page->window()->findChild<ElegantConfirmDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("pendingActionDeclineReason")));
        // The reason field is bound to the page's reason text.
        for (TextEditingController* controller : page->findChildren<TextEditingController*>())
            if (controller != &page->draftController())
                controller->setText(reason);
        QVERIFY(testing_kit::clickChild(dialog, QStringLiteral("ElegantConfirmButton")));
        fx_->run(std::move(run));
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/row-1/reject")->json().toObject(), detailJson(body.toUtf8()));
        QCOMPARE(detailToasts().last().title, QStringLiteral("Declined"));
        QTRY_COMPARE(page->pendingAction().value("status").toString(), QStringLiteral("REJECTED"));
    }

    void openOnlyRowsAreDismissed()
    {
        addPendingDetailRows({ QJsonObject { { "id", "row-1" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" }, { "openOnly", true } },
                               QJsonObject { { "id", "row-2" }, { "status", "PENDING" }, { "openOnly", true } } });
        auto page = openPage(QStringLiteral("row-1"));
        QVERIFY(page);
        // The general decline asks nothing for an open-only row.
        fx_->run(page->showRejectDialogGeneralized());
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/row-1/reject")->json().toObject(), QJsonObject());
        QCOMPARE(detailToasts().last().title, QStringLiteral("Dismissed"));

        // The broadcast decline still asks.
        auto broadcast = openPage(QStringLiteral("row-2"));
        QVERIFY(broadcast);
        auto run = broadcast->showRejectDialog();
        QTRY_VERIFY(broadcast->window()->findChild<ElegantConfirmDialog*>());
        QVERIFY(testing_kit::clickChild(broadcast->window()->findChild<ElegantConfirmDialog*>(), QStringLiteral("ElegantConfirmButton")));
        fx_->run(std::move(run));
        QVERIFY(fx_->service.lastRequest("POST", "/broadcast/pending-actions/row-2/reject"));
        QCOMPARE(detailToasts().last().title, QStringLiteral("Dismissed"));
    }

    void writesTheDraftOnceAndOnlyForTheManagingViewer_data()
    {
        QTest::addColumn<QString>("leader");
        QTest::addColumn<int>("writes");
        QTest::newRow("the viewer's own row") << QString::fromLatin1(kDemoUserId) << 1;
        QTest::newRow("a row without a leader") << QString() << 1;
        QTest::newRow("another leader's row") << QStringLiteral("someone-else") << 0;
    }
    void writesTheDraftOnceAndOnlyForTheManagingViewer()
    {
        QFETCH(QString, leader);
        QFETCH(int, writes);
        SessionContext session;
        session.userId = QString::fromLatin1(kDemoUserId);
        AuthService::instance().setCachedSessionContextForTesting(session);
        QJsonObject row = pendingDetailDemoRows().first();
        if (leader.isEmpty())
            row.remove("leaderId");
        else
            row.insert("leaderId", leader);
        addPendingDetailRows({ row });
        auto page = openPage(row.value("id").toString());
        QVERIFY(page);
        QVERIFY(page->cardState().takeUnwritten());
        const QString path = QStringLiteral("/pending-actions/") + row.value("id").toString() + QStringLiteral("/write-draft");
        if (writes) {
            QVERIFY(fx_->service.waitForRequest("POST", path));
            QTRY_VERIFY(page->wroteTakeOnOpen());
            // The card reads the written row back.
            QTRY_VERIFY(!page->cardState().takeUnwritten());
        }
        fx_->run(page->loadPendingAction(true));
        fx_->run(page->loadPendingAction(false));
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(fx_->service.requestsTo("POST", path).size(), writes);
    }

    void snapshotDescribesTheRowOnce()
    {
        QJsonObject row { { "id", "row-1" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" }, { "platform", QJsonValue::Null },
                          { "title", "Is this sender genuine?" }, { "payload", QJsonObject { { "secret", "x" } } } };
        addPendingDetailRows({ row });
        PendingActionDetailPage page(QStringLiteral("row-1"));
        QCOMPARE(page.serialize(row), detailJson(R"({"id":"row-1","actionType":"SENDER_CHECK","status":"PENDING","title":"Is this sender genuine?"})"));
        fx_->service.route("GET", "/pending-actions/:id", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        QVERIFY(testing_kit::showAt(&page, QSize(900, 700)));
        auto* context = page.findChild<SingleEntityScreenContext*>();
        QVERIFY(context);
        QVERIFY(!context->buildSnapshot()); // nothing before the first row
        seedPendingDetail(fx_->service, LocalHost::General);
        page.startLoad(true);
        QTRY_VERIFY(!page.isLoading());
        const std::optional<ScreenSnapshot> snapshot = context->buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(context->moduleId(), QStringLiteral("pending_actions.detail"));
        QCOMPARE(context->contextTitle(), QStringLiteral("This approval"));
        QCOMPARE(snapshot->targetEntityId.value_or(QString()), QStringLiteral("row-1"));
    }
};

QUENBY_TEST(PendingDetailPageTest)
#include "pending_detail_page_test.moc"
