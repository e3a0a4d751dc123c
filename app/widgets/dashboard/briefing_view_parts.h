// The pieces of the briefing view: the caption label, the "Right now" card with its need lines and their
// placeholders, the area bands with their rail rows, and the whole-business disclosure line.
#pragma once

#include "models/home/dashboard_need_line.h"
#include "theme/pressable_widget.h"
#include "utils/briefing_layout.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class ThemedLabel;
class TextActionButton;

// The quiet caption: the text in upper case, serif 11, weight 500, spacing 1.2, tertiary.
class BriefingQuietLabel : public QWidget {
    Q_OBJECT
public:
    explicit BriefingQuietLabel(const QString& text, QWidget* parent = nullptr);
    ThemedLabel* label() const { return label_; }

private:
    ThemedLabel* label_;
};

// One need line: a colour bar, the card's icon tile, the line (or the card's name and tail), then either a
// faint chevron or the action ("label" and a chevron). The whole row reveals the card; the action opens the
// suggestion's route when there is one, else reveals the card too.
class BriefingNeedLineRow : public PressableWidget {
    Q_OBJECT
public:
    using IconTileFactory = std::function<QWidget*(const HomeWidget& card)>;
    // The home pages' icon tile of a card; without one a rounded tile of the card's colour shows its glyph.
    static void setIconTileFactory(IconTileFactory factory);

    BriefingNeedLineRow(DashboardNeedLine line, bool expanded, std::function<void()> onReveal,
                        std::function<void(const QString&)> onOpenRoute, QWidget* parent = nullptr);

    const DashboardNeedLine& line() const { return line_; }
    // Whether the line's own text is shown (non-empty and the card's row not expanded).
    bool showsText() const { return showsText_; }
    TextActionButton* action() const { return action_; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardNeedLine line_;
    bool showsText_ = false;
    std::function<void()> onReveal_;
    TextActionButton* action_ = nullptr;
};

// The placeholder of a need line while the cards load.
class BriefingNeedLineSkeleton : public QWidget {
    Q_OBJECT
public:
    BriefingNeedLineSkeleton(qreal first, qreal second, QWidget* parent = nullptr);
};

struct BriefingRightNowParams {
    QList<DashboardNeedLine> lines;
    std::optional<QString> expandedId;
    bool narrowed = false;
    bool loading = false;
    std::function<void(const QString&)> onOpenRoute;
    std::function<void(const HomeWidget&)> onReveal;
};

// "Right now": the need lines, their placeholders while loading, or the calm line.
class BriefingRightNowCard : public QWidget {
    Q_OBJECT
public:
    explicit BriefingRightNowCard(BriefingRightNowParams params, QWidget* parent = nullptr);
    QList<BriefingNeedLineRow*> rows() const { return rows_; }
    // "Nothing needs you right now." (or "... here right now." when narrowed); empty when not shown.
    QString calmText() const { return calm_; }

    static QString calmLine(bool narrowed);

private:
    QList<BriefingNeedLineRow*> rows_;
    QString calm_;
};

// One compact row of a rail: the card's icon, its count, title and summary, and a chevron that turns down
// while the row is expanded. A quiet entry (pinned, nothing to show) is drawn at 55 %.
class BriefingRailRow : public PressableWidget {
    Q_OBJECT
public:
    BriefingRailRow(BriefingRailEntry entry, bool expanded, std::function<void()> onTap, QWidget* parent = nullptr);

    const BriefingRailEntry& entry() const { return entry_; }
    bool isExpanded() const { return expanded_; }
    // The line as read: "3 Overdue tasks · two due today" (count only above 0, summary only when closed).
    QString lineText() const;
    qreal opacityFactor() const { return entry_.quiet ? 0.55 : 1.0; }
    // Turns the chevron from `from` (0 right, 1 down) to where this row's state puts it, over 180 ms.
    void animateTurnFrom(qreal from);
    // The chevron's quarter turns now.
    qreal turn() const { return turn_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    BriefingRailEntry entry_;
    bool expanded_;
    std::function<void()> onTap_;
    qreal turn_ = 0;
    QVariantAnimation* turnAnimation_ = nullptr;
};

// "<n> more for the whole business" with a chevron up when open, down when closed.
class BriefingWholeBusinessToggle : public PressableWidget {
    Q_OBJECT
public:
    BriefingWholeBusinessToggle(int count, bool open, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;
    bool isOpen() const { return open_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    bool open_;
    std::function<void()> onTap_;
};

// Paints a chevron glyph: right, turned by `quarterTurns` (1: down, -1: up).
void paintBriefingChevron(QPainter& painter, const QRectF& box, qreal size, const QColor& color, qreal quarterTurns);
// Paints a card's module icon (its SVG asset when it has one, else its glyph) at 18 px.
void paintBriefingModuleIcon(QPainter& painter, const QRectF& box, const HomeWidget& card, const QColor& color);
