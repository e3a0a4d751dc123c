// The first page of the mobile home deck: the cards that need the user now, most urgent first, one pointer
// row each (what the card needs, how many decisions wait, and the urgent suggestion's action when it has a
// destination) in a deck card frame. A set that gives no need line takes no space.
#pragma once

#include "models/home/dashboard_need_line.h"
#include "utils/dashboard_hero.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MobileDeckContentCard;
class MobileDeckPointerRow;

struct MobileRightNowParams {
    DashboardRightNow rightNow;
    std::function<void(const HomeWidget&)> onOpenCard;
    std::function<void(const QString& route)> onOpenRoute;
};

// The status dot of a need: critical red, warning the theme's warning colour, none otherwise.
std::optional<QColor> rightNowDotColor(const QWidget* context, const std::optional<DashboardNeed>& need);

class MobileRightNowCard : public QWidget {
    Q_OBJECT
public:
    explicit MobileRightNowCard(MobileRightNowParams params, QWidget* parent = nullptr);

    const QList<DashboardNeedLine>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    MobileDeckContentCard* frame() const { return frame_; }
    QList<MobileDeckPointerRow*> rows() const { return rows_; }

private:
    MobileRightNowParams params_;
    QList<DashboardNeedLine> lines_;
    MobileDeckContentCard* frame_ = nullptr;
    QList<MobileDeckPointerRow*> rows_;
};
