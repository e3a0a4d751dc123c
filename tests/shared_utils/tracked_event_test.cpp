#include "test_registry.h"

#include "models/tracked_event.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Fixtures (kept apart: the meta-object compiler cannot read raw string literals).
QJsonObject trackedEventMinimal();
QJsonObject trackedEventFullFixture();

namespace {

QJsonObject trackedEventWith(const QJsonObject& extra)
{
    QJsonObject row = trackedEventMinimal();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

class TrackedEventTest : public QObject {
    Q_OBJECT
private slots:
    void fullRowReadsAndWritesBack()
    {
        const QJsonObject json = trackedEventFullFixture();
        QString error;
        const std::optional<TrackedEvent> row = TrackedEvent::fromJson(json, &error);
        QVERIFY2(row, qPrintable(error));
        QCOMPARE(row->type, EventType::meeting);
        QCOMPARE(row->rawType, std::optional<QString>(QStringLiteral("MEETING")));
        QCOMPARE(row->kind, CalendarRowKind::meeting);
        QCOMPARE(row->label, std::optional<QString>(QStringLiteral("Investor sync")));
        QCOMPARE(row->location, std::optional<QString>(QStringLiteral("https://acme.zoom.us/j/1")));
        QCOMPARE(row->attendees, QStringList({ QStringLiteral("a@x.io"), QStringLiteral("b@x.io") }));
        QCOMPARE(row->actions.size(), 1);
        QCOMPARE(row->decisions.size(), 1);
        QCOMPARE(row->waiting.size(), 2);
        QCOMPARE(row->waiting.first().title, QStringLiteral("Approve deck"));
        QCOMPARE(row->waiting.last().pendingActionId, QStringLiteral("p3"));
        QCOMPARE(row->people.size(), 1);
        QCOMPARE(row->people.first().email, QStringLiteral("ada@x.io"));
        QCOMPARE(row->people.first().chipLabel(), QStringLiteral("Ada Lovelace · Engines"));
        QCOMPARE(row->know->sources, QStringList({ QStringLiteral("news") }));
        QCOMPARE(row->prep->state, CalendarPrepState::ready);
        QCOMPARE(row->openDecisions(), 1);
        QCOMPARE(row->displayLabel(), QStringLiteral("Investor sync"));
        QCOMPARE(row->updatedAt, QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0, 250), Qt::UTC));

        const OrderedJsonObject written = row->toJson();
        QCOMPARE(written.keys(),
            QStringList({ "id", "userId", "title", "description", "date", "type", "source", "notes", "assets", "addedBy", "status",
                "createdAt", "updatedAt", "kind", "label", "eventType", "endDate", "isAllDay", "location", "attendees", "actions",
                "waiting", "decisions", "item", "people", "know", "prep" }));
        const QJsonObject reread = QJsonDocument::fromJson(written.toJson()).object();
        QCOMPARE(reread.value(QStringLiteral("description")), QJsonValue(QJsonValue::Null));
        QCOMPARE(reread.value(QStringLiteral("date")).toString(), QStringLiteral("2024-03-03T09:00:00.000Z"));
        QVERIFY(written.toJson().contains("\"waiting\":[{\"pendingActionId\":\"p1\",\"title\":\"Approve deck\",\"pair\":{\"verb\":\"approve\",\"thing\":\"deck\"}}"));
        QCOMPARE(TrackedEvent::fromJson(reread), row);
    }

    void requiredOrMistypedFieldsFailTheRow_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QJsonObject noId = trackedEventMinimal();
        noId.remove(QStringLiteral("id"));
        QTest::newRow("missing id") << noId;
        QTest::newRow("title not text") << trackedEventWith({ { QStringLiteral("title"), 5 } });
        QTest::newRow("date not ISO-8601") << trackedEventWith({ { QStringLiteral("date"), QStringLiteral("3 March 2024") } });
        QTest::newRow("updatedAt null") << trackedEventWith({ { QStringLiteral("updatedAt"), QJsonValue::Null } });
        QTest::newRow("type not text") << trackedEventWith({ { QStringLiteral("type"), 1 } });
        QTest::newRow("notes not text") << trackedEventWith({ { QStringLiteral("notes"), QJsonArray() } });
        QTest::newRow("assets with a number") << trackedEventWith({ { QStringLiteral("assets"), QJsonArray { QStringLiteral("a"), 2 } } });
        QTest::newRow("assets not a list") << trackedEventWith({ { QStringLiteral("assets"), QStringLiteral("a") } });
    }
    void requiredOrMistypedFieldsFailTheRow()
    {
        QFETCH(QJsonObject, json);
        QString error;
        QVERIFY(!TrackedEvent::fromJson(json, &error));
        QVERIFY(!error.isEmpty());
    }

    void lenientFieldsTakeTheirDefaults_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<EventType>("type");
        QTest::addColumn<CalendarRowKind>("kind");
        QTest::addColumn<QString>("displayLabel");
        QTest::addColumn<int>("openDecisions");
        QTest::newRow("no type is special") << QJsonObject() << EventType::special << CalendarRowKind::date << QStringLiteral("Key date") << 0;
        QTest::newRow("OTHER in any case is a meeting") << QJsonObject { { QStringLiteral("type"), QStringLiteral("Other") } }
                                                        << EventType::meeting << CalendarRowKind::meeting << QStringLiteral("Meeting") << 0;
        QTest::newRow("kind date overrides a meeting type")
            << QJsonObject { { QStringLiteral("type"), QStringLiteral("OTHER") }, { QStringLiteral("kind"), QStringLiteral("date") },
                   { QStringLiteral("eventType"), QStringLiteral("reminder") } }
            << EventType::meeting << CalendarRowKind::date << QStringLiteral("Reminder") << 0;
        QTest::newRow("capitalised kind is not recognised")
            << QJsonObject { { QStringLiteral("type"), QStringLiteral("DEADLINE") }, { QStringLiteral("kind"), QStringLiteral("Meeting") } }
            << EventType::deadline << CalendarRowKind::date << QStringLiteral("Deadline") << 0;
        QTest::newRow("a meeting row is labelled Meeting whatever its eventType")
            << QJsonObject { { QStringLiteral("type"), QStringLiteral("MEETING") }, { QStringLiteral("eventType"), QStringLiteral("TASK_DUE") } }
            << EventType::meeting << CalendarRowKind::meeting << QStringLiteral("Meeting") << 0;
        QTest::newRow("decision count cut to its whole part")
            << QJsonObject { { QStringLiteral("type"), QStringLiteral("TASK_DUE") }, { QStringLiteral("decisionCount"), 2.9 } }
            << EventType::taskDue << CalendarRowKind::date << QStringLiteral("Task due") << 2;
        QTest::newRow("decision count as text is ignored; waiting counted")
            << QJsonObject { { QStringLiteral("decisionCount"), QStringLiteral("2") },
                   { QStringLiteral("waiting"),
                       QJsonArray { QJsonObject { { QStringLiteral("pendingActionId"), QStringLiteral("a") }, { QStringLiteral("title"), QStringLiteral("A") } },
                           QJsonObject { { QStringLiteral("pendingActionId"), QStringLiteral("b") }, { QStringLiteral("title"), QStringLiteral("B") } },
                           QJsonObject { { QStringLiteral("pendingActionId"), QStringLiteral("c") }, { QStringLiteral("title"), QStringLiteral("C") } } } } }
            << EventType::special << CalendarRowKind::date << QStringLiteral("Key date") << 3;
        QTest::newRow("bad end date and odd parts are dropped")
            << QJsonObject { { QStringLiteral("endDate"), QStringLiteral("soon") }, { QStringLiteral("people"), QStringLiteral("x") },
                   { QStringLiteral("prep"), QJsonObject { { QStringLiteral("state"), QStringLiteral("done") } } },
                   { QStringLiteral("know"), QJsonObject { { QStringLiteral("line"), QStringLiteral(" ") } } },
                   { QStringLiteral("item"), QJsonObject { { QStringLiteral("kind"), QStringLiteral("deal") } } },
                   { QStringLiteral("isAllDay"), QStringLiteral("true") } }
            << EventType::special << CalendarRowKind::date << QStringLiteral("Key date") << 0;
    }
    void lenientFieldsTakeTheirDefaults()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(EventType, type);
        QFETCH(CalendarRowKind, kind);
        QFETCH(QString, displayLabel);
        QFETCH(int, openDecisions);
        const std::optional<TrackedEvent> row = TrackedEvent::fromJson(trackedEventWith(extra));
        QVERIFY(row);
        QCOMPARE(row->type, type);
        QCOMPARE(row->kind, kind);
        QCOMPARE(row->displayLabel(), displayLabel);
        QCOMPARE(row->openDecisions(), openDecisions);
        QVERIFY(!row->endDate && !row->prep && !row->know && !row->item && !row->isAllDay && row->people.isEmpty());
        QCOMPARE(row->source, QStringLiteral("MANUAL"));
        QCOMPARE(row->status, QStringLiteral("ACTIVE"));
        // The raw type is not written: the row reads back with the written API text as its raw type.
        std::optional<TrackedEvent> back = TrackedEvent::fromJson(QJsonDocument::fromJson(row->toJson().toJson()).object());
        QVERIFY(back);
        QCOMPARE(back->rawType, std::optional<QString>(toWire(type)));
        back->rawType = row->rawType;
        QCOMPARE(back, row);
    }

    void initialsOfPeople_data()
    {
        QTest::addColumn<QJsonObject>("person");
        QTest::addColumn<QString>("initials");
        const auto person = [](const char* email, const char* name) {
            QJsonObject out { { QStringLiteral("email"), QString::fromUtf8(email) } };
            if (name)
                out.insert(QStringLiteral("name"), QString::fromUtf8(name));
            return out;
        };
        QTest::newRow("first and last word") << person("ada@x.io", "Ada King Lovelace") << QStringLiteral("AL");
        QTest::newRow("one word gives two letters") << person("c@x.io", "Cher") << QStringLiteral("CH");
        QTest::newRow("one-letter word") << person("c@x.io", "q") << QStringLiteral("Q");
        QTest::newRow("mail local part, dot splits") << person("j.doe@x.io", nullptr) << QStringLiteral("JD");
        QTest::newRow("digits only") << person("a@x.io", "1234") << QStringLiteral("?");
        QTest::newRow("accents dropped") << person("a@x.io", "Émile Zola") << QStringLiteral("MZ");
    }
    void initialsOfPeople()
    {
        QFETCH(QJsonObject, person);
        QFETCH(QString, initials);
        const std::optional<CalendarPerson> parsed = CalendarPerson::tryParse(person);
        QVERIFY(parsed);
        QCOMPARE(parsed->initials(), initials);
    }
};

QUENBY_TEST(TrackedEventTest)

#include "tracked_event_test.moc"
