#include "widgets/home_v2/mobile_right_now.h"

std::optional<QColor> rightNowDotColor(const QWidget*, const std::optional<DashboardNeed>&) { return std::nullopt; }
MobileRightNowCard::MobileRightNowCard(MobileRightNowParams params, QWidget* parent) : QWidget(parent), params_(std::move(params)) {}
