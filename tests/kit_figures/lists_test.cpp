#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "theme/ui/elegant/lists/rank_list.h"
#include "theme/ui/elegant/surfaces/step_rail.h"
#include "toolkit/fake_clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

QList<ElegantRankItem> listsItems()
{
    return { { QStringLiteral("a"), QStringLiteral("Price"), std::nullopt },
             { QStringLiteral("b"), QStringLiteral("Speed"), QStringLiteral("  How fast it arrives ") },
             { QStringLiteral("c"), QStringLiteral("Support"), QStringLiteral("   ") } };
}

QStringList listsValues(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values)
        out << v.toString();
    return out;
}

QStringList listsRowLabels(const ElegantRankList& list)
{
    QStringList out;
    for (auto* row : list.rows())
        out << row->item().label;
    return out;
}

void listsMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The rank list (order of rows, moves by button and by drag, the disabled state) and the step rail.
class ListsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FigureTooltip::setClock(&clock_); }
    void cleanup() { FigureTooltip::setClock(nullptr); }

    void orderOfRows_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("given") << QStringList { "c", "a", "b" } << QStringList { "Support", "Price", "Speed" };
        QTest::newRow("repeats and strangers") << QStringList { "b", "x", "b", "c" } << QStringList { "Speed", "Support", "Price" };
        QTest::newRow("missing come last") << QStringList { "c" } << QStringList { "Support", "Price", "Speed" };
        QTest::newRow("empty") << QStringList {} << QStringList { "Price", "Speed", "Support" };
    }
    void orderOfRows()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, labels);
        QVariantList values;
        for (const QString& v : order)
            values << v;
        QStringList got;
        for (const auto& item : ElegantRankList::ordered(listsItems(), values))
            got << item.label;
        QCOMPARE(got, labels);
    }

    void equalValuesCountAsOne()
    {
        auto items = listsItems();
        items << ElegantRankItem { QStringLiteral("a"), QStringLiteral("Cost"), std::nullopt };
        const auto rows = ElegantRankList::ordered(items, {});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].label, QStringLiteral("Cost"));
    }

    void movedFollowsTheDragConvention_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("up") << 1 << 0 << QStringList { "b", "a", "c" };
        QTest::newRow("down lands one lower") << 1 << 3 << QStringList { "a", "c", "b" };
        QTest::newRow("first after the third") << 0 << 3 << QStringList { "b", "c", "a" };
        QTest::newRow("same place") << 0 << 1 << QStringList { "a", "b", "c" };
        QTest::newRow("beyond the end") << 0 << 9 << QStringList { "b", "c", "a" };
    }
    void movedFollowsTheDragConvention()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, result);
        QCOMPARE(listsValues(ElegantRankList::moved({ "a", "b", "c" }, from, to)), result);
    }

    void buttonsReportTheNewOrder()
    {
        QVariantList reported;
        ElegantRankListParams params { listsItems(), { "a", "b", "c" }, [&reported](const QVariantList& v) { reported = v; }, true };
        ElegantRankList list(params);
        QVERIFY(testing_kit::showAt(&list, QSize(480, list.heightForWidth(480))));
        const auto rows = list.rows();
        QCOMPARE(rows.size(), 3);
        QVERIFY(!rows[0]->upButton()->isEnabledButton());
        QVERIFY(rows[0]->downButton()->isEnabledButton());
        QVERIFY(!rows[2]->downButton()->isEnabledButton());
        QCOMPARE(rows[1]->accessibleName(), QStringLiteral("2 of 3: Speed"));
        QCOMPARE(rows[0]->upButton()->size(), QSize(44, 44));
        QCOMPARE(rows[0]->upButton()->toolTip(), QStringLiteral("Move up"));
        QCOMPARE(rows[0]->downButton()->toolTip(), QStringLiteral("Move down"));

        testing_kit::click(rows[1]->upButton());
        QCOMPARE(listsValues(reported), (QStringList { "b", "a", "c" }));
        // The list shows the order its parent passes back; rows keep their identity.
        QCOMPARE(listsRowLabels(list), (QStringList { "Price", "Speed", "Support" }));
        params.order = reported;
        list.setParams(params);
        QCOMPARE(listsRowLabels(list), (QStringList { "Speed", "Price", "Support" }));
        QCOMPARE(list.rows()[0], rows[1]);
        QCOMPARE(list.rows()[0]->accessibleName(), QStringLiteral("1 of 3: Speed"));

        testing_kit::click(list.rows()[0]->downButton());
        QCOMPARE(listsValues(reported), (QStringList { "a", "b", "c" }));
        // Disabled buttons do nothing.
        reported.clear();
        testing_kit::click(list.rows()[0]->upButton());
        QVERIFY(reported.isEmpty());
    }

    void rowLayout()
    {
        ElegantRankList list({ listsItems(), {}, {}, true });
        QVERIFY(testing_kit::showAt(&list, QSize(480, list.heightForWidth(480))));
        const auto rows = list.rows();
        // 44-high controls with 6 above and below; the detail (trimmed) adds a line; blanks add none.
        QCOMPARE(rows[0]->height(), 56);
        QCOMPARE(rows[2]->height(), 56);
        QVERIFY(rows[1]->height() >= qCeil(16 * 1.55 + 14 * 1.4));
        QCOMPARE(rows[1]->y(), rows[0]->geometry().bottom() + 1);
        QCOMPARE(list.height(), rows[0]->height() + rows[1]->height() + rows[2]->height());
        QCOMPARE(rows[0]->handle()->geometry().right(), 479);
        QCOMPARE(rows[0]->handle()->cursor().shape(), Qt::OpenHandCursor);
    }

    void dragByHandle()
    {
        QVariantList reported;
        ElegantRankList list({ listsItems(), {}, [&reported](const QVariantList& v) { reported = v; }, true });
        QVERIFY(testing_kit::showAt(&list, QSize(480, list.heightForWidth(480))));
        Row* first = list.rows()[0];
        QWidget* handle = first->handle();
        const QPoint grip = handle->rect().center();
        listsMouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        QCOMPARE(list.draggedRow(), first);
        QVERIFY(first->isLifted());
        // Past the third row's middle: the drop index is 3, which lands the row last.
        const QPoint below = handle->mapFrom(&list, QPoint(400, list.height() - 2));
        QCOMPARE(list.dropIndexAt(list.height() - 2), 3);
        listsMouse(handle, QEvent::MouseMove, below, Qt::LeftButton);
        QVERIFY(first->y() > 0);
        listsMouse(handle, QEvent::MouseButtonRelease, below, Qt::NoButton);
        QVERIFY(list.draggedRow() == nullptr);
        QVERIFY(!first->isLifted());
        QCOMPARE(listsValues(reported), (QStringList { "b", "c", "a" }));
        QCOMPARE(first->y(), 0);
    }

    void disabledList()
    {
        QVariantList reported;
        ElegantRankListParams params { listsItems(), {}, [&reported](const QVariantList& v) { reported = v; }, false };
        ElegantRankList list(params);
        QVERIFY(testing_kit::showAt(&list, QSize(480, list.heightForWidth(480))));
        QCOMPARE(list.contentOpacity(), 0.5);
        QVERIFY(list.testAttribute(Qt::WA_TransparentForMouseEvents));
        testing_kit::click(list.rows()[1]->upButton());
        listsMouse(list.rows()[0]->handle(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        QVERIFY(list.draggedRow() == nullptr);
        list.move(0, 3);
        QVERIFY(reported.isEmpty());
        params.enabled = true;
        list.setParams(params);
        QCOMPARE(list.targetOpacity(), 1.0);
        QTRY_COMPARE(list.contentOpacity(), 1.0);
        QVERIFY(!list.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void stepRail()
    {
        ElegantStepRail rail(4, { 0, 2 });
        QCOMPARE(rail.answeredCount(), 2);
        QCOMPARE(rail.currentStep(), 1);
        QCOMPARE(rail.statusText(), QStringLiteral("2 of 4 answered"));
        QCOMPARE(rail.accessibleName(), QStringLiteral("2 of 4 answered"));
        const QColor ink = AppTheme::txtPrimary(&rail);
        const auto first = rail.dotLook(0);
        QCOMPARE(first.state, ElegantStepRail::DotState::answered);
        QCOMPARE(first.fill, std::optional<QColor>(ink));
        QVERIFY(first.content.isEmpty());
        QCOMPARE(rail.dotLook(2).state, ElegantStepRail::DotState::answered);
        const auto second = rail.dotLook(1);
        QCOMPARE(second.state, ElegantStepRail::DotState::current);
        QCOMPARE(second.borderWidth, 1.5);
        QCOMPARE(second.content, QStringLiteral("2"));
        QCOMPARE(second.weight, 600);
        QCOMPARE(second.border, ink);
        const auto fourth = rail.dotLook(3);
        QCOMPARE(fourth.state, ElegantStepRail::DotState::other);
        QCOMPARE(fourth.content, QStringLiteral("4"));
        QCOMPARE(fourth.weight, 400);
        QCOMPARE(fourth.border, AppTheme::inkHairline(&rail));
        QCOMPARE(fourth.contentColor, AppTheme::txtTertiary(&rail));
        rail.resize(300, 20);
        QCOMPARE(rail.dotRect(1), QRectF(26, 1, 18, 18));

        rail.setSteps(4, { 0, 1, 2, 3 });
        QCOMPARE(rail.statusText(), QStringLiteral("All answered"));
        QCOMPARE(rail.accessibleName(), QStringLiteral("4 of 4 answered"));
        QCOMPARE(rail.currentStep(), -1);

        // Indexes at or past the count are not counted.
        rail.setSteps(3, { 1, 3, 7 });
        QCOMPARE(rail.answeredCount(), 1);
        QCOMPARE(rail.statusText(), QStringLiteral("1 of 3 answered"));
        QCOMPARE(rail.currentStep(), 0);
    }

private:
    using Row = ElegantRankList::Row;
    FakeClock clock_;
};

QUENBY_TEST(ListsTest)
#include "lists_test.moc"
