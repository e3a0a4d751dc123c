#include "test_registry.h"

#include "models/proposals/presentation_edit_proposal_payload_v1.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace presentation_edit;

namespace {

std::optional<PresentationEditProposalPayloadV1> deckEditRead(const QByteArray& json)
{
    return PresentationEditProposalPayloadV1::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace

class PresentationEditProposalTest : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesOnlyTheFourKeys()
    {
        const auto payload = deckEditRead(R"({"artifactId":"d1","operation":"reorder","slideIndex":1.9,"toIndex":null,
            "proposalIndexId":"p","summary":"s","reasoning":"r","before":{"heading":"Intro","bulletCount":3},"after":"x"})");
        QVERIFY(payload);
        QCOMPARE(payload->slideIndex, std::optional<qint64>(1));
        QVERIFY(!payload->after);
        QCOMPARE(payload->before->heading, std::optional<QString>("Intro"));
        QCOMPARE(payload->toOrderedJson().toJson(), QByteArray(R"({"artifactId":"d1","operation":"reorder","slideIndex":1,"toIndex":null})"));
    }

    void rejectsMissingOrMistypedKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("capital Add") << QByteArray(R"({"artifactId":"d","operation":"Add","proposalIndexId":"p"})");
        QTest::newRow("move") << QByteArray(R"({"artifactId":"d","operation":"move","proposalIndexId":"p"})");
        QTest::newRow("no artifact") << QByteArray(R"({"operation":"add","proposalIndexId":"p"})");
        QTest::newRow("no index id") << QByteArray(R"({"artifactId":"d","operation":"add"})");
        QTest::newRow("string position") << QByteArray(R"({"artifactId":"d","operation":"add","proposalIndexId":"p","slideIndex":"2"})");
        QTest::newRow("number summary") << QByteArray(R"({"artifactId":"d","operation":"add","proposalIndexId":"p","summary":2})");
        QTest::newRow("number heading") << QByteArray(R"({"artifactId":"d","operation":"add","proposalIndexId":"p","after":{"heading":5}})");
    }
    void rejectsMissingOrMistypedKeys()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!deckEditRead(json));
    }

    void wording_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("slide");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("hero");
        QTest::addColumn<QString>("sentence");
        const QByteArray add = R"({"artifactId":"d","operation":"add","proposalIndexId":"p"})";
        QTest::newRow("add at end") << add << "" << "" << "New slide" << "Adding a new slide at the end.";
        QTest::newRow("add typed 3") << add << "3" << "" << "New slide" << "Adding a new slide at position 3.";
        QTest::newRow("add typed 0") << add << "0" << "" << "New slide" << "Adding a new slide at the end.";
        QTest::newRow("add with heading") << QByteArray(R"({"artifactId":"d","operation":"add","proposalIndexId":"p","after":{"heading":" Offer "}})")
                                          << "2" << "" << "Offer" << "Adding a slide: \"Offer\" at position 2.";
        QTest::newRow("replace") << QByteArray(R"({"artifactId":"d","operation":"replace","proposalIndexId":"p","slideIndex":3,"before":{"heading":"Old"}})")
                                 << "4" << "" << "Updated slide" << "Replacing slide 4 (\"Old\") with new content.";
        QTest::newRow("remove blank heading") << QByteArray(R"({"artifactId":"d","operation":"remove","proposalIndexId":"p","slideIndex":0,"before":{"heading":"  "}})")
                                              << "1" << "" << "Remove slide" << "Removing slide 1.";
        const QByteArray move = R"({"artifactId":"d","operation":"reorder","proposalIndexId":"p","slideIndex":1,"before":{"heading":"Intro"}})";
        QTest::newRow("move, no target") << move << "2" << "" << "Intro" << "Moving slide 2 (\"Intro\").";
        QTest::newRow("move to 5") << move << "2" << "5" << "Intro" << "Moving slide 2 (\"Intro\") to position 5.";
        QTest::newRow("move, no slide") << QByteArray(R"({"artifactId":"d","operation":"reorder","proposalIndexId":"p"})") << "" << "1"
                                        << "Move slide" << "Moving the slide to position 1.";
    }
    void wording()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, slide);
        QFETCH(QString, to);
        const auto payload = deckEditRead(json);
        QVERIFY(payload);
        QTEST(heroTitle(*payload), "hero");
        QTEST(changeDescription(*payload, presentation_edit::parsePosition(slide), presentation_edit::parsePosition(to)), "sentence");
    }

    void parsePosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("position"); // -1: none
        QTest::newRow("blank") << "  " << qint64(-1);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("one") << " 1 " << qint64(0);
        QTest::newRow("large") << "250" << qint64(249);
        QTest::newRow("words") << "three" << qint64(-1);
        QTest::newRow("too large") << "99999999999999999999" << qint64(-1);
    }
    void parsePosition()
    {
        QFETCH(QString, text);
        QFETCH(qint64, position);
        QCOMPARE(presentation_edit::parsePosition(text), position < 0 ? std::nullopt : std::optional<qint64>(position));
    }
};

QUENBY_TEST(PresentationEditProposalTest)
#include "presentation_edit_proposal_test.moc"
