// The one transcript list of the client, over a `ConversationDataSource`. On every change of the source it
// shows, in this order: the loading view while `isLoading` (the owner's, else a skeleton of three
// bubbles), the error view while `errorMessage` is set, the empty view without messages and cells, else
// the rows: a top row while older pages exist (a spinner while one loads, else 8 px), the screen snapshot
// and setup session rows, one row per transcript entry in time order (`interleaveTranscript`), and the
// polling row last. The owner draws message rows through its message builder; a cell row is drawn through
// `cellBuilder` (none: no row).
//
// Rows are kept between changes: a row is rebuilt only when its message changed, its place as first or
// last row changed, or its status line changed, and a row whose `rowKey` says it keeps state is kept while
// its key stays. The column lays the rows out itself, measuring only rows that were rebuilt or asked for a
// new size, so one streamed chunk costs about the same with 50 rows as with 500. The scroll bar belongs to
// the owner (the view never scrolls); the column's height is settled before `refresh` returns, so the
// owner reads the new maximum extent at once.
//
// `initialLoad` of the source is called once, after the first frame, unless the view is gone by then.
// Tests: tests/chat_body/conversation_view_test.cpp.
#pragma once

#include "services/chat/conversation_data_source.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollBar;
class QStackedLayout;
class ConversationViewColumn;

struct ConversationViewRowKey {
    QString key;
    bool keepsState = false;
};

struct ConversationViewParams {
    using MessageBuilder = std::function<QWidget*(const ConversationMessage& message, int index, int total,
                                                  const std::optional<QString>& statusMessage)>;
    using RowKey = std::function<ConversationViewRowKey(const ConversationMessage& message, int index, int total)>;

    ConversationDataSource* dataSource = nullptr;
    MessageBuilder messageBuilder;
    RowKey rowKey;                                  // none: the message id, rebuilt on change
    std::function<QWidget*(const HitlInterruptCell& cell)> cellBuilder;
    std::function<QWidget*(const ScreenSnapshot& snapshot)> snapshotRow;
    std::function<QWidget*(const SetupSessionContext& context)> setupRow;
    std::optional<int> maxContentWidth;
    std::optional<int> bottomPadding;               // 76 when not given
    QWidget* emptyState = nullptr;                  // taken over by the view
    QWidget* loadingState = nullptr;                // none: the default skeleton
    QWidget* errorState = nullptr;
};

class ConversationView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultBottomPadding = 76;
    static constexpr int kInset = 16;

    explicit ConversationView(ConversationViewParams params, QWidget* parent = nullptr);
    ~ConversationView() override;

    enum class Showing { loading, error, empty, rows };
    Showing showing() const { return showing_; }

    QScrollArea* scrollArea() const { return scroll_; }
    QScrollBar* scrollBar() const;
    // Rebuilds from the source (also run on every change of the source).
    void refresh();
    // True while refresh() runs (a scroll offset moved now was moved by the rows, not by the user).
    bool isRefreshing() const { return refreshing_; }
    void setBottomPadding(std::optional<int> padding);
    void setMaxContentWidth(std::optional<int> width);

    // The shown row of a message, for tests and the owner's anchoring; null when not shown.
    QWidget* rowOf(const QString& messageId) const;
    // The first message row whose bottom is below the top of the viewport, and that bottom in the
    // column's coordinates (the scroll offset not taken off); none without message rows.
    std::optional<std::pair<QString, int>> firstVisibleRow() const;
    // The bottom of a message's row in the column's coordinates; none when it is not shown.
    std::optional<int> rowBottom(const QString& messageId) const;
    // Message ids of the rows in order.
    QStringList rowIds() const;
    int rowCount() const;
    // How many message rows were built since the view was made.
    int builtRowCount() const { return built_; }

signals:
    void initialLoadCalled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Slot {
        QString key;               // identity: "m:<row key>", or "aux:<name>"
        std::optional<ConversationMessage> message;
        QString messageId;
        bool first = false;
        bool last = false;
        std::optional<QString> status;
        QWidget* widget = nullptr;
    };
    void showState(Showing showing);
    void rebuildRows();
    bool updateRowsInPlace(QList<ConversationMessage>& messages, const QString& auxState);
    QString auxState() const;
    // The rows of the previous refresh, by key, while a refresh runs.
    struct Previous {
        QList<Slot> rows;
        QHash<QString, qsizetype> byKey;
    };
    void takeOrBuild(Previous& previous, Slot&& slot, const std::function<QWidget*()>& build, bool keepsState);

    ConversationViewParams params_;
    QPointer<ConversationDataSource> source_;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QWidget* emptyHolder_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ConversationViewColumn* column_ = nullptr;
    QList<Slot> slots_;
    Showing showing_ = Showing::loading;
    int built_ = 0;
    bool refreshing_ = false;
    QString auxState_; // the auxiliary rows of the last full rebuild
};
