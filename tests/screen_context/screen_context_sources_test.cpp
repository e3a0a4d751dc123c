#include "event_helpers.h"
#include "test_registry.h"

#include "../state/screen_registration_fixture.h"
#include "models/home_widget.h"
#include "state/screen_context_registry.h"
#include "toolkit/fake_clock.h"
#include "toolkit/widgets/route_page.h"
#include "widgets/home/screen_context_scope.h"
#include "widgets/mixins/contextual_list_view.h"
#include "widgets/mixins/screen_context_registrar.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

QJsonObject sourcesJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

const QDateTime kSourcesNow(QDate(2025, 3, 5), QTime(9, 30), QTimeZone::utc());

struct SourcesRow {
    QString id;
    QString name;
};

} // namespace

class HomeWidgetScopeTest : public QObject {
    Q_OBJECT
private slots:
    void moduleCountsPreviewRowsAndRemainder()
    {
        const HomeWidget widget { .id = "w1", .title = "Inbox", .subtitle = QStringLiteral("3 need a reply"),
            .metadata = sourcesJson(R"({"previewRemainder": 4.9, "previewItems": [
                {"id": "r1", "title": "Invoice overdue", "subtitle": "Acme"}, "not a row", {"id": "r2", "title": 7},
                {"id": "r3", "subtitle": "no title"}, {"id": "r4", "title": "Call back"}]})") };
        const ScreenSnapshotModule module = ScreenContextScope::moduleFor(widget, "k");
        QCOMPARE(module.itemCount, 6);
        QCOMPARE(module.summary, std::optional<QString>("3 need a reply"));

        const HomeWidget bare { .id = "w2", .metadata = sourcesJson(R"({"previewItems": {}})") };
        QCOMPARE(ScreenContextScope::moduleFor(bare, "k").itemCount, 0);
        QCOMPARE(ScreenContextScope::moduleFor(bare, "k").envelope, sourcesJson(R"({"previewItems": {}})"));
        QCOMPARE(ScreenContextScope::moduleFor(HomeWidget {}, "k").envelope, QJsonObject());
    }

    void aScopeKeepsItsTilesModuleUnderItsKey()
    {
        ScreenContextRegistry registry("test");
        QWidget host;
        HomeWidget inbox { .id = "w1", .title = "Inbox", .subtitle = QStringLiteral("Busy"),
            .metadata = sourcesJson(R"({"previewItems": [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}],
                "previewRemainder": 3})") };
        auto* scope = new ScreenContextScope(inbox, "shape-1", new QWidget, &host, &registry);
        QVERIFY(registry.isEmpty()); // nothing before it is shown
        host.show();
        // Registered at once on show, not after the frame.
        const ScreenSnapshotModule module = registry.snapshot()->modules.value(0);
        QCOMPARE(module.moduleId, QStringLiteral("shape-1"));
        QCOMPARE(module.title, QStringLiteral("Inbox"));
        QCOMPARE(module.itemCount, 5);
        QCOMPARE(module.summary, std::optional<QString>("Busy"));
        QCOMPARE(module.envelope.value("previewRemainder").toInt(), 3);

        // New inputs under the same key follow the widget; a new key drops the old one.
        inbox.title = QStringLiteral("Mail");
        scope->setInputs(inbox, "shape-1");
        QCOMPARE(registry.snapshot()->modules.value(0).title, QStringLiteral("Mail"));
        scope->setInputs(inbox, "w1");
        QCOMPARE(registry.snapshot()->modules.size(), 1);
        QCOMPARE(registry.snapshot()->modules.value(0).moduleId, QStringLiteral("w1"));

        // Two tiles under one key leave one module; removing either removes the key.
        auto* twin = new ScreenContextScope(inbox, "w1", new QWidget, &host, &registry);
        twin->show();
        QCOMPARE(registry.snapshot()->modules.size(), 1);
        delete twin;
        QVERIFY(registry.isEmpty());
        delete scope;
        QVERIFY(registry.isEmpty());
    }
};

class SingleEntityScreenContextTest : public QObject {
    Q_OBJECT
private slots:
    void defaultTitle_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<QString>("title");
        QTest::newRow("plural") << "updates.detail" << "This update";
        QTest::newRow("thread") << "emails.thread" << "This email";
        QTest::newRow("underscore kept") << "contact_lists.detail" << "This contact_list";
        QTest::newRow("no trailing s") << "team.detail" << "This team";
        QTest::newRow("only one s dropped") << "address.detail" << "This addres";
        QTest::newRow("no dot") << "notes" << "This note";
    }
    void defaultTitle()
    {
        QFETCH(QString, moduleId);
        QFETCH(QString, title);
        QCOMPARE(SingleEntityScreenContext::defaultTitle(moduleId), title);
    }

    void theSnapshotDescribesTheEntityAsItIsNow()
    {
        QWidget page;
        FakeClock clock(kSourcesNow);
        std::optional<QJsonObject> envelope;
        auto* context = new SingleEntityScreenContext(&page, "tasks.detail", [&envelope] { return envelope; });
        context->setClock(&clock);
        QVERIFY(!context->buildSnapshot()); // not loaded yet

        envelope = sourcesJson(R"({"id": 42, "title": "Call the supplier", "status": "PENDING"})");
        const ScreenSnapshot snapshot = *context->buildSnapshot();
        QCOMPARE(snapshot.source, QStringLiteral("tasks.detail"));
        QCOMPARE(snapshot.capturedAt, QStringLiteral("2025-03-05T09:30:00.000Z"));
        QCOMPARE(snapshot.targetEntityId, std::optional<QString>("42"));
        QCOMPARE(snapshot.intent, std::nullopt);
        QCOMPARE(snapshot.page, std::nullopt);
        QCOMPARE(snapshot.modules.size(), 1);
        QCOMPARE(snapshot.modules[0].title, QStringLiteral("This task"));
        QCOMPARE(snapshot.modules[0].itemCount, 1);
        QCOMPARE(snapshot.modules[0].summary, std::nullopt);
        QCOMPARE(snapshot.modules[0].envelope, *envelope);

        // A comment notice has no id, so no target; a null id is none too; a title given by the page wins.
        auto* notice = new SingleEntityScreenContext(&page, "notifications.comment",
            [] { return std::optional(sourcesJson(R"({"platform": "x", "id": null})")); },
            [] { return QStringLiteral("This comment"); });
        QCOMPARE(notice->buildSnapshot()->targetEntityId, std::nullopt);
        QCOMPARE(notice->buildSnapshot()->modules[0].title, QStringLiteral("This comment"));
        QCOMPARE(SingleEntityScreenContext::targetEntityIdOf(sourcesJson(R"({"id": 4.5})")), std::optional<QString>("4.5"));
        QCOMPARE(SingleEntityScreenContext::targetEntityIdOf(sourcesJson(R"({"id": "t-9"})")), std::optional<QString>("t-9"));
    }

    void aDetailOverADetailTakesTheBuilderAndReleasesOnlyItsOwn()
    {
        ScreenRegistrationWorld world;
        QHash<QString, QPointer<SingleEntityScreenContext>> contexts;
        world.decorate = [&contexts](QWidget* page, const RouteState& state) {
            if (state.path.startsWith(u"/b/")) {
                const QString id = state.param("id");
                contexts.insert(state.location, SingleEntityScreenContext::attach<QString>(page, "tasks.detail",
                    [id] { return std::optional(id); }, [](const QString& v) { return QJsonObject { { "id", v } }; }));
            }
        };
        world.start();
        world.push("/b/1");
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/1"));
        world.push("/b/2");
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/2"));
        QCOMPARE(world.context->snapshotForRoute("/b/2")->targetEntityId, std::optional<QString>("2"));

        // The lower detail page going away leaves the upper's builder.
        delete contexts.value("/b/1").data();
        QCOMPARE(world.context->builderRoute(), std::optional<QString>("/b/2"));
        QVERIFY(world.router->pop());
        QTRY_VERIFY(!contexts.value("/b/2"));
        QVERIFY(!world.context->hasBuilder());
    }

    void listAndDetailPagesGoneBeforeTheirFirstFrameNeverRegister()
    {
        ScreenRegistrationWorld world;
        world.start();
        QTRY_VERIFY(world.pages.value("/a"));
        QVERIFY(testing_kit::drainEvents());
        QSignalSpy spy(world.context, &ChangeNotifier::changed);
        const auto build = [](std::optional<ScreenIntent>, std::optional<QString>) { return std::optional<ScreenSnapshot>(); };
        auto* list = new QWidget(&world.window);
        new ScreenContextRegistrar(list, build);
        list->show();
        auto* detail = new QWidget(&world.window);
        new SingleEntityScreenContext(detail, "notes.detail", [] { return std::optional(QJsonObject()); });
        detail->show();
        delete list;
        delete detail;
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!world.context->hasBuilder());
        QCOMPARE(spy.count(), 0);
    }

    void emailThreadMessages()
    {
        QList<EmailThreadContext::Message> thread;
        for (int i = 1; i <= 7; ++i) {
            EmailThreadContext::Message m;
            m.sentByUser = i == 7;
            m.senderName = i == 6 ? QStringLiteral("   ") : QStringLiteral("Ann %1").arg(i);
            m.senderAddress = QStringLiteral("ann%1@example.com").arg(i);
            m.at = kSourcesNow.addSecs(i * 60);
            m.text = QStringLiteral("message %1").arg(i);
            thread.append(m);
        }
        const QJsonArray list = EmailThreadContext::messages(thread);
        QCOMPARE(list.size(), 5);
        QCOMPARE(list[0].toObject().value("text").toString(), QStringLiteral("message 3"));
        QCOMPARE(list[0].toObject().value("from").toString(), QStringLiteral("Ann 3"));
        QCOMPARE(list[0].toObject().value("at").toString(), QStringLiteral("2025-03-05T09:33:00.000Z"));
        QCOMPARE(list[3].toObject().value("from").toString(), QStringLiteral("ann6@example.com")); // blank name
        QCOMPARE(list[4].toObject().value("from").toString(), QStringLiteral("you"));
        QCOMPARE(EmailThreadContext::messages(thread.mid(0, 2)).size(), 2);
    }

    void emailTextIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        const QString a600(600, QLatin1Char('a'));
        QTest::newRow("600 as it is") << a600 << a600;
        QTest::newRow("601 cut") << a600 + "b" << a600 + QChar(0x2026);
        QTest::newRow("empty") << QString() << QString();
        // Counted in UTF-16 code units: 300 emoji are 600 units and stay whole; one more is cut.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("600 units of emoji") << emoji.repeated(300) << emoji.repeated(300);
        QTest::newRow("602 units of emoji") << emoji.repeated(301) << emoji.repeated(300) + QChar(0x2026);
    }
    void emailTextIsCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QCOMPARE(EmailThreadContext::cutText(text), sent);
    }
};

class ContextualListViewTest : public QObject {
    Q_OBJECT
private slots:
    void theSnapshotDescribesTheRows()
    {
        FakeClock clock(kSourcesNow);
        ContextualListViewOf<SourcesRow> view(new QWidget,
            { "tickets.list", "tickets.list", "Support queue", "tickets", QStringLiteral("No open tickets.") },
            [](const SourcesRow& row) { return QJsonObject { { "id", row.id }, { "name", row.name } }; },
            [](const QList<SourcesRow>& rows) { return std::optional(QStringLiteral("%1 open").arg(rows.size())); });
        view.setClock(&clock);

        ScreenSnapshot empty = *view.buildSnapshot();
        QCOMPARE(empty.source, QStringLiteral("tickets.list"));
        QCOMPARE(empty.capturedAt, QStringLiteral("2025-03-05T09:30:00.000Z"));
        QCOMPARE(empty.modules.size(), 1);
        QCOMPARE(empty.modules[0].itemCount, 0);
        QCOMPARE(empty.modules[0].summary, std::optional<QString>("No open tickets."));
        QCOMPARE(empty.modules[0].envelope, QJsonObject());

        view.setItems({ { "t1", "Refund" }, { "t2", "Login" } });
        const ScreenSnapshotModule module = view.buildSnapshot()->modules.value(0);
        QCOMPARE(module.itemCount, 2);
        QCOMPARE(module.summary, std::optional<QString>("2 open"));
        QCOMPARE(module.envelope.keys(), QStringList { "tickets" });
        QCOMPARE(module.envelope.value("tickets").toArray().size(), 2);
        QCOMPARE(module.envelope.value("tickets").toArray()[1].toObject().value("name").toString(), QStringLiteral("Login"));
    }

    void aCoveredListDoesNotTakeTheBuilderBack()
    {
        ScreenRegistrationWorld world;
        QPointer<ContextualListViewOf<SourcesRow>> list;
        QPointer<QWidget> detailPage;
        world.decorate = [&](QWidget* page, const RouteState& state) {
            auto* layout = new QVBoxLayout(page);
            if (state.path == u"/a") {
                list = new ContextualListViewOf<SourcesRow>(new QWidget, { "notes.list", "notes.list", "Notes", "notes", {} },
                    [](const SourcesRow& row) { return QJsonObject { { "id", row.id } }; },
                    [](const QList<SourcesRow>&) { return std::optional<QString>(); });
                layout->addWidget(list);
            } else {
                detailPage = page;
                new SingleEntityScreenContext(page, "notes.detail", [] { return std::optional(QJsonObject { { "id", "n1" } }); });
            }
        };
        world.start();
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/a"));
        QCOMPARE(list->registeredRoute(), std::optional<QString>("/a"));

        world.push("/b/1");
        QTRY_COMPARE(world.context->builderRoute(), std::optional<QString>("/b/1"));
        list->setItems({ { "n2", "New" } }); // new rows under the detail page
        QCOMPARE(world.context->builderRoute(), std::optional<QString>("/b/1"));

        QVERIFY(world.router->pop());
        QTRY_VERIFY(!detailPage);
        QVERIFY(!world.context->hasBuilder());
        list->setItems({ { "n3", "Newer" } }); // on top again: registers at once
        QCOMPARE(world.context->builderRoute(), std::optional<QString>("/a"));
        QCOMPARE(world.context->snapshotForRoute("/a")->modules[0].itemCount, 1);

        // Removed while another builder is in force: that builder stays.
        int other = 0;
        world.context->setBuilder(ScreenSnapshotBuilder { &other, {} }, QStringLiteral("/x"));
        delete list.data();
        QCOMPARE(world.context->builderRoute(), std::optional<QString>("/x"));
    }
};

QUENBY_TEST(HomeWidgetScopeTest)
QUENBY_TEST(SingleEntityScreenContextTest)
QUENBY_TEST(ContextualListViewTest)

#include "screen_context_sources_test.moc"
