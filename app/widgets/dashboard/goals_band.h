// The briefing's band of the goals card, "Where you stand". Closed, it lists the card's goals: a status dot
// and border, the goal, its status word and the days left to its horizon; a tap opens the latest report on
// the goal's anchor subject ("/reports/<id>"), else the goal's own route. Open, it shows the goals card's
// full tile. The header toggles between the two ("Open the card" / "Show less").
//
// A goal row looks one report up at a time: taps while its lookup runs are ignored, so a double click opens
// once. Nothing opens when the row's scope (the briefing that shows it, else the row itself) is gone by the
// time the lookup answers; a briefing that only rendered again still opens the answer.
#pragma once

#include "models/home/preview_item.h"
#include "models/home_widget.h"
#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The band's header line: "WHERE YOU STAND", a chevron, and "Show less" or "Open the card" at the far end.
class GoalsBandHeader : public PressableWidget {
    Q_OBJECT
public:
    GoalsBandHeader(bool open, std::function<void()> onToggle, QWidget* parent = nullptr);
    QString endText() const;
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return 4; }

private:
    bool open_;
    std::function<void()> onToggle_;
};

class GoalRow : public PressableWidget {
    Q_OBJECT
public:
    // `scope`: the object whose life the lookup follows; null: the row.
    GoalRow(HomeWidgetPreviewItem item, std::function<void(const QString&)> onOpenRoute, QObject* scope = nullptr,
            QWidget* parent = nullptr);

    const HomeWidgetPreviewItem& item() const { return item_; }
    QString status() const { return status_; }
    std::optional<QString> word() const { return word_; }
    std::optional<QString> horizon() const { return horizon_; }
    QColor statusColor() const;
    // True while the report lookup of a tap runs.
    bool isResolving() const { return resolving_; }
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return !resolving_; }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> resolveAndOpen(QPointer<GoalRow> self, QPointer<QObject> scope, QString anchor,
                                        QString route, std::function<void(const QString&)> open);

    HomeWidgetPreviewItem item_;
    std::function<void(const QString&)> onOpenRoute_;
    QPointer<QObject> scope_;
    QString status_;
    std::optional<QString> word_;
    std::optional<QString> horizon_;
    bool resolving_ = false;
};

struct GoalsBandParams {
    HomeWidget card;
    std::function<void(const QString&)> onOpenRoute;
    bool open = false;
    std::function<void()> onToggle;
    std::function<QWidget*(const HomeWidget&)> tileBuilder;
    // What the goal rows' lookups live as long as (the briefing); null: each row.
    QObject* scope = nullptr;
};

class GoalsBand : public QWidget {
    Q_OBJECT
public:
    explicit GoalsBand(GoalsBandParams params, QWidget* parent = nullptr);

    GoalsBandHeader* header() const { return header_; }
    QList<GoalRow*> rows() const { return rows_; }
    QWidget* tile() const { return tile_; }

private:
    GoalsBandHeader* header_ = nullptr;
    QList<GoalRow*> rows_;
    QWidget* tile_ = nullptr;
};
