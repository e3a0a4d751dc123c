#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "utils/operator_zone.h"
#include "widgets/home_v2/daily_social_check_views.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

DailySocialCheck checkOf(const QByteArray& text)
{
    const QByteArray wrapped = "[" + QByteArray(text).replace('\'', '"') + "]";
    QString error;
    const std::optional<DailySocialCheck> check = DailySocialCheck::fromJson(QJsonDocument::fromJson(wrapped).array().at(0), &error);
    if (!check)
        qWarning() << "check did not read:" << error;
    return check.value_or(DailySocialCheck {});
}

QStringList tileKeys(const QWidget* root)
{
    QStringList out;
    for (const ElegantStatTile* tile : root->findChildren<ElegantStatTile*>())
        out.append(tile->objectName().remove(QStringLiteral("dailyCheckTile_")));
    return out;
}

QStringList labelTexts(const QWidget* root, const QString& objectName)
{
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>(objectName))
        out.append(label->text());
    return out;
}

const QByteArray kBusyDay =
    "{'localDate': '2025-03-04', 'compiledAt': '2025-03-05T06:10:00Z', 'expected': 4, 'landed': 2, 'waiting': {'count': 5},"
    " 'accounts': ["
    "  {'network': 'instagram', 'networkLabel': 'Instagram', 'handle': 'acme', 'followers': 1204,"
    "   'check': {'posts': {'best': {'rate': 0.061}}, 'comments': {'week': 3, 'mood': {'negative': 1}},"
    "             'unanswered': {'count': 5, 'drafted': 2}, 'reach': {'day': 900, 'changePct': 12}}},"
    "  {'network': 'x', 'networkLabel': 'X', 'check': {'account': {'followers': 80}}}"
    " ],"
    " 'folded': [{'network': 'youtube', 'line': 'Two channels had a quiet day'}],"
    " 'notIn': [{'network': 'linkedin', 'networkLabel': 'LinkedIn', 'handle': '@acme'}]}";

} // namespace

class DailyCheckViewsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OperatorZone::instance().applySession(QStringLiteral("UTC"), true); }
    void cleanupTestCase() { OperatorZone::instance().reset(); }

    void bodyShowsWhatTheCheckHolds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("deck");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("trailing");
        QTest::addColumn<int>("mutedLines");
        QTest::newRow("busy day, wide") << kBusyDay << false << QStringList { "2 ready for your approval" }
                                        << QStringList { "waiting", "best", "reach" }
                                        << QStringList { "900 views, +12% · 3 comments, 1 negative", "Nothing new · 80 followers" }
                                        << QStringList { "5 waiting", QStringLiteral("\u2014") } << 2;
        QTest::newRow("busy day, deck") << kBusyDay << true << QStringList { "2 ready for your approval" }
                                        << QStringList { "waiting", "best", "reach" }
                                        << QStringList { "5 waiting · 1 negative of 3", "Nothing new" } << QStringList {} << 2;
        QTest::newRow("no best post, no reach, nothing drafted")
            << QByteArray("{'expected': 1, 'landed': 1, 'accounts': [{'networkLabel': 'X', 'check': {'unanswered': {'count': 1}}}]}")
            << false << QStringList {} << QStringList { "waiting" } << QStringList { "Nothing new" } << QStringList { "1 waiting" } << 0;
    }
    void bodyShowsWhatTheCheckHolds()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, deck);
        DailyCheckBody body({ .check = checkOf(json), .deck = deck, .onOpen = [] {}, .onApprovals = [] {} });
        QVERIFY(testing_kit::showAt(&body, QSize(640, 480)));
        QStringList links;
        for (const DailyCheckApprovalsLink* link : body.findChildren<DailyCheckApprovalsLink*>())
            links.append(link->text());
        QTEST(links, "links");
        QTEST(tileKeys(&body), "tiles");
        QTEST(labelTexts(&body, QStringLiteral("dailyCheckAccountLine")), "lines");
        QTEST(labelTexts(&body, QStringLiteral("dailyCheckAccountWaiting")), "trailing");
        QTEST(int(body.findChildren<DailyCheckMutedLine*>().size()), "mutedLines");
    }

    void bodyWording()
    {
        const DailySocialCheck check = checkOf(kBusyDay);
        DailyCheckBody body({ .check = check, .deck = false });
        const QList<DailyCheckMutedLine*> muted = body.findChildren<DailyCheckMutedLine*>();
        QCOMPARE(muted.size(), 2);
        QCOMPARE(muted.at(0)->text(), QStringLiteral("Two channels had a quiet day"));
        QVERIFY(!muted.at(0)->isFaded());
        QCOMPARE(muted.at(1)->text(), QStringLiteral("LinkedIn @acme not in yet"));
        QVERIFY(muted.at(1)->isFaded());
        QCOMPARE(labelTexts(&body, QStringLiteral("dailyCheckLead")),
                 QStringList { QStringLiteral("<span style=\"font-weight:600\">5 comments waiting for your reply</span>"
                                              " on Instagram. Two have a reply written.") });
        // Text from the server is escaped before it becomes rich text.
        QCOMPARE(DailyCheckBody::leadHtml({ QStringLiteral(" on <b>X</b>."), QString() }), QStringLiteral(" on &lt;b&gt;X&lt;/b&gt;."));
        QStringList names;
        for (const TextActionButton* button : body.findChildren<TextActionButton*>(QStringLiteral("dailyCheckAccountName")))
            names.append(button->accessibleName());
        QCOMPARE(names, QStringList({ "@acme", "X" }));
    }

    void callbacksRunOrControlsAreDisabled()
    {
        int opened = 0;
        int approvals = 0;
        DailyCheckBody body({ .check = checkOf(kBusyDay), .deck = false, .onOpen = [&opened] { ++opened; },
                              .onApprovals = [&approvals] { ++approvals; } });
        QVERIFY(testing_kit::showAt(&body, QSize(640, 480)));
        testing_kit::click(body.findChild<ElegantStatTile*>(QStringLiteral("dailyCheckTile_best")));
        QCOMPARE(opened, 1);
        QVERIFY(testing_kit::clickChild(&body, QStringLiteral("dailyCheckAccountName")));
        QCOMPARE(opened, 2);
        testing_kit::click(body.findChild<DailyCheckApprovalsLink*>()->button());
        QCOMPARE(approvals, 1);
        QCOMPARE(opened, 2);

        DailyCheckBody bare({ .check = checkOf(kBusyDay), .deck = true });
        QVERIFY(testing_kit::showAt(&bare, QSize(640, 480)));
        QVERIFY(!bare.findChild<DailyCheckApprovalsLink*>()->button()->isEnabledButton());
        for (const TextActionButton* name : bare.findChildren<TextActionButton*>(QStringLiteral("dailyCheckAccountName")))
            QVERIFY(!name->isEnabledButton());
        testing_kit::click(bare.findChild<ElegantStatTile*>(QStringLiteral("dailyCheckTile_waiting"))); // nothing to run: no crash
    }

    // Stacked: the name and the short line share a line, pushed to both ends; when they do not fit, the
    // short line wraps under the name, cut to the width. The row keeps 16 at the sides and 14 above.
    void stackedRowSharesAWrappingLine()
    {
        const CheckAccount account = checkOf(kBusyDay).accounts.first();
        DailyCheckAccountRow row(account, true, [] {});
        QVERIFY(testing_kit::showAt(&row, QSize(520, 80)));
        QCOMPARE(row.lineText(), account.shortLine().text);
        QWidget* name = row.nameButton();
        QLabel* line = row.lineLabel();
        QTRY_COMPARE(line->mapTo(&row, QPoint(line->width(), 0)).x(), 520 - 16);
        QVERIFY(name->isVisible());
        QCOMPARE(name->width(), name->sizeHint().width());
        QVERIFY(name->width() > 20);
        QCOMPARE(name->mapTo(&row, QPoint(0, 0)).y(), line->mapTo(&row, QPoint(0, 0)).y() + (line->height() - name->height()) / 2);
        QVERIFY(!row.trailingLabel());

        DailyCheckAccountRow narrow(account, true, [] {});
        QVERIFY(testing_kit::showAt(&narrow, QSize(150, 120)));
        QWidget* narrowName = narrow.nameButton();
        QLabel* narrowLine = narrow.lineLabel();
        QTRY_VERIFY(narrowLine->mapTo(&narrow, QPoint(0, 0)).y() >= narrowName->mapTo(&narrow, QPoint(0, narrowName->height())).y() + 2);
        QVERIFY(narrowLine->text().endsWith(QChar(0x2026)));
        QCOMPARE(narrowLine->accessibleName(), account.shortLine().text);

        // Wide: the long line in one line and the waiting label at the end.
        DailyCheckAccountRow wide(account, false, [] {});
        QVERIFY(testing_kit::showAt(&wide, QSize(640, 80)));
        QCOMPARE(wide.nameButton()->width(), 150);
        QCOMPARE(wide.lineText(), account.longLine().text);
        QCOMPARE(wide.trailingLabel()->text(), QStringLiteral("5 waiting"));
        QCOMPARE(wide.nameButton()->mapTo(&wide, QPoint(0, 0)).x(), 16 + 20 + 10);
    }

    // A muted line wraps to two lines at most, however long its text.
    void mutedLineKeepsTwoLines()
    {
        const QString longText = QStringLiteral("Instagram @acme not in yet because the connection asked to be signed in again last night");
        DailyCheckMutedLine line(QStringLiteral("instagram"), longText, 13, true);
        QWidget* text = line.findChild<QWidget*>(QStringLiteral("dailyCheckClampedText"));
        QVERIFY(text);
        const int oneLine = text->heightForWidth(2000);
        QCOMPARE(text->heightForWidth(120), text->heightForWidth(200));
        QVERIFY(text->heightForWidth(200) > oneLine);
        QVERIFY(text->heightForWidth(200) <= 2 * oneLine + 1);
        QCOMPARE(line.text(), longText);
        QCOMPARE(text->accessibleName(), longText);
    }

    void notInRowsCountAgainstExpected_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("more");
        const QByteArray five = "[{'networkLabel': 'Instagram', 'handle': 'a'}, {'networkLabel': 'X', 'handle': '@b'},"
                                " {'networkLabel': 'LinkedIn', 'handle': 'Acme Store'}, {'networkLabel': 'TikTok'}, {'networkLabel': 'YouTube'}]";
        QTest::newRow("five of five") << "{'expected': 5, 'notIn': " + five + "}" << QStringList { "@a", "@b", "Acme Store" }
                                      << QStringList { " · and 2 more" };
        QTest::newRow("counted against expected, not the list")
            << QByteArray("{'expected': 3, 'notIn': [{'networkLabel': 'TikTok'}]}") << QStringList { "TikTok" } << QStringList { " · and 2 more" };
        QTest::newRow("nothing more") << QByteArray("{'expected': 2, 'notIn': [{'networkLabel': 'A'}, {'networkLabel': 'B'}]}")
                                      << QStringList { "A", "B" } << QStringList {};
        QTest::newRow("no rows") << QByteArray("{'expected': 2}") << QStringList {} << QStringList {};
    }
    void notInRowsCountAgainstExpected()
    {
        QFETCH(QByteArray, json);
        const DailySocialCheck check = checkOf(json);
        DailyCheckNotIn view(check);
        QVERIFY(testing_kit::showAt(&view, QSize(480, 240)));
        QStringList names;
        for (const QLabel* label : view.findChildren<QLabel*>(QStringLiteral("dailyCheckNotInName")))
            names.append(label->accessibleName()); // the whole name, however it is cut
        QTEST(names, "names");
        QTEST(labelTexts(&view, QStringLiteral("dailyCheckNotInMore")), "more");
        QCOMPARE(labelTexts(&view, QStringLiteral("dailyCheckNotInLine")), QStringList { check.notInLine() });
    }

    void metaAndCompiledLinesFollowTheZone()
    {
        const DailySocialCheck check = checkOf(kBusyDay);
        OperatorZone::instance().reset();
        DailyCheckMeta wide(check, false);
        DailyCheckMeta deck(check, true);
        DailyCheckCompiledLine compiledWide(check, false);
        DailyCheckCompiledLine compiledDeck(check, true);
        QCOMPARE(wide.text(), QStringLiteral("For 4 Mar"));
        QCOMPARE(compiledDeck.text(), QStringLiteral("2 of 4 accounts checked"));

        OperatorZone::instance().applySession(QStringLiteral("Asia/Kolkata"), true);
        const QString compiled = compiledAtLabel(*check.compiledInstant());
        QVERIFY(compiled.startsWith(QStringLiteral("Compiled at 11:40, 5 Mar")));
        QCOMPARE(wide.text(), QStringLiteral("For 4 Mar · ") + compiled);
        QCOMPARE(deck.text(), QStringLiteral("For 4 Mar"));
        QCOMPARE(compiledDeck.text(), compiled + QStringLiteral(" · 2 of 4 accounts checked"));
        QCOMPARE(compiledWide.text(), QStringLiteral("2 of 4 accounts checked"));
    }
};

QUENBY_TEST(DailyCheckViewsTest)

#include "daily_check_views_test.moc"
