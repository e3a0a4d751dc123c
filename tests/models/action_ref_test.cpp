#include "test_registry.h"

#include "models/action_ref.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonValue actionRefJson(const char* text)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + QByteArray(text).replace('\'', '"') + "]");
    return doc.array().at(0);
}

QByteArray actionRefBytes(const char* text) { return QByteArray(text).replace('\'', '"'); }

} // namespace

class ActionRefTest : public QObject {
    Q_OBJECT

private slots:
    // What the writer gives for a parsed reference, byte for byte; "drop" when the entry does not parse.
    void readsAndWrites_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("written");
        auto row = [](const char* name, const char* wire, const char* written) {
            QTest::newRow(name) << actionRefBytes(wire) << actionRefBytes(written);
        };
        row("verb and pending action only", "{'verb':'approve','target':{'kind':'pendingAction','id':'pa-1'}}",
            "{'verb':'approve','target':{'kind':'pendingAction','id':'pa-1'}}");
        row("empty verb", "{'verb':'','target':{'kind':'route','route':'/x'}}", "drop");
        row("no target", "{'verb':'open'}", "drop");
        row("capitalised target kind", "{'verb':'open','target':{'kind':'Route','route':'/x'}}", "drop");
        row("route without a route", "{'verb':'open','target':{'kind':'route','route':''}}", "drop");
        row("write args as a list", "{'verb':'send','target':{'kind':'write','op':'POST /x','args':[1]}}",
            "{'verb':'send','target':{'kind':'write','op':'POST /x','args':{}}}");
        row("non-text channel dropped", "{'verb':'approve','target':{'kind':'pendingAction','id':'p','channel':3}}",
            "{'verb':'approve','target':{'kind':'pendingAction','id':'p'}}");
        row("wrong-typed flags", "{'verb':'open','primary':'true','handleable':1,'target':{'kind':'route','route':'/x'}}",
            "{'verb':'open','target':{'kind':'route','route':'/x'}}");
        row("blank label gone, padded label trimmed, empty tone kept",
            "{'verb':'open','label':'  Go now ','title':' Long ','tone':'','when':'','target':{'kind':'route','route':'/x'}}",
            "{'verb':'open','title':' Long ','tone':'','when':'','label':'Go now','target':{'kind':'route','route':'/x'}}");
        row("broken follow-up dropped, parent kept",
            "{'verb':'open','then':{'verb':'','target':{}},'target':{'kind':'route','route':'/x'}}",
            "{'verb':'open','target':{'kind':'route','route':'/x'}}");
        row("every field, in writing order",
            "{'target':{'kind':'write','op':'PATCH /e/1','args':{'b':2,'a':1}},'done':{'line':' Moved ','at':'2025-03-04T15:05:00Z',"
            "'open':{'label':'See it','route':'/calendar'},'by':{'kind':'team','name':'Ana'}},'handleable':true,'label':'Move',"
            "'item':{'kind':'calendar_event','id':'e1','itemId':'e1','node':'ops.calendar','occurrence':'2025-03-04'},"
            "'pair':{'verb':'propose','thing':'event'},'then':{'verb':'open','target':{'kind':'route','route':'/y'}},"
            "'when':'today','tone':'warm','title':'Propose','primary':true,'thing':'event','verb':'reschedule'}",
            "{'verb':'reschedule','thing':'event','primary':true,'title':'Propose','tone':'warm','when':'today',"
            "'then':{'verb':'open','target':{'kind':'route','route':'/y'}},'pair':{'verb':'propose','thing':'event'},"
            "'item':{'kind':'calendar_event','id':'e1','itemId':'e1','node':'ops.calendar','occurrence':'2025-03-04'},"
            "'label':'Move','handleable':true,'done':{'line':'Moved','at':'2025-03-04T15:05:00.000Z',"
            "'open':{'label':'See it','route':'/calendar'},'by':{'kind':'team','name':'Ana'}},"
            "'target':{'kind':'write','op':'PATCH /e/1','args':{'a':1,'b':2}}}");
    }
    void readsAndWrites()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, written);
        const std::optional<ActionRef> ref = ActionRef::tryParse(QJsonDocument::fromJson(wire).object());
        if (written == "drop") {
            QVERIFY(!ref);
            return;
        }
        QVERIFY(ref);
        QCOMPARE(ref->toJson().toJson(), written);
        // Written and read again, the reference is the same one: nothing is lost on the way.
        const std::optional<ActionRef> again = ActionRef::tryParse(QJsonDocument::fromJson(ref->toJson().toJson()).object());
        QVERIFY(again);
        QVERIFY(*again == *ref);
    }

    void itemYieldsReferenceAndAbout()
    {
        struct Case {
            const char* item;
            std::optional<ItemRef> ref;
            std::optional<ItemAbout> about;
        };
        const QList<Case> cases {
            { "{'kind':'calendar_event','id':'e1','itemId':'e1','node':'ops.calendar'}", ItemRef { "e1", "calendar_event" },
              ItemAbout { "e1", QStringLiteral("ops.calendar"), std::nullopt } },
            { "{'kind':'task','id':'t1'}", ItemRef { "t1", "task" }, std::nullopt },
            { "{'itemId':'x','node':'','occurrence':'o1'}", std::nullopt, ItemAbout { "x", std::nullopt, QStringLiteral("o1") } },
            { "{'kind':1,'id':'t1','itemId':2}", std::nullopt, std::nullopt },
        };
        for (const Case& c : cases) {
            const QJsonValue item = actionRefJson(c.item);
            QCOMPARE(parseItemRef(item), c.ref);
            QCOMPARE(parseItemAbout(item), c.about);
        }
    }

    void doneStampsAndTheEffectivePair()
    {
        const std::optional<ActionRef> ref = ActionRef::tryParse(actionRefJson(
            "{'verb':'send','thing':'sms','done':{'line':'Sent','at':'not a time','by':{'kind':''},"
            "'open':{'label':'x','url':''}},'target':{'kind':'route','route':'/x'}}"));
        QVERIFY(ref && ref->done);
        QVERIFY(!ref->done->at);
        QCOMPARE(ref->done->by.kind, QStringLiteral("unknown"));
        QCOMPARE(ref->done->by.word(), QStringLiteral("someone"));
        QVERIFY(ref->done->open && !ref->done->open->url && !ref->done->open->route);
        QCOMPARE(ref->effectivePair(), std::make_pair(QStringLiteral("send"), QStringLiteral("sms")));
        // A blank line is no stamp.
        QVERIFY(!ActionRef::tryParse(actionRefJson("{'verb':'send','done':{'line':'  '},'target':{'kind':'route','route':'/x'}}"))->done);
        QVERIFY(!ActionRef::tryParse(actionRefJson("{'verb':'send','target':{'kind':'route','route':'/x'}}"))->effectivePair());
    }

    void listsKeepTheEntriesThatParse()
    {
        const QList<ActionRef> refs = ActionRef::parseList(actionRefJson(
            "[{'verb':'a','target':{'kind':'route','route':'/a'}},{'verb':'','target':{'kind':'route','route':'/b'}},"
            "7,{'verb':'c','target':{'kind':'route','route':'/c'}}]"));
        QCOMPARE(refs.size(), 2);
        QCOMPARE(refs.at(0).verb, QStringLiteral("a"));
        QCOMPARE(refs.at(1).verb, QStringLiteral("c"));
        for (const char* notAList : { "{'verb':'a'}", "'text'", "null" })
            QVERIFY(ActionRef::parseList(actionRefJson(notAList)).isEmpty());
    }
};

QUENBY_TEST(ActionRefTest)

#include "action_ref_test.moc"
