#include "widgets/artifact_formats/text/document_sheet.h"

#include "state/outline_collapsed.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/ui/responsive/scroll_gutters.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Flutter's ease-in-out: cubic (0.42, 0, 0.58, 1).
QEasingCurve documentSheetEaseInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// The canvas under a sheet: paints the sheet's decoration and asks for a new layout when a child's size hint
// changed.
class DocumentSheetCanvas : public QWidget {
public:
    DocumentSheetCanvas(DocumentSheet* owner, QWidget* parent)
        : QWidget(parent)
        , owner_(owner)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && owner_)
            owner_->relayout();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoxPainter::paint(painter, QRectF(owner_->sheetRect()), sheetCanvasDecoration(this));
    }

private:
    QPointer<DocumentSheet> owner_;
};

} // namespace

int DocumentSheetMetrics::sheetWidth(int width, int maxWidth)
{
    const int band = std::max(width - 2 * kOuter, 0);
    return std::min(band, maxWidth);
}

int DocumentSheetMetrics::sheetLeft(int width, int maxWidth)
{
    const int band = std::max(width - 2 * kOuter, 0);
    return kOuter + (band - sheetWidth(width, maxWidth)) / 2;
}

BoxDecoration sheetCanvasDecoration(const QWidget* context)
{
    BoxDecoration decoration;
    decoration.fill = AppTheme::documentCanvas(context);
    decoration.borderColor = AppTheme::bdrHairline(context);
    decoration.borderWidth = 0.5;
    decoration.radius = DocumentSheetMetrics::kRadius;
    decoration.shadows = AppTheme::shadowThemed(context);
    return decoration;
}

OutlineInsetDriver::OutlineInsetDriver(qreal inset, const ValueNotifier<bool>* collapsed, QObject* parent)
    : QObject(parent)
    , inset_(inset)
    , collapsed_(collapsed ? collapsed : &neverCollapsed())
    , value_(new AnimatedValue(target(), DocumentSheetMetrics::kInsetMs, documentSheetEaseInOut(), this))
{
    connect(value_, &AnimatedValue::changed, this, &OutlineInsetDriver::changed);
    connect(collapsed_.data(), &ChangeNotifier::changed, this, [this] { value_->animateTo(target()); });
}

qreal OutlineInsetDriver::value() const
{
    return value_->value();
}

qreal OutlineInsetDriver::target() const
{
    return collapsed_ && collapsed_->value() ? 0 : inset_;
}

DocumentSheet::DocumentSheet(QWidget* child, int maxWidth, qreal outlineInset, const ValueNotifier<bool>* collapsed,
                             QWidget* parent)
    : QScrollArea(parent)
    , child_(child)
    , canvas_(new DocumentSheetCanvas(this, this))
    , maxWidth_(maxWidth)
    , inset_(new OutlineInsetDriver(outlineInset, collapsed, this))
{
    setObjectName(QStringLiteral("DocumentSheet"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);
    setWidget(canvas_);
    if (child_) {
        child_->setParent(canvas_);
        child_->installEventFilter(this);
    }
    connect(inset_, &OutlineInsetDriver::changed, this, &DocumentSheet::relayout);
    relayout();
}

void DocumentSheet::relayout()
{
    if (laying_)
        return;
    laying_ = true;
    using namespace DocumentSheetMetrics;
    const int width = viewport()->width();
    const int viewportHeight = viewport()->height();
    const int sheetW = sheetWidth(width, maxWidth_);
    const int left = sheetLeft(width, maxWidth_);
    const int inset = int(std::lround(inset_->value()));
    const int interior = std::max(sheetW - kPadLeft - kPadRight - inset, 0);
    int childHeight = 0;
    if (child_) {
        child_->setGeometry(left + kPadLeft + inset, kOuter + kPadTop, interior, std::max(child_->height(), 1));
        childHeight = child_->hasHeightForWidth() ? child_->heightForWidth(interior) : child_->sizeHint().height();
        childHeight = std::max(childHeight, 0);
        child_->setGeometry(left + kPadLeft + inset, kOuter + kPadTop, interior, childHeight);
    }
    const int minimum = std::max(viewportHeight - 2 * kOuter, 0);
    const int sheetH = std::max(childHeight + kPadTop + kPadBottom, minimum);
    sheet_ = QRect(left, kOuter, sheetW, sheetH);
    canvas_->resize(width, sheetH + 2 * kOuter);
    canvas_->update();
    laying_ = false;
}

void DocumentSheet::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

bool DocumentSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == child_ && event->type() == QEvent::LayoutRequest)
        relayout();
    return QScrollArea::eventFilter(watched, event);
}

DocumentSheetScrollHost::DocumentSheetScrollHost(QWidget* body, std::optional<QString> header, qreal outlineInset,
                                                 const ValueNotifier<bool>* collapsed, int maxWidth, QWidget* parent)
    : QWidget(parent)
    , frame_(new QWidget(this))
    , body_(body)
    , maxWidth_(maxWidth)
    , inset_(new OutlineInsetDriver(outlineInset, collapsed, this))
{
    setObjectName(QStringLiteral("DocumentSheetScrollHost"));
    if (header) {
        header_ = new QLabel(*header, frame_);
        header_->setObjectName(QStringLiteral("DocumentSheetHeader"));
        TextStyle style = AppTheme::plainText(14, 300, 1.4).withLetterSpacing(0.25);
        header_->setFont(style.font());
        QPalette palette = header_->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        header_->setPalette(palette);
    }
    if (body_)
        body_->setParent(frame_);
    // The stage fills the host; the wheel over its empty sides goes on to the body.
    auto* stage = new QWidget(this);
    frame_->setParent(stage);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ScrollGutters(stage, this));
    connect(inset_, &OutlineInsetDriver::changed, this, &DocumentSheetScrollHost::relayout);
    relayout();
}

void DocumentSheetScrollHost::relayout()
{
    using namespace DocumentSheetMetrics;
    const int sheetW = sheetWidth(width(), maxWidth_);
    const int left = sheetLeft(width(), maxWidth_);
    sheet_ = QRect(left, kOuter, sheetW, std::max(height() - 2 * kOuter, 0));
    frame_->setGeometry(sheet_);
    const int inset = int(std::lround(inset_->value()));
    int top = 0;
    if (header_) {
        const int textWidth = std::max(sheetW - kPadLeft - kPadRight, 0);
        const int textHeight = header_->heightForWidth(textWidth) > 0 ? header_->heightForWidth(textWidth) : header_->sizeHint().height();
        header_->setGeometry(kPadLeft + inset, kPadTop, textWidth, textHeight);
        top = kPadTop + textHeight + 20;
    }
    if (body_)
        body_->setGeometry(inset, top, std::max(sheetW - inset, 0), std::max(sheet_.height() - top, 0));
    if (header_) {
        QPalette palette = header_->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        header_->setPalette(palette);
    }
    update();
}

void DocumentSheetScrollHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void DocumentSheetScrollHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxPainter::paint(painter, QRectF(sheet_), sheetCanvasDecoration(this));
}
