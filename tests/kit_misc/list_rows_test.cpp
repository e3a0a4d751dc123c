#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/clean_chat_list_item.h"
#include "theme/ui/elegant/lists/clean_notification_list_item.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/surfaces/fennwick_card.h"
#include "theme/ui/elegant/pickers/icon_grid.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

QWidget* listRowsIconAction(const QString& tooltip, int* presses)
{
    ElegantIconButtonParams params;
    params.icon = 0xE0F9;
    params.tooltip = tooltip;
    params.onPressed = [presses] { ++*presses; };
    return new ElegantIconButton(params);
}

} // namespace

class ListRowsTest : public QObject {
    Q_OBJECT
private slots:
    void relativeTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << QStringLiteral("Just now");
        QTest::newRow("future") << qint64(-3600) << QStringLiteral("Just now");
        QTest::newRow("1 min") << qint64(60) << QStringLiteral("1m ago");
        QTest::newRow("59 min") << qint64(59 * 60 + 59) << QStringLiteral("59m ago");
        QTest::newRow("61 min") << qint64(61 * 60) << QStringLiteral("1h ago");
        QTest::newRow("6 d 23 h") << qint64((6 * 24 + 23) * 3600) << QStringLiteral("6d ago");
        QTest::newRow("7 d from 5 March") << qint64(7 * 24 * 3600) << QStringLiteral("05 Mar");
    }
    void relativeTime()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 3, 12), QTime(10, 0));
        QCOMPARE(formatListRelativeTime(now.addSecs(-secondsAgo), now), text);
    }

    void notificationGlyphs_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("glyph");
        QTest::newRow("none") << QString() << 0xE059;
        QTest::newRow("lower case") << QStringLiteral("new_tweet") << 0xE0EF;
        QTest::newRow("suffix rule") << QStringLiteral("SYSTEM_ALERT") << 0xE102;
        QTest::newRow("table before suffix") << QStringLiteral("ENGAGEMENT_ALERT") << 0xE116;
        QTest::newRow("unknown") << QStringLiteral("SOMETHING") << 0xE059;
        QTest::newRow("dash spelling") << QStringLiteral("pending-approval") << 0xE07C;
        QTest::newRow("goal") << QStringLiteral("GOAL_ALERT") << 0xE180;
    }
    void notificationGlyphs()
    {
        QFETCH(QString, type);
        QFETCH(int, glyph);
        const std::optional<QString> value = type.isNull() ? std::nullopt : std::optional<QString>(type);
        QCOMPARE(int(CleanNotificationListItem::iconFor(value)), glyph);
    }

    // Unread rows take the severity colour (exact words only), read rows the tertiary ink and no dot.
    void notificationLook()
    {
        CleanNotificationListItemParams params;
        params.title = QStringLiteral("A reply is waiting");
        params.body = QStringLiteral("Maya answered your offer.");
        params.time = QDateTime::currentDateTime();
        params.severity = QStringLiteral("urgent");
        CleanNotificationListItem urgent(params);
        QCOMPARE(urgent.iconColor(), ElegantToneColors::resolve(&urgent, ElegantTone::critical));
        QVERIFY(urgent.findChild<QWidget*>(QStringLiteral("notificationDot")));
        QCOMPARE(urgent.timeText(), QStringLiteral("Just now"));

        params.severity = QStringLiteral("Urgent");
        CleanNotificationListItem capital(params);
        QCOMPARE(capital.iconColor(), AppTheme::color(&capital, OrloColor::unreadFallback));

        params.severity = QStringLiteral("urgent");
        params.isRead = true;
        CleanNotificationListItem read(params);
        QCOMPARE(read.iconColor(), AppTheme::txtTertiary(&read));
        QVERIFY(!read.findChild<QWidget*>(QStringLiteral("notificationDot")));
    }

    void rowsRunTheirTaps()
    {
        int taps = 0;
        CleanNotificationListItemParams note;
        note.title = QStringLiteral("Title");
        note.time = QDateTime::currentDateTime();
        note.onTap = [&] { ++taps; };
        CleanNotificationListItem row(note);
        QVERIFY(testing_kit::showAt(&row, QSize(400, 140)));
        testing_kit::click(&row, QPoint(5, 5));
        QCOMPARE(taps, 1);

        CleanChatListItemParams chat;
        chat.title = QStringLiteral("Supplier thread");
        chat.time = QDateTime::currentDateTime().addSecs(-3 * 3600);
        chat.iconAsset = QStringLiteral("assets/icons/google.svg");
        chat.onTap = [&] { ++taps; };
        CleanChatListItem empty(chat);
        QVERIFY(!empty.showsPreview()); // an empty preview: the title row only
        QVERIFY(testing_kit::showAt(&empty, QSize(400, 100)));
        testing_kit::click(&empty, QPoint(5, 5));
        QCOMPARE(taps, 2);
        chat.preview = QStringLiteral("See you at ten.");
        CleanChatListItem withPreview(chat);
        QVERIFY(withPreview.showsPreview());
    }

    // Three actions all show; four fold the last two behind the overflow button, whose entries run the
    // presses of icon and text buttons and ignore other views.
    void cardActionsFold()
    {
        int a = 0, b = 0, c = 0;
        FennwickCardParams three;
        three.title = QStringLiteral("@maya");
        three.actions = { listRowsIconAction(QStringLiteral("One"), &a), listRowsIconAction(QStringLiteral("Two"), &a),
                          listRowsIconAction(QStringLiteral("Three"), &a) };
        FennwickCard all(three);
        QCOMPARE(all.shownActions().size(), 3);
        QVERIFY(!all.overflowButton());

        FennwickCardParams four;
        four.title = QStringLiteral("@maya");
        TextActionButtonParams textParams;
        textParams.onPressed = [&] { ++c; };
        auto* textButton = new TextActionButton(textParams);
        textButton->setChild(new QLabel(QStringLiteral("Open profile")));
        four.actions = { listRowsIconAction(QStringLiteral("One"), &a), listRowsIconAction(QStringLiteral("Two"), &a),
                         listRowsIconAction(QStringLiteral("Refresh"), &b), textButton, new QLabel(QStringLiteral("plain")) };
        FennwickCard folded(four);
        QCOMPARE(folded.shownActions().size(), 2);
        QCOMPARE(folded.overflowActions().size(), 3);
        QVERIFY(folded.overflowButton());
        QCOMPARE(FennwickCard::entryLabel(folded.overflowActions()[0]), QStringLiteral("Refresh"));
        QCOMPARE(FennwickCard::entryLabel(folded.overflowActions()[1]), QStringLiteral("Open profile"));
        folded.chooseOverflow(0);
        folded.chooseOverflow(1);
        folded.chooseOverflow(2);
        QCOMPARE(b, 1);
        QCOMPARE(c, 1);
        QCOMPARE(a, 0);
    }

    void cardTapOnlyWithOnTap()
    {
        int taps = 0;
        FennwickCardParams params;
        params.title = QStringLiteral("@maya");
        params.onTap = [&] { ++taps; };
        FennwickCard tappable(params);
        QVERIFY(testing_kit::showAt(&tappable, QSize(400, 120)));
        testing_kit::click(&tappable, QPoint(4, 4));
        QCOMPARE(taps, 1);
        QCOMPARE(tappable.cursor().shape(), Qt::PointingHandCursor);
        params.onTap = nullptr;
        FennwickCard still(params);
        QCOMPARE(still.cursor().shape(), Qt::ArrowCursor);
    }

    void iconGridLayoutAndTaps()
    {
        QList<int> tapped;
        IconGridParams params;
        for (int i = 0; i < 6; ++i)
            params.items << IconGridItem { QStringLiteral("google"), QStringLiteral("Item %1").arg(i), [&, i] { tapped << i; } };
        IconGrid grid(params);
        QCOMPARE(grid.tileWidth(448), 100.0); // (448 − 48) / 4
        const QList<QRectF> rects = grid.tileRects(448);
        QCOMPARE(rects[1].left(), 116.0);
        QCOMPARE(rects[4].left(), 0.0);
        QCOMPARE(rects[4].top(), rects[0].bottom() + 20);
        QVERIFY(testing_kit::showAt(&grid, QSize(448, grid.heightForWidth(448))));
        testing_kit::click(grid.childAt(rects[5].center().toPoint())); // each tile is a button
        testing_kit::click(&grid, QPoint(447, int(rects[5].center().y()))); // past the last tile
        QCOMPARE(tapped, QList<int> { 5 });
    }
};

QUENBY_TEST(ListRowsTest)
#include "list_rows_test.moc"
