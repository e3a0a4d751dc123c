#include "widgets/home_v2/size_segmented_header.h"

#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr WidgetTileSize kSizes[] = {WidgetTileSize::small, WidgetTileSize::medium, WidgetTileSize::large};

// One segment: 26 high, radius 5; the selected one on the card surface with a soft shadow.
class SizeSegment : public PressableWidget {
public:
    SizeSegment(QString label, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent), label_(std::move(label)), onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("sizeSegment"));
        setText(label_);
        setAccessibleName(label_);
        setCheckable(true);
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(26);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setSelected(bool selected)
    {
        setChecked(selected);
        update();
    }

protected:
    void trigger() override
    {
        // The header owns the checked state: it sets every segment's state again after the tap.
        onTap_();
    }
    qreal focusRingRadius() const override { return 5; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -1);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, int(0.06 * 255)));
            painter.drawRoundedRect(box.translated(0, 1).adjusted(-0.5, 0, 0.5, 0.5), 5, 5);
            painter.setBrush(AppTheme::bgCard(this));
            painter.drawRoundedRect(box, 5, 5);
        } else {
            paintPressWash(painter, 5);
        }
        TextStyle style = AppTheme::plainText(12.5, isChecked() ? 600 : 500).withLetterSpacing(0.1);
        QColor colour = isChecked() ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this);
        if (!isChecked())
            colour.setAlphaF(colour.alphaF() * 0.75);
        painter.setFont(style.font());
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, label_);
        PressableWidget::paintEvent(event);
    }

private:
    QString label_;
    std::function<void()> onTap_;
};

class SizeTrack : public QWidget {
public:
    explicit SizeTrack(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("sizeTrack")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.035 * 255)));
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }
};

} // namespace

QString SizeSegmentedHeader::labelFor(WidgetTileSize size)
{
    switch (size) {
    case WidgetTileSize::medium: return QStringLiteral("Medium");
    case WidgetTileSize::large: return QStringLiteral("Large");
    case WidgetTileSize::small: break;
    }
    return QStringLiteral("Small");
}

SizeSegmentedHeader::SizeSegmentedHeader(SizeSegmentedHeaderParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), selected_(params_.current)
{
    setObjectName(QStringLiteral("sizeSegmentedHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* title = new ThemedLabel(
        QStringLiteral("Size"), [](const QWidget*) { return AppTheme::plainText(11, 600).withLetterSpacing(0.6); },
        [](const QWidget* context) {
            QColor colour = AppTheme::txtTertiary(context);
            colour.setAlphaF(colour.alphaF() * 0.7);
            return colour;
        },
        this);
    title->setObjectName(QStringLiteral("sizeTitle"));
    column->addWidget(title);
    track_ = new SizeTrack(this);
    auto* row = new QHBoxLayout(track_);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    QPointer<SizeSegmentedHeader> self(this);
    for (const WidgetTileSize size : kSizes) {
        auto* segment = new SizeSegment(labelFor(size), [self, size] { if (self) self->pick(size); }, track_);
        segment->setProperty("size", toWire(size));
        segments_ << segment;
        row->addWidget(segment, 1);
    }
    column->addWidget(track_);
    refresh();
}

QList<PressableWidget*> SizeSegmentedHeader::segments() const
{
    QList<PressableWidget*> out;
    for (const auto& segment : segments_)
        if (segment)
            out << segment.data();
    return out;
}

void SizeSegmentedHeader::refresh()
{
    for (int i = 0; i < segments_.size(); ++i)
        if (segments_[i])
            static_cast<SizeSegment*>(segments_[i].data())->setSelected(kSizes[i] == selected_);
}

void SizeSegmentedHeader::pick(WidgetTileSize size)
{
    if (size == selected_) {
        refresh();
        return;
    }
    const WidgetTileSize previous = selected_;
    selected_ = size;
    refresh();
    if (params_.onChanged)
        ErrorHooks::guardDetached(runChange(QPointer<SizeSegmentedHeader>(this), size, previous));
}

QCoro::Task<> SizeSegmentedHeader::runChange(QPointer<SizeSegmentedHeader> self, WidgetTileSize size, WidgetTileSize previous)
{
    bool ok = false;
    // The callback is held here: the header may go away while the resize runs.
    const std::function<QCoro::Task<bool>(WidgetTileSize)> change = self->params_.onChanged;
    try {
        ok = co_await change(size);
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "[SizeHeader] resize failed:" << e.what();
    } catch (...) {
        qCWarning(lcUi) << "[SizeHeader] resize failed";
    }
    // A failed resize leaves the card as it was: so does the highlight, unless a later tap moved it.
    if (!ok && self && self->selected_ == size) {
        self->selected_ = previous;
        self->refresh();
    }
}
