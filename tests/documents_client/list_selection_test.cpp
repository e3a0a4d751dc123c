#include "test_registry.h"

#include "platform/primary_modifier.h"
#include "state/list_selection.h"
#include "toolkit/completer.h"
#include "utils/run_a_few_at_a_time.h"
#include "view_models/documents/documents_keys.h"

#include <QCoroTask>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

const QStringList kSelectionOrder {"a", "b", "c", "d", "e"};

// The operation of the runner test: waits until the test releases its item, then fails for odd ones.
struct SelectionTestGate {
    QMap<int, Completer<bool>> release;
    QList<int> started;
    int running = 0;
    int mostAtOnce = 0;
};

QCoro::Task<> selectionTestOperation(std::shared_ptr<SelectionTestGate> gate, int item)
{
    gate->started.append(item);
    gate->mostAtOnce = std::max(gate->mostAtOnce, ++gate->running);
    const Completer<bool> released = gate->release[item];
    co_await released.wait();
    --gate->running;
    if (item % 2 == 1)
        throw std::runtime_error("odd");
}

QCoro::Task<QList<int>> selectionTestRun(std::shared_ptr<SelectionTestGate> gate, QList<int> items, std::shared_ptr<bool> finished)
{
    // The operation is a local: a temporary with a destructor must not sit in a co_await expression.
    std::function<QCoro::Task<>(int)> operation = [gate](int item) { return selectionTestOperation(gate, item); };
    const QList<RunFailure<int>> failures = co_await runAFewAtATime<int>(std::move(items), std::move(operation));
    QList<int> failed;
    for (const RunFailure<int>& failure : failures)
        failed.append(failure.item);
    *finished = true;
    co_return failed;
}

} // namespace

class ListSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void retainAndClear()
    {
        ListSelection selection(QStringList {"a", "c", "e"});
        selection.anchor = QStringLiteral("c");
        selection.cursor = QStringLiteral("b");
        selection.cursorShown = true;
        selection.retain(kSelectionOrder);
        QCOMPARE(selection.ids(), (QStringList {"a", "c", "e"}));
        QCOMPARE(selection.anchor, std::optional<QString>(QStringLiteral("c")));

        selection.retain(QStringList {"a", "b"});
        QCOMPARE(selection.ids(), QStringList {"a"});
        QVERIFY(!selection.anchor);
        QCOMPARE(selection.cursor, std::optional<QString>(QStringLiteral("b")));

        selection.clear();
        QVERIFY(selection.isEmpty() && !selection.anchor);
        QVERIFY(selection.cursor && selection.cursorShown);

        selection.selectAll(kSelectionOrder);
        selection.retain({});
        QVERIFY(selection.isEmpty() && !selection.cursor && !selection.anchor);
    }

    void gestures()
    {
        ListSelection selection;
        selection.toggle(QStringLiteral("b"));
        QVERIFY(selection.contains("b"));
        QCOMPARE(selection.anchor, selection.cursor);
        selection.range(QStringLiteral("d"), kSelectionOrder);
        QCOMPARE(selection.ids(), (QStringList {"b", "c", "d"}));
        QCOMPARE(selection.anchor, std::optional<QString>(QStringLiteral("b")));
        selection.range(QStringLiteral("zz"), kSelectionOrder);
        QCOMPARE(selection.length(), 3);
        selection.toggle(QStringLiteral("c"));
        QCOMPARE(selection.ids(), (QStringList {"b", "d"}));

        ListSelection keys;
        keys.step(-1, kSelectionOrder, false);
        QCOMPARE(keys.cursor, std::optional<QString>(QStringLiteral("e")));
        QVERIFY(keys.cursorShown && keys.isEmpty());
        keys.step(+1, kSelectionOrder, false);
        QCOMPARE(keys.cursor, std::optional<QString>(QStringLiteral("e")));
        keys.step(-1, kSelectionOrder, true);
        QCOMPARE(keys.ids(), (QStringList {"e", "d"}));
        QCOMPARE(keys.anchor, std::optional<QString>(QStringLiteral("e")));
    }

    void onlyControlIsThePrimaryModifier()
    {
        QVERIFY(primaryModifierPressed(Qt::ControlModifier));
        QVERIFY(primaryModifierPressed(Qt::ControlModifier | Qt::ShiftModifier));
        for (const Qt::KeyboardModifier other : {Qt::ShiftModifier, Qt::AltModifier, Qt::MetaModifier, Qt::NoModifier})
            QVERIFY(!primaryModifierPressed(other));
    }

    void shortcutRows()
    {
        const QList<DocumentsKeyRow> rows = documentsKeys();
        QCOMPARE(rows.size(), 12);
        QCOMPARE(rows.at(4).keys, (QStringList {"Shift", QStringLiteral("\u2191 \u2193")}));
        QCOMPARE(rows.last().description, QStringLiteral("Show these keys"));
    }

    void runsThreeAtATime()
    {
        auto gate = std::make_shared<SelectionTestGate>();
        auto finished = std::make_shared<bool>(false);
        QList<int> items;
        for (int i = 0; i < 10; ++i)
            items.append(i);
        QCoro::Task<QList<int>> run = selectionTestRun(gate, items, finished);
        QCOMPARE(gate->started, (QList<int> {0, 1, 2}));
        gate->release[1].complete(true);
        QTRY_COMPARE(gate->started.size(), 4);
        QCOMPARE(gate->started.last(), 3);
        for (int i = 0; i < 10; ++i)
            gate->release[i].complete(true);
        QTRY_VERIFY(*finished);
        QCOMPARE(gate->mostAtOnce, 3);
        QList<int> failed = QCoro::waitFor(std::move(run));
        QCOMPARE(failed.first(), 1); // in the order the failures happened
        std::sort(failed.begin(), failed.end());
        QCOMPARE(failed, (QList<int> {1, 3, 5, 7, 9}));
    }

    void emptyAndRepeatedItems()
    {
        auto gate = std::make_shared<SelectionTestGate>();
        auto finished = std::make_shared<bool>(false);
        QCOMPARE(QCoro::waitFor(selectionTestRun(gate, {}, finished)), QList<int> {});
        QVERIFY(gate->started.isEmpty());

        for (int i : {1, 3})
            gate->release[i].complete(true);
        QCOMPARE(QCoro::waitFor(selectionTestRun(gate, {1, 3, 1}, finished)), (QList<int> {1, 3}));
    }
};

QUENBY_TEST(ListSelectionTest)
#include "list_selection_test.moc"
