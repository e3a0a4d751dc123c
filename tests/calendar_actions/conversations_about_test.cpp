#include "api_session_fixture.h"
#include "routed_app_window.h"
#include "seed_conversations_about.h"
#include "local_service_seeds.h"
#include "test_registry.h"

#include "models/action_ref.h"
#include "services/conversations_about.h"
#include "widgets/calendar/conversations_about_scope.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QJsonValue aboutJson(const char* text)
{
    return QJsonDocument::fromJson("[" + QByteArray(text).replace('\'', '"') + "]").array().at(0);
}

QString aboutId(const char16_t* id) { return QString::fromUtf16(id); }

// "thing: id id | thing: id" for a grouping.
QString aboutShape(const QList<ThingChats>& things)
{
    QStringList out;
    for (const ThingChats& thing : things) {
        QStringList ids;
        for (const AboutConversation& c : thing.conversations)
            ids.append(c.id);
        out.append(thing.thing + QStringLiteral(": ") + ids.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(" | "));
}

ActionRef aboutAction(const char* itemKind, const char* itemId)
{
    ActionRef action;
    action.verb = QStringLiteral("open");
    action.item = ItemRef { QString::fromUtf8(itemId), QString::fromUtf8(itemKind) };
    return action;
}

} // namespace

class ConversationsAboutTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        seedConversationsAbout(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        ConversationsAboutScope::setLoader({});
        fx_.reset();
    }

    // item id -> "verb/thing/count/conversation ids" per group, or "" when the item is absent.
    void parsesLeniently_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shape");
        auto row = [](const char* name, const char* body, const char* shape) {
            QTest::newRow(name) << QByteArray(body).replace('\'', '"') << QString::fromUtf8(shape);
        };
        const char* group = "[{'verb':'propose','thing':'event','count':2.5,'conversations':[{'id':'c1','createdAt':'2025-03-04T10:00:00Z'}]}]";
        row("items at the top", qPrintable(QStringLiteral("{'items':{'e1':%1}}").arg(group)), "e1=propose/event/3/c1");
        row("items in data", qPrintable(QStringLiteral("{'data':{'items':{'e1':%1}}}").arg(group)), "e1=propose/event/3/c1");
        row("items as a list", "{'items':[1]}", "");
        row("conversation without a time drops its group and item",
            "{'items':{'e1':[{'verb':'a','thing':'b','conversations':[{'id':'c1'},{'id':'c2','createdAt':'soon'}]}]}}", "");
        row("count as text counts the kept ones",
            "{'items':{'e1':[{'thing':'b','count':'9','conversations':[{'id':'c1','createdAt':'2025-03-04T10:00:00Z'},"
            "{'id':'','createdAt':'2025-03-04T10:00:00Z'},{'id':'c3','createdAt':'2025-03-05','madeDocument':'true'}]}]}}",
            "e1=-/b/2/c1 c3");
        row("not an object", "[]", "");
    }
    void parsesLeniently()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shape);
        const ConversationsAboutMap parsed = parseConversationsAbout(QJsonDocument::fromJson(body).isArray()
                                                                         ? QJsonValue(QJsonDocument::fromJson(body).array())
                                                                         : QJsonValue(QJsonDocument::fromJson(body).object()));
        QStringList got;
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            for (const AboutActionGroup& g : it.value()) {
                QStringList ids;
                for (const AboutConversation& c : g.conversations) {
                    ids.append(c.id);
                    QVERIFY(!c.madeDocument);
                }
                got.append(it.key() + "=" + g.verb.value_or("-") + "/" + g.thing.value_or("-") + "/" + QString::number(g.count) + "/"
                           + ids.join(' '));
            }
        }
        QCOMPARE(got.join(QStringLiteral(", ")), shape);
    }

    void groupsByThingNewestFirst()
    {
        const ConversationsAboutMap byItem = parseConversationsAbout(aboutJson(
            "{'items':{"
            "'a':[{'verb':'propose','thing':'event','conversations':[{'id':'a1','createdAt':'2025-03-01T10:00:00Z'}]},"
            "     {'thing':'invoice','conversations':[{'id':'skipped','createdAt':'2025-03-09T10:00:00Z'}]},"
            "     {'verb':'draft','thing':'document','conversations':[{'id':'d1','createdAt':'2025-03-02T10:00:00Z'}]}],"
            "'b':[{'verb':'edit','thing':'event','conversations':[{'id':'b2','createdAt':'2025-03-03T10:00:00Z'},"
            "     {'id':'b1','createdAt':'2025-03-03T10:00:00Z'},{'id':'a1','createdAt':'2025-03-01T10:00:00Z'}]}]}}"));
        // Merged across items, newest first, equal times by id, nothing de-duplicated; things by their newest.
        QCOMPARE(aboutShape(ThingChats::gather(byItem, { "a", "b" })), QStringLiteral("event: b1 b2 a1 a1 | document: d1"));
        QCOMPARE(aboutShape(ThingChats::gather(byItem, { "a" })), QStringLiteral("document: d1 | event: a1"));
        QCOMPARE(aboutShape(ThingChats::gather(byItem, { "zz" })), QString());
    }

    void rowIdentity()
    {
        const QList<ActionRef> actions { aboutAction("calendar_event", "e2"), aboutAction("task", "t1"),
                                         aboutAction("calendar_event", "e3"), aboutAction("calendar_event", "e2"),
                                         aboutAction("calendar_event", "") };
        QCOMPARE(rowItemIds(ItemRef { "e1", "calendar_event" }, actions), QStringList { "e1" });
        QCOMPARE(rowItemIds(ItemRef { "t9", "task" }, actions), (QStringList { "e2", "e3" }));
        QCOMPARE(rowItemIds(std::nullopt, {}), QStringList());
    }

    void serviceAsksOnceForTheDistinctIds()
    {
        const ConversationsAboutMap found = fx_->run(getConversationsAbout(
            { aboutId(seed_conversations_about::kEventId), "", aboutId(seed_conversations_about::kEventId), "unknown" }));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.value(aboutId(seed_conversations_about::kEventId)).size(), 2);
        const QJsonValue sent = fx_->service.lastRequest("POST", "/conversations/about")->json();
        QCOMPARE(sent[QStringLiteral("itemIds")].toArray().size(), 2);

        // A failure reads as nothing; no ids asks nothing.
        QVERIFY(fx_->run(getConversationsAbout({ aboutId(seed_conversations_about::kFailingEventId) })).isEmpty());
        const qsizetype asked = fx_->service.requestsTo("POST", "/conversations/about").size();
        QVERIFY(fx_->run(getConversationsAbout({ "", "" })).isEmpty());
        QCOMPARE(fx_->service.requestsTo("POST", "/conversations/about").size(), asked);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void scopeKeepsOnlyTheLatestLookup()
    {
        QList<QStringList> asked;
        int answered = 0;
        ConversationsAboutScope::setLoader([&asked, &answered](QStringList ids) -> QCoro::Task<ConversationsAboutMap> {
            asked.append(ids);
            ConversationsAboutMap result = co_await getConversationsAbout(ids);
            ++answered;
            co_return result;
        });
        const QString slow = aboutId(seed_conversations_about::kSlowEventId);
        const QString fast = aboutId(seed_conversations_about::kEventId);
        ConversationsAboutScope scope({ slow, "", slow }, new QWidget);
        QCOMPARE(asked, QList<QStringList> { { slow } });
        scope.setItemIds({ slow });
        QCOMPARE(asked.size(), 1);

        QSignalSpy changed(&scope, &ConversationsAboutScope::byItemChanged);
        scope.setItemIds({ fast, slow });
        scope.setItemIds({ slow, fast }); // the same set in another order asks nothing
        QCOMPARE(asked.size(), 2);
        QTRY_COMPARE(answered, 2);
        // The slow first answer arrived last and was dropped: only the second lookup's result is shown.
        QCOMPARE(changed.count(), 1);
        QVERIFY(scope.byItem()->contains(fast));
        QCOMPARE(scope.generation(), 2);

        // No ids: nothing asked, the result cleared.
        scope.setItemIds({ "" });
        QCOMPARE(asked.size(), 2);
        QVERIFY(scope.byItem()->isEmpty());
        QCOMPARE(changed.count(), 2);
    }

    void scopeLooksAgainWhenTheUserComesBack()
    {
        int lookups = 0;
        ConversationsAboutScope::setLoader([&lookups](QStringList) -> QCoro::Task<ConversationsAboutMap> {
            ++lookups;
            co_return ConversationsAboutMap {};
        });
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/calendar");
        config.routes = locationPages({ "/conversation/:id" });
        config.routes.push_back(Route::page(QStringLiteral("/calendar"), [](const RouteState&) {
            return new ConversationsAboutScope({ QStringLiteral("e1") }, new QWidget);
        }));
        Router* router = showRoutes(window, std::move(config), QSize(800, 600));
        auto* scope = window.findChild<ConversationsAboutScope*>();
        QVERIFY(scope);
        QTRY_COMPARE(scope->ownPage(), QStringLiteral("/calendar"));
        QCOMPARE(lookups, 1);
        QVERIFY(!scope->isAway());

        auto pushed = router->push(QStringLiteral("/conversation/c1"));
        QTRY_VERIFY(scope->isAway());
        QCOMPARE(lookups, 1);
        QVERIFY(router->pop());
        QTRY_VERIFY(!scope->isAway());
        QCOMPARE(lookups, 2);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(ConversationsAboutTest)

#include "conversations_about_test.moc"
