#include "test_registry.h"

#include "models/action_ref.h"
#include "utils/conversation_handoff.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

namespace {

// The parameters of a link as the router hands them over (decoded; "+" is a space).
QUrlQuery conversationLinkQuery(const QString& link)
{
    QString query = link.section(QLatin1Char('?'), 1);
    query.replace(QLatin1Char('+'), QStringLiteral("%20"));
    return QUrlQuery(query);
}

ConversationAbout conversationAboutOf(const char* node, const char* itemId, std::optional<QString> verb = {},
                                      std::optional<QString> thing = {})
{
    return ConversationAbout { QString::fromUtf8(itemId), QString::fromUtf8(node), std::move(verb), std::move(thing) };
}

} // namespace

class ConversationLinkTest : public QObject {
    Q_OBJECT

private slots:
    // The written link, and the about block and reference read back from its parameters.
    void linksRoundTrip_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("from");
        QTest::addColumn<std::optional<ConversationAbout>>("about");
        QTest::addColumn<std::optional<ConversationReference>>("reference");
        QTest::addColumn<QString>("link");
        const std::optional<ConversationAbout> none;
        const std::optional<ConversationReference> noRef;
        QTest::newRow("message only") << "Hi there" << "" << none << noRef << "/conversation/new?query=Hi+there";
        QTest::newRow("empty message") << "" << "" << none << noRef << "/conversation/new?query=";
        QTest::newRow("from and an item in an area")
            << "Move it" << "/calendar" << std::optional(conversationAboutOf("ops.calendar", "e 1")) << noRef
            << "/conversation/new?from=%2Fcalendar&query=Move+it&about=ops.calendar%3Ae+1";
        QTest::newRow("item without an area") << "x" << "" << std::optional(conversationAboutOf("", "e1")) << noRef
                                              << "/conversation/new?query=x&about=%3Ae1";
        QTest::newRow("area without an item") << "x" << "" << std::optional(conversationAboutOf("ops.calendar", "")) << noRef
                                              << "/conversation/new?query=x&node=ops.calendar";
        QTest::newRow("action and reference")
            << "a&b=c" << "" << std::optional(conversationAboutOf("", "e1", QStringLiteral("propose"), QStringLiteral("event")))
            << std::optional(ConversationReference { .kind = "sheet_proposal", .refKey = "p:1", .label = "Q3 plan" })
            << "/conversation/new?query=a%26b%3Dc&ref=sheet_proposal%3Ap%3A1&refLabel=Q3+plan&about=%3Ae1&action=propose%3Aevent";
    }
    void linksRoundTrip()
    {
        QFETCH(QString, message);
        QFETCH(QString, from);
        QFETCH(std::optional<ConversationAbout>, about);
        QFETCH(std::optional<ConversationReference>, reference);
        QFETCH(QString, link);
        const QString written = conversationLink(message, { .about = about, .from = from, .reference = reference });
        QCOMPARE(written, link);

        const QUrlQuery query = conversationLinkQuery(written);
        auto param = [&query](const char* key) { return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
        QCOMPARE(param("query"), message);
        QCOMPARE(param("from"), from);
        QCOMPARE(ConversationAbout::tryParseParams(param("about"), param("action"), param("node")), about);
        const std::optional<ConversationReference> read = conversationLinkReference(param("ref"), param("refLabel"));
        QCOMPARE(read.has_value(), reference.has_value());
        if (read) {
            QCOMPARE(read->kind, reference->kind);
            QCOMPARE(read->refKey, reference->refKey);
            QCOMPARE(read->label, reference->label);
        }
    }

    void existingConversationsAndThePanel()
    {
        QCOMPARE(openConversationLink(QStringLiteral("c1")), QStringLiteral("/conversation/c1"));
        QCOMPARE(openConversationLink(QStringLiteral("a/b c"), true), QStringLiteral("/conversation/a%2Fb%20c?panel=artifact"));
        QCOMPARE(openConversationLink(QStringLiteral("it's(1)!")), QStringLiteral("/conversation/it's(1)!"));
        QVERIFY(conversationPanelRequested(QStringLiteral("artifact")));
        QVERIFY(!conversationPanelRequested(QStringLiteral("Artifact")));
        QVERIFY(!conversationPanelRequested({}));
    }

    void aboutFromAnAction()
    {
        auto action = [](const char* text) {
            return ActionRef::tryParse(QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object()).value();
        };
        const auto paired = ConversationAbout::fromActionRef(
            action("{'verb':'reschedule','item':{'kind':'task','id':'e1','itemId':'x','node':'n'},"
                   "'pair':{'verb':'propose','thing':'event'},'target':{'kind':'route','route':'/x'}}"));
        QCOMPARE(paired, std::optional(conversationAboutOf("", "e1", QStringLiteral("propose"), QStringLiteral("event"))));
        const auto unpaired = ConversationAbout::fromActionRef(
            action("{'verb':'open','thing':'event','item':{'kind':'calendar_event','id':'e1'},'target':{'kind':'route','route':'/x'}}"));
        QCOMPARE(unpaired, std::optional(conversationAboutOf("", "e1")));
        QVERIFY(!ConversationAbout::fromActionRef(
            action("{'verb':'open','item':{'kind':'calendar_event','id':''},'target':{'kind':'route','route':'/x'}}")));
        QVERIFY(!ConversationAbout::fromActionRef(action("{'verb':'open','target':{'kind':'route','route':'/x'}}")));

        // Verb and thing travel together or not at all.
        QCOMPARE(conversationAboutOf("n", "e1", QStringLiteral("propose")).toJson().toJson(), QByteArray(R"({"itemId":"e1","node":"n"})"));
        QCOMPARE(conversationAboutOf("", "", QStringLiteral("a"), QStringLiteral("b")).toJson().toJson(),
                 QByteArray(R"({"verb":"a","thing":"b"})"));
    }
};

QUENBY_TEST(ConversationLinkTest)

#include "conversation_link_test.moc"
