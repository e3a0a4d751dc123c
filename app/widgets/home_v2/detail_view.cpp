#include "widgets/home_v2/detail_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/figures/signal_line.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "utils/widget_visual_layout.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/row_adornment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using ColorToken = std::function<QColor(const QWidget*)>;

HighlightedText* detailText(const QString& text, TextStyle style, ColorToken color, std::optional<int> maxLines)
{
    HighlightedTextParams params;
    params.text = text;
    params.style = std::move(style);
    params.color = std::move(color);
    params.maxLines = maxLines;
    return new HighlightedText(params);
}

TextStyle labelStyle() { return AppTheme::plainText(11, 600).withLetterSpacing(0.4); }
QColor tertiary(const QWidget* c) { return AppTheme::txtTertiary(c); }
QColor secondary(const QWidget* c) { return AppTheme::txtSecondary(c); }
QColor primary(const QWidget* c) { return AppTheme::txtPrimary(c); }

// The meter's bar: the tone colour filled to the fraction over a faint track.
class MeterBar : public QWidget {
public:
    MeterBar(double fraction, PreviewTone tone) : fraction_(fraction), tone_(tone)
    {
        setObjectName(QStringLiteral("meterBar"));
        setFixedHeight(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, 0.1));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
        if (fraction_ <= 0)
            return;
        p.setBrush(previewToneColor(this, tone_));
        p.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), 2, 2);
    }

private:
    double fraction_;
    PreviewTone tone_;
};

// The leading mark of a detail row placed a few pixels below the row's top.
QWidget* dropped(QWidget* mark, int top)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, top, 0, 0);
    column->setSpacing(0);
    column->addWidget(mark);
    column->addStretch(1);
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return holder;
}

class SvgMark : public QWidget {
public:
    explicit SvgMark(QString asset) : asset_(std::move(asset)) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTintedAsset(p, QRectF(rect()), asset_, AppTheme::txtTertiary(this));
    }

private:
    QString asset_;
};

} // namespace

QWidget* detailBlockView(const WidgetDetailBlock& block, const QColor& accent, QWidget* parent)
{
    if (const auto* text = block.text())
        return new DetailText(text->label, text->value, parent);
    if (const auto* meter = block.meter())
        return new DetailMeter(meter->label, meter->value, meter->tone, parent);
    if (const auto* rows = block.rows())
        return new DetailRows(rows->items, accent, parent);
    return new QWidget(parent);
}

DetailText::DetailText(std::optional<QString> label, QString value, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailText"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (label) {
        label_ = detailText(label->toUpper(), labelStyle(), tertiary, 1);
        column->addWidget(label_);
        column->addSpacing(3);
    }
    value_ = detailText(value, AppTheme::plainText(12, 400, 1.4), secondary, std::nullopt);
    column->addWidget(value_);
}

DetailMeter::DetailMeter(QString label, double value, PreviewTone tone, QWidget* parent)
    : QWidget(parent)
    , fraction_(meterFraction(value))
    , tone_(tone)
{
    setObjectName(QStringLiteral("detailMeter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    head->addWidget(detailText(label.toUpper(), labelStyle(), tertiary, 1), 1);
    const PreviewTone toneCopy = tone;
    auto* percent = detailText(percentText(), AppTheme::plainText(12, 600),
                               [toneCopy](const QWidget* c) { return previewToneColor(c, toneCopy); }, 1);
    percent->setObjectName(QStringLiteral("meterPercent"));
    percent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    head->addWidget(percent);
    column->addLayout(head);
    column->addSpacing(4);
    bar_ = new MeterBar(fraction_, tone_);
    column->addWidget(bar_);
    setAccessibleName(label + QStringLiteral(": ") + percentText());
}

QString DetailMeter::percentText() const
{
    return meterPercentText(fraction_);
}

QWidget* detailRowLeading(const WidgetDetailRow& row, const QColor& accent, QWidget* parent)
{
    QWidget* mark = nullptr;
    if (!row.marker && row.icon && row.icon->startsWith(QLatin1String("svg:"))) {
        mark = new SvgMark(row.icon->mid(4));
        mark->setObjectName(QStringLiteral("detailSvg"));
        mark->setParent(parent);
        return mark;
    }
    if (!row.marker)
        mark = new LeadingDot(PreviewTone::neutral, accent, true);
    else
        mark = new LeadingDot(row.marker->tone, accent, false);
    QWidget* holder = dropped(mark, 3);
    holder->setParent(parent);
    return holder;
}

DetailRowView::DetailRowView(WidgetDetailRow row, QColor accent, QWidget* parent)
    : QWidget(parent)
    , row_(std::move(row))
{
    setObjectName(QStringLiteral("detailRow"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const bool signal = row_.signal.has_value();
    if (!signal) {
        leading_ = detailRowLeading(row_, accent);
        line->addWidget(dropped(leading_, 2), 0, Qt::AlignTop);
        line->addSpacing(8);
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (signal)
        title_ = detailText(row_.title, AppTheme::plainText(16, 400, 1.45).withLetterSpacing(0.2), primary, 3);
    else
        title_ = detailText(row_.title, AppTheme::plainText(12, 400, 1.3), primary, 2);
    column->addWidget(title_);
    if (row_.subtitle) {
        column->addSpacing(signal ? 4 : 2);
        if (signal)
            subtitle_ = detailText(*row_.subtitle, AppTheme::plainText(14, 400, 1.4).withLetterSpacing(0.2), secondary, 2);
        else
            subtitle_ = detailText(*row_.subtitle, AppTheme::plainText(12, 400, 1.4), tertiary, std::nullopt);
        column->addWidget(subtitle_);
    }
    if (signal) {
        column->addSpacing(8);
        column->addWidget(new SignalLineFor(*row_.signal));
    }
    line->addLayout(column, 1);
}

DetailRows::DetailRows(QList<WidgetDetailRow> rows, QColor accent, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailRows"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            if (rows[i].signal) {
                column->addSpacing(12);
                column->addWidget(new ElegantRidge(0, 0));
                column->addSpacing(12);
            } else {
                column->addSpacing(8);
            }
        }
        auto* view = new DetailRowView(rows[i], accent);
        rows_.append(view);
        column->addWidget(view);
    }
}
