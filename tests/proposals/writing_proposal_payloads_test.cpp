// The payloads of the writing proposals: a document, chapter changes to a manuscript and a serial story
// project. What each reader accepts and rejects, the defaults, the exact bytes written back, and the
// decisions the cards take from them (the document's length hint and length options, the story's date
// display and the date picker's bounds).
#include "test_registry.h"

#include "models/proposals/document_proposal_payload_v1.h"
#include "models/proposals/manuscript_edit_proposal_payload_v1.h"
#include "models/proposals/story_project_proposal_payload_v1.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <limits>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonObject writingJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

QByteArray writingBytes(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class WritingProposalPayloadsTest : public QObject {
    Q_OBJECT
private slots:
    // ---- document -------------------------------------------------------------------------------

    void documentReadsDefaultsFromABriefAlone()
    {
        const auto payload = DocumentProposalPayloadV1::fromJson(writingJson("{'brief': '  a note  '}"));
        QVERIFY(payload);
        QCOMPARE(payload->brief, QStringLiteral("  a note  "));
        QCOMPARE(payload->proposalId, QString());
        QCOMPARE(payload->title, QStringLiteral("Untitled"));
        QCOMPARE(payload->documentKind, QStringLiteral("document"));
        QCOMPARE(payload->quality, QStringLiteral("good"));
        QCOMPARE(payload->writingRegister, QStringLiteral("straightforward"));
        QCOMPARE(payload->targetWords, 900);
        QVERIFY(!payload->why);
        QCOMPARE(payload->toJson().toJson(),
                 writingBytes("{'proposalId':'','brief':'  a note  ','title':'Untitled','documentKind':'document','quality':'good',"
                              "'register':'straightforward','targetWords':900}"));
    }

    void documentReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("words");
        QTest::newRow("no brief") << "{'title': 'A'}" << false << "" << 0;
        QTest::newRow("null brief") << "{'brief': null}" << false << "" << 0;
        QTest::newRow("empty brief is a brief") << "{'brief': ''}" << true << "Untitled" << 900;
        QTest::newRow("brief of another type") << "{'brief': 3}" << false << "" << 0;
        QTest::newRow("title of another type") << "{'brief': 'b', 'title': 7}" << false << "" << 0;
        QTest::newRow("quality of another type") << "{'brief': 'b', 'quality': true}" << false << "" << 0;
        QTest::newRow("blank title") << "{'brief': 'b', 'title': '   '}" << true << "Untitled" << 900;
        QTest::newRow("title trimmed") << "{'brief': 'b', 'title': ' Q3 letter '}" << true << "Q3 letter" << 900;
        QTest::newRow("2.5 words round up") << "{'brief': 'b', 'targetWords': 2.5}" << true << "Untitled" << 3;
        QTest::newRow("-2.5 words round away from zero") << "{'brief': 'b', 'targetWords': -2.5}" << true << "Untitled" << -3;
        QTest::newRow("words as text") << "{'brief': 'b', 'targetWords': '1200'}" << true << "Untitled" << 900;
        QTest::newRow("huge words stay in range") << "{'brief': 'b', 'targetWords': 1e300}" << true << "Untitled" << std::numeric_limits<int>::max();
    }

    void documentReading()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        QString error;
        const auto payload = DocumentProposalPayloadV1::fromJson(writingJson(json.toUtf8().constData()), &error);
        QCOMPARE(bool(payload), readable);
        if (!readable) {
            QVERIFY(!error.isEmpty());
            return;
        }
        QTEST(payload->title, "title");
        QTEST(payload->targetWords, "words");
    }

    void documentKeepsUnknownChoicesAndNeverWritesWhy()
    {
        const auto payload = DocumentProposalPayloadV1::fromJson(writingJson(
            "{'proposalId': 'p1', 'brief': 'b', 'summary': '  **Plan**  ', 'title': 'T', 'documentKind': 'Video Script',"
            " 'quality': 'premium', 'register': 'poetic', 'targetWords': 1200, 'why': {'title': 'Fits', 'x': ' '}}"));
        QVERIFY(payload);
        QCOMPARE(payload->summary, QStringLiteral("**Plan**"));
        QCOMPARE(payload->why->value(QStringLiteral("title")), QStringLiteral("Fits"));
        QVERIFY(!DocumentProposalPayloadV1::choiceOf(DocumentProposalPayloadV1::qualities(), payload->quality));

        const DocumentProposalPayloadV1 edited = payload->copyWith(QStringLiteral("New"), std::nullopt, QStringLiteral("creative"), 400);
        QCOMPARE(edited.why, payload->why);
        QCOMPARE(edited.quality, QStringLiteral("premium"));
        QCOMPARE(edited.toJson().toJson(),
                 writingBytes("{'proposalId':'p1','brief':'b','summary':'**Plan**','title':'New','documentKind':'Video Script',"
                              "'quality':'premium','register':'creative','targetWords':400}"));
    }

    void documentLengthHint_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hint");
        QTest::newRow("900 words of a document") << 900 << "document" << QString::fromUtf8("900 words \u00b7 ~4 min to read");
        QTest::newRow("400 words of a script") << 400 << "script" << QString::fromUtf8("400 words \u00b7 ~3 min spoken");
        QTest::newRow("script in any case") << 300 << "Podcast SCRIPT" << QString::fromUtf8("300 words \u00b7 ~2 min spoken");
        QTest::newRow("under a minute") << 200 << "document" << QString::fromUtf8("200 words \u00b7 under a minute to read");
        QTest::newRow("1.5 minutes round up") << 375 << "post" << QString::fromUtf8("375 words \u00b7 ~2 min to read");
        QTest::newRow("exactly a minute") << 250 << "post" << QString::fromUtf8("250 words \u00b7 ~1 min to read");
    }

    void documentLengthHint()
    {
        QFETCH(int, words);
        QFETCH(QString, kind);
        QTEST(DocumentProposalPayloadV1::lengthHint(words, kind), "hint");
    }

    void documentLengthOptions()
    {
        QCOMPARE(DocumentProposalPayloadV1::lengthOptions(900), (QList<int> { 400, 900, 1500, 3000 }));
        QCOMPARE(DocumentProposalPayloadV1::lengthOptions(1200), (QList<int> { 400, 900, 1200, 1500, 3000 }));
        QCOMPARE(DocumentProposalPayloadV1::lengthOptions(50), (QList<int> { 50, 400, 900, 1500, 3000 }));
    }

    // ---- manuscript -----------------------------------------------------------------------------

    void manuscriptSkipsUnusableChanges()
    {
        const auto payload = ManuscriptEditProposalPayloadV1::fromJson(writingJson(
            "{'proposalId': 'm1', 'artifactId': 'a1', 'documentTitle': 'The Lighthouse',"
            " 'changes': [3, {'operation': 'rewrite', 'summary': 'x'}, {'operation': 'add', 'summary': 'Add a prologue', 'body': '# Prologue'},"
            "             {'summary': 'no operation'}, {'operation': 'retitle'},"
            "             {'operation': 'reorder', 'summary': 'Move chapter 3', 'slug': 'c3', 'toIndex': 2.9}]}"));
        QVERIFY(payload);
        QCOMPARE(payload->changes.size(), 2);
        QCOMPARE(payload->changes.at(0).operation, ManuscriptChangeOperation::add);
        QVERIFY(payload->changes.at(0).hasPreview());
        QCOMPARE(payload->changes.at(1).toIndex, 2);
        QVERIFY(!payload->summary);
        QCOMPARE(payload->toJson().toJson(),
                 writingBytes("{'proposalId':'m1','artifactId':'a1','documentTitle':'The Lighthouse','changes':["
                              "{'operation':'add','summary':'Add a prologue','body':'# Prologue'},"
                              "{'operation':'reorder','summary':'Move chapter 3','slug':'c3','toIndex':2}]}"));
    }

    void manuscriptReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("changes");
        const QString ids = QStringLiteral("'proposalId': 'm', 'artifactId': 'a', 'documentTitle': 'D'");
        QTest::newRow("no changes") << "{" + ids + "}" << true << 0;
        QTest::newRow("changes not a list") << "{" + ids + ", 'changes': {'operation': 'add'}}" << true << 0;
        QTest::newRow("no artifact") << "{'proposalId': 'm', 'documentTitle': 'D'}" << false << 0;
        QTest::newRow("null title") << "{'proposalId': 'm', 'artifactId': 'a', 'documentTitle': null}" << false << 0;
        QTest::newRow("title of another type") << "{'proposalId': 'm', 'artifactId': 'a', 'documentTitle': 4}" << false << 0;
        QTest::newRow("summary of another type") << "{" + ids + ", 'summary': 1}" << false << 0;
        QTest::newRow("toIndex as text fails the whole read")
            << "{" + ids + ", 'changes': [{'operation': 'reorder', 'summary': 's', 'toIndex': '2'}]}" << false << 0;
        QTest::newRow("operation of another type fails the whole read")
            << "{" + ids + ", 'changes': [{'operation': 1, 'summary': 's'}]}" << false << 0;
        QTest::newRow("negative toIndex cut toward zero")
            << "{" + ids + ", 'changes': [{'operation': 'reorder', 'summary': 's', 'toIndex': -1.5}]}" << true << 1;
    }

    void manuscriptReading()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        const auto payload = ManuscriptEditProposalPayloadV1::fromJson(writingJson(json.toUtf8().constData()));
        QCOMPARE(bool(payload), readable);
        if (payload)
            QTEST(int(payload->changes.size()), "changes");
        if (payload && !payload->changes.isEmpty())
            QCOMPARE(payload->changes.first().toIndex, -1);
    }

    void manuscriptKeepsAnEmptySummaryAndBlankBodiesHaveNoPreview()
    {
        const auto payload = ManuscriptEditProposalPayloadV1::fromJson(writingJson(
            "{'proposalId': 'm', 'artifactId': 'a', 'documentTitle': 'D', 'summary': '',"
            " 'changes': [{'operation': 'remove', 'summary': 'Drop the epilogue', 'body': '   '}]}"));
        QVERIFY(payload);
        QVERIFY(!payload->changes.first().hasPreview());
        QCOMPARE(payload->toJson().toJson(),
                 writingBytes("{'proposalId':'m','artifactId':'a','documentTitle':'D','changes':["
                              "{'operation':'remove','summary':'Drop the epilogue','body':'   '}],'summary':''}"));
        for (const ManuscriptChangeOperation operation : { ManuscriptChangeOperation::add, ManuscriptChangeOperation::replace,
                                                           ManuscriptChangeOperation::retitle, ManuscriptChangeOperation::remove,
                                                           ManuscriptChangeOperation::reorder })
            QCOMPARE(fromWire<ManuscriptChangeOperation>(toWire(operation)), operation);
        QVERIFY(!fromWire<ManuscriptChangeOperation>(QStringLiteral("Add")));
    }

    // ---- story ----------------------------------------------------------------------------------

    void storyReadsTheLeastPayload()
    {
        const auto payload = StoryProjectProposalPayloadV1::fromJson(writingJson("{'proposalId': 's1', 'title': ''}"));
        QVERIFY(payload);
        QCOMPARE(payload->workKind, StoryWorkKind::story);
        QVERIFY(payload->chapterPlan.isEmpty());
        QVERIFY(!payload->cadence && !payload->targetDate);
        QCOMPARE(payload->toJson().toJson(),
                 writingBytes("{'proposalId':'s1','workKind':'story','title':'','premise':'','characters':'','setting':'',"
                              "'visualStyle':'','chapterPlan':[]}"));
    }

    void storyReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("no id") << "{'title': 't'}" << false;
        QTest::newRow("null title") << "{'proposalId': 's', 'title': null}" << false;
        QTest::newRow("title of another type") << "{'proposalId': 's', 'title': 5}" << false;
        QTest::newRow("premise of another type") << "{'proposalId': 's', 'title': 't', 'premise': []}" << false;
        QTest::newRow("kind of another type") << "{'proposalId': 's', 'title': 't', 'workKind': 2}" << false;
        QTest::newRow("chapter plan not a list") << "{'proposalId': 's', 'title': 't', 'chapterPlan': 'one'}" << true;
    }

    void storyReading()
    {
        QFETCH(QString, json);
        QTEST(bool(StoryProjectProposalPayloadV1::fromJson(writingJson(json.toUtf8().constData()))), "readable");
    }

    void storyWritesEveryKey()
    {
        const auto payload = StoryProjectProposalPayloadV1::fromJson(writingJson(
            "{'proposalId': 's1', 'workKind': 'novel', 'title': ' Tides ', 'premise': 'p', 'characters': 'c', 'setting': 's',"
            " 'visualStyle': 'v', 'chapterPlan': ['One', 2, null, 'Two'], 'cadence': '', 'targetDate': '2027-05-01'}"));
        QVERIFY(payload);
        QCOMPARE(payload->workKind, StoryWorkKind::story);
        QCOMPARE(payload->title, QStringLiteral(" Tides "));
        QCOMPARE(payload->chapterPlan, (QStringList { QStringLiteral("One"), QStringLiteral("Two") }));
        QCOMPARE(payload->cadence, QString());
        QCOMPARE(payload->toJson().toJson(),
                 writingBytes("{'proposalId':'s1','workKind':'story','title':' Tides ','premise':'p','characters':'c','setting':'s',"
                              "'visualStyle':'v','chapterPlan':['One','Two'],'targetDate':'2027-05-01'}"));
        for (const StoryWorkKind kind : storyWorkKinds())
            QCOMPARE(storyWorkKindFromWire(toWire(kind)), kind);
        QCOMPARE(blankTitle(StoryWorkKind::comic), QStringLiteral("New comic"));
        QCOMPARE(label(StoryWorkKind::course), QStringLiteral("Course"));
    }

    void storyTargetDateFormat_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "2026-03-05" << "5 Mar 2026";
        QTest::newRow("date-time") << "2026-12-31T10:00:00" << "31 Dec 2026";
        QTest::newRow("unreadable kept") << "next spring" << "next spring";
        QTest::newRow("blank") << "   " << "";
    }

    void storyTargetDateFormat()
    {
        QFETCH(QString, stored);
        QTEST(story_target_date::format(stored), "shown");
        QCOMPARE(story_target_date::format(std::nullopt), QString());
    }

    void storyTargetDateStore()
    {
        QCOMPARE(story_target_date::store(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
        QCOMPARE(story_target_date::store(QDate(987, 11, 20)), QStringLiteral("0987-11-20"));
    }

    void storyPickerRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("initial");
        const QDate today(2026, 6, 10);
        QTest::newRow("future date opens on it") << "2027-02-01" << QDate(2027, 2, 1);
        QTest::newRow("past date opens on today") << "2025-01-01" << today;
        QTest::newRow("blank opens on today") << "" << today;
        QTest::newRow("unreadable opens on today") << "soon" << today;
        QTest::newRow("beyond the last date opens on the last") << "2040-01-01" << QDate(2031, 1, 1);
    }

    void storyPickerRange()
    {
        QFETCH(QString, stored);
        const auto range = story_target_date::pickerRange(stored, QDate(2026, 6, 10));
        QCOMPARE(range.first, QDate(2026, 6, 10));
        QCOMPARE(range.last, QDate(2031, 1, 1));
        QTEST(range.initial, "initial");
        QVERIFY(range.first <= range.initial && range.initial <= range.last);
    }
};

QUENBY_TEST(WritingProposalPayloadsTest)

#include "writing_proposal_payloads_test.moc"
