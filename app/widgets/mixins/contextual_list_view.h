// A transparent wrapper for list pages: shows the page's content unchanged and, while the page is in
// front, tells the screen context how to describe the rows it shows: one snapshot with one module.
//
//     auto* view = new ContextualListViewOf<Ticket>(content, {
//         .source = "tickets.list", .moduleId = "tickets.list", .title = "Support queue",
//         .envelopeKey = "tickets", .emptySummary = "No open tickets." },
//         [](const Ticket& t) { return t.toContextJson(); },
//         [](const QList<Ticket>& rows) { return std::optional<QString>(...); });
//     view->setItems(tickets); // whenever the rows change
//
// After the first frame the builder is registered under the matched location of the page's route (when a
// screen context is above the view). New inputs register it again at once, unless the view sits in a
// route that is covered by another. When the view goes away the builder is released if it is still the
// one held. The builder reads the rows as they are when the assistant asks.
//
// The snapshot: source, capture time, one module {moduleId, title, itemCount n, summary (summaryFor of
// the rows when n > 0, else the empty summary), envelope ({envelopeKey: rows as JSON} when n > 0, else
// empty)}; no intent, target or page.
#pragma once

#include "state/active_screen_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;

struct ContextualListDescription {
    QString source;
    QString moduleId;
    QString title;
    QString envelopeKey;
    std::optional<QString> emptySummary;
};

class ContextualListView : public QWidget {
    Q_OBJECT
public:
    ContextualListView(QWidget* child, ContextualListDescription description, QWidget* parent = nullptr);
    ~ContextualListView() override;

    QWidget* child() const { return child_; }
    const ContextualListDescription& description() const { return description_; }
    // New description: registers again (see above).
    void setDescription(ContextualListDescription description);

    std::optional<ScreenSnapshot> buildSnapshot() const;
    ScreenSnapshotBuilder builder() const;
    ActiveScreenContext* context() const { return context_; }
    std::optional<QString> registeredRoute() const { return registeredRoute_; }

    // The clock capture times are read from; null restores the system clock.
    void setClock(Clock* clock);

protected:
    virtual qsizetype rowCount() const = 0;
    virtual QJsonArray rowsJson() const = 0;
    virtual std::optional<QString> rowsSummary() const = 0;

    // The inputs changed: registers again at once while the view's route is on top (or it has none).
    void inputsChanged();

    void showEvent(QShowEvent* event) override;

private:
    void registerBuilder();

    QPointer<QWidget> child_;
    ContextualListDescription description_;
    Clock* clock_;
    QPointer<ActiveScreenContext> context_;
    std::optional<QString> registeredRoute_;
    bool firstFrameSeen_ = false;
    bool firstStepRan_ = false;
};

template <typename Row>
class ContextualListViewOf : public ContextualListView {
public:
    using ItemToJson = std::function<QJsonObject(const Row&)>;
    using SummaryFor = std::function<std::optional<QString>(const QList<Row>&)>;

    ContextualListViewOf(QWidget* child, ContextualListDescription description, ItemToJson itemToJson,
        SummaryFor summaryFor, QList<Row> items = {}, QWidget* parent = nullptr)
        : ContextualListView(child, std::move(description), parent)
        , itemToJson_(std::move(itemToJson))
        , summaryFor_(std::move(summaryFor))
        , items_(std::move(items))
    {
    }

    const QList<Row>& items() const { return items_; }
    void setItems(QList<Row> items)
    {
        items_ = std::move(items);
        inputsChanged();
    }

protected:
    qsizetype rowCount() const override { return items_.size(); }
    QJsonArray rowsJson() const override
    {
        QJsonArray rows;
        for (const Row& row : items_)
            rows.append(itemToJson_(row));
        return rows;
    }
    std::optional<QString> rowsSummary() const override { return summaryFor_ ? summaryFor_(items_) : std::nullopt; }

private:
    ItemToJson itemToJson_;
    SummaryFor summaryFor_;
    QList<Row> items_;
};
