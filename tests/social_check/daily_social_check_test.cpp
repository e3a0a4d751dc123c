#include "test_registry.h"

#include "models/home/widget_preview.h"
#include "models/social/daily_social_check.h"
#include "utils/operator_zone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QChar kMinus(0x2212);

// JSON written with single quotes.
QJsonValue jsonOf(const QByteArray& text)
{
    const QByteArray wrapped = "[" + QByteArray(text).replace('\'', '"') + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

DailySocialCheck readCheck(const QByteArray& text)
{
    QString error;
    const std::optional<DailySocialCheck> check = DailySocialCheck::fromJson(jsonOf(text), &error);
    if (!check)
        qWarning() << "check did not read:" << error;
    return check.value_or(DailySocialCheck {});
}

CheckAccount readAccount(const QByteArray& text)
{
    const DailySocialCheck check = readCheck("{'accounts': [" + text + "]}");
    return check.accounts.value(0);
}

// Two landed accounts: a small X account with a reach change and an Instagram account with more followers,
// best and weakest posts, comments and waiting replies.
const QByteArray kTwoAccounts =
    "{'localDate': '2025-03-04', 'expected': 3, 'landed': 2, 'waiting': {'count': 5, 'oldestAt': '2025-03-03T10:00:00Z'},"
    " 'accounts': ["
    "  {'network': 'x', 'networkLabel': 'X', 'handle': 'acme', 'followers': 300,"
    "   'check': {'reach': {'kind': 'people_reached', 'day': 1500, 'baseline7d': 1200, 'changePct': 12.5},"
    "             'posts': {'best': {'rate': 0.5, 'basis': 'per_follower'}},"
    "             'unanswered': {'count': 2, 'drafted': 1}}},"
    "  {'networkLabel': 'Instagram',"
    "   'check': {'network': 'instagram', 'account': {'handle': '@acme.shop', 'followers': 1204, 'followerChange7d': -12},"
    "             'posts': {'best': {'rate': 0.061}, 'weakest': {'rate': 0.008, 'basis': 'per_follower'}},"
    "             'reach': {'day': 900},"
    "             'unanswered': {'count': 3, 'drafted': 1}}}"
    " ]}";

} // namespace

class DailySocialCheckReadingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OperatorZone::instance().applySession(QStringLiteral("UTC"), true); }

    void readsOrRefuses_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("saysWhy");
        QTest::newRow("a list") << QByteArray("[]") << false << false;
        QTest::newRow("a text") << QByteArray("'x'") << false << false;
        QTest::newRow("null") << QByteArray("null") << false << false;
        QTest::newRow("an empty map") << QByteArray("{}") << true << false;
        QTest::newRow("expected as digits in a text") << QByteArray("{'expected': '4'}") << false << true;
        QTest::newRow("a number as the zone") << QByteArray("{'zone': 3}") << false << true;
        QTest::newRow("deep inside an account") << QByteArray("{'accounts': [{'check': {'reach': {'day': '12'}}}]}") << false << true;
        QTest::newRow("a listed post's id as a number")
            << QByteArray("{'accounts': [{'check': {'posts': {'listed': [{'id': 7}]}}}]}") << false << true;
        QTest::newRow("ranked as a text") << QByteArray("{'accounts': [{'check': {'posts': {'ranked': 'all'}}}]}") << false << true;
        QTest::newRow("a folded count as a text") << QByteArray("{'folded': [{'count': 'two'}]}") << false << true;
        QTest::newRow("the waiting count as a text") << QByteArray("{'waiting': {'count': '5'}}") << false << true;
        QTest::newRow("nulls take their defaults")
            << QByteArray("{'zone': null, 'expected': null, 'compiledAt': null, 'accounts': null}") << true << false;
        QTest::newRow("a flag of another kind is false") << QByteArray("{'zoneChosen': 'yes', 'allQuiet': 1}") << true << false;
    }
    void readsOrRefuses()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(bool, saysWhy);
        QString error = QStringLiteral("stale");
        const std::optional<DailySocialCheck> check = DailySocialCheck::fromJson(jsonOf(json), &error);
        QCOMPARE(check.has_value(), reads);
        QCOMPARE(!error.isEmpty(), saysWhy);
    }

    void defaultsAndFields()
    {
        const DailySocialCheck empty = readCheck("{}");
        QCOMPARE(empty.label, QStringLiteral("Daily social media check"));
        QCOMPARE(empty.zone, QStringLiteral("UTC"));
        QCOMPARE(empty.expected, 0);
        QCOMPARE(empty.landed, 0);
        QVERIFY(empty.accounts.isEmpty());
        QCOMPARE(empty.waitingCount, 0);
        QVERIFY(!empty.waitingOldestAt);
        QVERIFY(!empty.compiledInstant());

        const DailySocialCheck check = readCheck(
            "{'expected': 4.9, 'landed': -2.7, 'zoneChosen': true, 'waiting': [1], 'compiledAt': 'tuesday',"
            " 'accounts': [{'network': 'x', 'check': {}}, 'text', {'network': 'no check'}, {'network': 'y', 'check': []},"
            "              {'networkLabel': 'Z', 'check': {'network': 'z', 'quiet': true, 'dataNotes': ['a', 3, 'No posts yesterday', 'No posts again']}}],"
            " 'notIn': [{'network': 'li', 'handle': 'ab'}, 5], 'folded': [{'network': 'yt', 'line': 'Two channels quiet', 'networkLabel': 'YouTube', 'count': 2}]}");
        QCOMPARE(check.expected, 4);
        QCOMPARE(check.landed, -2);
        QVERIFY(check.zoneChosen);
        QCOMPARE(check.waitingCount, 0);
        QVERIFY(!check.compiledInstant());
        QCOMPARE(check.accounts.size(), 2);
        QCOMPARE(check.accounts.at(0).network, QStringLiteral("x"));
        QVERIFY(check.accounts.at(0).check.account.followers == std::nullopt);
        const CheckAccount& z = check.accounts.at(1);
        QCOMPARE(z.network, QStringLiteral("z")); // from its slice
        QVERIFY(z.check.quiet);
        QCOMPARE(z.check.dataNotes, QStringList({ "a", "No posts yesterday", "No posts again" }));
        QCOMPARE(z.check.noPostsNote(), std::optional<QString>(QStringLiteral("No posts yesterday")));
        QVERIFY(!check.accounts.at(0).check.noPostsNote());
        QCOMPARE(check.notIn.size(), 1);
        QCOMPARE(check.folded.size(), 1);
        QCOMPARE(check.folded.at(0).line, QStringLiteral("Two channels quiet"));

        const DailySocialCheck two = readCheck(kTwoAccounts);
        const CheckAccount& instagram = two.accounts.at(1);
        QCOMPARE(instagram.network, QStringLiteral("instagram"));
        QCOMPARE(instagram.handle, std::optional<QString>(QStringLiteral("@acme.shop")));
        QCOMPARE(instagram.followers, std::optional<int>(1204));
        QCOMPARE(instagram.check.posts->best->basis, QStringLiteral("per_view"));
        QCOMPARE(instagram.check.reach->kind, QStringLiteral("views_on_days_posts"));
        QVERIFY(!instagram.check.reach->changePct);
        QCOMPARE(two.drafted(), 2);
        QCOMPARE(two.waitingOldestAt, std::optional<QString>(QStringLiteral("2025-03-03T10:00:00Z")));
    }

    void routines_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        using social_check::accountNameOf;
        const QString shop = QStringLiteral("Shop");
        QTest::newRow("name: trimmed, one at sign") << accountNameOf(QStringLiteral("  @acme "), shop) << "@acme";
        QTest::newRow("name: bare word") << accountNameOf(QStringLiteral("acme"), shop) << "@acme";
        QTest::newRow("name: white space inside") << accountNameOf(QStringLiteral("Acme Store"), shop) << "Acme Store";
        QTest::newRow("name: a lone at sign") << accountNameOf(QStringLiteral("@"), shop) << "Shop";
        QTest::newRow("name: none") << accountNameOf(std::nullopt, shop) << "Shop";
        QTest::newRow("name: only one at sign removed") << accountNameOf(QStringLiteral("@@a"), shop) << "@@a";
        QTest::newRow("signed count: plus") << social_check::signedCount(1500) << "+1,500";
        QTest::newRow("signed count: zero") << social_check::signedCount(0) << "0";
        QTest::newRow("signed count: minus") << social_check::signedCount(-1500) << kMinus + QStringLiteral("1,500");
        QTest::newRow("signed pct: small negative") << social_check::signedPct(-0.4) << "0%";
        QTest::newRow("signed pct: half away from zero") << social_check::signedPct(-12.5) << kMinus + QStringLiteral("13%");
        QTest::newRow("signed pct: plus") << social_check::signedPct(12.5) << "+13%";
        QTest::newRow("rate: one decimal") << social_check::rateLabel(0.042) << "4.2%";
        QTest::newRow("rate: just below ten rounds up") << social_check::rateLabel(0.0999) << "10.0%";
        QTest::newRow("rate: ten") << social_check::rateLabel(0.1) << "10%";
        QTest::newRow("rate: whole from ten") << social_check::rateLabel(0.1234) << "12%";
        QTest::newRow("basis: per view") << social_check::basisNoun(QStringLiteral("per_view")) << "of views";
        QTest::newRow("basis: other") << social_check::basisNoun(QStringLiteral("x")) << "per follower";
        QTest::newRow("reach: people") << social_check::reachNoun(QStringLiteral("people_reached")) << "people reached";
        QTest::newRow("reach: other") << social_check::reachNoun(QString()) << "views on the day's posts";
        QTest::newRow("date: a date") << social_check::dateLabelOf(QStringLiteral("2025-03-04")) << "4 Mar";
        QTest::newRow("date: a date-time") << social_check::dateLabelOf(QStringLiteral("2025-12-25T08:00:00Z")) << "25 Dec";
        QTest::newRow("date: not a date") << social_check::dateLabelOf(QStringLiteral("yesterday")) << "yesterday";
        QTest::newRow("day in zone: not an instant") << social_check::dayLabelInZone(QStringLiteral("soon")) << "";
        QTest::newRow("sentence count: one") << social_check::sentenceCount(1) << "One";
        QTest::newRow("sentence count: nine") << social_check::sentenceCount(9) << "Nine";
        QTest::newRow("sentence count: digits") << social_check::sentenceCount(12) << "12";
        QTest::newRow("join: none") << social_check::joinNames({}) << "";
        QTest::newRow("join: one") << social_check::joinNames({ "X" }) << "X";
        QTest::newRow("join: three") << social_check::joinNames({ "Instagram", "X", "LinkedIn" }) << "Instagram, X and LinkedIn";
    }
    void routines()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void dayLabelFollowsTheOperatorZone()
    {
        const QString late = QStringLiteral("2025-03-03T22:30:00Z");
        QCOMPARE(social_check::dayLabelInZone(late), QStringLiteral("3 Mar"));
        OperatorZone::instance().applySession(QStringLiteral("Asia/Kolkata"), true);
        QCOMPARE(social_check::dayLabelInZone(late), QStringLiteral("4 Mar"));
    }

    void checkLines_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("quiet");
        QTest::addColumn<QString>("notIn");
        QTest::newRow("1 of 1") << QByteArray("{'expected': 1, 'landed': 1, 'localDate': '2025-03-04'}") << "1 of 1 account checked"
                                << "Nothing new on any account · 1 of 1 checked"
                                << "Not in yet for 4 Mar. It runs after midnight, UTC · 1 of 1 account checked";
        QTest::newRow("0 of 2, zone not chosen")
            << QByteArray("{'expected': 2, 'landed': 0, 'localDate': '2025-03-04', 'zone': 'Asia/Kolkata'}")
            << "0 of 2 accounts checked" << "Nothing new on the 0 accounts checked · 2 not in yet"
            << "Not in yet for 4 Mar. It runs after midnight, UTC · 0 of 2 accounts checked";
        QTest::newRow("1 of 3, zone chosen")
            << QByteArray("{'expected': 3, 'landed': 1, 'localDate': 'odd', 'zone': 'Asia/Kolkata', 'zoneChosen': true}")
            << "1 of 3 accounts checked" << "Nothing new on the 1 account checked · 2 not in yet"
            << "Not in yet for odd. It runs after midnight, Asia/Kolkata · 1 of 3 accounts checked";
        QTest::newRow("3 of 3") << QByteArray("{'expected': 3, 'landed': 3}") << "3 of 3 accounts checked"
                                << "Nothing new on any account · 3 of 3 checked"
                                << "Not in yet for . It runs after midnight, UTC · 3 of 3 accounts checked";
    }
    void checkLines()
    {
        QFETCH(QByteArray, json);
        const DailySocialCheck check = readCheck(json);
        QTEST(check.checkedLine(), "checked");
        QTEST(check.quietLine(), "quiet");
        QTEST(check.notInLine(), "notIn");
    }

    void lead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("nothing waiting") << QByteArray("{'accounts': [{'networkLabel': 'X', 'check': {'unanswered': {'count': 4}}}]}")
                                         << "" << "Nothing waiting for your reply.";
        QTest::newRow("names, oldest, drafted") << kTwoAccounts << "5 comments waiting for your reply"
                                                << " on X and Instagram, the oldest from 3 Mar. Two have a reply written.";
        QTest::newRow("accounts do not add up")
            << QByteArray("{'waiting': {'count': 3}, 'accounts': [{'networkLabel': 'X', 'check': {'unanswered': {'count': 2}}}]}")
            << "3 comments waiting for your reply" << ".";
        QTest::newRow("one, unreadable oldest")
            << QByteArray("{'waiting': {'count': 1, 'oldestAt': 'later'}, 'accounts': [{'networkLabel': 'X', 'check': {'unanswered': {'count': 1, 'drafted': 1}}}]}")
            << "1 comment waiting for your reply" << " on X. One has a reply written.";
        QTest::newRow("one network named once, many drafted")
            << QByteArray("{'waiting': {'count': 20}, 'accounts': [{'networkLabel': 'X', 'check': {'unanswered': {'count': 8, 'drafted': 6}}},"
                          " {'networkLabel': 'Y', 'check': {}}, {'networkLabel': 'X', 'check': {'unanswered': {'count': 12, 'drafted': 6}}}]}")
            << "20 comments waiting for your reply" << " on X. 12 have a reply written.";
    }
    void lead()
    {
        QFETCH(QByteArray, json);
        const CheckLead lead = readCheck(json).lead();
        QTEST(lead.head, "head");
        QTEST(lead.sentence, "sentence");
    }

    void tiles()
    {
        const DailySocialCheck check = readCheck(kTwoAccounts);
        const auto keys = [](const QList<CheckTile>& tiles) {
            QStringList out;
            for (const CheckTile& tile : tiles)
                out.append(tile.key);
            return out;
        };
        // The best tile comes from the account with most followers; the reach tile from the first with a change.
        const QList<CheckTile> all = check.tiles({ .followers = true, .weakest = true });
        QCOMPARE(all, QList<CheckTile>({
                          { "waiting", "5", "waiting for your reply" },
                          { "best", "6.1%", "best post, Instagram · of views" },
                          { "weakest", "0.8%", "weakest post, Instagram · per follower" },
                          { "reach", "+13%", "people reached, X, on its 7-day baseline" },
                          { "followers", kMinus + QStringLiteral("12"), "followers in 7 days, @acme.shop" },
                      }));
        QCOMPARE(keys(check.tiles()), QStringList({ "waiting", "best", "reach" }));
        const QList<CheckTile> home = check.tiles({ .max = 3, .isShort = true, .weakest = true });
        QCOMPARE(keys(home), QStringList({ "waiting", "best", "weakest" }));
        QCOMPARE(check.tiles({ .max = 3, .isShort = true }).at(2).label, QStringLiteral("people reached, X"));
        QCOMPARE(check.tiles({ .max = 0 }).size(), 0);

        // Most followers but no best post: passed over. Reach without a change: the day's figure.
        const DailySocialCheck other = readCheck(
            "{'accounts': [{'networkLabel': 'Big', 'followers': 9000, 'check': {'posts': {}}},"
            " {'networkLabel': 'Small', 'followers': 10, 'check': {'posts': {'best': {'rate': 0.034}}, 'reach': {'day': 12345}}}]}");
        QCOMPARE(other.tiles(), QList<CheckTile>({ { "waiting", "0", "waiting for your reply" },
                                                   { "best", "3.4%", "best post, Small · of views" },
                                                   { "reach", "12,345", "views on the day's posts, Small" } }));
        QCOMPARE(keys(readCheck("{'accounts': [{'check': {}}]}").tiles({ .followers = true, .weakest = true })),
                 QStringList({ "waiting" }));
    }

    void accountLines_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<bool>("shortQuiet");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<bool>("longQuiet");
        QTest::addColumn<QString>("longText");
        QTest::newRow("waiting and negative")
            << QByteArray("{'check': {'comments': {'week': 3, 'mood': {'negative': 1}}, 'unanswered': {'count': 5}, 'reach': {'day': 40}}}")
            << false << "5 waiting · 1 negative of 3" << false << "40 views · 3 comments, 1 negative";
        QTest::newRow("best post only")
            << QByteArray("{'check': {'posts': {'best': {'rate': 0.034}}}}") << false << "best 3.4%" << true << "Nothing new";
        QTest::newRow("comments without reach")
            << QByteArray("{'check': {'comments': {'week': 1}, 'posts': {'best': {'rate': 0.5}}}}")
            << false << "1 comment" << false << "1 comment";
        QTest::newRow("people reached with a change")
            << QByteArray("{'check': {'reach': {'kind': 'people_reached', 'day': 1500, 'changePct': -12.5}}}")
            << false << "1,500 reached" << false << QStringLiteral("1,500 reached, ") + kMinus + QStringLiteral("13%");
        QTest::newRow("best and weakest, listed posts")
            << QByteArray("{'check': {'posts': {'best': {'rate': 0.061}, 'weakest': {'rate': 0.008}, 'listed': [{}, 3], 'inWeek': 1}, 'reach': {'day': 5}}}")
            << false << "5 views" << false << "Best 6.1% · weakest 0.8% · 1 post, too few to rank";
        QTest::newRow("nothing, followers known from the facts")
            << QByteArray("{'check': {'account': {'followers': 1204}}}") << true << "Nothing new" << true << "Nothing new · 1,204 followers";
        QTest::newRow("nothing, no followers") << QByteArray("{'check': {}}") << true << "Nothing new" << true << "Nothing new";
    }
    void accountLines()
    {
        QFETCH(QByteArray, account);
        const CheckAccount read = readAccount(account);
        QTEST(read.shortLine().quiet, "shortQuiet");
        QTEST(read.shortLine().text, "shortText");
        QTEST(read.longLine().quiet, "longQuiet");
        QTEST(read.longLine().text, "longText");
    }

    void accountAndNotInWording()
    {
        const DailySocialCheck two = readCheck(kTwoAccounts);
        QCOMPARE(two.accounts.at(0).followersLine(), std::optional<QString>(QStringLiteral("300 followers")));
        QCOMPARE(two.accounts.at(1).followersLine(),
                 std::optional<QString>(QStringLiteral("1,204 followers · ") + kMinus + QStringLiteral("12 in 7 days")));
        QCOMPARE(two.accounts.at(1).waitingLabel(), std::optional<QString>(QStringLiteral("3 waiting")));
        QCOMPARE(two.accounts.at(1).name(), QStringLiteral("@acme.shop"));
        const CheckAccount bare = readAccount("{'networkLabel': 'TikTok', 'check': {'unanswered': {'count': 0}}}");
        QVERIFY(!bare.followersLine());
        QVERIFY(!bare.waitingLabel());
        QCOMPARE(bare.name(), QStringLiteral("TikTok"));

        const DailySocialCheck notIn = readCheck(
            "{'notIn': [{'networkLabel': 'Instagram', 'handle': ' @acme '}, {'networkLabel': 'X', 'handle': '@'}, {'networkLabel': 'LinkedIn'}]}");
        QCOMPARE(notIn.notIn.at(0).line(), QStringLiteral("Instagram @acme not in yet"));
        QCOMPARE(notIn.notIn.at(1).line(), QStringLiteral("X not in yet"));
        QCOMPARE(notIn.notIn.at(2).line(), QStringLiteral("LinkedIn not in yet"));
    }

    // The card getter never fails the card: a check that does not read is no check.
    void cardGetter()
    {
        const auto card = [](const QByteArray& metadata) {
            return HomeWidget { .id = "analytics", .title = "Analytics", .metadata = jsonOf(metadata).toObject() };
        };
        QVERIFY(!HomeWidgetPreview::yesterday(card("{}")));
        QVERIFY(!HomeWidgetPreview::yesterday(card("{'yesterday': [1]}")));
        QVERIFY(!HomeWidgetPreview::yesterday(card("{'yesterday': {'expected': 'four'}}")));
        const std::optional<DailySocialCheck> check = HomeWidgetPreview::yesterday(card("{'yesterday': {'expected': 2, 'landed': 1}}"));
        QVERIFY(check);
        QCOMPARE(check->checkedLine(), QStringLiteral("1 of 2 accounts checked"));
    }
};

QUENBY_TEST(DailySocialCheckReadingTest)

#include "daily_social_check_test.moc"
