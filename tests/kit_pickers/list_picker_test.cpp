#include "event_helpers.h"
#include "test_registry.h"

#include "kit_pickers_support.h"
#include "widget_helpers.h"

#include "toolkit/modal_presence.h"
#include "theme/ui/elegant/pickers/list_picker.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

int listPickerPresence() { return ModalPresence::instance().count().value(); }

QList<ElegantPickerItem<QString>> listPickerFruit()
{
    return { { QStringLiteral("a"), QStringLiteral("Apple") },
             { QStringLiteral("b"), QStringLiteral("Banana") },
             { QStringLiteral("c"), QStringLiteral("Cherry") } };
}

using ListPickerAnswer = std::optional<ElegantPickerChoice<QString>>;

} // namespace

class ListPickerTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 700)));
        QCOMPARE(listPickerPresence(), 0);
    }
    void cleanup()
    {
        window_.reset();
        QTRY_COMPARE(listPickerPresence(), 0);
    }

    // The current row is marked and ignores taps; another row answers its value at once.
    void currentRowIsMarkedAndOthersAnswer()
    {
        auto out = kitPickersStart(showElegantPicker<QString>(window_.get(), QStringLiteral("b"), listPickerFruit(), "Fruit"));
        ElegantListPicker* picker = kitPickersList(window_.get());
        QVERIFY(picker);
        QCOMPARE(picker->title(), QStringLiteral("Fruit"));
        QCOMPARE(kitPickersRowTitles(picker), (QStringList { "Apple", "Banana", "Cherry" }));
        QCOMPARE(kitPickersMarked(picker), QStringList { "Banana" });
        QCOMPARE(listPickerPresence(), 1);

        testing_kit::click(picker->rows()[1]);
        QVERIFY(testing_kit::drainEvents());

        QVERIFY(!out->done);
        QCOMPARE(kitPickersList(window_.get()), picker);

        testing_kit::click(picker->rows()[2]);
        QTRY_VERIFY(out->done);
        QVERIFY(out->value.has_value());
        QCOMPARE(out->value->value, QStringLiteral("c"));
        QCOMPARE(listPickerPresence(), 0);
    }

    // No current value marks nothing; the barrier and Esc close without an answer.
    void closingWithoutChoice_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("barrier") << false;
        QTest::newRow("escape") << true;
    }
    void closingWithoutChoice()
    {
        QFETCH(bool, escape);
        auto out = kitPickersStart(showElegantPicker<QString>(window_.get(), std::nullopt, listPickerFruit(), "Fruit"));
        ElegantListPicker* picker = kitPickersList(window_.get());
        QVERIFY(picker);
        QVERIFY(kitPickersMarked(picker).isEmpty());
        if (escape)
            testing_kit::pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        else
            testing_kit::click(picker->parentWidget(), QPoint(3, 3));
        QTRY_VERIFY(out->done);
        QVERIFY(!out->value.has_value());
        QCOMPARE(listPickerPresence(), 0);
    }

    // Keyboard: Enter on a focused row chooses it.
    void enterChoosesFocusedRow()
    {
        auto out = kitPickersStart(showElegantPicker<int>(window_.get(), 1, { { 1, "One" }, { 2, "Two" } }, "Number"));
        ElegantListPicker* picker = kitPickersList(window_.get());
        QVERIFY(picker);
        QCOMPARE(picker->rows()[0]->focusPolicy(), Qt::NoFocus);
        testing_kit::pressKey(picker->rows()[1], Qt::Key_Return);
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value->value, 2);
    }

    // 320..420 wide, at most 480 high; a long list scrolls inside.
    void sizeLimits_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << 2 << QStringLiteral("A");
        QTest::newRow("long-titles") << 60 << QString(200, QLatin1Char('W'));
    }
    void sizeLimits()
    {
        QFETCH(int, count);
        QFETCH(QString, title);
        QList<ElegantPickerItem<int>> items;
        for (int i = 0; i < count; ++i)
            items.append({ i, title + QString::number(i) });
        auto out = kitPickersStart(showElegantPicker<int>(window_.get(), std::nullopt, items, "Sizes"));
        ElegantListPicker* picker = kitPickersList(window_.get());
        QVERIFY(picker);
        QTRY_VERIFY(picker->width() > 1);
        QVERIFY(picker->width() >= ElegantListPicker::kMinWidth);
        QVERIFY(picker->width() <= ElegantListPicker::kMaxWidth);
        QVERIFY(picker->height() <= ElegantListPicker::kMaxHeight);
        if (count > 20)
            QVERIFY(picker->listArea()->verticalScrollBar()->maximum() > 0);
        else
            QCOMPARE(picker->listArea()->verticalScrollBar()->maximum(), 0);
        OverlayHost::of(window_.get())->dismissTop();
        QTRY_VERIFY(out->done);
    }

private:
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(ListPickerTest)

#include "list_picker_test.moc"
