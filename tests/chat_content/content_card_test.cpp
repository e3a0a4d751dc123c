#include "content_card_test.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/chat/content_message_card.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

QJsonObject cardJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

const QDateTime kCardCreated(QDate(2025, 3, 5), QTime(9, 7), Qt::UTC);

// The shown part of the card with this object name (replaced parts wait for deletion hidden).
QWidget* cardPart(QWidget* card, const QString& name)
{
    for (QWidget* w : card->findChildren<QWidget*>(name))
        if (w->isVisibleTo(card))
            return w;
    return nullptr;
}

QStringList cardLabelTexts(QWidget* root)
{
    QStringList texts;
    if (!root)
        return texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            texts << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    return texts;
}

struct CardOpened {
    QList<QUrl> urls;
};

} // namespace

void ContentCardTest::init()
{
    ActiveTheme::instance().setDark(false, false);
}

void ContentCardTest::cleanup()
{
    UrlLauncher::setHandler({});
}

void ContentCardTest::headerStripOpensDecisionsOnlyWhenThereAreSome()
{
    // No source, no score and a date that does not parse, but decisions: a strip without a meta row.
    ContentMessageCard card(QStringLiteral("Body text"), cardJson(R"({
        "publishedAt": "not a date",
        "matchedMandateIds": ["m1", "m2"],
        "matchedMandateConditions": [{"id": "m1", "condition": "Competitor changes prices"}]
    })"), kCardCreated);
    QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
    QWidget* header = cardPart(&card, QStringLiteral("contentCardHeader"));
    QVERIFY(header);
    QVERIFY(!cardPart(&card, QStringLiteral("contentCardMetaRow")));
    QVERIFY(!cardPart(&card, QStringLiteral("contentCardDecisionsChevron")));
    QVERIFY(!cardPart(&card, QStringLiteral("contentCardDecisionList")));

    testing_kit::click(header);
    QVERIFY(card.decisionsOpen());
    QWidget* list = cardPart(&card, QStringLiteral("contentCardDecisionList"));
    QVERIFY(list);
    QCOMPARE(cardLabelTexts(list), QStringList({ "\u2022", "Competitor changes prices", "\u2022", "m2" }));

    testing_kit::click(cardPart(&card, QStringLiteral("contentCardHeader")));
    QVERIFY(!card.decisionsOpen());
    QVERIFY(!cardPart(&card, QStringLiteral("contentCardDecisionList")));

    // Without decisions the strip does not react.
    ContentMessageCard plain(QStringLiteral("Body"), cardJson(R"({"sourceName": "Herald", "relevanceScore": "7.5"})"), kCardCreated);
    QVERIFY(testing_kit::showAt(&plain, QSize(520, 300)));
    QCOMPARE(cardPart(&plain, QStringLiteral("contentCardHeader"))->cursor().shape(), Qt::ArrowCursor);
    testing_kit::click(cardPart(&plain, QStringLiteral("contentCardHeader")));
    QVERIFY(!plain.decisionsOpen());
    QVERIFY(cardPart(&plain, QStringLiteral("contentCardScore")));
    QCOMPARE(cardPart(&plain, QStringLiteral("contentCardScore"))->accessibleName(), QStringLiteral("7.5 / 10"));
    QCOMPARE(cardPart(&plain, QStringLiteral("contentCardDate"))->accessibleName(), QStringLiteral("Mar 5, 2025, 9:07 AM"));

    // No source, score, date or decisions: no strip at all.
    ContentMessageCard bare(QStringLiteral("Body"), cardJson(R"({"publishedAt": "x"})"), kCardCreated);
    QVERIFY(!cardPart(&bare, QStringLiteral("contentCardHeader")));
}

void ContentCardTest::chevronNamesTheDecisionCount()
{
    ContentMessageCard card(QStringLiteral("Body"), cardJson(R"({
        "sourceName": "Herald",
        "matchedMandateIds": ["a", "b"],
        "mandateReasonings": [{"id": "b", "reasoning": " Direct mention "}]
    })"), kCardCreated);
    QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
    QCOMPARE(cardPart(&card, QStringLiteral("contentCardDecisionsChevron"))->accessibleName(),
        QStringLiteral("Show matched decisions (2)"));
    testing_kit::click(cardPart(&card, QStringLiteral("contentCardDecisionsChevron")));
    QCOMPARE(cardPart(&card, QStringLiteral("contentCardDecisionsChevron"))->accessibleName(),
        QStringLiteral("Hide matched decisions"));
    QVERIFY(cardLabelTexts(cardPart(&card, QStringLiteral("contentCardDecisionList"))).contains("Direct mention"));
}

void ContentCardTest::sectionsToggleAndKeepTheirFlagsForNewInputs()
{
    const QJsonObject all = cardJson(R"({
        "principalSummary": "Principal",
        "smartBrevitySummary": "Brevity",
        "personalSynthesis": "Synthesis"
    })");
    ContentMessageCard card(QStringLiteral("Body"), all, kCardCreated);
    QVERIFY(testing_kit::showAt(&card, QSize(520, 600)));
    QCOMPARE(cardLabelTexts(cardPart(&card, QStringLiteral("contentCardLead"))), QStringList({ "Principal" }));
    QCOMPARE(cardPart(&card, QStringLiteral("contentCardExtendedChevron"))->accessibleName(), QStringLiteral("Show extended summary"));
    QCOMPARE(cardPart(&card, QStringLiteral("contentCardWhyChevron"))->accessibleName(), QStringLiteral("Show why this matters"));
    QVERIFY(!cardPart(&card, QStringLiteral("contentCardExtendedBody")));

    testing_kit::click(cardPart(&card, QStringLiteral("contentCardExtendedRow")));
    QVERIFY(card.extendedSummaryOpen());
    QCOMPARE(cardLabelTexts(cardPart(&card, QStringLiteral("contentCardExtendedBody"))), QStringList({ "Brevity" }));
    QCOMPARE(cardPart(&card, QStringLiteral("contentCardExtendedChevron"))->accessibleName(), QStringLiteral("Hide extended summary"));
    testing_kit::click(cardPart(&card, QStringLiteral("contentCardWhyRow")));
    QCOMPARE(cardLabelTexts(cardPart(&card, QStringLiteral("contentCardWhyBody"))), QStringList({ "Synthesis" }));
    QCOMPARE(cardPart(&card, QStringLiteral("contentCardWhyChevron"))->accessibleName(), QStringLiteral("Hide why this matters"));

    // New inputs keep the flags; a new card starts closed.
    card.setInputs(QStringLiteral("Other"), all, kCardCreated);
    QVERIFY(card.extendedSummaryOpen() && card.whyThisMattersOpen());
    QVERIFY(cardPart(&card, QStringLiteral("contentCardWhyBody")));
    ContentMessageCard fresh(QStringLiteral("Body"), all, kCardCreated);
    QVERIFY(!fresh.extendedSummaryOpen() && !fresh.whyThisMattersOpen() && !fresh.decisionsOpen());

    // Only a synthesis: it is the lead and neither section shows.
    ContentMessageCard lone(QStringLiteral("Body"), cardJson(R"({"relevanceReason": "Reason"})"), kCardCreated);
    QCOMPARE(cardLabelTexts(cardPart(&lone, QStringLiteral("contentCardLead"))), QStringList({ "Reason" }));
    QVERIFY(!cardPart(&lone, QStringLiteral("contentCardExtended")) && !cardPart(&lone, QStringLiteral("contentCardWhy")));
}

void ContentCardTest::linksOpenTaggedThroughTheLauncher()
{
    CardOpened opened;
    UrlLauncher::setHandler([&opened](const QUrl& url) {
        opened.urls << url;
        return true;
    });
    ContentMessageCard card(QString(), cardJson(R"({
        "platform": "news", "sourceName": "Herald", "sourceUrl": "https://news.example/story",
        "articleHeadline": "Rates cut again"
    })"), kCardCreated);
    QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
    QVERIFY(cardPart(&card, QStringLiteral("contentCardPlatformIcon")));
    testing_kit::click(cardPart(&card, QStringLiteral("contentCardSourceName")));
    testing_kit::click(cardPart(&card, QStringLiteral("contentCardHeadline")));
    QCOMPARE(opened.urls.size(), 2);
    for (const QUrl& url : opened.urls) {
        QCOMPARE(url.host(), QStringLiteral("news.example"));
        QVERIFY2(url.query().contains(QStringLiteral("utm_source=")), qPrintable(url.toString()));
    }

    // Without a link nothing is clickable; a launcher that throws is swallowed.
    UrlLauncher::setHandler([](const QUrl&) -> bool { throw std::runtime_error("refused"); });
    ContentMessageCard unlinked(QString(), cardJson(R"({"platform": "news", "sourceName": "Herald", "articleHeadline": "H"})"), kCardCreated);
    QVERIFY(testing_kit::showAt(&unlinked, QSize(520, 300)));
    QCOMPARE(cardPart(&unlinked, QStringLiteral("contentCardHeadline"))->cursor().shape(), Qt::ArrowCursor);
    testing_kit::click(cardPart(&unlinked, QStringLiteral("contentCardSourceName")));
    content_card::launch(QStringLiteral("https://x.example/a"));
    content_card::launch(QStringLiteral("not a link at all"));
}

void ContentCardTest::storyUpdatesNeverShowTheMessageText()
{
    // A post detected from tweetText alone: the quote, no platform icon, no message text.
    ContentMessageCard post(QStringLiteral("Message text"), cardJson(R"({
        "sourceName": "@acme", "tweetText": "Shipping today", "tweetAuthorHandle": "acme",
        "replyContext": {"author": "bob", "text": "When is it out?"}
    })"), kCardCreated);
    QVERIFY(testing_kit::showAt(&post, QSize(520, 500)));
    QVERIFY(cardPart(&post, QStringLiteral("contentCardPostQuote")));
    QVERIFY(!cardPart(&post, QStringLiteral("contentCardPlatformIcon")));
    QVERIFY(!cardPart(&post, QStringLiteral("contentCardBody")));
    const QStringList quote = cardLabelTexts(cardPart(&post, QStringLiteral("contentCardPostQuote")));
    QCOMPARE(quote, QStringList({ "Replying to @bob", "@acme", "Shipping today" }));
    QWidget* reply = cardPart(&post, QStringLiteral("contentCardReplyText"));
    QVERIFY(reply);
    QCOMPARE(reply->accessibleName(), QStringLiteral("When is it out?"));
    const int oneLine = reply->heightForWidth(400);

    // A long reply stops at three lines.
    QString longReply;
    for (int i = 0; i < 60; ++i)
        longReply += QStringLiteral("word%1 ").arg(i);
    QJsonObject longMeta = cardJson(R"({"tweetText": "t"})");
    longMeta.insert(QStringLiteral("replyContext"), QJsonObject { { QStringLiteral("text"), longReply } });
    ContentMessageCard longPost(QString(), longMeta, kCardCreated);
    QVERIFY(testing_kit::showAt(&longPost, QSize(400, 500)));
    QWidget* clamped = cardPart(&longPost, QStringLiteral("contentCardReplyText"));
    QCOMPARE(clamped->heightForWidth(200), 3 * oneLine);
    // Without an author the reply box has no "Replying to" line.
    QVERIFY(!cardLabelTexts(cardPart(&longPost, QStringLiteral("contentCardPostQuote"))).join(' ').contains(QStringLiteral("Replying to")));

    // A professional-network item: only the first meaningful line of its brevity summary.
    ContentMessageCard item(QStringLiteral("Message text"), cardJson(R"({
        "platform": "linkedin", "smartBrevitySummary": "## Article: Hiring spree\nMore detail"
    })"), kCardCreated);
    QVERIFY(testing_kit::showAt(&item, QSize(520, 400)));
    QVERIFY(!cardPart(&item, QStringLiteral("contentCardBody")));
    QCOMPARE(cardLabelTexts(cardPart(&item, QStringLiteral("contentCardSourceMaterial"))), QStringList({ "Hiring spree" }));

    // Anything else shows the message text.
    ContentMessageCard plain(QStringLiteral("Message text"), QJsonObject(), kCardCreated);
    QVERIFY(cardPart(&plain, QStringLiteral("contentCardBody")));
    QVERIFY(!cardPart(&plain, QStringLiteral("contentCardSourceMaterial")));
}

QUENBY_TEST(ContentCardTest)
