#include "event_helpers.h"
#include "test_registry.h"

#include "shell_sidebar_fixture.h"
#include "widget_helpers.h"

#include "theme/pressable_widget.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "shell/app_sidebar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The column at the left of a plain window, as the shell places it.
struct SidebarViewHarness {
    explicit SidebarViewHarness(ShellSidebarFixture& f, QSize size = QSize(900, 700))
    {
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        sidebar = new AppSidebar(nullptr, f.deps());
        sidebar->setRouter(&f.router);
        row->addWidget(sidebar);
        row->addStretch(1);
        shown = testing_kit::showAt(&window, size);
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    QWidget window;
    AppSidebar* sidebar = nullptr;
    bool shown = false;
};

// A list that answers one conversation after 300 ms, so the placeholders can be seen.
void shellSidebarSlowList(ShellSidebarFixture& f)
{
    f.fx.service.route("GET", "/conversations", [](const StandInRequest&, StandInReply& reply) {
        reply.sendLater(300, [](StandInReply& later) {
            later.sendData(QJsonObject { { "items", QJsonArray { QJsonObject { { "id", "slow" }, { "title", "Slow" } } } } });
        });
    });
}

int sidebarColourDistance(const QColor& a, const QColor& b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

QString sidebarViewShotName(const QString& what)
{
    return QStringLiteral("sidebar_%1_%2").arg(what, ActiveTheme::instance().current().isDark() ? "dark" : "light");
}

} // namespace

class AppSidebarViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ActiveTheme::instance().setDark(false, false); }
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void placeholdersThenRowsWithTheOpenOneSelected()
    {
        ShellSidebarFixture f(QStringLiteral("/conversation/conv-2"));
        shellSidebarSlowList(f);
        SidebarViewHarness h(f);
        QVERIFY(h.shown);
        QCOMPARE(h.sidebar->width(), AppSidebar::kWidth);
        QCOMPARE(h.sidebar->placeholderCount(), 8);
        QVERIFY(h.sidebar->rows().isEmpty());
        QTRY_COMPARE(h.sidebar->rows().size(), 1);
        QCOMPARE(h.sidebar->placeholderCount(), 0);
    }

    void rowsOpenConversationsAndFollowTheLocation()
    {
        ShellSidebarFixture f(QStringLiteral("/conversation/conv-2"));
        SidebarViewHarness h(f);
        QVERIFY(h.shown);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        QCOMPARE(h.sidebar->placeholderCount(), 0);
        QWidget* second = h.sidebar->rows().at(1);
        QCOMPARE(second->objectName(), QStringLiteral("SidebarConversation_conv-2"));

        testing_kit::click(h.sidebar->rows().at(3));
        QCOMPARE(f.router.location().value(), QStringLiteral("/conversation/conv-4"));
        QVERIFY(testing_kit::clickChild(h.sidebar, QStringLiteral("SidebarNewChat")));
        QCOMPARE(f.router.location().value(), QStringLiteral("/unified-home"));

        // The keyboard opens a row too; assistive technology reads its title.
        auto* row = qobject_cast<PressableWidget*>(h.sidebar->rows().at(4));
        QVERIFY(row);
        QCOMPARE(row->focusPolicy(), Qt::TabFocus);
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(f.router.location().value(), QStringLiteral("/conversation/conv-5"));
        QVERIFY(!QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name).isEmpty());
    }

    void emptyListSaysSo()
    {
        ShellSidebarFixture f;
        f.fx.service.route("GET", "/conversations", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "items", QJsonArray() } });
        });
        SidebarViewHarness h(f);
        QTRY_VERIFY(h.sidebar->emptyLabel()->isVisible());
        QCOMPARE(h.sidebar->emptyLabel()->text(), QStringLiteral("No conversations yet"));
    }

    void scrollingToTheEndShowsTheSpinnerRowAndAppends()
    {
        ShellSidebarFixture f;
        SidebarViewHarness h(f, QSize(900, 500));
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        QScrollBar* bar = h.sidebar->listArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(h.sidebar->loadingMoreRow() != nullptr);
        QTRY_COMPARE(h.sidebar->rows().size(), 40);
        QVERIFY(!h.sidebar->loadingMoreRow());
    }

    void filterPopupPlacement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("room") << QRect(600, 40, 32, 32) << 800 << QPoint(392, 76);
        QTest::newRow("near the left edge") << QRect(100, 40, 32, 32) << 800 << QPoint(8, 76);
        QTest::newRow("short window") << QRect(600, 300, 32, 32) << 600 << QPoint(392, 200);
    }
    void filterPopupPlacement()
    {
        QFETCH(QRect, button);
        QFETCH(int, windowHeight);
        QFETCH(QPoint, origin);
        QCOMPARE(AppSidebar::filterPopupOrigin(button, windowHeight), origin);
    }

    void filterPopupTogglesSourcesAndShowsTheCount()
    {
        ShellSidebarFixture f;
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        QVERIFY(!h.sidebar->filterBadge());
        h.sidebar->showFilterPopup();
        QWidget* popup = h.sidebar->filterPopup();
        QVERIFY(popup);
        QCOMPARE(popup->pos().x(), 8); // the column is at the window's left edge
        QVERIFY(!popup->findChild<QWidget*>(QStringLiteral("SidebarFilterClearAll")));

        QVERIFY(testing_kit::clickChild(popup, QStringLiteral("SidebarFilter_NEW_TWEET")));
        h.settle();
        QVERIFY(testing_kit::clickChild(h.sidebar->filterPopup(), QStringLiteral("SidebarFilter_USER_INITIATED")));
        QTRY_COMPARE(f.lastQuery("source"), QStringLiteral("NEW_TWEET,USER_INITIATED"));
        QTRY_VERIFY(h.sidebar->filterBadge() != nullptr);
        QVERIFY(h.sidebar->filterPopup()); // stays open
        QTRY_VERIFY(h.sidebar->filterPopup()->findChild<QWidget*>(QStringLiteral("SidebarFilterClearAll")));
        QTRY_VERIFY(!h.sidebar->state().isLoading());
        h.settle();
        testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("filter_popup")));

        QVERIFY(testing_kit::clickChild(h.sidebar->filterPopup(), QStringLiteral("SidebarFilterClearAll")));
        QTRY_VERIFY(!f.lastHas("source"));
        QTRY_VERIFY(!h.sidebar->filterBadge());
        // A click outside the panel closes it; the button toggles it too.
        QWidget* layer = h.window.findChild<QWidget*>(QStringLiteral("SidebarFilterLayer"));
        QVERIFY(layer);
        testing_kit::click(layer, QPoint(800, 650));
        QTRY_VERIFY(!h.sidebar->filterPopup());
        h.sidebar->showFilterPopup();
        QVERIFY(h.sidebar->filterPopup());
        h.sidebar->showFilterPopup();
        QVERIFY(!h.sidebar->filterPopup());
    }

    // The keyboard runs the filter popup: Enter on the button opens it with the focus on the first source,
    // the arrow keys move between the entries, Space picks one (the focus stays on it as the list is
    // rebuilt), "Clear All" is a named button Enter presses, and Esc closes the popup with the focus back
    // on the button.
    void filterPopupByKeyboard()
    {
        ShellSidebarFixture f;
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        auto* button = h.sidebar->findChild<QAbstractButton*>(QStringLiteral("SidebarFilter"));
        QVERIFY(button);
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("Filter conversations"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        QWidget* popup = h.sidebar->filterPopup();
        QVERIFY(popup);
        const QList<QAbstractButton*> entries = popup->findChildren<QAbstractButton*>();
        QVERIFY(entries.size() > 2);
        QAbstractButton* first = entries.first();
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Down);
        QWidget* second = QApplication::focusWidget();
        QVERIFY(second && second != first && popup->isAncestorOf(second));
        const QString secondName = second->objectName();
        QTest::keyClick(second, Qt::Key_Space);
        QTRY_VERIFY(h.sidebar->filterPopup()->findChild<QWidget*>(QStringLiteral("SidebarFilterClearAll")));
        QTRY_VERIFY(!f.lastQuery("source").isEmpty());
        QCOMPARE(QApplication::focusWidget()->objectName(), secondName);

        auto* clear = h.sidebar->filterPopup()->findChild<QAbstractButton*>(QStringLiteral("SidebarFilterClearAll"));
        QVERIFY(clear);
        QCOMPARE(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name), QStringLiteral("Clear All"));
        QCOMPARE(clear->focusPolicy(), Qt::TabFocus);
        QSignalSpy cleared(clear, &QAbstractButton::clicked);
        clear->setFocus(Qt::TabFocusReason);
        QTest::keyClick(clear, Qt::Key_Return);
        QCOMPARE(cleared.size(), 1);
        QTRY_VERIFY(!f.lastHas("source"));
        QTRY_VERIFY(!h.sidebar->filterPopup()->findChild<QWidget*>(QStringLiteral("SidebarFilterClearAll")));
        QVERIFY(h.sidebar->filterPopup()->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!h.sidebar->filterPopup());
        QCOMPARE(QApplication::focusWidget(), button);
    }

    void searchFieldSubmitsOnEnter()
    {
        ShellSidebarFixture f;
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        QVERIFY(!h.sidebar->searchField()->isVisible());
        QVERIFY(testing_kit::clickChild(h.sidebar, QStringLiteral("SidebarSearchToggle")));
        QTRY_VERIFY(h.sidebar->searchField()->isVisible());
        testing_kit::typeText(h.sidebar->searchField()->lineEdit(), QStringLiteral(" supplier "));
        testing_kit::pressKey(h.sidebar->searchField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.lastQuery("search"), QStringLiteral("supplier"));
        QTRY_COMPARE(h.sidebar->rows().size(), 1);
        // The clear icon drops the query, hides the field and reloads.
        QWidget* clear = h.sidebar->searchField()->clearButton();
        QVERIFY(clear);
        testing_kit::click(clear);
        QTRY_VERIFY(!f.lastHas("search"));
        QTRY_VERIFY(!h.sidebar->searchField()->isVisible());
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
    }

    // The search field is 32 high, outlined by the sidebar's border colour.
    void searchFieldIsACompactOutlinedBox()
    {
        ShellSidebarFixture f;
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        h.sidebar->state().toggleSearch();
        QTRY_VERIFY(h.sidebar->searchField()->isVisible());
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            h.settle();
            testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("search_field")));
        }
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            h.settle();
            PageSearchField* field = h.sidebar->searchField();
            QCOMPARE(field->height(), 32);
            const QImage picture = field->grab().toImage();
            const QColor border = AppTheme::sidebarBorderColor(field);
            for (const int y : { 0, picture.height() - 1 }) {
                const QColor pixel = picture.pixelColor(picture.width() / 2, y);
                QVERIFY2(sidebarColourDistance(pixel, border) <= 3, qPrintable(pixel.name() + QStringLiteral(" for ") + border.name()));
            }
            QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("Search by title \u2014 press Enter"));
        }
    }

    // The filter popup comes in over 120 ms, fading in while it grows from 0.95 about its top-right
    // corner; its rows take their hover fill over 80 ms.
    void filterPopupGrowsFromItsTopRightCornerAndRowsFadeTheirHover()
    {
        testing_kit::FakeMotion motion;
        ShellSidebarFixture f;
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        for (const bool dark : { false, true }) {
            // Midway through the entry, in both themes.
            ActiveTheme::instance().setDark(dark, false);
            motion.settle();
            h.sidebar->showFilterPopup();
            motion.advance(60);
            testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("filter_popup_entering")));
            h.sidebar->showFilterPopup();
            QTRY_VERIFY(!h.sidebar->filterPopup());
        }
        ActiveTheme::instance().setDark(true, false); // no shadow under the panel, so only the panel paints
        motion.settle();
        const QImage before = h.window.grab().toImage();
        h.sidebar->showFilterPopup();
        QWidget* popup = h.sidebar->filterPopup();
        QVERIFY(popup);
        const QRect panel(popup->mapTo(&h.window, QPoint(0, 0)), popup->size());
        motion.advance(16);
        const QImage early = h.window.grab().toImage();
        motion.settle();
        const QImage after = h.window.grab().toImage();
        // Early on the panel has not grown over its bottom-left corner yet.
        const QPoint farCorner(panel.left() + 3, panel.bottom() - 3);
        const QPoint nearCorner(panel.right() - 14, panel.top() + 3);
        QVERIFY2(sidebarColourDistance(early.pixelColor(farCorner), before.pixelColor(farCorner)) <= 1,
                 qPrintable(early.pixelColor(farCorner).name() + QStringLiteral(" vs ") + before.pixelColor(farCorner).name()));
        QVERIFY(sidebarColourDistance(after.pixelColor(farCorner), before.pixelColor(farCorner)) >= 2);
        QVERIFY(sidebarColourDistance(after.pixelColor(nearCorner), AppTheme::bgCard(popup)) <= 1);

        // Hovering a row fills it over 80 ms.
        QWidget* row = popup->findChild<QWidget*>(QStringLiteral("SidebarFilter_NEW_NEWS"));
        QVERIFY(row);
        const QPoint spot(4, row->height() / 2);
        const QColor still = row->grab().toImage().pixelColor(spot);
        QEnterEvent enter(QPointF(spot), row->mapTo(row->window(), QPointF(spot)), row->mapToGlobal(QPointF(spot)));
        QApplication::sendEvent(row, &enter);
        motion.advance(40);
        const QColor midway = row->grab().toImage().pixelColor(spot);
        motion.settle();
        const QColor hovered = row->grab().toImage().pixelColor(spot);
        QVERIFY2(sidebarColourDistance(still, hovered) >= 4, qPrintable(still.name() + QStringLiteral(" / ") + hovered.name()));
        QVERIFY2(sidebarColourDistance(midway, still) >= 1 && sidebarColourDistance(midway, hovered) >= 1,
                 qPrintable(still.name() + QStringLiteral(" / ") + midway.name() + QStringLiteral(" / ") + hovered.name()));
    }

    // The keyboard walks the rows with the arrow keys; the row it opened keeps the focus when the list is
    // rebuilt to mark it; the menu key opens the row's menu as a right click does.
    void keyboardWalksTheRows()
    {
        ShellSidebarFixture f(QStringLiteral("/conversation/conv-1"));
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        h.sidebar->rows().at(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), h.sidebar->rows().at(1));
        const QPointer<QWidget> opened = h.sidebar->rows().at(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.router.location().value(), QStringLiteral("/conversation/conv-2"));
        QTRY_VERIFY(!opened); // the list was rebuilt to mark the open row
        QCOMPARE(QApplication::focusWidget(), h.sidebar->rows().at(1));
        QVERIFY(qobject_cast<PressableWidget*>(h.sidebar->rows().at(1))->hasVisibleFocus());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(h.window.findChild<QWidget*>(QStringLiteral("CustomPopupRow")) != nullptr);
    }

    void rightClickDeletesAfterConfirming()
    {
        ShellSidebarFixture f(QStringLiteral("/conversation/conv-1"));
        SidebarViewHarness h(f);
        QTRY_COMPARE(h.sidebar->rows().size(), 25);
        f.fx.clock.advance(10000); // past the throttle, so the reload after the delete runs
        testing_kit::rightClick(h.sidebar->rows().at(0));
        QWidget* item = nullptr;
        QTRY_VERIFY((item = h.window.findChild<QWidget*>(QStringLiteral("CustomPopupRow"))) != nullptr);
        testing_kit::click(item);
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = h.window.findChild<QWidget*>(QStringLiteral("ElegantConfirmDialog"))) != nullptr);
        auto* body = dialog->findChild<QLabel*>(QStringLiteral("ElegantConfirmBody"));
        QVERIFY(body);
        QCOMPARE(body->text(), QStringLiteral("Delete \"Weekly sales summary\"? This cannot be undone."));
        testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("delete_dialog")));
        QVERIFY(testing_kit::clickChild(dialog, QStringLiteral("ElegantConfirmButton")));
        QTRY_VERIFY(f.fx.service.lastRequest("DELETE", "/conversations/conv-1").has_value());
        QTRY_COMPARE(f.router.location().value(), QStringLiteral("/dashboard"));
        QTRY_COMPARE(h.sidebar->rows().at(0)->objectName(), QStringLiteral("SidebarConversation_conv-2"));
    }

    void shots()
    {
        testing_kit::FakeMotion motion;
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            {
                ShellSidebarFixture f(QStringLiteral("/conversation/conv-2"));
                SidebarViewHarness h(f);
                QTRY_COMPARE(h.sidebar->rows().size(), 25);
                h.sidebar->state().toggleSearch();
                h.settle();
                testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("rows")));
                h.sidebar->state().toggleSourceFilter(ConversationSource::NEW_NEWS);
                h.sidebar->showFilterPopup();
                QTRY_VERIFY(!h.sidebar->state().isLoading());
                motion.settle(); // the popup's entry

                testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("filter_popup_open")));
            }
            {
                ShellSidebarFixture f;
                f.fx.service.route("GET", "/conversations", [](const StandInRequest&, StandInReply& reply) {
                    reply.sendData(QJsonObject { { "items", QJsonArray() } });
                });
                SidebarViewHarness h(f);
                QTRY_VERIFY(h.sidebar->emptyLabel()->isVisible());
                testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("empty")));
            }
            {
                // A failed load shows what it showed before: here the placeholders give way to the empty text.
                ShellSidebarFixture f;
                f.fx.service.route("GET", "/conversations", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
                SidebarViewHarness h(f);
                QTRY_VERIFY(!h.sidebar->state().isLoading());
                h.settle();
                testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("error")));
            }
            {
                ShellSidebarFixture f;
                shellSidebarSlowList(f);
                SidebarViewHarness h(f);
                h.settle();
                testing_kit::saveShot(&h.window, sidebarViewShotName(QStringLiteral("loading")));
                QTRY_VERIFY(!h.sidebar->state().isLoading());
            }
        }
    }
};

QUENBY_TEST(AppSidebarViewTest)

#include "sidebar_view_test.moc"
