#include "widgets/dashboard/period_report_view.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/operator_zone.h"

#include <QVBoxLayout>

namespace {

ThemedLabel* periodReportLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color,
                               QWidget* parent)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::WindowText); // the card is a button: keep the label's own colour
    return label;
}

ElegantBulletRow* periodReportBullet(const QString& text, QWidget* parent)
{
    auto* row = new ElegantBulletRow(text, std::nullopt, parent);
    row->textLabel()->setForegroundRole(QPalette::WindowText);
    return row;
}

TextStyle periodReportStyle(qreal size, int weight, std::optional<qreal> spacing = std::nullopt,
                            std::optional<qreal> height = std::nullopt)
{
    TextStyle style = AppTheme::plainText(size, weight, height);
    style.letterSpacing = spacing;
    return style;
}

} // namespace

namespace period_report_text {

QString title(BriefingTimeWindow window, const PeriodActivityReport& report)
{
    if (report.scope == PeriodReportScope::global)
        return QStringLiteral("Your overall activity");
    if (report.title && !report.title->isEmpty())
        return *report.title;
    return label(window) + QStringLiteral(" report");
}

std::optional<QString> contextLine(const PeriodActivityReport& report, const QString& moduleTitle,
                                   const QString& subjectName)
{
    switch (report.scope) {
    case PeriodReportScope::global:
        return QStringLiteral("This is your overall activity, not just ") + moduleTitle + QStringLiteral(".");
    case PeriodReportScope::module:
        if (moduleTitle.isEmpty())
            return std::nullopt;
        return QStringLiteral("For ") + moduleTitle;
    case PeriodReportScope::subject:
        if (report.subjectName && !report.subjectName->isEmpty())
            return QStringLiteral("For ") + *report.subjectName;
        if (!subjectName.isEmpty())
            return QStringLiteral("For ") + subjectName;
        return std::nullopt;
    }
    return std::nullopt;
}

QString dayLabel(const QDateTime& day)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate date = day.date();
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + QLatin1Char(' ') + QLatin1StringView(months[date.month() - 1]);
}

bool showsDays(const PeriodActivityReport& report)
{
    return report.scope == PeriodReportScope::module && report.days.size() > 1;
}

} // namespace period_report_text

PeriodReportDayEntry::PeriodReportDayEntry(const PeriodReportDay& day, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(periodReportLabel(period_report_text::dayLabel(day.day),
                                        [](const QWidget*) { return periodReportStyle(12, 600, 0.6); },
                                        &AppTheme::txtTertiary, this));
    column->addSpacing(4);
    column->addWidget(periodReportLabel(day.headline,
                                        [](const QWidget*) { return periodReportStyle(16, 400, std::nullopt, 1.45); },
                                        &AppTheme::txtPrimary, this));
    for (const QString& bullet : day.bullets) {
        column->addSpacing(4);
        column->addWidget(periodReportBullet(bullet, this));
    }
}

PeriodReportReady::PeriodReportReady(BriefingTimeWindow window, const PeriodActivityReport& report,
                                     const QString& moduleTitle, const QString& subjectName, QWidget* parent)
    : QWidget(parent)
    , generatedAt_(report.generatedAt)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = periodReportLabel(period_report_text::title(window, report),
                                      [](const QWidget* context) { return AppTheme::headingSmallOf(context); },
                                      &AppTheme::txtPrimary, this);
    heading->setObjectName(QStringLiteral("periodReportTitle"));
    column->addWidget(heading);
    if (const std::optional<QString> context = period_report_text::contextLine(report, moduleTitle, subjectName)) {
        column->addSpacing(4);
        auto* line = periodReportLabel(*context, [](const QWidget*) { return periodReportStyle(14, 300, 0.25); },
                                       &AppTheme::txtTertiary, this);
        line->setObjectName(QStringLiteral("periodReportContext"));
        column->addWidget(line);
    }
    if (generatedAt_) {
        compiled_ = periodReportLabel(QString(), [](const QWidget*) { return periodReportStyle(12, 300, 0.6); },
                                      &AppTheme::txtTertiary, this);
        compiled_->setObjectName(QStringLiteral("periodReportCompiled"));
        compiled_->setContentsMargins(0, 8, 0, 0);
        column->addWidget(compiled_);
        OperatorZoneRebuild::attach(this, [this] { refreshCompiled(); });
        refreshCompiled();
    }
    const int gap = generatedAt_ ? 4 : 8;

    if (period_report_text::showsDays(report)) {
        column->addSpacing(gap);
        for (int i = 0; i < report.days.size(); ++i) {
            if (i > 0) {
                column->addSpacing(12);
                column->addWidget(new ElegantRidge(0, 0, this));
                column->addSpacing(12);
            }
            column->addWidget(new PeriodReportDayEntry(report.days.at(i), this));
        }
        return;
    }
    if (!report.content || report.content->isEmpty())
        return;
    column->addSpacing(gap);
    if (report.isBulletedContent()) {
        const QStringList lines = report.bulletLines();
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                column->addSpacing(4);
            column->addWidget(periodReportBullet(lines.at(i), this));
        }
        return;
    }
    auto* body = periodReportLabel(*report.content,
                                   [](const QWidget*) { return periodReportStyle(16, 400, std::nullopt, 1.55); },
                                   &AppTheme::txtSecondary, this);
    body->setObjectName(QStringLiteral("periodReportBody"));
    column->addWidget(body);
}

void PeriodReportReady::refreshCompiled()
{
    if (!compiled_ || !generatedAt_)
        return;
    const QString text = OperatorZone::instance().isLoaded() ? compiledAtLabel(*generatedAt_) : QString();
    compiled_->setText(text);
    compiled_->setVisible(!text.isEmpty());
}
