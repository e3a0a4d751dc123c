#include "widgets/studio/studio_verb_frame.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QScrollArea>

StudioRailButton::StudioRailButton(QString icon, QString label, bool selected, std::function<void()>, bool, bool,
                                   QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , selected_(selected)
{
    Q_UNUSED(icon);
}

StudioVerbRail::StudioVerbRail(StudioVerbRailParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
}
bool StudioVerbRail::scrolls() const { return scrolls_; }
void StudioVerbRail::paintEvent(QPaintEvent*) { }
void StudioVerbRail::resizeEvent(QResizeEvent*) { }
void StudioVerbRail::relayout() { }

StudioColumn::StudioColumn(StudioColumnParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
}
void StudioColumn::paintEvent(QPaintEvent*) { }

StudioVerbFrame::StudioVerbFrame(StudioVerbFrameParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
}
void StudioVerbFrame::setParams(StudioVerbFrameParams params) { params_ = std::move(params); }
bool StudioVerbFrame::isExpanded() const { return params_.expanded.value_or(width() >= kExpandedFrom); }
QList<StudioVerb> StudioVerbFrame::audioVerbs() { return {}; }
void StudioVerbFrame::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }
void StudioVerbFrame::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
void StudioVerbFrame::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void StudioVerbFrame::relayout() { }
