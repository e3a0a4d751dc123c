#include "widgets/home_v2/analysis_zone.h"

#include "models/home/widget_signals.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kPlainBand(0x4A, 0x7F, 0xBF, 0x0A);

ThemedLabel* zoneLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AnalysisZone::AnalysisZone(const HomeWidgetAnalysis& analysis, bool pointsOnly, QWidget* parent)
    : AnalysisZone(tileAnalysisOf(analysis), pointsOnly, parent)
{
}

AnalysisZone::AnalysisZone(TileAnalysis analysis, bool pointsOnly, QWidget* parent)
    : QWidget(parent)
    , analysis_(std::move(analysis))
    , pointsOnly_(pointsOnly)
    , editorial_(DeckEditorial::of(parent))
{
    setObjectName(QStringLiteral("analysisZone"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    build();
}

bool AnalysisZone::event(QEvent* event)
{
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && DeckEditorial::of(this) != editorial_) {
        editorial_ = !editorial_;
        build();
    }
    return QWidget::event(event);
}

void AnalysisZone::build()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
    lead_ = nullptr;
    note_ = nullptr;
    points_.clear();
    const QString lead = pointsOnly_ ? QString() : analysis_.lead.value_or(QString());
    const QStringList points = analysis_.points;
    empty_ = lead.isEmpty() && points.isEmpty();
    if (empty_) {
        column->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    const bool editorial = editorial_;
    if (editorial)
        column->setContentsMargins(16, 0, 16, 8);
    else
        column->setContentsMargins(16, 4, 16, 12);
    if (!lead.isEmpty()) {
        lead_ = editorial ? zoneLabel(lead, [](const QWidget* c) { return DeckEditorial::headline(c); },
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); })
                          : zoneLabel(lead, [](const QWidget*) { return AppTheme::plainText(16, 400, 1.45); },
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        lead_->setObjectName(QStringLiteral("analysisLead"));
        column->addWidget(lead_);
    }
    if (!points.isEmpty() && (!lead.isEmpty() || !editorial))
        column->addSpacing(editorial ? 12 : 8);
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0)
            column->addSpacing(6);
        TextStyle style = editorial ? DeckEditorial::sansStyle(DeckEditorial::mute(this), 13.5, { .height = 1.45 })
                                    : AppTheme::plainText(15, 400, 1.5).withColor(AppTheme::txtSecondary(this));
        auto* row = new ElegantBulletRow(points[i], style);
        points_.append(row);
        column->addWidget(row);
    }
    const bool showNote = editorial ? !pointsOnly_ : true;
    if (showNote && analysis_.compiledLabel) {
        column->addSpacing(editorial ? 10 : 8);
        note_ = editorial ? zoneLabel(*analysis_.compiledLabel, [](const QWidget* c) { return DeckEditorial::sansStyle(DeckEditorial::faint(c), 12); },
                                      [](const QWidget* c) { return DeckEditorial::faint(c); })
                          : zoneLabel(*analysis_.compiledLabel, [](const QWidget*) { return AppTheme::plainText(12, 300); },
                                      [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        note_->setWordWrap(false);
        note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        note_->setObjectName(QStringLiteral("analysisNote"));
        column->addWidget(note_);
    }
}

void AnalysisZone::paintEvent(QPaintEvent*)
{
    if (empty_ || editorial_)
        return;
    QPainter p(this);
    p.fillRect(rect(), kPlainBand);
}
