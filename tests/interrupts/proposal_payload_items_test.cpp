// Reading the items of the proposal and prerequisite interrupts from their payloads: which maps are
// read, which entries are skipped, what each reader keeps, the image predicates and poster lines, and
// the rows and titles of the keep-or-drop tables.
#include "test_registry.h"

#include "models/interrupts/batch_proposal_rows.h"
#include "models/interrupts/entity_proposal_items.h"
#include "models/interrupts/media_proposal_items.h"
#include "models/interrupts/proposal_payload.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonValue itemsJson(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text.constData());
    return document.array().isEmpty() ? QJsonValue(QJsonValue::Undefined) : document.array().first();
}

QJsonObject itemsMap(const QByteArray& text)
{
    return itemsJson(text).toObject();
}

Message itemsMessage(const QByteArray& payload)
{
    Message message;
    message.id = QStringLiteral("m1");
    message.metadata = QJsonObject { { QStringLiteral("payload"), itemsJson(payload) } };
    return message;
}

// What a reader kept of each item, as one line per item.
QStringList itemsRead(const QString& kind, const QJsonValue& payload)
{
    using namespace proposal_payload;
    QStringList lines;
    const auto blueprint = [](const QJsonObject& map) { return map.value(QStringLiteral("name")).toString(); };
    if (kind == QLatin1String("goal")) {
        for (const auto& item : readPayloadItems<GoalProposalItem>(payload, &GoalProposalItem::read))
            lines.append(blueprint(item.blueprint) + QLatin1Char('|') + item.existingGoalName.value_or(QStringLiteral("-")));
    } else if (kind == QLatin1String("mandate")) {
        for (const auto& item : readPayloadItems<MandateProposalEnvelope>(payload, &MandateProposalEnvelope::read))
            lines.append(QStringLiteral("%1|%2|%3").arg(blueprint(item.blueprint)).arg(int(item.disposition)).arg(item.boundToAddenda.join(QLatin1Char(','))));
    } else if (kind == QLatin1String("subject")) {
        for (const auto& item : readPayloadItems<SubjectEnvelope>(payload, &SubjectEnvelope::read))
            lines.append(QStringLiteral("%1|%2|%3").arg(blueprint(item.blueprint)).arg(int(item.disposition)).arg(item.platforms.join(QLatin1Char(','))));
    } else if (kind == QLatin1String("playbook")) {
        for (const auto& item : readPayloadItems<PlaybookEnvelope>(payload, &PlaybookEnvelope::read))
            lines.append(QStringLiteral("%1|%2|%3").arg(blueprint(item.blueprint)).arg(int(item.disposition)).arg(item.conflictsWith.size()));
    } else if (kind == QLatin1String("widget")) {
        for (const auto& item : readPayloadItems<WidgetEnvelope>(payload, &WidgetEnvelope::read))
            lines.append(QStringLiteral("%1|%2|%3").arg(blueprint(item.blueprint)).arg(int(item.disposition)).arg(item.headline.value_or(QStringLiteral("-"))));
    } else if (kind == QLatin1String("project")) {
        for (const auto& item : readPayloadItems<ProjectProposalItem>(payload, &ProjectProposalItem::read))
            lines.append(item.name() + QLatin1Char('|') + item.proposalIndexId);
    } else if (kind == QLatin1String("routine")) {
        for (const auto& item : readPayloadItems<RoutineProposalItem>(payload, &RoutineProposalItem::read))
            lines.append(item.name() + QLatin1Char('|') + item.disposition());
    } else if (kind == QLatin1String("image")) {
        for (const auto& item : readPayloadItems<ImageProposalItem>(payload, &ImageProposalItem::read))
            lines.append(QStringLiteral("%1|%2|%3").arg(item.proposalId, item.payload.value(QStringLiteral("subject")).toString()).arg(item.restored));
    } else {
        using Reader = std::optional<MediaProposalItem> (*)(const QJsonObject&);
        const QHash<QString, Reader> readers { { QStringLiteral("audio"), &readAudioProposal },
                                               { QStringLiteral("video"), &readVideoProposal },
                                               { QStringLiteral("document"), &readDocumentProposal },
                                               { QStringLiteral("deck edit"), &readPresentationEditProposal },
                                               { QStringLiteral("manuscript"), &readManuscriptEditProposal },
                                               { QStringLiteral("story"), &readStoryProjectProposal } };
        if (kind == QLatin1String("deck")) {
            for (const auto& item : readPayloadItems<PresentationProposalItem>(payload, &PresentationProposalItem::read))
                lines.append(QStringLiteral("%1|%2|%3").arg(item.proposalIndexId).arg(item.restyle).arg(item.effort.value_or(QStringLiteral("-"))));
        } else {
            for (const auto& item : readPayloadItems<MediaProposalItem>(payload, readers.value(kind)))
                lines.append(item.proposalId);
        }
    }
    return lines;
}

} // namespace

class ProposalPayloadReadersTest : public QObject {
    Q_OBJECT
private slots:
    void payloadShapes_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("maps");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("only");
        QTest::newRow("one map") << QByteArray(R"({"a":1})") << 1 << true << true;
        QTest::newRow("list of maps and others") << QByteArray(R"([{"a":1},"x",{"b":2}])") << 2 << true << false;
        QTest::newRow("list led by text") << QByteArray(R"(["x",{"b":2}])") << 1 << false << false;
        QTest::newRow("empty list") << QByteArray("[]") << 0 << false << false;
        QTest::newRow("text") << QByteArray(R"("goal")") << 0 << false << false;
        QTest::newRow("absent") << QByteArray() << 0 << false << false;
    }
    void payloadShapes()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, maps);
        QFETCH(bool, first);
        QFETCH(bool, only);
        const QJsonValue value = proposal_payload::payloadOf(itemsMessage(payload));
        QCOMPARE(proposal_payload::payloadMaps(value).size(), maps);
        QCOMPARE(proposal_payload::firstPayloadMap(value).has_value(), first);
        QCOMPARE(proposal_payload::onlyPayloadMap(value).has_value(), only);
    }

    void messageWithoutMetadataHasNoItemsAndAnswersByItsId()
    {
        Message message;
        message.id = QStringLiteral("m9");
        QVERIFY(proposal_payload::payloadMaps(proposal_payload::payloadOf(message)).isEmpty());
        QCOMPARE(proposal_payload::proposalIdOf(message), QStringLiteral("m9"));
        message.interruptId = QStringLiteral("i9");
        QCOMPARE(proposal_payload::proposalIdOf(message), QStringLiteral("i9"));
    }

    void readers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("goals: an entry without blueprint or name and anchor is skipped")
            << "goal" << QByteArray(R"([{"spec":{"name":"A"},"existingGoalName":"Old"},{"name":"B"},{"spec":{"name":"C"}}])")
            << QStringList { "A|Old", "C|-" };
        QTest::newRow("goal: a bare blueprint has no existing goal")
            << "goal" << QByteArray(R"({"name":"A","anchorSubjectId":"s1","existingGoalName":"Old"})") << QStringList { "A|-" };
        QTest::newRow("goal: a blueprint that is not a map")
            << "goal" << QByteArray(R"({"spec":"A","existingGoalName":"Old"})") << QStringList {};
        QTest::newRow("mandate: dispositions and the text form of addenda")
            << "mandate" << QByteArray(R"([{"spec":{"name":"A"},"disposition":"EXTEND","boundToAddenda":["x",3,true]},{"spec":{"name":"B"},"disposition":7},{"name":"C"}])")
            << QStringList { "A|2|x,3,true", "B|0|" };
        QTest::newRow("subject: platforms trimmed, lower-cased, blank and bare ones skipped")
            << "subject" << QByteArray(R"({"spec":{"name":"A"},"disposition":"matchExisting","watchOn":[{"platform":" Instagram "},{"platform":""},"tiktok",{"platform":4}]})")
            << QStringList { "A|1|instagram" };
        QTest::newRow("playbook: disposition matched exactly")
            << "playbook" << QByteArray(R"([{"spec":{"name":"A"},"disposition":"Merge-Into-Existing"},{"spec":{"name":"B"},"disposition":"conflicts-with-existing","conflictsWith":[{"id":"n1"},"n2"]}])")
            << QStringList { "A|0|0", "B|2|1" };
        QTest::newRow("widget: headline only when text")
            << "widget" << QByteArray(R"([{"spec":{"name":"A"},"disposition":"update","headline":"Sales"},{"spec":{"name":"B"},"headline":1}])")
            << QStringList { "A|1|Sales", "B|0|-" };
        QTest::newRow("projects: need a blueprint map and a text index id")
            << "project" << QByteArray(R"([{"spec":{"name":"A"},"proposalIndexId":"p1"},{"spec":{"name":"B"}},{"spec":{"name":"C"},"proposalIndexId":3}])")
            << QStringList { "A|p1" };
        QTest::newRow("routines: an adjustment")
            << "routine" << QByteArray(R"([{"spec":{"name":"A"},"proposalIndexId":"r1","disposition":"adjust-existing"},{"spec":{"name":"B"},"proposalIndexId":"r2","disposition":"Adjust-Existing"}])")
            << QStringList { "A|adjust-existing", "B|create" };
        QTest::newRow("images: brief and subject must be text")
            << "image" << QByteArray(R"([{"proposalId":"a","creativeBrief":"x","subject":"cat"},{"proposalId":"b","creativeBrief":"x"},{"proposalId":"c","creativeBrief":"x","subject":5}])")
            << QStringList { "a|cat|0" };
        QTest::newRow("image: a restored entry lays its blueprint over itself and keeps its own id")
            << "image" << QByteArray(R"({"proposalId":"own","subject":"old","spec":{"proposalId":"inner","creativeBrief":"x","subject":"dog"}})")
            << QStringList { "own|dog|1" };
        QTest::newRow("image: a restored entry without an id of its own takes the spec's")
            << "image" << QByteArray(R"({"proposalId":null,"spec":{"proposalId":"inner","creativeBrief":"x","subject":"dog"}})")
            << QStringList { "inner|dog|1" };
        QTest::newRow("videos need a script") << "video" << QByteArray(R"([{"proposalId":"v1","script":"s"},{"proposalId":"v2"}])") << QStringList { "v1" };
        QTest::newRow("clip needs text") << "audio" << QByteArray(R"({"proposalId":"a1","text":null})") << QStringList {};
        QTest::newRow("document needs a brief") << "document" << QByteArray(R"({"proposalId":"d1","brief":"b"})") << QStringList { "d1" };
        QTest::newRow("deck change needs a known operation")
            << "deck edit" << QByteArray(R"([{"proposalId":"e1","artifactId":"a","proposalIndexId":"i","operation":"reorder"},{"proposalId":"e2","artifactId":"a","proposalIndexId":"i","operation":"shuffle"}])")
            << QStringList { "e1" };
        QTest::newRow("chapter changes need a document title")
            << "manuscript" << QByteArray(R"([{"proposalId":"c1","artifactId":"a","documentTitle":"T"},{"proposalId":"c2","artifactId":"a"}])") << QStringList { "c1" };
        QTest::newRow("story needs a title") << "story" << QByteArray(R"([{"proposalId":"s1","title":"T"},{"title":"U"}])") << QStringList { "s1" };
        QTest::newRow("deck: blueprint with a title, restyle, effort only when not empty")
            << "deck" << QByteArray(R"([{"spec":{"title":"Q3"},"proposalIndexId":"d1","disposition":"restyle","effort":""},{"spec":{},"proposalIndexId":"d2"},{"spec":{"title":"Q4"},"proposalIndexId":"d3","effort":"deep"}])")
            << QStringList { "d1|1|-", "d3|0|deep" };
    }
    void readers()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, read);
        QCOMPARE(itemsRead(kind, itemsJson(payload)), read);
    }

    void routineSpecIsWrittenWithItsSixKeys()
    {
        const auto item = RoutineProposalItem::read(itemsMap(R"({"proposalIndexId":"r1","spec":{"name":"Rent","action":4,"clockCron":"0 9 * * 1","extra":true}})"));
        QVERIFY(item);
        QCOMPARE(QJsonDocument(item->specJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"action":null,"cadenceLabel":null,"clockCron":"0 9 * * 1","intent":null,"name":"Rent","timezone":null})"));
    }

    void imagePredicates_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("branded");
        QTest::addColumn<bool>("rendered");
        QTest::newRow("branded, delivered") << QByteArray(R"({"creativeDepth":"branded","poster":{"delivered":true}})") << true << true;
        QTest::newRow("delivered false beats three slots")
            << QByteArray(R"({"poster":{"delivered":false,"copySlots":[{},{},{}]}})") << false << false;
        QTest::newRow("slots without delivered") << QByteArray(R"([{"poster":{"copySlots":[{},{},{}]}}])") << false << true;
        QTest::newRow("no slots, no delivered") << QByteArray(R"({"poster":{"copySlots":[]}})") << false << false;
        QTest::newRow("poster that is not a map") << QByteArray(R"({"creativeDepth":"Branded","poster":"yes"})") << false << false;
        QTest::newRow("first entry is not a map")
            << QByteArray(R"(["x",{"creativeDepth":"branded","poster":{"delivered":true}}])") << false << false;
        QTest::newRow("restored depth counts only on the envelope")
            << QByteArray(R"({"spec":{"creativeDepth":"branded"}})") << false << false;
    }
    void imagePredicates()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, branded);
        QFETCH(bool, rendered);
        QCOMPARE(media_proposal::creativeDepthIsBranded(itemsMessage(payload)), branded);
        QCOMPARE(media_proposal::hasRenderedPoster(itemsMessage(payload)), rendered);
    }

    void posterLinesAndTheirChanges()
    {
        const auto lines = media_proposal::posterCopySlotsOf(itemsMap(
            R"({"poster":{"copySlots":[{"id":"h","role":"headline","text":"Spring sale"},{"id":"x","role":"body"},{"id":"c","role":"caption","text":"On now"},{"id":"k","role":"kicker","text":"New"}]}})"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(media_proposal::copySlotLabel(lines.at(0).role), QStringLiteral("Headline"));
        QCOMPARE(media_proposal::copySlotMaxLines(lines.at(0).role), 3);
        QCOMPARE(media_proposal::copySlotLabel(lines.at(1).role), QStringLiteral("caption"));
        QCOMPARE(media_proposal::copySlotMaxLines(lines.at(1).role), 2);
        QCOMPARE(media_proposal::copySlotLabel(lines.at(2).role), QStringLiteral("Small line above"));
        // A changed line is sent trimmed; one typed back to its text, or emptied, is not sent.
        const auto edits = media_proposal::recomposeCopyEdits(lines, { QStringLiteral("  Summer sale  "), QStringLiteral(" On now"), QStringLiteral("  ") });
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().first, QStringLiteral("h"));
        QCOMPARE(edits.first().second, QStringLiteral("Summer sale"));
        QVERIFY(media_proposal::recomposeCopyEdits(lines, { QStringLiteral("Spring sale"), QString(), QStringLiteral("New") }).isEmpty());
    }
};

class BatchProposalRowsTest : public QObject {
    Q_OBJECT
private slots:
    void projectBriefIsCutAfterEightyCharacters()
    {
        const QString eighty(80, QLatin1Char('b'));
        const auto whole = ProjectProposalItem::read({ { "proposalIndexId", "p" }, { "spec", QJsonObject { { "name", "Shop" }, { "brief", eighty } } } });
        QCOMPARE(batch_proposal_rows::projectRow(*whole), (BatchProposalRow { QStringLiteral("Shop"), std::nullopt, eighty, {}, {} }));
        const auto cut = ProjectProposalItem::read({ { "proposalIndexId", "p" }, { "spec", QJsonObject { { "name", "Shop" }, { "brief", eighty + "c" } } } });
        QCOMPARE(batch_proposal_rows::projectRow(*cut).subtitle.value_or(QString()), QString(77, QLatin1Char('b')) + QStringLiteral("..."));
        const auto none = ProjectProposalItem::read({ { "proposalIndexId", "p" }, { "spec", QJsonObject { { "name", "Shop" }, { "brief", "" } } } });
        QVERIFY(!batch_proposal_rows::projectRow(*none).subtitle);
    }

    void routineTitleAndRows()
    {
        const auto routine = [](const char* json) { return *RoutineProposalItem::read(itemsMap(json)); };
        const RoutineProposalItem birthday = routine(R"({"proposalIndexId":"1","spec":{"name":"Lease renewal","clockCron":"0 0 1 1 *","cadenceLabel":"Every year"}})");
        const RoutineProposalItem weekly = routine(R"({"proposalIndexId":"2","spec":{"name":"Stock check","clockCron":"0 9 * * 1","cadenceLabel":""}})");
        const RoutineProposalItem adjust = routine(
            R"({"proposalIndexId":"3","disposition":"adjust-existing","existingRoutineName":"  ","adjustmentNote":" Move to Friday ","spec":{"name":"Payroll","cadenceLabel":"Weekly"}})");
        QCOMPARE(batch_proposal_rows::routineTableTitle({ birthday, birthday }), QStringLiteral("Dates I'll keep an eye on"));
        QCOMPARE(batch_proposal_rows::routineTableTitle({ birthday, weekly }), QStringLiteral("Check-ins I'd schedule"));
        QCOMPARE(batch_proposal_rows::routineRow(weekly), (BatchProposalRow { QStringLiteral("Stock check"), std::nullopt, std::nullopt, {}, {} }));
        QCOMPARE(batch_proposal_rows::routineRow(adjust),
                 (BatchProposalRow { QStringLiteral("Adjusting: Payroll"), QStringLiteral("Adjustment"), QStringLiteral("Move to Friday"), {}, {} }));
    }

    void subjectAndSourceRows()
    {
        const auto subject = SubjectEnvelope::read(itemsMap(
            R"({"spec":{"name":"Ann","aliases":["Annie","@ann"],"category":"person","canonicalId":"wd:Q1"},"watchOn":[{"platform":"X"}]})"));
        QCOMPARE(batch_proposal_rows::subjectRow(*subject),
                 (BatchProposalRow { QStringLiteral("Ann"), QStringLiteral("Person"), QStringLiteral("Annie · @ann"),
                                     { QStringLiteral("matched: wd:Q1") }, { QStringLiteral("x") } }));
        const auto blankId = SubjectEnvelope::read(itemsMap(R"({"spec":{"name":"Fog","category":"weather","canonicalId":"  "}})"));
        QCOMPARE(batch_proposal_rows::subjectRow(*blankId), (BatchProposalRow { QStringLiteral("Fog"), QStringLiteral("Other"), std::nullopt, {}, {} }));

        const auto stream = InputStreamEnvelope::read(itemsMap(R"({"spec":{"name":"Reviews","provider":"meta_ads","source":" shop ","kind":"poll","cadenceMinutes":120.7}})"));
        QCOMPARE(batch_proposal_rows::inputStreamRow(*stream).subtitle.value_or(QString()), QStringLiteral("Meta Ads · shop — Every 2 hours"));
        const auto bare = InputStreamEnvelope::read(itemsMap(R"({"spec":{"name":"Hook","provider":"Email","kind":"webhook"}})"));
        QCOMPARE(batch_proposal_rows::inputStreamRow(*bare).subtitle.value_or(QString()), QStringLiteral("Webhook — Stay connected"));
    }

    void cadenceWording_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minutes"); // -1: none
        QTest::addColumn<QString>("wording");
        QTest::newRow("poll without cadence") << "POLL" << -1 << "Check on a cadence";
        QTest::newRow("unknown kind polls") << "sometimes" << 0 << "On a custom schedule";
        QTest::newRow("one week") << "poll" << 10080 << "Once a week";
        QTest::newRow("two weeks") << "poll" << 20160 << "Every 2 weeks";
        QTest::newRow("one day") << "poll" << 1440 << "Once a day";
        QTest::newRow("three days") << "poll" << 4320 << "Every 3 days";
        QTest::newRow("one hour") << "poll" << 60 << "Every hour";
        QTest::newRow("one minute") << "poll" << 1 << "Every minute";
        QTest::newRow("ninety minutes") << "poll" << 90 << "Every 90 minutes";
        QTest::newRow("push") << "push" << 60 << "Push when ready";
        QTest::newRow("clock") << "Clock" << -1 << "On schedule";
        QTest::newRow("manual") << "MANUAL" << -1 << "When you upload";
    }
    void cadenceWording()
    {
        QFETCH(QString, kind);
        QFETCH(int, minutes);
        QFETCH(QString, wording);
        QCOMPARE(batch_proposal_rows::describeInputStreamCadence(kind, minutes < 0 ? std::nullopt : std::optional<qint64>(minutes)), wording);
    }
};

QUENBY_TEST(ProposalPayloadReadersTest)
QUENBY_TEST(BatchProposalRowsTest)
#include "proposal_payload_items_test.moc"
