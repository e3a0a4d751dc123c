#include "test_registry.h"

#include "models/home/briefing_card_readers.h"

#include <QJsonDocument>
#include <QTest>

namespace {

HomeWidget readerCard(const QString& id, const char* metadataJson)
{
    HomeWidget card { .id = id, .title = QStringLiteral("Own title") };
    if (*metadataJson)
        card.metadata = QJsonDocument::fromJson(metadataJson).object();
    return card;
}

} // namespace

// What the briefing reads of a card's metadata: module, subject, whether it offers reports, its title.
class BriefingReadersTest : public QObject {
    Q_OBJECT
private slots:
    void readers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("fromShape");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("subject");     // "-" for none
        QTest::addColumn<QString>("subjectName"); // "-" for none
        QTest::addColumn<bool>("digest");
        QTest::addColumn<QString>("title");

        QTest::newRow("shape id with dots and dashes")
            << "card-1" << R"({"shapeId":"a.b-c"})" << "b_c" << "b_c" << "-" << "-" << false << "Own title";
        QTest::newRow("no shape id: the id unchanged")
            << "news.watch-x" << R"({})" << "news.watch-x" << "news.watch-x" << "-" << "-" << false << "Own title";
        QTest::newRow("shape id without a dot")
            << "x" << R"({"shapeId":"reviews-queue"})" << "reviews_queue" << "reviews_queue" << "-" << "-" << false
            << "Reviews to respond to";
        QTest::newRow("explicit module offers a digest")
            << "x" << R"({"module":"inbox","shapeId":"owner.tasks"})" << "tasks" << "inbox" << "-" << "-" << true
            << "Overdue tasks";
        QTest::newRow("blank module: kept, but no digest")
            << "x" << R"({"module":" "})" << "x" << " " << "-" << "-" << false << "Own title";
        QTest::newRow("subject-bound card offers a digest")
            << "x" << R"({"widgetInstance":{"subjectId":"s-1"},"subject":{"name":"Acme"}})" << "x" << "x" << "s-1"
            << "Acme" << true << "Own title";
        QTest::newRow("goals never offers one, named")
            << "x" << R"({"module":"goals","widgetInstance":{"subjectId":"s-1"}})" << "x" << "goals" << "s-1" << "-"
            << false << "Own title";
        QTest::newRow("goals never offers one, derived")
            << "x" << R"({"shapeId":"owner.goals","widgetInstance":{"subjectId":"s-1"}})" << "goals" << "goals"
            << "s-1" << "-" << false << "Own title";
        QTest::newRow("empty and mistyped subject parts")
            << "x" << R"({"widgetInstance":{"subjectId":""},"subject":{"name":7}})" << "x" << "x" << "-" << "-"
            << false << "Own title";
        QTest::newRow("no metadata") << "tasks" << "" << "tasks" << "tasks" << "-" << "-" << false << "Overdue tasks";
    }
    void readers()
    {
        QFETCH(QString, id);
        QFETCH(QString, metadata);
        QFETCH(QString, fromShape);
        QFETCH(QString, module);
        QFETCH(QString, subject);
        QFETCH(QString, subjectName);
        QFETCH(bool, digest);
        QFETCH(QString, title);
        const HomeWidget card = readerCard(id, metadata.toUtf8().constData());
        QCOMPARE(moduleIdFromShapeId(card), fromShape);
        QCOMPARE(readModuleId(card), module);
        QCOMPARE(readSubjectId(card).value_or(QStringLiteral("-")), subject);
        QCOMPARE(readSubjectName(card).value_or(QStringLiteral("-")), subjectName);
        QCOMPARE(widgetHasModuleActivityDigest(card), digest);
        QCOMPARE(briefingTitleFor(card), title);
    }
};

QUENBY_TEST(BriefingReadersTest)
#include "briefing_readers_test.moc"
