#include "test_registry.h"

#include "models/interrupts/connection_prerequisite_ask.h"
#include "models/interrupts/form_proposal_payload_v1.h"
#include "models/interrupts/why_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonValue formJson(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[").append(text).append(']').replace('\'', '"'));
    return document.array().first();
}

QJsonObject formObject(const char* text)
{
    return formJson(text).toObject();
}

// A proposal as the assistant sends it, with keys no reader knows about at every level.
const char* const kFormProposal = R"({
  'spec': {'title': 'Event feedback', 'intro': 'Two minutes', 'theme': 'warm',
           'fields': [{'id': 'name', 'label': 'Name', 'required': true, 'hint': 'x'},
                      'not a question',
                      {'id': 'rating', 'label': 'Rating', 'options': ['1', '2', '3']},
                      {'id': 7, 'label': 'Numbered'}]},
  'kind': 'survey',
  'kindOptions': [{'kind': 'survey', 'label': 'Survey'}, {'kind': 'signup'}, 3, {'kind': 'quiz', 'label': 'Quiz'}],
  'access': 'TEAM',
  'accessScope': {'subtreeLabel': 'Sales'},
  'destination': {'label': 'Feedback sheet'},
  'mode': 'edit',
  'ops': [{'op': 'add'}, 'skip', {'op': 'rename'}],
  'traceId': 't-1'
})";

} // namespace

class FormProposalPayloadTest : public QObject {
    Q_OBJECT
private slots:
    void readsAProposal()
    {
        const auto payload = FormProposalPayloadV1::fromJson(formObject(kFormProposal));
        QVERIFY(payload.isReadable());
        QCOMPARE(payload.title(), QStringLiteral("Event feedback"));
        QCOMPARE(payload.intro(), QStringLiteral("Two minutes"));
        QCOMPARE(payload.fields().size(), 3);
        QCOMPARE(payload.fields()[1].value(QLatin1String("id")).toString(), QStringLiteral("rating"));
        QCOMPARE(payload.kind(), QStringLiteral("survey"));
        QCOMPARE(payload.kindOptions(), (QList<FormKindOption> { { "survey", "Survey" }, { "quiz", "Quiz" } }));
        QCOMPARE(payload.access(), QStringLiteral("TEAM"));
        QCOMPARE(payload.subtreeLabel(), QStringLiteral("Sales"));
        QCOMPARE(payload.destinationLabel(), QStringLiteral("Feedback sheet"));
        QVERIFY(payload.isEdit());
        QCOMPARE(payload.ops(), (QList<QJsonObject> { formObject("{'op': 'add'}"), formObject("{'op': 'rename'}") }));
    }

    void missingOrMistypedKeysReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("destination");
        QTest::newRow("empty payload") << QByteArray("{}") << false << "A new sheet in Orlo";
        QTest::newRow("form a list, destination a text")
            << QByteArray("{'spec': [], 'destination': 'Sheet', 'accessScope': 'x', 'kindOptions': {}}") << false
            << "A new sheet in Orlo";
        QTest::newRow("title a number") << QByteArray("{'spec': {'title': 1, 'fields': []}}") << false << "A new sheet in Orlo";
        QTest::newRow("fields an object") << QByteArray("{'spec': {'title': '', 'fields': {}}}") << false
                                          << "A new sheet in Orlo";
        QTest::newRow("blank destination label")
            << QByteArray("{'spec': {'title': '', 'fields': []}, 'destination': {'label': '  '}}") << true
            << "A new sheet in Orlo";
    }
    void missingOrMistypedKeysReadAsDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, destination);
        const auto payload = FormProposalPayloadV1::fromJson(formObject(json.constData()));
        QCOMPARE(payload.isReadable(), readable);
        QCOMPARE(payload.title(), QString());
        QVERIFY(!payload.intro());
        QVERIFY(payload.fields().isEmpty());
        QCOMPARE(payload.kind(), QString());
        QVERIFY(payload.kindOptions().isEmpty());
        QCOMPARE(payload.access(), QStringLiteral("TEAM"));
        QVERIFY(!payload.subtreeLabel());
        QCOMPARE(payload.destinationLabel(), destination);
        QVERIFY(!payload.isEdit());
        QVERIFY(payload.ops().isEmpty());
    }

    // Only a proposal that says "anyone" opens the form to everyone; every other reading is the team.
    void accessReadsTheNarrowerUnlessItSaysAnyone_data()
    {
        QTest::addColumn<QJsonValue>("access");
        QTest::addColumn<QString>("read");
        QTest::newRow("TEAM") << QJsonValue("TEAM") << "TEAM";
        QTest::newRow("team in lower case") << QJsonValue("team") << "TEAM";
        QTest::newRow("Team") << QJsonValue("Team") << "TEAM";
        QTest::newRow("ANYONE") << QJsonValue("ANYONE") << "ANYONE";
        QTest::newRow("anyone in lower case") << QJsonValue("anyone") << "ANYONE";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "TEAM";
        QTest::newRow("empty") << QJsonValue("") << "TEAM";
        QTest::newRow("unknown word") << QJsonValue("EVERYONE") << "TEAM";
        QTest::newRow("anyone with spaces") << QJsonValue(" ANYONE ") << "TEAM";
        QTest::newRow("a number") << QJsonValue(1) << "TEAM";
    }
    void accessReadsTheNarrowerUnlessItSaysAnyone()
    {
        QFETCH(QJsonValue, access);
        QFETCH(QString, read);
        QJsonObject json = formObject("{'spec': {'title': 't', 'fields': []}}");
        if (!access.isUndefined())
            json.insert(QStringLiteral("access"), access);
        const auto payload = FormProposalPayloadV1::fromJson(json);
        QCOMPARE(payload.access(), read);
        // The card confirms what it shows: the reading goes back unchanged.
        QCOMPARE(payload.withEdits(payload.access(), {}, {}, {}, {}, {}).value(QLatin1String("access")).toString(), read);
    }

    // Edits are given as {'labels': {...}, 'options': {...}, 'required': {...}, 'title', 'kind', 'access'}.
    void withEditsAppliesWhatTheUserChanged_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("edits");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("nothing edited keeps the proposal, dropping questions that are not objects")
            << QByteArray("{'spec': {'title': 'T', 'x': 1, 'fields': [{'id': 'a', 'label': 'A'}, 'no']}, 'kind': 'k', 'access': 'TEAM', 'y': [1]}")
            << QByteArray("{'access': '', 'kind': ''}")
            << QByteArray("{'spec': {'title': 'T', 'x': 1, 'fields': [{'id': 'a', 'label': 'A'}]}, 'kind': 'k', 'access': 'TEAM', 'y': [1]}");
        QTest::newRow("label trimmed, blank label kept, required false written, empty options kept")
            << QByteArray("{'spec': {'title': 'T', 'fields': [{'id': 'a', 'label': 'A', 'required': true, 'options': ['x'], 'hint': 'h'},"
                          " {'id': 'b', 'label': 'B'}, {'id': 3, 'label': 'C'}]}}")
            << QByteArray("{'labels': {'a': '  Full name ', 'b': '   ', '3': 'Third'}, 'required': {'a': false, 'b': true},"
                          " 'options': {'a': [], 'b': ['yes', 'no']}, 'title': '  New title '}")
            << QByteArray("{'spec': {'title': 'New title', 'fields': [{'id': 'a', 'label': 'Full name', 'required': false,"
                          " 'options': ['x'], 'hint': 'h'}, {'id': 'b', 'label': 'B', 'required': true, 'options': ['yes', 'no']},"
                          " {'id': 3, 'label': 'Third'}]}}");
        QTest::newRow("blank title keeps the proposed one")
            << QByteArray("{'spec': {'title': 'T', 'fields': []}}") << QByteArray("{'title': '  '}")
            << QByteArray("{'spec': {'title': 'T', 'fields': []}}");
        QTest::newRow("kind among the options is taken, access in any case is written in capitals")
            << QByteArray("{'spec': {'title': 'T', 'fields': []}, 'kind': 'survey', 'kindOptions': [{'kind': 'quiz', 'label': 'Quiz'}], 'access': 'TEAM'}")
            << QByteArray("{'kind': 'quiz', 'access': 'anyone'}")
            << QByteArray("{'spec': {'title': 'T', 'fields': []}, 'kind': 'quiz', 'kindOptions': [{'kind': 'quiz', 'label': 'Quiz'}], 'access': 'ANYONE'}");
        QTest::newRow("kind not among the options and unknown access leave the proposal")
            << QByteArray("{'spec': {'title': 'T', 'fields': []}, 'kind': 'survey', 'kindOptions': [{'kind': 'quiz', 'label': 'Quiz'}], 'access': 'TEAM'}")
            << QByteArray("{'kind': 'Quiz', 'access': 'EVERYONE'}")
            << QByteArray("{'spec': {'title': 'T', 'fields': []}, 'kind': 'survey', 'kindOptions': [{'kind': 'quiz', 'label': 'Quiz'}], 'access': 'TEAM'}");
        QTest::newRow("no form gives a form with the title and no questions")
            << QByteArray("{'mode': 'new'}") << QByteArray("{'title': 'Sign-up', 'access': 'TEAM'}")
            << QByteArray("{'mode': 'new', 'spec': {'title': 'Sign-up', 'fields': []}, 'access': 'TEAM'}");
        QTest::newRow("no form and no title")
            << QByteArray("{}") << QByteArray("{}") << QByteArray("{'spec': {'fields': []}}");
    }
    void withEditsAppliesWhatTheUserChanged()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, edits);
        QFETCH(QByteArray, result);
        const QJsonObject raw = formObject(payload.constData());
        const QJsonObject e = formObject(edits.constData());
        QHash<QString, QString> labels;
        QHash<QString, QStringList> options;
        QHash<QString, bool> required;
        const QJsonObject labelEdits = e.value(QLatin1String("labels")).toObject();
        for (auto it = labelEdits.begin(); it != labelEdits.end(); ++it)
            labels.insert(it.key(), it.value().toString());
        const QJsonObject optionEdits = e.value(QLatin1String("options")).toObject();
        for (auto it = optionEdits.begin(); it != optionEdits.end(); ++it)
            options.insert(it.key(), it.value().toVariant().toStringList());
        const QJsonObject requiredEdits = e.value(QLatin1String("required")).toObject();
        for (auto it = requiredEdits.begin(); it != requiredEdits.end(); ++it)
            required.insert(it.key(), it.value().toBool());

        const auto proposal = FormProposalPayloadV1::fromJson(raw);
        const QJsonObject edited = proposal.withEdits(e.value(QLatin1String("access")).toString(),
                                                      e.value(QLatin1String("kind")).toString(), labels, options, required,
                                                      e.value(QLatin1String("title")).toString());
        QCOMPARE(QJsonDocument(edited).toJson(QJsonDocument::Compact),
                 QJsonDocument(formObject(result.constData())).toJson(QJsonDocument::Compact));
        QCOMPARE(proposal.raw(), raw); // the proposal itself is untouched
    }
};

class InterruptSubstrateTest : public QObject {
    Q_OBJECT
private slots:
    void whyMapKeepsTheReasonsThatSaySomething_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("reasons"); // key=value, in key order; empty for none
        QTest::newRow("text trimmed, number and empty text skipped")
            << QByteArray("{'title': '  On brand  ', 'size': 3, 'caption': ''}") << QStringList { "title=On brand" };
        QTest::newRow("several reasons")
            << QByteArray("{'b': 'second', 'a': 'first', 'c': null, 'd': '\\t'}") << QStringList { "a=first", "b=second" };
        QTest::newRow("no entry qualifies") << QByteArray("{'a': ' ', 'b': ['x']}") << QStringList();
        QTest::newRow("a list") << QByteArray("['why']") << QStringList();
        QTest::newRow("a text") << QByteArray("'because'") << QStringList();
        QTest::newRow("null") << QByteArray("null") << QStringList();
    }
    void whyMapKeepsTheReasonsThatSaySomething()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, reasons);
        const auto map = whyMapOf(formJson(json.constData()));
        QCOMPARE(bool(map), !reasons.isEmpty());
        QStringList got;
        for (auto it = map.value_or(QMap<QString, QString>()).cbegin(); map && it != map->cend(); ++it)
            got << it.key() + u'=' + it.value();
        QCOMPARE(got, reasons);
    }

    void connectionPrerequisiteAsk_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ConnectionPrerequisiteAsk>("ask");
        QTest::newRow("choose_default") << QByteArray("{'action': 'choose_default'}") << ConnectionPrerequisiteAsk::chooseDefault;
        QTest::newRow("choose_default with spaces") << QByteArray("{'action': '  choose_default\\n'}")
                                                    << ConnectionPrerequisiteAsk::chooseDefault;
        QTest::newRow("in capitals") << QByteArray("{'action': 'CHOOSE_DEFAULT'}") << ConnectionPrerequisiteAsk::connect;
        QTest::newRow("connect") << QByteArray("{'action': 'connect'}") << ConnectionPrerequisiteAsk::connect;
        QTest::newRow("missing") << QByteArray("{'provider': 'mail'}") << ConnectionPrerequisiteAsk::connect;
        QTest::newRow("not text") << QByteArray("{'action': 1}") << ConnectionPrerequisiteAsk::connect;
    }
    void connectionPrerequisiteAsk()
    {
        QFETCH(QByteArray, json);
        QFETCH(ConnectionPrerequisiteAsk, ask);
        QCOMPARE(connectionPrerequisiteAskOf(formObject(json.constData())), ask);
    }
};

QUENBY_TEST(FormProposalPayloadTest)
QUENBY_TEST(InterruptSubstrateTest)

#include "form_proposal_payload_test.moc"
