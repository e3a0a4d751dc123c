#include "api_session_fixture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/node_facets.h"
#include "models/pending_action/review_group_words.h"
#include "platform/url_launcher.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/review_group_card.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace testing_kit;

namespace {

QJsonObject groupRow(const QString& id, const QString& type, const QString& node = {}, const QString& label = {})
{
    QJsonObject row { { "id", id }, { "status", "PENDING" }, { "actionType", type }, { "line", "Row " + id }, { "bulkApprovable", true },
        { "createdAt", "2026-01-01T10:00:00Z" } };
    if (!node.isEmpty())
        row.insert("node", node);
    if (!label.isEmpty())
        row.insert("nodeLabel", label);
    return row;
}

QList<QJsonObject> nodeRows(int count, const QString& type = QStringLiteral("EMAIL_REPLY"))
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows << groupRow(QStringLiteral("n%1").arg(i), type, "shop.orders", "Orders");
    return rows;
}

QJsonObject commentRow(const QString& id, const QJsonObject& payload, const QString& platform = QStringLiteral("youtube"))
{
    QJsonObject row = groupRow(id, "COMMENT_REPLY");
    QJsonObject full { { "parentPostId", "p1" } };
    for (auto it = payload.begin(); it != payload.end(); ++it)
        full.insert(it.key(), it.value());
    row.insert("payload", full);
    row.insert("platform", platform);
    return row;
}

ReviewGroupCard* groupCard(QWidget* list, const QString& key)
{
    for (auto* card : list->findChildren<ReviewGroupCard*>()) {
        if (card->groupKey() == key && card->isVisibleTo(list))
            return card;
    }
    return nullptr;
}

QStringList shownRowIds(QWidget* card)
{
    QStringList ids;
    for (auto* row : card->findChildren<QWidget*>(QStringLiteral("reviewRow")))
        ids << row->property("rowId").toString();
    return ids;
}

QStringList actionLabels(ReviewGroupCard* card)
{
    QStringList labels;
    for (auto* action : card->header()->findChildren<ElegantRowAction*>())
        labels << action->params().label;
    return labels;
}

QString childText(QWidget* root, const QString& name)
{
    auto* child = root->findChild<QWidget*>(name);
    if (auto* label = qobject_cast<QLabel*>(child))
        return label->text();
    return child ? PressableWidget::labelText(child) : QString();
}

} // namespace

class ReviewGroupWordsTest : public QObject {
    Q_OBJECT
private slots:
    void platformNames_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("name");
        QTest::newRow("table") << " YouTube " << "YouTube";
        QTest::newRow("twitter") << "twitter" << "X";
        QTest::newRow("csv") << "manual_csv" << "CSV upload";
        QTest::newRow("dashes") << "tik-tok" << "Tik Tok";
        QTest::newRow("runs") << "google__business_PROFILE" << "Google Business Profile";
        QTest::newRow("empty") << "  " << "";
    }
    void platformNames()
    {
        QFETCH(QString, word);
        QFETCH(QString, name);
        QCOMPARE(review_groups::platformName(word), name);
    }

    void relativeDates_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("words");
        QTest::newRow("90 s") << "2026-03-10T11:58:30Z" << "1m ago";
        QTest::newRow("future") << "2026-03-10T13:00:00Z" << "Just now";
        QTest::newRow("23h59") << "2026-03-09T12:01:00Z" << "23h ago";
        QTest::newRow("6 days") << "2026-03-04T12:00:00Z" << "6d ago";
        QTest::newRow("8 days") << "2025-05-03T12:00:00Z" << "3/5/2025";
        QTest::newRow("zone read in UTC") << "2025-05-03T23:30:00-02:00" << "4/5/2025";
        QTest::newRow("unreadable") << "last week" << "last week";
        QTest::newRow("empty") << "" << "";
    }
    void relativeDates()
    {
        QFETCH(QString, iso);
        QFETCH(QString, words);
        const QDateTime now = QDateTime::fromString("2026-03-10T12:00:00Z", Qt::ISODate);
        QCOMPARE(review_groups::formatDate(iso, now), words);
    }

    void postLines()
    {
        QCOMPARE(review_groups::postLine("youtube", "", "Corner Bakery"), QStringLiteral("On Corner Bakery's YouTube video"));
        QCOMPARE(review_groups::postLine("", "", "Corner Bakery"), QStringLiteral("On Corner Bakery's post"));
        QCOMPARE(review_groups::postLine("instagram", "  New\n  menu\t today ", ""), QStringLiteral("On the Instagram post: New menu today"));
        QCOMPARE(review_groups::postLine("", "", ""), QStringLiteral("On the post"));
        QCOMPARE(review_groups::engagementTitle(""), QStringLiteral("Comment replies"));
        QCOMPARE(review_groups::engagementTitle("reddit"), QStringLiteral("Comment replies · Reddit"));
    }

    void onlySafePostAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");
        using review_groups::PostAddress;
        QTest::newRow("https") << "https://www.youtube.com/watch?v=1" << int(PostAddress::external);
        QTest::newRow("app scheme") << "fb://post/123" << int(PostAddress::external);
        QTest::newRow("plain http") << "http://example.com/p" << int(PostAddress::none);
        QTest::newRow("script") << "javascript:alert(1)" << int(PostAddress::none);
        QTest::newRow("file") << "file:///etc/passwd" << int(PostAddress::none);
        QTest::newRow("unknown scheme") << "smb://share/x" << int(PostAddress::none);
        QTest::newRow("host-relative") << "//evil.example/p" << int(PostAddress::none);
        QTest::newRow("in-app") << "/conversation/c1" << int(PostAddress::inApp);
        QTest::newRow("blank") << "  " << int(PostAddress::none);
    }
    void onlySafePostAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(int, kind);
        QCOMPARE(int(review_groups::classifyPostAddress(address)), kind);
    }

    void kindIcons()
    {
        using review_groups::KindIcon;
        QCOMPARE(review_groups::kindIcon(groupRow("a", "email_reply")), KindIcon::mail);
        QCOMPARE(review_groups::kindIcon(groupRow("a", "SENDER_CHECK")), KindIcon::mail);
        QCOMPARE(review_groups::kindIcon(groupRow("a", "CALENDAR_DELETE")), KindIcon::calendar);
        QCOMPARE(review_groups::kindIcon(groupRow("a", "SOMETHING_NEW")), KindIcon::done);
        QJsonObject ask = groupRow("a", "AGENT_INTERRUPT");
        QCOMPARE(review_groups::kindIcon(ask), KindIcon::pause);
        ask.insert("payload", QJsonObject { { "payloadKind", "question-card-v1" } });
        QCOMPARE(review_groups::kindIcon(ask), KindIcon::question);
    }
};

class ReviewGroupCardsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    QList<QUrl> opened_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        opened_.clear();
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened_ << url;
            return true;
        });
    }
    void cleanup()
    {
        UrlLauncher::setHandler({});
        fx_.reset();
    }

    void nodeGroupShowsThreeThenAll()
    {
        PendingActionReviewListInputs in;
        in.rows = nodeRows(7);
        in.groupByNode = true;
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(1100, 1400)));
        ReviewGroupCard* card = groupCard(&list, "node:shop.orders");
        QVERIFY(card);
        QCOMPARE(shownRowIds(card), (QStringList { "n1", "n2", "n3" }));
        QCOMPARE(childText(card, "reviewGroupShowAll"), QStringLiteral("Show all 7 (4 more)"));
        QVERIFY(childText(card, "reviewGroupMeta").startsWith("7 waiting · newest "));
        QCOMPARE(actionLabels(card), (QStringList { "Decline all", "Approve all (7)" }));
        QCOMPARE(card->findChild<ReviewGroupTile*>()->glyph(), QChar(0xE10F)); // all e-mail replies

        QVERIFY(clickChild(card, "reviewGroupShowAll"));
        QTRY_VERIFY(groupCard(&list, "node:shop.orders") && shownRowIds(groupCard(&list, "node:shop.orders")).size() == 7);
        QCOMPARE(childText(groupCard(&list, "node:shop.orders"), "reviewGroupShowAll"), QStringLiteral("Show fewer"));

        // Folded: the header only, no actions and no rows.
        click(groupCard(&list, "node:shop.orders")->header(), QPoint(300, 20));
        QTRY_VERIFY(groupCard(&list, "node:shop.orders") && groupCard(&list, "node:shop.orders")->collapsed());
        card = groupCard(&list, "node:shop.orders");
        QVERIFY(shownRowIds(card).isEmpty());
        QVERIFY(actionLabels(card).isEmpty());
        QVERIFY(!list.openRowId());
    }

    void nodeGroupActionsNeedTwoOpenRows()
    {
        PendingActionReviewListInputs in;
        in.rows = nodeRows(2, "DM_REPLY");
        in.rows.last().insert("status", "EXECUTED");
        in.rows << groupRow("m1", "EMAIL_REPLY", "shop.mail", "Mail") << groupRow("m2", "DM_REPLY", "shop.mail", "Mail");
        in.groupByNode = true;
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(1100, 1000)));
        QVERIFY(actionLabels(groupCard(&list, "node:shop.orders")).isEmpty());
        ReviewGroupCard* mixed = groupCard(&list, "node:shop.mail");
        QCOMPARE(mixed->findChild<ReviewGroupTile*>()->glyph(), QChar(0xE041)); // mixed types: the inbox
        QCOMPARE(actionLabels(mixed), (QStringList { "Decline all", "Approve all (2)" }));
        list.toggleSelectionMode();
        QTRY_VERIFY(actionLabels(groupCard(&list, "node:shop.mail")).isEmpty()); // none in selection mode
    }

    void unplacedGroupCarriesTheServerCount()
    {
        PendingActionReviewListInputs in;
        for (int i = 1; i <= 4; ++i)
            in.rows << groupRow(QStringLiteral("u%1").arg(i), "MEMORY_CAPTURE");
        in.groupByNode = true;
        in.facets = NodeFacets { {}, 9 };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(1100, 1400)));
        ReviewGroupCard* card = groupCard(&list, "node:");
        QVERIFY(card);
        QCOMPARE(actionLabels(card), (QStringList { "Decline all", "Approve all (9)" }));
        QVERIFY(childText(card, "reviewGroupMeta").startsWith("9 waiting"));
        QVERIFY(!card->findChild<QWidget*>("reviewGroupMoreNote"));
        list.setNodeFull(QString(), true);
        card = groupCard(&list, "node:");
        QCOMPARE(childText(card, "reviewGroupShowAll"), QStringLiteral("Show fewer"));
        QCOMPARE(childText(card, "reviewGroupMoreNote"), QStringLiteral("5 more load as you scroll."));
    }

    void commentGroupNamesItsPostAndOpensItSafely()
    {
        PendingActionReviewListInputs in;
        in.rows << commentRow("c1", { { "pageName", " Corner Bakery " }, { "parentPostUrl", "https://www.youtube.com/watch?v=9" } })
                << commentRow("c2", {});
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(1100, 1000)));
        ReviewGroupCard* card = groupCard(&list, "post:youtube::p1");
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>("reviewGroupTitle")->text(), QStringLiteral("Comment replies · YouTube"));
        QVERIFY(childText(card, "reviewGroupMeta").startsWith("2 comments · "));
        auto* post = card->findChild<PressableWidget*>("reviewGroupPostLine");
        QCOMPARE(post->accessibleName(), QStringLiteral("Open the post: On Corner Bakery's YouTube video"));
        click(post);
        QCOMPARE(opened_, (QList<QUrl> { QUrl("https://www.youtube.com/watch?v=9") }));
        QCOMPARE(actionLabels(card), (QStringList { "Approve all (2)" }));

        // Plain http is not opened, and a single comment offers no group approve.
        in.rows = { commentRow("c1", { { "parentPostUrl", "http://example.com/p" } }, "instagram") };
        list.setInputs(in);
        card = groupCard(&list, "post:instagram::p1");
        post = card->findChild<PressableWidget*>("reviewGroupPostLine");
        QCOMPARE(post->accessibleName(), QStringLiteral("On the Instagram post"));
        click(post);
        QCOMPARE(opened_.size(), 1);
        QVERIFY(actionLabels(card).isEmpty());
        QVERIFY(childText(card, "reviewGroupMeta").startsWith("1 comment · "));
    }

    void commentGroupApproveAllAsksFirst()
    {
        PendingActionReviewListInputs in;
        in.rows << commentRow("c1", {}) << commentRow("c2", {});
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(1100, 1000)));
        QVERIFY(clickChild(groupCard(&list, "post:youtube::p1"), "reviewGroupApproveAll"));
        QTRY_VERIFY(list.window()->findChild<ElegantConfirmDialog*>());
        auto* dialog = list.window()->findChild<ElegantConfirmDialog*>();
        QCOMPARE(dialog->findChild<QLabel*>("ElegantConfirmTitle")->text(), QStringLiteral("Approve all 2 replies on this post?"));
        QCOMPARE(dialog->findChild<QLabel*>("ElegantConfirmBody")->text(), QStringLiteral("This sends all 2 drafted replies under this post."));
        QVERIFY(clickChild(dialog, "ElegantConfirmCancel"));
    }
};

QUENBY_TEST(ReviewGroupWordsTest)
QUENBY_TEST(ReviewGroupCardsTest)

#include "review_group_cards_test.moc"
