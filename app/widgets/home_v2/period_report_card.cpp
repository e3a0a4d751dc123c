#include "widgets/home_v2/period_report_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr char16_t kErrorGlyph = AppIcons::kAlert;

ThemedLabel* textLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::WindowText); // the card is a button: keep the label's own colour
    return label;
}

ShimmerLoader* bar(std::optional<int> width, int height)
{
    ShimmerLoaderParams params;
    params.width = width;
    params.height = height;
    return new ShimmerLoader(params);
}

} // namespace

PeriodReportSkeleton::PeriodReportSkeleton(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(bar(160, 16), 0, Qt::AlignLeft);
    column->addWidget(bar(std::nullopt, 14));
    column->addWidget(bar(std::nullopt, 14));
    column->addWidget(bar(220, 14), 0, Qt::AlignLeft);
}

PeriodReportError::PeriodReportError(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new ThemedLabel(QString(QChar(kErrorGlyph)), [](const QWidget*) {
        TextStyle glyph;
        glyph.family = AppIcons::glyphFont(16).family();
        glyph.size = 16;
        return glyph;
    }, &AppTheme::txtSecondary);
    icon->setForegroundRole(QPalette::WindowText);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(textLabel(QStringLiteral("Couldn't load this report. Tap to retry."),
                             [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtSecondary),
                   1);
}

QString PeriodReportEmpty::heading(BriefingTimeWindow window)
{
    return label(window) + QStringLiteral(" report");
}

QString PeriodReportEmpty::message(BriefingTimeWindow window, const QString& name)
{
    if (!name.isEmpty())
        return QStringLiteral("Nothing recorded for ") + name + QStringLiteral(" in this window.");
    switch (window) {
    case BriefingTimeWindow::today:
        return {};
    case BriefingTimeWindow::yesterday:
        return QStringLiteral("No report for yesterday yet. I compile these overnight, so tomorrow morning will have one.");
    case BriefingTimeWindow::lastWeek:
        return QStringLiteral("No report for last week yet. I put these together once the week wraps up, so check back "
                              "after it closes out.");
    case BriefingTimeWindow::lastMonth:
        return QStringLiteral("Your first monthly report lands after the month closes.");
    }
    return {};
}

PeriodReportEmpty::PeriodReportEmpty(BriefingTimeWindow window, const QString& name, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(textLabel(heading(window), [](const QWidget*) { return AppTheme::headingSmall(); },
                                &AppTheme::txtPrimary));
    const QString words = message(window, name);
    if (!words.isEmpty())
        column->addWidget(textLabel(words, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    &AppTheme::txtSecondary));
}

PeriodReportCard::PeriodReportCard(PeriodReportCardParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(20, 24, 20, 24);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    rebuild();
}

void PeriodReportCard::setLoad(std::optional<ReportLoad> load)
{
    params_.load = std::move(load);
    rebuild();
}

bool PeriodReportCard::acceptsPress() const
{
    return params_.load && params_.load->status == ReportLoadStatus::error && params_.retry;
}

void PeriodReportCard::trigger()
{
    if (acceptsPress())
        params_.retry();
}

void PeriodReportCard::rebuild()
{
    delete content_;
    const std::optional<ReportLoad>& load = params_.load;
    if (!load || load->status == ReportLoadStatus::loading) {
        content_ = new PeriodReportSkeleton;
        setAccessibleName(QStringLiteral("Loading report"));
    } else if (load->status == ReportLoadStatus::error) {
        content_ = new PeriodReportError;
        setAccessibleName(QStringLiteral("Couldn't load this report. Tap to retry."));
    } else if (!load->report || load->report->status != PeriodReportStatus::ready) {
        const bool module = load->report && load->report->scope == PeriodReportScope::module;
        content_ = new PeriodReportEmpty(params_.window, module ? params_.cardTitle : QString());
        setAccessibleName(PeriodReportEmpty::heading(params_.window));
    } else {
        content_ = new PeriodReportReady(params_.window, *load->report, params_.cardTitle, params_.subjectName);
        setAccessibleName(PeriodReportEmpty::heading(params_.window));
    }
    column_->addWidget(content_);
    clearPointerState();
    syncHover();
    updateGeometry();
    update();
}

void PeriodReportCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border = params_.accent.isValid() ? params_.accent : AppTheme::bdrNeutral(this);
    border.setAlphaF(0.18);
    painter.setPen(QPen(border, 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, 6, 6);
    if (canPress())
        paintPressWash(painter, 6);
}
