#include "routed_app_window.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "widgets/calendar/calendar_meeting_parts.h"
#include "widgets/calendar/calendar_row_actions.h"
#include "widgets/calendar/conversations_about_scope.h"
#include "widgets/home_v2/decision_row.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

namespace {

QJsonValue rowJson(const char* text)
{
    return QJsonDocument::fromJson("[" + QByteArray(text).replace('\'', '"') + "]").array().at(0);
}

ActionRef rowAction(const char* verb, const char* thing, const char* extra = "")
{
    return ActionRef::tryParse(rowJson(qPrintable(QStringLiteral("{'verb':'%1','pair':{'verb':'%1','thing':'%2'},'thing':'%2',%3"
                                                                 "'target':{'kind':'route','route':'/calendar/%1'}}")
                                                      .arg(verb, thing, extra))))
        .value();
}

DecisionRef rowDecision(const char* id)
{
    return DecisionRef::tryParse(rowJson(qPrintable(QStringLiteral("{'pendingActionId':'%1','label':'Send the reply %1','route':'/calendar/%1'}").arg(id))))
        .value();
}

// Conversations about the row "e1": two about events, one about an invoice.
ConversationsAboutMap rowConversations()
{
    return parseConversationsAbout(rowJson(
        "{'items':{'e1':[{'verb':'propose','thing':'event','conversations':[{'id':'c-old','createdAt':'2025-03-01T10:00:00Z'},"
        "{'id':'c-new','createdAt':'2025-03-04T15:05:00Z','madeDocument':true},{'id':'c-mid','createdAt':'2025-03-02T10:00:00Z'}]},"
        "{'verb':'create','thing':'invoice','conversations':[{'id':'c-inv','createdAt':'2025-02-01T10:00:00Z'}]}]}}"));
}

// What each part of the strip shows: "open:<thing>", the label of an action chip, "decision:<id>", "done".
QStringList rowParts(const CalendarRowActions& strip)
{
    QStringList out;
    for (QWidget* part : strip.parts()) {
        if (auto* open = qobject_cast<CalendarOpenChip*>(part))
            out.append(QStringLiteral("open:") + open->chats().thing);
        else if (part->objectName().startsWith(QStringLiteral("decision:")))
            out.append(part->objectName());
        else if (auto* chip = part->findChild<ElegantRowAction*>(); chip && part->objectName().isEmpty())
            out.append(chip->params().label + QStringLiteral("+button"));
        else if (auto* action = qobject_cast<ElegantRowAction*>(part))
            out.append(part->objectName() == QStringLiteral("calendarDoneChip") ? QStringLiteral("done:") + action->params().label
                                                                                  : action->params().label);
    }
    return out;
}

} // namespace

class CalendarRowActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ConversationsAboutScope::setLoader([](QStringList) -> QCoro::Task<ConversationsAboutMap> { co_return rowConversations(); });
    }
    void cleanup() { ConversationsAboutScope::setLoader({}); }

    void openChipsTakeThePlaceOfTheFirstActionAboutTheirThing()
    {
        QWidget page;
        auto* list = new QWidget;
        ConversationsAboutScope scope({ QStringLiteral("e1") }, list, &page);
        auto* strip = new CalendarRowActions({ .actions = { rowAction("propose", "event"), rowAction("edit", "event"),
                                                            rowAction("send", "sms") },
                                               .row = ItemRef { "e1", "calendar_event" } },
                                             list);
        // The scope answers at once: the row redraws with the conversations.
        QTRY_COMPARE(rowParts(*strip), (QStringList { "open:event", "Edit event", "Send SMS", "open:invoice" }));
        QVERIFY(CalendarRowActions::draws(strip, {}, 0, {}, ItemRef { "e1", "calendar_event" }));
        QVERIFY(!CalendarRowActions::draws(strip, {}, 0, {}, ItemRef { "e2", "calendar_event" }));

        // The newest event conversation made a document; three conversations give "3 versions".
        auto* events = strip->findChild<CalendarOpenChip*>(QStringLiteral("open:event"));
        QCOMPARE(events->chats().newest().id, QStringLiteral("c-new"));
        QVERIFY(events->versionsButton());
        QCOMPARE(events->versionsButton()->accessibleName(), QStringLiteral("3 versions"));
        QVERIFY(!strip->findChild<CalendarOpenChip*>(QStringLiteral("open:invoice"))->versionsButton());
    }

    void openChipsReopenTheNewestConversation()
    {
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/calendar");
        config.routes = locationPages({ "/calendar", "/conversation/:id" });
        Router* router = showRoutes(window, std::move(config), QSize(800, 600));
        auto* list = new QWidget;
        new ConversationsAboutScope({ QStringLiteral("e1") }, list, &window);
        auto* strip = new CalendarRowActions({ .row = ItemRef { "e1", "calendar_event" } }, list);
        QTRY_VERIFY(strip->findChild<CalendarOpenChip*>(QStringLiteral("open:event")));
        // The newest made a document: it opens with the artifact panel; a plain one opens without.
        auto* events = strip->findChild<CalendarOpenChip*>(QStringLiteral("open:event"));
        qobject_cast<ElegantRowAction*>(events->chip())->params().onPressed();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/conversation/c-new?panel=artifact"));
        router->go(QStringLiteral("/calendar"));
        auto* invoices = strip->findChild<CalendarOpenChip*>(QStringLiteral("open:invoice"));
        qobject_cast<ElegantRowAction*>(invoices->chip())->params().onPressed();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/conversation/c-inv"));
    }

    void waitingDecisionsFoldAndKeepOnlyOpenChips()
    {
        QWidget page;
        auto* list = new QWidget;
        ConversationsAboutScope scope({ QStringLiteral("e1") }, list, &page);
        auto* single = new CalendarRowActions({ .actions = { rowAction("send", "sms") }, .decisions = { rowDecision("p1") },
                                                .row = ItemRef { "e9", "calendar_event" } },
                                              list);
        QCOMPARE(rowParts(*single), QStringList { "decision:p1" });
        QVERIFY(!single->foldToggle());

        auto* strip = new CalendarRowActions({ .actions = { rowAction("send", "sms") },
                                               .decisions = { rowDecision("p1"), rowDecision("p2"), rowDecision("p3") },
                                               .row = ItemRef { "e1", "calendar_event" },
                                               .title = QStringLiteral("Supplier call") },
                                             list);
        QTRY_COMPARE(rowParts(*strip), (QStringList { "decision:p1", "open:event", "open:invoice" }));
        QCOMPARE(strip->foldToggle()->accessibleName(), QStringLiteral("2 more ready for Supplier call"));
        QVERIFY(!strip->findChild<QWidget*>(QStringLiteral("calendarHairline")));
        strip->toggleFold();
        QCOMPARE(rowParts(*strip), (QStringList { "decision:p1", "decision:p2", "decision:p3", "open:event", "open:invoice" }));

        // Folding collapses a hidden expanded row, but leaves the first one expanded.
        strip->expansion()->setValue(QStringLiteral("p3"));
        strip->toggleFold();
        QCOMPARE(strip->expansion()->value(), std::nullopt);
        strip->toggleFold();
        strip->expansion()->setValue(QStringLiteral("p1"));
        strip->toggleFold();
        QCOMPARE(strip->expansion()->value(), std::optional<QString>(QStringLiteral("p1")));
        // The further rows leave once the area has closed.
        QTRY_COMPARE(rowParts(*strip), (QStringList { "decision:p1", "open:event", "open:invoice" }));
        QVERIFY(!strip->isUnfolded());
    }

    void readyCountOpensTheApprovals()
    {
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/calendar");
        config.routes = locationPages({ "/calendar", "/approvals" });
        Router* router = showRoutes(window, std::move(config), QSize(800, 600));
        int changed = 0;
        auto* strip = new CalendarRowActions({ .onChanged = [&changed] { ++changed; }, .readyCount = 3,
                                               .title = QStringLiteral(" Supplier call ") },
                                             &window);
        auto* ready = strip->findChild<ElegantRowAction*>(QStringLiteral("calendarReadyChip"));
        QVERIFY(ready);
        QCOMPARE(ready->params().label, QStringLiteral("3 ready"));
        QCOMPARE(ready->params().tooltip, QStringLiteral("3 ready for Supplier call"));
        ready->params().onPressed();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/approvals?node=ops.calendar"));
        QVERIFY(router->pop());
        QTRY_COMPARE(changed, 1);
    }

    void aStampTurnsTheChipIntoADoneChip()
    {
        QPointer<QPushButton> handled;
        std::function<void(const DoneStamp&)> report;
        CalendarRowActions strip({ .actions = { rowAction("propose", "event", "'handleable':true,'item':{'itemId':'e1'},"),
                                                rowAction("send", "sms") },
                                   .handledOutside = [&handled, &report](const ActionRef&, std::function<void(const DoneStamp&)> onStamp,
                                                                         QWidget* parent) -> QWidget* {
                                       handled = new QPushButton(QStringLiteral("I handled this outside Orlo"), parent);
                                       report = std::move(onStamp);
                                       return handled;
                                   } });
        QCOMPARE(rowParts(strip), (QStringList { "Propose new time+button", "Send SMS" }));
        QVERIFY(handled);
        report(DoneStamp { std::nullopt, QStringLiteral("Moved to Friday"), std::nullopt, ActionBy { QStringLiteral("you"), {} } });
        QTRY_COMPARE(rowParts(strip), (QStringList { "done:Done", "Send SMS" }));
    }

    void meetingParts()
    {
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/calendar");
        config.routes = locationPages({ "/calendar", "/conversation/:id", "/people/:id" });
        Router* router = showRoutes(window, std::move(config), QSize(800, 600));

        TrackedEvent event;
        event.title = QStringLiteral("Supplier call");
        event.item = TrackedEvent::Item { QStringLiteral("calendar_event"), QStringLiteral("e1") };
        CalendarPerson ana { .email = "ana@x.io", .name = QStringLiteral("Ana Lopez"), .company = QStringLiteral("Acme"),
                             .role = std::nullopt, .route = QStringLiteral("/people/ana") };
        CalendarPerson bo { .email = "bo@x.io", .name = std::nullopt, .company = std::nullopt, .role = std::nullopt, .route = std::nullopt };
        event.people = { ana, bo };

        auto* chips = new CalendarPeopleChips(event.people, &window);
        QCOMPARE(chips->chips().size(), 2);
        QCOMPARE(chips->chips().at(0)->accessibleName(), QStringLiteral("Ana Lopez · Acme"));
        QCOMPARE(chips->chips().at(1)->accessibleName(), QStringLiteral("bo@x.io"));
        QVERIFY(!chips->chips().at(1)->canPress());
        chips->chips().at(0)->click();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/people/ana"));

        auto* prompt = new CalendarOutcomePrompt(event, &window);
        qobject_cast<ElegantRowAction*>(prompt->action())->params().onPressed();
        QTRY_VERIFY(router->location().value().startsWith(QStringLiteral("/conversation/new?from=%2Fcalendar&query=I+want+to+log")));
        QVERIFY(router->location().value().endsWith(QStringLiteral("&about=ops.calendar%3Ae1")));
        QVERIFY(router->location().value().contains(QStringLiteral("with+Ana+Lopez%2C+bo%40x.io.")));
    }
};

QUENBY_TEST(CalendarRowActionsTest)

#include "calendar_row_actions_test.moc"
