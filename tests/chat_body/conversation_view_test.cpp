// The shared transcript list over a hand-written data source: states, order, the status line, row reuse.
#include "test_registry.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "services/chat/conversation_data_source.h"
#include "widgets/chat/conversation_view.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

class ViewTestSource : public ConversationDataSource {
public:
    bool loading = false;
    std::optional<QString> error;
    QList<ConversationMessage> rows;
    QList<HitlInterruptCell> cells;
    std::optional<ScreenSnapshot> snapshot;
    std::optional<QString> polling;
    std::optional<QString> workflow;
    int initialLoads = 0;

    bool isLoading() const override { return loading; }
    std::optional<QString> errorMessage() const override { return error; }
    QList<ConversationMessage> messages() const override { return rows; }
    QList<HitlInterruptCell> hitlCells() const override { return cells; }
    std::optional<ScreenSnapshot> screenSnapshot() const override { return snapshot; }
    std::optional<QString> pollingStatus() const override { return polling; }
    std::optional<QString> workflowStatus() const override { return workflow; }
    QCoro::Task<> initialLoad() override
    {
        ++initialLoads;
        co_return;
    }
};

const QDateTime kViewTestStart(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

ConversationMessage viewTestRow(const QString& id, int second, const QString& content = {})
{
    return { id, kViewTestStart.addSecs(second), content.isEmpty() ? id : content, {}, std::nullopt };
}

struct ViewTestBuilt {
    QString id;
    int index;
    int total;
    std::optional<QString> status;
};

ConversationViewParams viewTestParams(ViewTestSource* source, QList<ViewTestBuilt>* built)
{
    ConversationViewParams params;
    params.dataSource = source;
    params.messageBuilder = [built](const ConversationMessage& message, int index, int total, const std::optional<QString>& status) {
        built->append({ message.id, index, total, status });
        auto* label = new QLabel(message.content + status.value_or(QString()));
        label->setObjectName(message.id);
        label->setWordWrap(true);
        return label;
    };
    params.cellBuilder = [](const HitlInterruptCell& cell) {
        auto* label = new QLabel(cell.id);
        label->setObjectName(cell.id);
        return label;
    };
    params.snapshotRow = [](const ScreenSnapshot&) { return new QLabel(QStringLiteral("snapshot")); };
    params.emptyState = new QLabel(QStringLiteral("empty"));
    params.errorState = new QLabel(QStringLiteral("error"));
    return params;
}

} // namespace

class ConversationViewTest : public QObject {
    Q_OBJECT
private slots:
    void interleavingOrdersByTimeThenInsertion()
    {
        // m2 is listed first but is newer; m3 and the cell share a time with m1.
        const QList<ConversationMessage> messages { viewTestRow("m2", 20), viewTestRow("m1", 10), viewTestRow("m3", 10) };
        const QList<HitlInterruptCell> cells { { QStringLiteral("c1"), kViewTestStart.addSecs(10), {} } };
        QStringList order;
        QList<int> indexes;
        for (const TranscriptEntry& entry : interleaveTranscript(messages, cells)) {
            order.append(entry.isMessage() ? messages.at(entry.messageIndex).id : cells.at(entry.cellIndex).id);
            indexes.append(entry.messageIndex);
        }
        QCOMPARE(order, QStringList({ "m1", "m3", "c1", "m2" }));
        QCOMPARE(indexes, QList<int>({ 1, 2, -1, 0 }));
    }

    void statesFollowTheSource()
    {
        ViewTestSource source;
        QList<ViewTestBuilt> built;
        source.loading = true;
        ConversationView view(viewTestParams(&source, &built));
        QVERIFY(testing_kit::showAt(&view, QSize(600, 500)));
        QCOMPARE(view.showing(), ConversationView::Showing::loading);

        // No messages: the empty state even with a snapshot and a poll running.
        source.loading = false;
        source.snapshot = ScreenSnapshot {};
        source.polling = QStringLiteral("Waiting for results");
        source.notifyListeners();
        QCOMPARE(view.showing(), ConversationView::Showing::empty);

        // Messages and an error: the error state.
        source.rows = { viewTestRow("m1", 1) };
        source.error = QStringLiteral("load_failed");
        source.notifyListeners();
        QCOMPARE(view.showing(), ConversationView::Showing::error);

        source.error.reset();
        source.notifyListeners();
        QCOMPARE(view.showing(), ConversationView::Showing::rows);
        // Snapshot row, the message, the polling row last.
        QCOMPARE(view.rowCount(), 3);
        source.rows.append(viewTestRow("m2", 2));
        source.notifyListeners();
        QCOMPARE(view.rowIds(), QStringList({ "m1", "m2" }));
        QCOMPARE(view.rowCount(), 4);
    }

    void statusLineGoesToTheLastMessageInSourceOrder()
    {
        ViewTestSource source;
        QList<ViewTestBuilt> built;
        source.rows = { viewTestRow("newest", 50), viewTestRow("older", 10) };
        source.workflow = QStringLiteral(" · working");
        ConversationView view(viewTestParams(&source, &built));
        QCOMPARE(built.size(), 2);
        QCOMPARE(built.at(0).id, QStringLiteral("older"));
        QCOMPARE(built.at(0).index, 1);
        QCOMPARE(built.at(0).status, QStringLiteral(" · working"));
        QCOMPARE(built.at(1).status, std::nullopt);
        QCOMPARE(built.at(1).total, 2);
    }

    void aChunkRebuildsOnlyTheRowThatChanged()
    {
        ViewTestSource source;
        QList<ViewTestBuilt> built;
        for (int i = 0; i < 40; ++i)
            source.rows.append(viewTestRow(QStringLiteral("m%1").arg(i), i));
        ConversationView view(viewTestParams(&source, &built));
        QVERIFY(testing_kit::showAt(&view, QSize(600, 500)));
        QCOMPARE(view.builtRowCount(), 40);
        QWidget* kept = view.rowOf(QStringLiteral("m10"));
        const int heightBefore = view.scrollBar()->maximum();

        source.rows.last().content = QStringLiteral("a much longer answer that now wraps over several lines of the transcript, "
                                                    "a much longer answer that now wraps over several lines of the transcript");
        source.notifyListeners();
        QCOMPARE(view.builtRowCount(), 41);
        QCOMPARE(view.rowOf(QStringLiteral("m10")), kept);
        // The column's new height is known at once: the grown row pushes the maximum down.
        QVERIFY(view.scrollBar()->maximum() > heightBefore);

        // A row that was first becomes a middle row when an older one arrives: rebuilt for its spacing.
        source.rows.prepend(viewTestRow("m-1", -1));
        source.notifyListeners();
        QCOMPARE(view.builtRowCount(), 43);
    }

    void initialLoadRunsOnceAfterTheFirstFrame()
    {
        ViewTestSource source;
        QList<ViewTestBuilt> built;
        {
            auto* gone = new ConversationView(viewTestParams(&source, &built));
            delete gone;
            testing_kit::drainEvents();
            QCOMPARE(source.initialLoads, 0);
        }
        ConversationView view(viewTestParams(&source, &built));
        QCOMPARE(source.initialLoads, 0);
        testing_kit::drainEvents();
        source.notifyListeners();
        testing_kit::drainEvents();
        QCOMPARE(source.initialLoads, 1);
    }
};

QUENBY_TEST(ConversationViewTest)
#include "conversation_view_test.moc"
