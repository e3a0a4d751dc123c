#include "home_sheets_fixture.h"
#include "seed_home_sheets.h"
#include "test_registry.h"

#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "toolkit/app_scope.h"
#include "view_models/shell/scope_context_view_model.h"
#include "widgets/dashboard/assign_places_sheet.h"
#include "widgets/home_v2/feed_placement_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

QJsonObject placementQuestion(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object();
}

QStringList placementChipLabels(const ElegantChoiceChips<QString>* chips)
{
    QStringList labels;
    for (const auto& option : chips->params().options)
        labels.append(option.label);
    return labels;
}

template <typename T>
QStringList placementOptionLabels(const ElegantSelect<T>* select)
{
    QStringList labels;
    for (const auto& option : select->params().options)
        labels.append(option.label);
    return labels;
}

} // namespace

// "Where does this go?" and "Which place is each account for?" against the stand-in.
class PlacementSheetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeSheetsFixture> h_;

    // Answers the feed question with `answer` (status 200).
    void askWith(const QJsonObject& answer)
    {
        h_->fx.service.route("GET", QStringLiteral("/feeds/placement/question"),
                             [answer](const StandInRequest&, StandInReply& reply) { reply.sendJson(answer); });
    }

    FeedPlacementSheet* openPlacement(std::shared_ptr<std::optional<bool>> outcome)
    {
        h_->start(showFeedPlacementSheet(h_->window.get(), QStringLiteral("feed/1"), QStringLiteral("Shop mailbox")), outcome);
        auto* sheet = h_->waitFor<FeedPlacementSheet>();
        if (sheet)
            (void)QTest::qWaitFor([sheet] { return !sheet->isLoading(); });
        return sheet;
    }

    AssignPlacesBody* openAssign()
    {
        ErrorHooks::guardDetached(showAssignPlacesSheet(h_->window.get()));
        auto* body = h_->waitFor<AssignPlacesBody>();
        if (body)
            (void)QTest::qWaitFor([body] { return !body->isLoading(); });
        return body;
    }

private slots:
    void init() { h_ = std::make_unique<HomeSheetsFixture>(); }
    void cleanup() { h_.reset(); }

    // What the question offers: chips with "something else" last, a select for the further choices, or
    // one select when there are no choices.
    void answersOffered_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("chips");    // empty: no chips
        QTest::addColumn<QStringList>("select");   // empty: no select
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("choices only") << "{'ok': true, 'question': {'text': 'Where?', 'choices': [{'key': 'a', 'label': 'Sales'}]}}"
                                      << QStringList { "Sales", "Something else" } << QStringList() << QString();
        QTest::newRow("choices and more")
            << "{'ok': true, 'question': {'text': 'Where?', 'choices': [{'key': 'a', 'label': 'Sales'}],"
               " 'moreChoices': [{'key': 'p', 'label': 'Press', 'group': 'Outreach'}], 'somethingElse': {'label': 'Elsewhere'}}}"
            << QStringList { "Sales", "Elsewhere" } << QStringList { "Press · Outreach" } << "Somewhere else";
        QTest::newRow("nothing to choose") << "{'ok': true, 'question': {'text': 'Where?', 'somethingElse': {}}}" << QStringList()
                                           << QStringList { "Something else" } << "Choose where it goes";
    }
    void answersOffered()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, select);
        QFETCH(QString, placeholder);
        askWith(placementQuestion(question.toUtf8().constData()));
        auto* sheet = openPlacement(std::make_shared<std::optional<bool>>());
        QVERIFY(sheet);
        QCOMPARE(sheet->chips() ? placementChipLabels(sheet->chips()) : QStringList(), chips);
        QCOMPARE(sheet->select() ? placementOptionLabels(sheet->select()) : QStringList(), select);
        if (sheet->select())
            QCOMPARE(sheet->select()->params().placeholder, placeholder);
        QCOMPARE(h_->fx.service.lastRequest("GET", QStringLiteral("/feeds/placement/question"))->queryItem(QStringLiteral("feedId")),
                 QStringLiteral("feed/1"));
    }

    // No question: the server's words, else the standard sentence.
    void noQuestionShowsAMessage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok without a question") << "{'ok': true}" << "I couldn't load that just now.";
        QTest::newRow("server's words") << "{'ok': false, 'message': 'That feed was removed.'}" << "That feed was removed.";
    }
    void noQuestionShowsAMessage()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        askWith(placementQuestion(answer.toUtf8().constData()));
        auto* sheet = openPlacement(std::make_shared<std::optional<bool>>());
        QVERIFY(sheet);
        QCOMPARE(sheet->message(), std::optional<QString>(message));
        QVERIFY(!sheet->chips() && !sheet->select());
    }

    // A pick goes out at once; a second pick while it runs sends nothing; an ok answer shows its words
    // (or "Done") and the opener gets true.
    void pickAnswersOnce()
    {
        askWith(placementQuestion("{'ok': true, 'question': {'text': 'Where?', 'choices': [{'key': 'sales', 'label': 'Sales'},"
                                  " {'key': 'support', 'label': 'Support'}]}}"));
        h_->fx.service.route("POST", QStringLiteral("/feeds/placement/answer"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(200, [](StandInReply& later) { later.sendJson(QJsonObject { { "ok", true } }); });
        });
        auto outcome = std::make_shared<std::optional<bool>>();
        auto* sheet = openPlacement(outcome);
        QVERIFY(sheet && sheet->chips());
        sheet->chips()->params().onChanged(QStringLiteral("sales"));
        QCOMPARE(sheet->answering(), std::optional<QString>(QStringLiteral("sales")));
        QVERIFY(!sheet->chips()->params().enabled);
        ErrorHooks::guardDetached(sheet->answer(QStringLiteral("support")));
        QTRY_COMPARE(*outcome, std::optional<bool>(true));
        const auto sent = h_->fx.service.requestsTo("POST", QStringLiteral("/feeds/placement/answer"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().toObject(), QJsonObject({ { "feedId", "feed/1" }, { "choice", "sales" } }));
        QCOMPARE(h_->toastTitles(), QStringList { QStringLiteral("Done") });
    }

    // A refused answer says why and lets the user pick again; closing by other means gives false.
    void refusedAnswerLetsThePickAgain()
    {
        askWith(placementQuestion("{'ok': true, 'question': {'text': 'Where?', 'moreChoices': [{'key': 'p', 'label': 'Press'}]}}"));
        h_->fx.service.route("POST", QStringLiteral("/feeds/placement/answer"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "ok", false }, { "message", "That place is archived." } }, 409);
        });
        auto outcome = std::make_shared<std::optional<bool>>();
        auto* sheet = openPlacement(outcome);
        QVERIFY(sheet && sheet->select());
        sheet->select()->params().onChanged(QStringLiteral("p"));
        QTRY_COMPARE(sheet->message(), std::optional<QString>(QStringLiteral("That place is archived.")));
        QCOMPARE(sheet->answering(), std::optional<QString>());
        QVERIFY(sheet->select()->params().enabled);
        h_->dismiss();
        QTRY_COMPARE(*outcome, std::optional<bool>(false));
    }

    void unassignedLinkWording_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "1 account isn't assigned yet";
        QTest::newRow("three") << 3 << "3 accounts aren't assigned yet";
    }
    void unassignedLinkWording()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(UnassignedAccountsLink::textFor(count), text);
        int taps = 0;
        UnassignedAccountsLink link(count, [&taps] { ++taps; });
        QCOMPARE(link.accessibleName(), text);
        link.click();
        QCOMPARE(taps, 1);
    }

    // The rows in the server's order with the places (a hint after " · ") and "The whole business"
    // last, and the line for the accounts not shown.
    void rowsAndTheRest()
    {
        AssignPlacesBody* body = openAssign();
        QVERIFY(body);
        QCOMPARE(body->rowIds(), QStringList({ "sheets-acct-mail", "sheets-acct-insta", "sheets-acct-broken-reviews" }));
        QCOMPARE(placementOptionLabels(body->selectFor(QStringLiteral("sheets-acct-mail"))),
                 QStringList({ "High Street · The original shop", "Station kiosk", "The whole business" }));
        QCOMPARE(body->moreLine(), QStringLiteral("And 2 more. Answer these and I will show the rest."));
        QCOMPARE(h_->fx.service.lastRequest("GET", QStringLiteral("/orlo/source-places/unassigned"))->queryItem(QStringLiteral("limit")),
                 QStringLiteral("200"));
    }

    // "The whole business" files the account with placeId null; a place with its id. "Saved" follows.
    void picksSaveAtOnce()
    {
        AssignPlacesBody* body = openAssign();
        QVERIFY(body);
        body->selectFor(QStringLiteral("sheets-acct-mail"))->params().onChanged(QString::fromLatin1(AssignPlacesBody::kWholeBusiness));
        QVERIFY(body->isSaving(QStringLiteral("sheets-acct-mail")));
        QVERIFY(!body->selectFor(QStringLiteral("sheets-acct-mail"))->params().enabled);
        body->selectFor(QStringLiteral("sheets-acct-insta"))->params().onChanged(QStringLiteral("sheets-place-station"));
        QTRY_VERIFY(!body->isSaving(QStringLiteral("sheets-acct-mail")) && !body->isSaving(QStringLiteral("sheets-acct-insta")));
        const auto sent = h_->fx.service.requestsTo("PUT", QStringLiteral("/orlo/source-places"));
        QCOMPARE(sent.size(), 2);
        QList<QJsonObject> bodies { sent[0].json().toObject(), sent[1].json().toObject() };
        QVERIFY(bodies.contains(QJsonObject({ { "streamIds", QJsonArray { "sheets-acct-mail" } }, { "placeId", QJsonValue::Null } })));
        QVERIFY(bodies.contains(QJsonObject({ { "streamIds", QJsonArray { "sheets-acct-insta" } }, { "placeId", "sheets-place-station" } })));
        QVERIFY(body->findChild<QWidget*>(QStringLiteral("AssignSaved-sheets-acct-mail"))->isVisibleTo(body));
        QCOMPARE(body->answerFor(QStringLiteral("sheets-acct-mail")), std::optional<QString>(QString::fromLatin1(AssignPlacesBody::kWholeBusiness)));
        QVERIFY(h_->toastTitles().isEmpty());
    }

    // A failed save puts the previous answer back with a toast, unless a newer pick was made meanwhile:
    // then only the newer pick stands and nothing is said.
    void onlyTheLatestFailedPickReverts()
    {
        h_->fx.service.route("PUT", QStringLiteral("/orlo/source-places"), [](const StandInRequest& request, StandInReply& reply) {
            if (request.json()["placeId"] == QJsonValue(QStringLiteral("sheets-place-high-street"))) {
                reply.sendLater(300, [](StandInReply& later) { later.sendError(500, QStringLiteral("Filing failed")); });
                return;
            }
            reply.sendData(QJsonObject {});
        });
        AssignPlacesBody* body = openAssign();
        QVERIFY(body);
        const QString row = QStringLiteral("sheets-acct-mail");
        ErrorHooks::guardDetached(body->answer(row, QStringLiteral("sheets-place-high-street")));
        ErrorHooks::guardDetached(body->answer(row, QStringLiteral("sheets-place-station")));
        QTRY_COMPARE(h_->fx.service.requestsTo("PUT", QStringLiteral("/orlo/source-places")).size(), 2);
        QTRY_VERIFY(!body->isSaving(row));
        QCOMPARE(body->answerFor(row), std::optional<QString>(QStringLiteral("sheets-place-station")));
        QVERIFY(h_->toastTitles().isEmpty());

        // The latest pick failing goes back to the answer before it.
        ErrorHooks::guardDetached(body->answer(row, QStringLiteral("sheets-place-high-street")));
        QTRY_VERIFY(!body->isSaving(row));
        QCOMPARE(body->answerFor(row), std::optional<QString>(QStringLiteral("sheets-place-station")));
        QCOMPARE(h_->toastTitles().size(), 1);
    }

    // The scope picks are reloaded after the sheet closed, once the saves have ended; not at all when
    // nothing was answered.
    void scopeRefreshOnlyAfterAnAnswer()
    {
        auto* scope = new AppScope(h_->window.get());
        auto* picks = new ScopeContextViewModel(scope);
        scope->setModel<ScopeContextViewModel>(picks);
        const auto scopeReads = [this] { return h_->fx.service.requestsTo("GET", QStringLiteral("/dashboard/scopes")).size(); };

        QVERIFY(openAssign());
        h_->dismiss();
        QTRY_VERIFY(!h_->window->findChild<AssignPlacesBody*>());
        testing_kit::drainEvents();
        QCOMPARE(scopeReads(), 0);

        h_->fx.service.route("PUT", QStringLiteral("/orlo/source-places"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(300, [](StandInReply& later) { later.sendData(QJsonObject {}); });
        });
        AssignPlacesBody* body = openAssign();
        QVERIFY(body);
        ErrorHooks::guardDetached(body->answer(QStringLiteral("sheets-acct-mail"), QStringLiteral("sheets-place-station")));
        h_->dismiss();
        QTRY_VERIFY(!h_->window->findChild<AssignPlacesBody*>());
        QCOMPARE(scopeReads(), 0); // the save still runs
        QTRY_VERIFY(scopeReads() > 0);
    }

    // A failed load shows the friendly error; its retry loads again.
    void failedLoadRetries()
    {
        int calls = 0;
        h_->fx.service.route("GET", QStringLiteral("/orlo/source-places/unassigned"), [&calls](const StandInRequest&, StandInReply& reply) {
            if (++calls == 1) {
                reply.sendError(500, QStringLiteral("Down"));
                return;
            }
            reply.sendData(QJsonObject { { "items", QJsonArray {} }, { "places", QJsonArray {} }, { "total", 0 } });
        });
        AssignPlacesBody* body = openAssign();
        QVERIFY(body);
        QVERIFY(body->loadError());
        auto* error = body->findChild<FriendlyErrorView*>();
        QTRY_VERIFY(error);
        ErrorHooks::guardDetached(body->load());
        QTRY_VERIFY(!body->isLoading());
        QVERIFY(!body->loadError());
        QTRY_VERIFY(body->findChild<QWidget*>(QStringLiteral("AssignPlacesEmpty")));
        QVERIFY(body->rowIds().isEmpty());
    }
};

QUENBY_TEST(PlacementSheetsTest)

#include "placement_sheets_test.moc"
