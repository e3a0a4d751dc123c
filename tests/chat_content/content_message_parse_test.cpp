#include "content_message_parse_test.h"
#include "test_registry.h"

#include "widgets/chat/content_message_parse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A null QString stands for "none" in the tables.
QString chatContentOpt(const std::optional<QString>& value)
{
    return value ? *value : QString();
}

QJsonObject chatContentJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

void ContentMessageParseTest::extractsMarkers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("why");
    const QString none;

    QTest::newRow("plain text is kept, trailing blanks dropped")
        << "Hello\n\nworld\n\n  \n" << "Hello\n\nworld" << none << none << none;
    QTest::newRow("post lead marker and tweet-from line")
        << "**Tweet Added**\n\n**Tweet from @acme_co**\nFirst line\nSecond line"
        << "First line\nSecond line" << "@acme_co" << none << none;
    QTest::newRow("lead marker is case-sensitive")
        << "**tweet added**\nBody" << "**tweet added**\nBody" << none << none << none;
    QTest::newRow("lead marker only at the start")
        << "Body\n**News Article Added**" << "Body\n**News Article Added**" << none << none << none;
    QTest::newRow("source line after tweet-from replaces it")
        << "**Tweet from @a**\n**Source**: Daily Wire  \nText" << "Text" << "Daily Wire" << none << none;
    QTest::newRow("tweet-from after source leaves it")
        << "**source** Herald\n**Tweet from @b** (reply)\nText" << "Text" << "Herald" << none << none;
    QTest::newRow("relevance reason first, then why appended")
        << "Body\n**Relevance**: 8/10 - Big competitor move\n**Why This Matters**: Pricing pressure"
        << "Body" << none << none << "Big competitor move Pricing pressure";
    QTest::newRow("relevance after why contributes nothing")
        << "Body\n**Why This Matters**: First\n**Relevance**: 9 / 10 \u2014 ignored" << "Body" << none << none << "First";
    QTest::newRow("relevance without reason is removed")
        << "Body\n**Relevance**: 7/10" << "Body" << none << none << none;
    QTest::newRow("relevance with a decimal score stays")
        << "Body\n**Relevance**: 7.5/10" << "Body\n**Relevance**: 7.5/10" << none << none << none;
    QTest::newRow("why block runs to the first blank line")
        << "Intro\n**Why This Matters**: One\ntwo\n  three  \n\nAfter" << "Intro\nAfter" << none << none << "One two three";
    QTest::newRow("context line is a why line; a URL line ends the block")
        << "Intro\n**Context**: Ctx\nmore\n**URL**: https://a.example/x\nTail"
        << "Intro\nTail" << none << "https://a.example/x" << "Ctx more";
    QTest::newRow("bare link inside the why block ends it")
        << "Intro\n**Why this matters** reason\nhttps://b.example/y" << "Intro" << none << "https://b.example/y" << "reason";
    QTest::newRow("bare link on the last line")
        << "Body\nhttps://c.example/z" << "Body" << none << "https://c.example/z" << none;
    QTest::newRow("bare link on the second-to-last line")
        << "Body\nhttps://c.example/z\nEnd" << "Body\nEnd" << none << "https://c.example/z" << none;
    QTest::newRow("URL line wins over a later bare link, which is dropped anyway")
        << "Body\n**URL**: https://u.example/1\nhttps://u.example/2" << "Body" << none << "https://u.example/1" << none;
    QTest::newRow("bare link further up stays")
        << "https://up.example/a\nOne\nTwo\nThree" << "https://up.example/a\nOne\nTwo\nThree" << none << none << none;
    QTest::newRow("body lines are kept untrimmed inside")
        << "  indented\n- item" << "indented\n- item" << none << none << none;
    QTest::newRow("bare link is case-sensitive")
        << "Body\nHTTPS://X.example" << "Body\nHTTPS://X.example" << none << none << none;
}

void ContentMessageParseTest::extractsMarkers()
{
    QFETCH(QString, text);
    QFETCH(QString, content);
    QFETCH(QString, source);
    QFETCH(QString, link);
    QFETCH(QString, why);
    const ExtractedContentData data = extractContentFromText(text);
    QCOMPARE(data.content, content);
    QCOMPARE(chatContentOpt(data.sourceName), source);
    QCOMPARE(data.sourceName.has_value(), !source.isNull());
    QCOMPARE(chatContentOpt(data.sourceUrl), link);
    QCOMPARE(data.sourceUrl.has_value(), !link.isNull());
    QCOMPARE(chatContentOpt(data.whyThisMatters), why);
    QCOMPARE(data.whyThisMatters.has_value(), !why.isNull());
}

void ContentMessageParseTest::formatsDates_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("expected");
    QTest::newRow("morning") << "2025-03-05T09:07:00" << "Mar 5, 2025, 9:07 AM";
    QTest::newRow("midnight") << "2025-12-31T00:05:00" << "Dec 31, 2025, 12:05 AM";
    QTest::newRow("noon") << "2024-07-01T12:30:00" << "Jul 1, 2024, 12:30 PM";
    QTest::newRow("offset shown at UTC clock") << "2025-03-05T09:07:00+02:00" << "Mar 5, 2025, 7:07 AM";
    QTest::newRow("zulu") << "2025-01-10T23:59:59Z" << "Jan 10, 2025, 11:59 PM";
    QTest::newRow("not a date") << "yesterday" << "";
    QTest::newRow("empty") << "" << "";
}

void ContentMessageParseTest::formatsDates()
{
    QFETCH(QString, iso);
    QFETCH(QString, expected);
    QCOMPARE(content_card::formatDate(iso), expected);
}

void ContentMessageParseTest::scorePillTextAndBands()
{
    QCOMPARE(content_card::scoreText(8), QStringLiteral("8 / 10"));
    QCOMPARE(content_card::scoreText(7.5), QStringLiteral("7.5 / 10"));
    QCOMPARE(content_card::scoreBand(8), ContentScoreBand::high);
    QCOMPARE(content_card::scoreBand(7.5), ContentScoreBand::medium);
    QCOMPARE(content_card::scoreBand(5), ContentScoreBand::medium);
    QCOMPARE(content_card::scoreBand(4.9), ContentScoreBand::low);
    QCOMPARE(content_card::scoreForeground(8, false), QColor::fromRgba(0xFFB91C1C));
    QCOMPARE(content_card::scoreBackground(4.9, true), QColor::fromRgba(0xFF052E16));

    const QDateTime at(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC);
    const auto scoreOf = [&](const char* json) {
        return ContentCardModel::from(QString(), chatContentJson(json), at).score;
    };
    QCOMPARE(scoreOf(R"({"relevanceScore": 8})"), std::optional<double>(8));
    QCOMPARE(scoreOf(R"({"relevanceScore": "7.5"})"), std::optional<double>(7.5));
    QCOMPARE(scoreOf(R"({"relevanceScore": "high"})"), std::nullopt);
    QCOMPARE(scoreOf(R"({"relevanceScore": true})"), std::nullopt);
}

void ContentMessageParseTest::firstMeaningfulLineAndLegacyPost()
{
    using content_card::firstMeaningfulLine;
    QCOMPARE(firstMeaningfulLine(std::nullopt), std::nullopt);
    QCOMPARE(firstMeaningfulLine(QStringLiteral("\n  \n## **Article: Big news**\nrest")), QStringLiteral("Big news"));
    QCOMPARE(firstMeaningfulLine(QStringLiteral("**\n# video :  \nSecond")), QStringLiteral("Second"));
    QCOMPARE(firstMeaningfulLine(QStringLiteral("#\n**")), std::nullopt);

    using content_card::legacyTweetText;
    QCOMPARE(legacyTweetText(QStringLiteral("**Tweet from @x.y** (2h ago)\n\nLine one\nLine two ")),
        QStringLiteral("Line one\nLine two"));
    QCOMPARE(legacyTweetText(QStringLiteral("**tweet FROM @x**\nHi")), QStringLiteral("Hi"));
    QCOMPARE(legacyTweetText(QStringLiteral("**Tweet from @x** Hi")), std::nullopt);
    QCOMPARE(legacyTweetText(QStringLiteral("Hello")), std::nullopt);
}

void ContentMessageParseTest::summariesAreNeverShownTwice_data()
{
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("why");
    QTest::newRow("all three")
        << R"({"principalSummary":"P","smartBrevitySummary":"B","personalSynthesis":"S"})" << "P" << true << true;
    QTest::newRow("synthesis only") << R"({"personalSynthesis":" S "})" << "S" << false << false;
    QTest::newRow("brevity and synthesis") << R"({"smartBrevitySummary":"B","personalSynthesis":"S"})" << "B" << false << true;
    QTest::newRow("relevance reason stands in")
        << R"({"principalSummary":"P","personalSynthesis":"  ","relevanceReason":"R"})" << "P" << false << true;
    QTest::newRow("blank values count as absent") << R"({"principalSummary":"  ","smartBrevitySummary":3})" << QString() << false << false;
}

void ContentMessageParseTest::summariesAreNeverShownTwice()
{
    QFETCH(QString, metadata);
    QFETCH(QString, lead);
    QFETCH(bool, extended);
    QFETCH(bool, why);
    const auto model = ContentCardModel::from(QString(), chatContentJson(metadata.toUtf8().constData()), QDateTime());
    QCOMPARE(chatContentOpt(model.leadText()), lead);
    QCOMPARE(model.showsExtendedSummary(), extended);
    QCOMPARE(model.showsWhyThisMatters(), why);
}

void ContentMessageParseTest::platformsAndStoryKinds_data()
{
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("effective");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("story");
    QTest::newRow("news") << R"({"platform":"news"})" << "news" << "assets/icons/news.svg" << true;
    QTest::newRow("consolidatedFrom when platform is null")
        << R"({"platform":null,"consolidatedFrom":"linkedin"})" << "linkedin" << "assets/icons/linkedin.svg" << true;
    QTest::newRow("post from tweetText, no icon") << R"({"tweetText":"hi"})" << "tweet" << QString() << true;
    QTest::newRow("post from handle key") << R"({"tweet_author_username":"x"})" << "tweet" << QString() << true;
    QTest::newRow("video from thumbnail") << R"({"videoThumbnailUrl":"http://t/x.png"})" << "youtube" << QString() << true;
    QTest::newRow("unknown platform") << R"({"platform":"reddit","tweetText":"x"})" << "reddit" << QString() << false;
    QTest::newRow("nothing") << R"({"tweet":null})" << QString() << QString() << false;
}

void ContentMessageParseTest::platformsAndStoryKinds()
{
    QFETCH(QString, metadata);
    QFETCH(QString, effective);
    QFETCH(QString, icon);
    QFETCH(bool, story);
    const auto model = ContentCardModel::from(QString(), chatContentJson(metadata.toUtf8().constData()), QDateTime());
    QCOMPARE(chatContentOpt(model.effectivePlatform), effective);
    QCOMPARE(chatContentOpt(model.platformIcon), icon);
    QCOMPARE(model.isStoryUpdate(), story);
}

void ContentMessageParseTest::postDetails()
{
    const auto model = ContentCardModel::from(QString(), chatContentJson(R"({
        "tweet": {"text": "  ", "story": " The story "},
        "tweetAuthorHandle": " acme ",
        "tweet_author_username": "ignored",
        "mediaItems": [{"type":"image","url":"http://i/1.png"}, {"type":"VIDEO","url":"http://v"},
                       {"type":"IMAGE","url":""}, 5, {"type":"Image","url":"http://i/2.png"}],
        "replyContext": {"author": null, "author_handle": "@bob", "body": "  earlier post  "}
    })"), QDateTime());
    QCOMPARE(chatContentOpt(model.tweetText), QStringLiteral("The story"));
    QCOMPARE(chatContentOpt(model.tweetAuthorHandle), QStringLiteral("@acme"));
    QCOMPARE(model.tweetImages, QStringList({ "http://i/1.png", "http://i/2.png" }));
    QVERIFY(model.replyContext);
    const auto reply = content_card::replyContextText(*model.replyContext);
    QVERIFY(reply);
    QCOMPARE(reply->author, QStringLiteral("@bob"));
    QCOMPARE(reply->text, QStringLiteral("earlier post"));

    QVERIFY(!content_card::replyContextText(chatContentJson(R"({"author":"x","text":"  "})")));
    QCOMPARE(content_card::replyContextText(chatContentJson(R"({"author":"x","text":"t"})"))->author, QStringLiteral("@x"));

    // A present but blank first handle does not fall back to the second key.
    const auto blank = ContentCardModel::from(QString(), chatContentJson(R"({"tweetAuthorHandle":" ","tweet_author_username":"y"})"), QDateTime());
    QCOMPARE(blank.tweetAuthorHandle, std::nullopt);
    // The legacy post body comes from the content when no post text is given.
    const auto legacy = ContentCardModel::from(QStringLiteral("**Tweet from @z**\nLegacy body"), QJsonObject(), QDateTime());
    QCOMPARE(chatContentOpt(legacy.tweetText), QStringLiteral("Legacy body"));
}

void ContentMessageParseTest::headlineVideoTitleAndDate()
{
    const QDateTime created(QDate(2025, 3, 5), QTime(21, 7), Qt::UTC);
    auto model = ContentCardModel::from(QStringLiteral("# Video: Launch day\nmore"),
        chatContentJson(R"({"smartBrevitySummary":"**News: Rates cut**\nDetails"})"), created);
    QCOMPARE(chatContentOpt(model.articleHeadline), QStringLiteral("Rates cut"));
    QCOMPARE(chatContentOpt(model.videoTitle), QStringLiteral("Launch day"));
    QCOMPARE(model.dateText, QStringLiteral("Mar 5, 2025, 9:07 PM"));

    model = ContentCardModel::from(QString(), chatContentJson(R"({"publishedAt":"garbage","articleHeadline":" H "})"), created);
    QCOMPARE(model.dateText, QString());
    QCOMPARE(chatContentOpt(model.articleHeadline), QStringLiteral("H"));
    QVERIFY(!model.hasMetaRow());
}

void ContentMessageParseTest::matchedDecisionRows()
{
    auto rows = ContentCardModel::from(QString(), chatContentJson(R"({
        "matchedMandateIds": ["m1", 7, "m2", "m1"],
        "matchedMandateConditions": [{"id":"m1","condition":"old"}, {"id":"m1","condition":"Price drops"},
                                     {"id":"m2","condition":3}, "junk"],
        "mandateReasonings": [{"id":"m1","reasoning":"  Because  "}, {"id":"m2","reasoning":"  "}],
        "mandateId": "legacy"
    })"), QDateTime()).mandateRows;
    const QList<ContentMandateRow> expected {
        { "Price drops", QStringLiteral("Because") }, { "m2", std::nullopt }, { "Price drops", QStringLiteral("Because") } };
    QCOMPARE(rows, expected);

    rows = ContentCardModel::from(QString(), chatContentJson(R"({
        "matchedMandateIds": "m1", "mandateId": "legacy", "mandateDescription": "",
        "mandateReasoning": " why "})"), QDateTime()).mandateRows;
    QCOMPARE(rows, (QList<ContentMandateRow> { { "legacy", QStringLiteral("why") } }));

    rows = ContentCardModel::from(QString(), chatContentJson(R"({"mandateId": "", "mandateDescription": "x"})"), QDateTime()).mandateRows;
    QVERIFY(rows.isEmpty());
}

QUENBY_TEST(ContentMessageParseTest)
