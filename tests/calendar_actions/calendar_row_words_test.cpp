#include "test_registry.h"

#include "config/action_catalog.h"
#include "models/action_ref.h"
#include "models/calendar_row_parts.h"
#include "models/tracked_event.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

ActionRef rowAction(const char* text)
{
    const std::optional<ActionRef> ref = ActionRef::tryParse(QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object());
    if (!ref)
        qFatal("bad action fixture: %s", text);
    return *ref;
}

TrackedEvent rowMeeting(const QDateTime& start, std::optional<QDateTime> end, bool allDay)
{
    TrackedEvent event;
    event.title = QStringLiteral("Supplier call");
    event.kind = CalendarRowKind::meeting;
    event.date = start;
    event.endDate = std::move(end);
    event.isAllDay = allDay;
    return event;
}

QDateTime rowUtc(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second), QTimeZone::utc());
}

} // namespace

class CalendarRowWordsTest : public QObject {
    Q_OBJECT

private slots:
    void chipAndButtonLabels_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("button");
        auto row = [](const char* name, const char* action, const char* chip, const char* button) {
            QTest::newRow(name) << QByteArray(action) << QString::fromUtf8(chip) << QString::fromUtf8(button);
        };
        const char* t = "'target':{'kind':'route','route':'/x'}";
        row("own label wins", qPrintable(QStringLiteral("{'verb':'send','thing':'sms','label':'Text Ana','title':'Send it',%1}").arg(t)),
            "Text Ana", "Text Ana");
        row("no pair for the verb falls back to the verb", qPrintable(QStringLiteral("{'verb':'reschedule','thing':'event',%1}").arg(t)),
            "Reschedule", "Reschedule");
        row("pair entry", qPrintable(QStringLiteral("{'verb':'send','thing':'sms',%1}").arg(t)), "Send SMS", "Send SMS");
        row("unknown verb", qPrintable(QStringLiteral("{'verb':'teleport',%1}").arg(t)), "Open", "Open");
        row("relative day in the title",
            qPrintable(QStringLiteral("{'verb':'call','thing':'call','title':'Call the landlord today',%1}").arg(t)),
            "Call the landlord today", "Call");
        row("title of 29 characters", qPrintable(QStringLiteral("{'verb':'propose','thing':'event','title':'%1',%2}").arg(QString(29, 'a'), t)),
            qPrintable(QString(29, 'a')), "Propose new time");
        row("title of 28 characters", qPrintable(QStringLiteral("{'verb':'propose','thing':'event','title':' %1 ',%2}").arg(QString(28, 'a'), t)),
            qPrintable(QStringLiteral(" %1 ").arg(QString(28, 'a'))), qPrintable(QString(28, 'a')));
        row("days ago, any case", qPrintable(QStringLiteral("{'verb':'reply','title':'Asked 3 Days ago',%1}").arg(t)),
            "Asked 3 Days ago", "Reply");
    }
    void chipAndButtonLabels()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, chip);
        QFETCH(QString, button);
        const ActionRef ref = rowAction(action.constData());
        QCOMPARE(CalendarRowWords::labelOf(ref), chip);
        QCOMPARE(CalendarRowWords::decisionButtonLabel(ref), button);
    }

    void routesOfActions_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("link"); // "none" when there is none
        auto row = [](const char* name, const char* action, const char* link) {
            QTest::newRow(name) << QByteArray(action) << QString::fromUtf8(link);
        };
        row("in-app route unchanged", "{'verb':'open','target':{'kind':'route','route':'/calendar?day=2&x=%2F'}}", "/calendar?day=2&x=%2F");
        row("pending action", "{'verb':'approve','target':{'kind':'pendingAction','id':'p1'}}", "none");
        row("write", "{'verb':'send','target':{'kind':'write','op':'POST /x'}}", "none");
        row("new conversation drops the reference and other parameters",
            "{'verb':'look-into','target':{'kind':'route','route':'/conversation/new?from=%2Fcalendar&query=Brief+me%2C+please"
            "&ref=sheet%3Ap1&refLabel=Plan&panel=artifact&about=ops.calendar%3Ae1&action=look-into%3Aresearch'}}",
            "/conversation/new?from=%2Fcalendar&query=Brief+me%2C+please&about=ops.calendar%3Ae1&action=look-into%3Aresearch");
        row("the action's own item and pair win over the route's about",
            "{'verb':'propose','item':{'kind':'calendar_event','id':'e9'},'pair':{'verb':'propose','thing':'event'},"
            "'target':{'kind':'route','route':'/conversation/new?query=Move&about=x%3Ae1'}}",
            "/conversation/new?query=Move&about=%3Ae9&action=propose%3Aevent");
        row("new conversation without a message", "{'verb':'open','target':{'kind':'route','route':'/conversation/new?from=a'}}",
            "/conversation/new?from=a");
        row("not a URI", "{'verb':'open','target':{'kind':'route','route':'http://[::1'}}", "http://[::1");
    }
    void routesOfActions()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, link);
        const std::optional<QString> got = CalendarRowWords::linkFor(rowAction(action.constData()));
        QCOMPARE(got.value_or(QStringLiteral("none")), link);
    }

    void smallWords()
    {
        QCOMPARE(CalendarRowWords::openLabelFor(QStringLiteral("invoice")), QStringLiteral("Open · Invoice"));
        QCOMPARE(CalendarRowWords::openLabelFor(QStringLiteral("gizmo")), QStringLiteral("Open · gizmo"));
        QCOMPARE(CalendarRowWords::readyLine(3), QStringLiteral("3 ready"));
        QCOMPARE(CalendarRowWords::versionsLabel(3), QStringLiteral("3 versions"));
        QCOMPARE(CalendarRowWords::versionLabel(QDateTime(QDate(2025, 3, 4), QTime(15, 5), QTimeZone::utc())),
                 QStringLiteral("4 Mar, 3:05 pm"));

        const char* about = "'item':{'kind':'calendar_event','id':'e1','itemId':'e1','node':'ops.calendar'}";
        const char* t = "'target':{'kind':'route','route':'/x'}";
        QVERIFY(CalendarRowWords::handledOutsideOffered(
            rowAction(qPrintable(QStringLiteral("{'verb':'propose','thing':'event','handleable':true,%1,%2}").arg(about, t)))));
        QVERIFY(!CalendarRowWords::handledOutsideOffered(rowAction(qPrintable(
            QStringLiteral("{'verb':'propose','thing':'event','handleable':true,'done':{'line':'Done'},%1,%2}").arg(about, t)))));
        QVERIFY(!CalendarRowWords::handledOutsideOffered(
            rowAction(qPrintable(QStringLiteral("{'verb':'propose','handleable':true,%1,%2}").arg(about, t)))));
        QVERIFY(!CalendarRowWords::handledOutsideOffered(
            rowAction(qPrintable(QStringLiteral("{'verb':'propose','thing':'event','handleable':true,%1}").arg(t)))));
    }

    void meetingsEnd_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end"); // invalid: none
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("over");
        const QDateTime none;
        QTest::newRow("no end: an hour, not yet") << rowUtc(4, 10) << none << false << rowUtc(4, 10, 59) << false;
        QTest::newRow("no end: a second past the hour") << rowUtc(4, 10) << none << false << rowUtc(4, 11, 0, 1) << true;
        QTest::newRow("ended exactly now") << rowUtc(4, 10) << rowUtc(4, 10, 30) << false << rowUtc(4, 10, 30) << false;
        QTest::newRow("one day, on the day") << rowUtc(4, 0) << rowUtc(5, 0) << true << rowUtc(4, 23) << false;
        QTest::newRow("one day, the day after") << rowUtc(4, 0) << rowUtc(5, 0) << true << rowUtc(5, 1) << true;
        QTest::newRow("three days, on the last") << rowUtc(4, 0) << rowUtc(7, 0) << true << rowUtc(6, 12) << false;
        QTest::newRow("end equal to start is one day") << rowUtc(4, 0) << rowUtc(4, 0) << true << rowUtc(5, 1) << true;
    }
    void meetingsEnd()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QDateTime, now);
        QFETCH(bool, over);
        TrackedEvent event = rowMeeting(start, end.isValid() ? std::optional(end) : std::nullopt, allDay);
        QCOMPARE(CalendarRowWords::meetingIsOver(event, now, now.date()), over);
        event.kind = CalendarRowKind::date;
        QVERIFY(!CalendarRowWords::meetingIsOver(event, now.addYears(1), now.date().addYears(1)));
    }

    void outcomePrompt()
    {
        TrackedEvent event = rowMeeting(rowUtc(4, 10), std::nullopt, false);
        for (const char* who : { "Ana", "", "Bo", "Cy", "Di", "Ed" }) {
            CalendarPerson person;
            person.email = QStringLiteral("%1@x.io").arg(*who ? who : "nameless");
            if (*who)
                person.name = QString::fromUtf8(who);
            event.people.append(person);
        }
        QCOMPARE(CalendarRowWords::outcomeMessage(event.title, event.people),
                 QStringLiteral("I want to log what came of the meeting \"Supplier call\" with Ana, nameless@x.io, Bo, Cy. "
                                "Ask me how it went, then record it where it belongs and set any follow-up."));
        QCOMPARE(CalendarRowWords::outcomeMessage(QStringLiteral("Sync"), {}),
                 QStringLiteral("I want to log what came of the meeting \"Sync\". Ask me how it went, then record it where it "
                                "belongs and set any follow-up."));
        event.people.clear();
        event.title = QStringLiteral("Sync");
        QCOMPARE(CalendarRowWords::outcomeLink(event), QStringLiteral("/conversation/new?from=%2Fcalendar&query=I+want+to+log+what+came"
                                                                      "+of+the+meeting+%22Sync%22.+Ask+me+how+it+went%2C+then+record"
                                                                      "+it+where+it+belongs+and+set+any+follow-up."));
        event.item = TrackedEvent::Item { QStringLiteral("calendar_event"), QStringLiteral("e1") };
        QVERIFY(CalendarRowWords::outcomeLink(event).endsWith(QStringLiteral("&about=ops.calendar%3Ae1")));
    }
};

class ActionCatalogTest : public QObject {
    Q_OBJECT

private slots:
    void wordingAndTraits()
    {
        const ActionThingDef* invoice = ActionCatalog::thing(QStringLiteral("invoice"));
        QVERIFY(invoice);
        QCOMPARE(invoice->description, QStringLiteral("A bill you send to a customer."));
        QCOMPARE(invoice->pluralLabel, QStringLiteral("Invoices"));
        QVERIFY(invoice->flag);
        QCOMPARE(invoice->moments.size(), 1);
        QCOMPARE(invoice->moments.first().key, QStringLiteral("dueAt"));
        QCOMPARE(invoice->furtherKeys, QStringList { "invoice" });
        QCOMPARE(invoice->customLabel(QStringLiteral("delete")), std::optional<QString>(QStringLiteral("Delete invoice")));
        QCOMPARE(invoice->customLabel(QStringLiteral("create")), std::nullopt);
        QCOMPARE(invoice->pair(QStringLiteral("remove"))->visibility, ActionVisibility::External);
        QCOMPARE(invoice->pair(QStringLiteral("delete"))->visibility, ActionVisibility::Internal);

        // Custom labels leave out the four pairs whose wording is only the rule's.
        QCOMPARE(ActionCatalog::thing(QStringLiteral("sms"))->customLabel(QStringLiteral("send")), std::nullopt);
        QCOMPARE(ActionCatalog::thing(QStringLiteral("whatsapp-template"))->customLabel(QStringLiteral("send")),
                 std::optional<QString>(QStringLiteral("Send template")));
        QCOMPARE(ActionCatalog::thing(QStringLiteral("event"))->moments.size(), 2);
        QCOMPARE(ActionCatalog::pair(QStringLiteral("research"), QStringLiteral("look-into"))->description.left(30),
                 QStringLiteral("Prepare, research, brief or lo"));
        QVERIFY(ActionCatalog::verb(QStringLiteral("look-into"))->flag);
        QVERIFY(!ActionCatalog::verb(QStringLiteral("open"))->flag);
        QVERIFY(!ActionCatalog::pair(QStringLiteral("event"), QStringLiteral("reschedule")));

        // Which things offer "start" and "end".
        QStringList start, end;
        for (const ActionThingDef& thing : ActionCatalog::things()) {
            if (thing.pair(QStringLiteral("start")))
                start.append(thing.key);
            if (thing.pair(QStringLiteral("end")))
                end.append(thing.key);
        }
        QCOMPARE(start, QStringList { "flow" });
        QCOMPARE(end, (QStringList { "flow-run", "ongoing-item" }));

        QCOMPARE(ActionCatalog::iconKeys().size(), 80);
        QVERIFY(ActionCatalog::hasIcon(QStringLiteral("event")));
        QVERIFY(!ActionCatalog::hasIcon(QStringLiteral("research")));
    }
};

QUENBY_TEST(CalendarRowWordsTest)
QUENBY_TEST(ActionCatalogTest)

#include "calendar_row_words_test.moc"
