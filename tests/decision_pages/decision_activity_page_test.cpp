#include "api_session_fixture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_activity_page.h"
#include "theme/pressable_widget.h"
#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "utils/operator_zone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject runRow(int n)
{
    return QJsonObject { { "id", QStringLiteral("run-%1").arg(n) }, { "type", "RUN" },
                         { "summary", QStringLiteral("Handled message %1").arg(n) }, { "outcome", "done" },
                         { "createdAt", "2025-03-03T10:00:00Z" } };
}

DecisionExecution execution(const char* json)
{
    return *DecisionExecution::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

} // namespace

// The activity page: paging by 50 with dedupe, drafts hiding their asking runs, the deck's counts, failed
// reads that keep what can be retried, a refresh that wins over an older "Show older", and its wording.
class DecisionActivityPageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagesByFiftyAndEndsWhenNothingIsNew();
    void draftHidesItsAskingRunAndCounts();
    void olderAskingRunHidesBehindAnEarlierDraft();
    void failedFirstReadOffersRetry();
    void failedShowOlderKeepsPagingOpen();
    void refreshWinsOverAnOlderShowOlder();
    void timesAndDueLines();
    void onlyFollowableTargetsOpen();

private:
    std::unique_ptr<DecisionActivityPage> open();
    static bool finished(QCoro::Task<> task, bool* done);

    std::unique_ptr<ApiSessionFixture> fx_;
    QJsonArray firstPage_;
    QJsonArray secondPage_;
    int total_ = 120;
    int failPage_ = 0;
    bool repeatPages_ = false;
    int laterMs_ = 0;
    int laterPage_ = 0;
};

void DecisionActivityPageTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 24 * 3600 * 1000LL);
    ToastQueue::instance().reset();
    firstPage_ = {};
    secondPage_ = {};
    total_ = 120;
    failPage_ = 0;
    repeatPages_ = false;
    laterMs_ = 0;
    laterPage_ = 0;
    fx_->service.route("GET", "/decisions/:id/executions", [this](const StandInRequest& request, StandInReply& reply) {
        const int page = request.queryItem("page").toInt();
        if (page == failPage_)
            return reply.sendError(500, QStringLiteral("Broken"));
        QJsonArray items = page == 1 && !firstPage_.isEmpty() ? firstPage_ : QJsonArray {};
        if (page == 2 && !secondPage_.isEmpty())
            items = secondPage_;
        if (items.isEmpty()) {
            const int from = repeatPages_ ? 0 : (page - 1) * 50;
            for (int i = from; i < total_ && i < from + 50; ++i)
                items.append(runRow(i + 1));
        }
        const QJsonObject body { { "items", items }, { "total", total_ } };
        if (page == laterPage_)
            return reply.sendLater(laterMs_, [body](StandInReply& later) { later.sendData(body); });
        reply.sendData(body);
    });
}

void DecisionActivityPageTest::cleanup()
{
    fx_.reset();
    ToastQueue::instance().reset();
    OperatorZone::instance().reset();
}

std::unique_ptr<DecisionActivityPage> DecisionActivityPageTest::open()
{
    auto page = std::make_unique<DecisionActivityPage>(QStringLiteral("d1"));
    if (!testing_kit::showAt(page.get(), QSize(900, 900)))
        return nullptr;
    if (!QTest::qWaitFor([&] { return !page->isLoading(); }, 5000))
        return nullptr;
    return page;
}

bool DecisionActivityPageTest::finished(QCoro::Task<> task, bool* done)
{
    ErrorHooks::guardDetached([](QCoro::Task<> inner, bool* flag) -> QCoro::Task<> {
        co_await std::move(inner);
        *flag = true;
    }(std::move(task), done));
    return true;
}

void DecisionActivityPageTest::pagesByFiftyAndEndsWhenNothingIsNew()
{
    auto page = open();
    QVERIFY(page);
    QCOMPARE(page->items().size(), 50);
    QCOMPARE(page->bodyState(), QStringLiteral("list"));
    QVERIFY(page->stats().more);
    QCOMPARE(page->stats().acted, 50);
    QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("activityRow")).size(), 50);
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("activityShowOlder")));
    QCOMPARE(fx_->service.lastRequest("GET", "/decisions/d1/executions")->queryItem("limit"), QStringLiteral("50"));

    fx_->run(page->loadMore());
    QCOMPARE(page->items().size(), 100);
    QCOMPARE(page->items().last().id, QStringLiteral("run-100"));

    // A next page that only repeats loaded runs ends the paging at what is loaded.
    repeatPages_ = true;
    fx_->run(page->loadMore());
    QCOMPARE(page->items().size(), 100);
    QCOMPARE(page->total(), 100);
    QVERIFY(!page->hasMore());
    QVERIFY(!page->stats().more);
    QTRY_VERIFY(!page->findChild<QWidget*>(QStringLiteral("activityShowOlder")));
}

void DecisionActivityPageTest::draftHidesItsAskingRunAndCounts()
{
    total_ = 4;
    firstPage_ = QJsonDocument::fromJson(R"([
      {"id":"x1","type":"DRAFT","pendingActionId":"abc","summary":"Reply to Ana","status":"Waiting on you"},
      {"id":"x2","type":"RUN","outcome":"asking","summary":"Asked about Ana","target":{"verb":"open","target":{"kind":"route","route":"/pending-action/abc?from=run"}}},
      {"id":"x3","type":"RUN","outcome":"failed","summary":"Posted the update"},
      {"id":"x4","type":"DRAFT","summary":"Quote for Ben","status":"Approved by you"}])").array();
    auto page = open();
    QVERIFY(page);
    const QList<DecisionExecution> rows = page->visible();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).id, QStringLiteral("x1"));
    QCOMPARE(rows.at(1).id, QStringLiteral("x3"));
    const DecisionActivityPage::Stats stats = page->stats();
    QCOMPARE(stats.acted, 3);
    QCOMPARE(stats.waiting, 1);
    QCOMPARE(stats.approved, 1);
    QCOMPARE(stats.done, 0);
    QVERIFY(stats.showDone);
    QVERIFY(!stats.more);
    QCOMPARE(DecisionActivityPage::toneOf(rows.at(1)), ElegantTone::critical);
    QCOMPARE(rows.at(1).status, QStringLiteral("Couldn't finish"));
    QCOMPARE(DecisionActivityPage::toneOf(rows.at(2)), ElegantTone::success);

    page->search().setValue(QStringLiteral("  QUOTE "));
    QCOMPARE(page->visible().size(), 1);
    QVERIFY(!page->stats().showDone);
    page->search().setValue(QStringLiteral("nobody"));
    QCOMPARE(page->bodyState(), QStringLiteral("nothing-matches"));
    QVERIFY(!page->stats().showDone);
    page->search().setValue(QString());
    QCOMPARE(page->bodyState(), QStringLiteral("list"));
}

void DecisionActivityPageTest::olderAskingRunHidesBehindAnEarlierDraft()
{
    for (int i = 1; i < 50; ++i)
        firstPage_.append(runRow(i));
    firstPage_.append(QJsonObject { { "id", "draft-1" }, { "type", "DRAFT" }, { "pendingActionId", "abc" }, { "status", "Waiting on you" } });
    secondPage_.append(QJsonObject { { "id", "ask-1" }, { "type", "RUN" }, { "outcome", "asking" },
                                     { "target", QJsonObject { { "verb", "open" }, { "target", QJsonObject { { "kind", "pendingAction" }, { "id", "abc" } } } } } });
    secondPage_.append(runRow(200));
    auto page = open();
    QVERIFY(page);
    QCOMPARE(page->visible().size(), 50);
    fx_->run(page->loadMore());
    QCOMPARE(page->items().size(), 52);
    QCOMPARE(page->visible().size(), 51);
    QCOMPARE(page->visible().last().id, QStringLiteral("run-200"));
    QCOMPARE(page->stats().waiting, 1);
    QVERIFY(page->stats().more);
}

void DecisionActivityPageTest::failedFirstReadOffersRetry()
{
    failPage_ = 1;
    auto page = open();
    QVERIFY(page);
    QCOMPARE(page->bodyState(), QStringLiteral("error"));
    QVERIFY(page->hasLoadFailed());
    auto* retry = page->findChild<PressableWidget*>(QStringLiteral("activityRetry"));
    QVERIFY(retry);
    failPage_ = 0;
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(page->bodyState(), QStringLiteral("list"));
    QCOMPARE(page->items().size(), 50);

    // A refresh that fails keeps what is shown.
    failPage_ = 1;
    fx_->run(page->load());
    QCOMPARE(page->items().size(), 50);
    QCOMPARE(page->bodyState(), QStringLiteral("list"));
}

void DecisionActivityPageTest::failedShowOlderKeepsPagingOpen()
{
    failPage_ = 2;
    auto page = open();
    QVERIFY(page);
    fx_->run(page->loadMore());
    QCOMPARE(page->items().size(), 50);
    QCOMPARE(page->total(), 120);
    QVERIFY(page->hasMore());
    QVERIFY(!page->isLoadingMore());
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("activityShowOlder")));
    QCOMPARE(ToastQueue::instance().items().last()->title, QStringLiteral("Couldn't load older runs"));
    failPage_ = 0;
    fx_->run(page->loadMore());
    QCOMPARE(page->items().size(), 100);
}

void DecisionActivityPageTest::refreshWinsOverAnOlderShowOlder()
{
    auto page = open();
    QVERIFY(page);
    laterPage_ = 2;
    laterMs_ = 300;
    bool olderDone = false;
    finished(page->loadMore(), &olderDone);
    QVERIFY(page->isLoadingMore());
    total_ = 3;
    fx_->run(page->load());
    QCOMPARE(page->items().size(), 3);
    QTRY_VERIFY(olderDone);
    QCOMPARE(page->items().size(), 3);
    QCOMPARE(page->total(), 3);
    QVERIFY(!page->isLoadingMore());
}

void DecisionActivityPageTest::timesAndDueLines()
{
    OperatorZone::instance().applySession(QStringLiteral("Asia/Kolkata"), true);
    const struct {
        const char* utc;
        const char* shown;
    } times[] = {
        { "2025-03-02T18:35:00Z", "3 Mar 2025, 12:05 am" },
        { "2025-03-03T07:00:00Z", "3 Mar 2025, 12:30 pm" },
        { "2025-03-03T08:37:00Z", "3 Mar 2025, 2:07 pm" },
    };
    for (const auto& t : times)
        QCOMPARE(DecisionActivityPage::absoluteTime(QDateTime::fromString(QLatin1String(t.utc), Qt::ISODate)), QLatin1String(t.shown));

    QCOMPARE(DecisionActivityPage::dueLine(execution(R"({"id":"m","type":"RUN","moment":{"at":"2025-03-05T23:30:00Z","phrase":"due Friday"}})")),
             std::optional<QString>(QStringLiteral("Due Friday when Orlo acted (5 Mar 2025)")));
    QCOMPARE(DecisionActivityPage::dueLine(execution(R"({"id":"m","type":"RUN","moment":{"at":"2025-03-05T09:00:00Z","phrase":"by the end of the week"}})")),
             std::optional<QString>(QStringLiteral("By the end of the week when Orlo acted (due 5 Mar 2025)")));
    QCOMPARE(DecisionActivityPage::dueLine(execution(R"({"id":"m","type":"RUN","moment":{"at":"2025-03-05T09:00:00Z","phrase":" "}})")), std::nullopt);
}

void DecisionActivityPageTest::onlyFollowableTargetsOpen()
{
    const struct {
        const char* json;
        bool opens;
        const char* card;
    } rows[] = {
        { R"({"id":"r","type":"RUN","target":{"verb":"open","target":{"kind":"route","route":"/pending-action/a%20b/x"}}})", true, "a b" },
        { R"({"id":"r","type":"RUN","target":{"verb":"open","target":{"kind":"route","route":"javascript:void"}}})", false, "" },
        { R"({"id":"r","type":"RUN","target":{"verb":"open","target":{"kind":"route","route":"http://example.com/x"}}})", false, "" },
        { R"({"id":"r","type":"RUN","target":{"verb":"open","target":{"kind":"route","route":"https://example.com/x"}}})", true, "" },
        { R"({"id":"r","type":"RUN","target":{"verb":"open","target":{"kind":"pendingAction","id":"p9"}}})", true, "p9" },
        { R"({"id":"r","type":"RUN"})", false, "" },
        { R"({"id":"d/../x","type":"DRAFT"})", false, "" },
        { R"({"id":"c7","type":"CONVERSATION"})", true, "" },
    };
    for (const auto& row : rows) {
        const DecisionExecution e = execution(row.json);
        QVERIFY2(DecisionActivityPage::hasOpener(e) == row.opens, row.json);
        QCOMPARE(DecisionActivityPage::cardOf(e).value_or(QString()), QLatin1String(row.card));
    }
}

QUENBY_TEST(DecisionActivityPageTest)

#include "decision_activity_page_test.moc"
