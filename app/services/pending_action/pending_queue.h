// The pending actions of one scope, read page by page from GET "/pending-actions" and kept in arrival
// order, with the actions that failed in the last seven days beside them and a way to read every row of
// one node group. Each refresh counts a generation: replies of an older generation are dropped, so a
// refresh during a slow read wins; a load-more reply of the same generation always counts.
//
//     PendingQueue queue(PendingQueueScope { .excludeActionTypes = { "BROADCAST_POST" } });
//     QObject::connect(&queue, &PendingQueue::changed, view, &View::redraw);
//     queue.fetch(true);
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class Clock;

// What a queue shows; its `key` is its identity (a view keyed by it starts afresh for another scope).
struct PendingQueueScope {
    QStringList actionTypes;        // only these; empty: all
    QStringList excludeActionTypes; // never these
    QStringList nodes;              // only these nodes; empty: all
    QStringList ids;                // only these ids, in this order; empty: no id filter
    QString status = QStringLiteral("PENDING"); // one word or several joined with ","
    std::optional<int> resolvedSinceDays;

    QString key() const;
};

// The rows of one node group: complete unless the ten-page cap cut it short.
struct PendingGroupRows {
    bool complete = false;
    QList<QJsonObject> rows;
};

class PendingQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr int kFailedLimit = 20;
    static constexpr int kGroupPageSize = 100;
    static constexpr int kGroupMaxPages = 10;

    explicit PendingQueue(PendingQueueScope scope, Clock* clock = nullptr, QObject* parent = nullptr);
    ~PendingQueue() override;

    const PendingQueueScope& scope() const { return scope_; }
    const QList<QJsonObject>& rows() const { return rows_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    // The failure of the last first-page read.
    std::exception_ptr error() const { return error_; }
    int page() const { return page_; }
    int totalPages() const { return totalPages_; }
    std::optional<qint64> total() const { return total_; }
    quint64 generation() const { return generation_; }
    bool groupLoaded() const { return groupLoaded_; }
    const QList<QJsonObject>& failedRows() const { return failedRows_; }
    bool hasMore() const { return page_ < totalPages_ && scope_.ids.isEmpty(); }

    // The caller's search text; it only filters the rows in hand.
    void setSearch(const QString& search);
    const QString& search() const { return search_; }
    bool searching() const { return !search_.trimmed().isEmpty(); }
    // Failed rows are read and shown only for the plain waiting queue without ids or search.
    bool showsFailed() const;
    // The rows to show: with ids, in the ids' order; then those whose search text holds the search.
    QList<QJsonObject> visibleRows() const;
    // Lower-cased type, platform, node label and payload texts, joined with single spaces.
    static QString searchText(const QJsonObject& row);

    // Told the total after each page and each removal.
    std::function<void(qint64 total)> onTotal;

    // Reads the current page; with `refresh`, starts over from page 1 in a new generation.
    QCoro::Task<> fetch(bool refresh = false);
    // Reads the next page when one is left and none is being read.
    QCoro::Task<> loadMore();
    // Drops every row with this id (a handled row).
    void removeItem(const QString& id);
    // Every row of one node group ("" for the unplaced rows), at most ten pages of 100; nothing when a
    // read failed.
    QCoro::Task<std::optional<PendingGroupRows>> loadGroupRows(QString nodeKey);

signals:
    void changed();
    // A later page failed; the rows stay and the next load more asks for that page again.
    void loadMoreFailed();

private:
    QCoro::Task<> fetchFailed(quint64 generation);

    PendingQueueScope scope_;
    Clock* clock_ = nullptr;
    QString search_;
    QList<QJsonObject> rows_;
    bool loading_ = true;
    bool loadingMore_ = false;
    std::exception_ptr error_;
    int page_ = 1;
    int totalPages_ = 1;
    std::optional<qint64> total_;
    quint64 generation_ = 0;
    bool groupLoaded_ = false;
    QList<QJsonObject> failedRows_;
};
