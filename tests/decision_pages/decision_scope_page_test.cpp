#include "api_session_fixture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_scope_page.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "widgets/decisions/decision_scope_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

const char* const kScopeNodes = R"([
  {"path":"messaging","depth":1,"area":"messaging","areaLabel":"Messages"},
  {"path":"messaging.email","parentPath":"messaging","depth":2,"area":"messaging","areaLabel":"Messages","label":"Email"},
  {"path":"messaging.email.inbox","parentPath":"messaging.email","depth":3,"area":"messaging","areaLabel":"Messages","label":"Inbox",
   "connected":true,"streams":[{"id":"s1"},{"id":"s2"}]},
  {"path":"messaging.email.sales","parentPath":"messaging.email","depth":3,"area":"messaging","areaLabel":"Messages","label":"Sales",
   "streams":[{"id":"s3","label":"Main"}]}])";

} // namespace

// The scope page and its form: the untouched save that writes nothing, the undecided start, "Everywhere"
// clearing picks, places the server no longer names, accounts, failed reads and writes, one write per save.
class DecisionScopePageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fx_.reset(); ToastQueue::instance().reset(); }
    void untouchedEverywhereWritesNothing();
    void undecidedUntilAPlaceIsPicked();
    void everywhereClearsPicksAndKeepsAnchors();
    void unnamedPlacesBecomeOlderSettings();
    void accountsAreNamedAndNarrowed();
    void failedReadsAndWrites();
    void withoutManagementThereIsNoSave();

private:
    std::unique_ptr<DecisionScopePage> open();

    std::unique_ptr<ApiSessionFixture> fx_;
    QJsonArray boundTo_;
    QJsonValue current_;
    int optionsStatus_ = 200;
    int putStatus_ = 200;
    int puts_ = 0;
};

void DecisionScopePageTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 24 * 3600 * 1000LL);
    ToastQueue::instance().reset();
    boundTo_ = {};
    QJsonArray named;
    for (const char* path : { "messaging", "messaging.email", "messaging.email.inbox", "messaging.email.sales" })
        named.append(QJsonObject { { "path", path }, { "plainLabel", QString::fromLatin1(path).section(QLatin1Char('.'), -1) } });
    current_ = QJsonObject { { "everywhere", false }, { "nodes", named } };
    optionsStatus_ = 200;
    putStatus_ = 200;
    puts_ = 0;
    fx_->service.route("GET", "/decisions/:id", [this](const StandInRequest&, StandInReply& reply) {
        reply.sendData(QJsonObject { { "id", "d1" }, { "condition", "A lead writes in" }, { "boundTo", boundTo_ } });
    });
    fx_->service.route("PUT", "/decisions/:id", [this](const StandInRequest& request, StandInReply& reply) {
        ++puts_;
        if (putStatus_ != 200)
            return reply.sendError(putStatus_, QStringLiteral("Broken"));
        reply.sendData(QJsonObject { { "id", "d1" }, { "condition", "A lead writes in" }, { "boundTo", request.json()["boundTo"] } });
    });
    fx_->service.route("GET", "/decisions/scope-options", [this](const StandInRequest&, StandInReply& reply) {
        if (optionsStatus_ != 200)
            return reply.sendError(optionsStatus_, QStringLiteral("Broken"));
        QJsonObject body { { "nodes", QJsonDocument::fromJson(QByteArray(kScopeNodes)).array() } };
        if (!current_.isNull())
            body.insert("current", current_);
        reply.sendData(body);
    });
}

std::unique_ptr<DecisionScopePage> DecisionScopePageTest::open()
{
    auto page = std::make_unique<DecisionScopePage>(QStringLiteral("d1"));
    if (!testing_kit::showAt(page.get(), QSize(900, 900)))
        return nullptr;
    if (!QTest::qWaitFor([&] { return !page->isLoading() && page->form() && !page->form()->isLoading(); }, 5000))
        return nullptr;
    return page;
}

void DecisionScopePageTest::untouchedEverywhereWritesNothing()
{
    current_ = QJsonObject { { "everywhere", true } };
    auto page = open();
    QVERIFY(page);
    QCOMPARE(page->form()->everywhere(), std::optional<bool>(true));
    QSignalSpy closed(page.get(), &DecisionScopePage::closed);
    page->form()->submit();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QCOMPARE(puts_, 0);
}

void DecisionScopePageTest::undecidedUntilAPlaceIsPicked()
{
    auto page = open();
    QVERIFY(page);
    DecisionScopeForm* form = page->form();
    QCOMPARE(form->everywhere(), std::nullopt);
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("scopeNoPlace")));
    QVERIFY(!form->saveValue());
    form->chooseEverywhere(false);
    QVERIFY(!form->saveValue());
    form->togglePlace(QStringLiteral("messaging.email.inbox"));
    // "Everything in" the area replaces the place inside it.
    form->togglePlace(QStringLiteral("messaging"));
    QCOMPARE(form->nodes(), QStringList { QStringLiteral("messaging") });
    QVERIFY(form->saveValue());
    QSignalSpy closed(page.get(), &DecisionScopePage::closed);
    // Two quick presses write once.
    form->submit();
    form->submit();
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), true);
    QCOMPARE(puts_, 1);
    QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/d1")->json()["boundTo"].toArray(), QJsonArray { "node:messaging" });
    QCOMPARE(ToastQueue::instance().items().last()->title, QStringLiteral("Saved"));
}

void DecisionScopePageTest::everywhereClearsPicksAndKeepsAnchors()
{
    boundTo_ = { "node:messaging.email.inbox", "stream:s1", "subject:abc" };
    auto page = open();
    QVERIFY(page);
    DecisionScopeForm* form = page->form();
    QCOMPARE(form->everywhere(), std::optional<bool>(false));
    QVERIFY(form->openAreas().contains(QStringLiteral("messaging")));
    form->chooseEverywhere(true);
    QVERIFY(form->nodes().isEmpty());
    QVERIFY(form->streams().isEmpty());
    form->submit();
    QTRY_COMPARE(puts_, 1);
    const QJsonObject body = fx_->service.lastRequest("PUT", "/decisions/d1")->json().toObject();
    QCOMPARE(body.value("boundTo").toArray(), QJsonArray { "subject:abc" });
    QCOMPARE(body.value("everywhere"), QJsonValue(true));
}

void DecisionScopePageTest::unnamedPlacesBecomeOlderSettings()
{
    current_ = QJsonValue();
    boundTo_ = { "node:messaging.email.inbox", "legacy-tag" };
    auto page = open();
    QVERIFY(page);
    DecisionScopeForm* form = page->form();
    QVERIFY(form->nodes().isEmpty());
    QCOMPARE(form->older(), (QStringList { QStringLiteral("legacy-tag"), QStringLiteral("node:messaging.email.inbox") }));
}

void DecisionScopePageTest::accountsAreNamedAndNarrowed()
{
    boundTo_ = { "node:messaging.email.inbox" };
    auto page = open();
    QVERIFY(page);
    DecisionScopeForm* form = page->form();
    auto* accounts = form->findChild<ElegantChoiceChips<QString>*>(QStringLiteral("scopeAccounts"));
    QVERIFY(accounts);
    QCOMPARE(accounts->params().options.size(), 2);
    QCOMPARE(accounts->params().options.at(0).label, QStringLiteral("Inbox 1"));
    QCOMPARE(accounts->params().options.at(1).label, QStringLiteral("Inbox 2"));
    form->setAccounts(QStringLiteral("messaging.email.inbox"), { QStringLiteral("s2") });
    QCOMPARE(form->streams(), QStringList { QStringLiteral("s2") });
    // A place with one account shows it only while that account is picked.
    form->togglePlace(QStringLiteral("messaging.email.sales"));
    QCOMPARE(form->findChildren<ElegantChoiceChips<QString>*>(QStringLiteral("scopeAccounts")).size(), 1);
}

void DecisionScopePageTest::failedReadsAndWrites()
{
    optionsStatus_ = 500;
    auto page = open();
    QVERIFY(page);
    DecisionScopeForm* form = page->form();
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("scopeLoadFailed")));
    QVERIFY(!form->saveValue());
    optionsStatus_ = 200;
    fx_->run(form->load());
    QVERIFY(form->options());
    form->togglePlace(QStringLiteral("messaging.email"));
    putStatus_ = 500;
    QSignalSpy closed(page.get(), &DecisionScopePage::closed);
    form->submit();
    QTRY_COMPARE(puts_, 1);
    QTRY_VERIFY(!page->isSaving());
    QCOMPARE(closed.size(), 0);
    QCOMPARE(form->nodes(), QStringList { QStringLiteral("messaging.email") });
    QVERIFY(std::any_of(ToastQueue::instance().items().cbegin(), ToastQueue::instance().items().cend(),
                        [](const auto& item) { return item->title == QStringLiteral("Couldn't save"); }));
}

void DecisionScopePageTest::withoutManagementThereIsNoSave()
{
    int saves = 0;
    DecisionScopeForm form({ .decisionId = QStringLiteral("d1"), .boundTo = { "node:messaging.email" }, .canManage = false,
                             .onSave = [&saves](const ScopeSave&) { ++saves; } });
    QVERIFY(testing_kit::showAt(&form, QSize(800, 800)));
    QTRY_VERIFY(!form.isLoading());
    QVERIFY(!form.findChild<QWidget*>(QStringLiteral("scopeSave")));
    QVERIFY(form.findChild<QWidget*>(QStringLiteral("scopeCancel")));
    form.togglePlace(QStringLiteral("messaging"));
    form.submit();
    QCOMPARE(saves, 0);
}

QUENBY_TEST(DecisionScopePageTest)

#include "decision_scope_page_test.moc"
