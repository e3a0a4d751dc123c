#include "widgets/artifact_panel/panel_banners.h"

#include <QPainter>

QString PanelNoticeBanner::leaseLockedDefaultText()
{
    return QStringLiteral("Someone else is editing this document right now. Your changes stay here until you save a copy.");
}

QString PanelNoticeBanner::readOnlySourceText()
{
    return QStringLiteral("Changes here stay in this panel until you download or save a copy.");
}

PanelNoticeBanner::PanelNoticeBanner(Kind kind, QString message, int, std::function<void()>, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , message_(std::move(message))
{
}

void PanelNoticeBanner::paintEvent(QPaintEvent*) { }
