#include "widgets/home_v2/tracking_health_sheet.h"

#include "services/dashboard/tracking_health_api.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QFontDatabase>
#include <limits>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The sheet around `body` sized itself when it opened; after the body's content changed (an answer came,
// a mode switched) it is asked to lay itself out again, so it grows or shrinks with the content.
void trackingHealthRefit(QWidget* body)
{
    for (QWidget* up = body; up; up = up->parentWidget()) {
        if (up->layout())
            up->layout()->invalidate();
        QCoreApplication::postEvent(up, new QEvent(QEvent::LayoutRequest));
    }
}

// The box around the tracker's last error: amber wash, hairline, corners 6, 12 inside.
class TrackerErrorBox : public QWidget {
public:
    TrackerErrorBox(const QString& text, QWidget* parent)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        auto* label = new ThemedLabel(text,
                                      [](const QWidget*) {
                                          TextStyle style = AppTheme::plainText(12, 400);
                                          style.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
                                          return style;
                                      },
                                      [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
        label->setObjectName(QStringLiteral("TrackerLastError"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(0x1F8A5F00), 1));
        painter.setBrush(QColor::fromRgba(0x0A8A5F00));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

ThemedLabel* trackerText(const QString& text, TextStyle style, ThemedLabel::ColorToken color, QWidget* parent)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TrackingHealthSheet::TrackingHealthSheet(TrackingHealthRequest request, QWidget* parent)
    : QWidget(parent)
    , request_(std::move(request))
{
    setObjectName(QStringLiteral("TrackingHealthSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto primary = [](const QWidget* context) { return AppTheme::txtPrimary(context); };
    const auto secondary = [](const QWidget* context) { return AppTheme::txtSecondary(context); };

    column->addWidget(trackerText(request_.title, AppTheme::plainText(14, 600), primary, this));
    column->addSpacing(4);
    column->addWidget(trackerText(request_.subtitle, AppTheme::plainText(12, 300), secondary, this));
    column->addSpacing(16);
    auto* headline = trackerText(this->headline(), AppTheme::plainText(16, 600, 1.4), primary, this);
    headline->setObjectName(QStringLiteral("TrackerHeadline"));
    column->addWidget(headline);
    column->addSpacing(8);
    const QString explanation = isBroken()
        ? QStringLiteral("I've been getting errors when I try to pull from it. Want me to flag it for someone to look at?")
        : QStringLiteral("Sometimes that's fine — nothing happened in your business that needs tracking. Other times it's "
                         "broken and you don't know yet.");
    column->addWidget(trackerText(explanation, AppTheme::plainText(16, 400, 1.4), primary, this));
    if (request_.lastError && !request_.lastError->trimmed().isEmpty()) {
        column->addSpacing(12);
        auto* box = new TrackerErrorBox(QStringLiteral("Last error: ") + *request_.lastError, this);
        box->setObjectName(QStringLiteral("TrackerErrorBox"));
        column->addWidget(box);
    }
    errorLabel_ = trackerText(QString(), AppTheme::plainText(12, 500),
                              [](const QWidget* context) { return AppTheme::warningClr(context); }, this);
    errorLabel_->setObjectName(QStringLiteral("TrackerMessage"));
    errorLabel_->setContentsMargins(0, 12, 0, 0);
    column->addWidget(errorLabel_);
    column->addSpacing(20);

    auto* first = new PrimaryButton({ .text = isBroken() ? QStringLiteral("Looks broken — fix it") : QStringLiteral("Yes, expected"),
                                      .borderRadius = 8,
                                      .width = std::numeric_limits<qreal>::infinity(),
                                      .height = 44 },
                                    this);
    primary_ = first;
    const auto textAction = [this](const QString& label, bool quiet) {
        auto* button = new TextActionButton({ .borderRadius = 4 }, this);
        auto* text = new ThemedLabel(label, [](const QWidget*) { return AppTheme::plainText(14, 500); },
                                     quiet ? ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtSecondary(c); })
                                           : ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtPrimary(c); }));
        text->setAlignment(Qt::AlignCenter);
        // Inside a button a label draws in the button-text role; it uses the role its colour token sets.
        text->setForegroundRole(QPalette::WindowText);
        button->setChild(text);
        button->setAccessibleName(label);
        return button;
    };
    second_ = textAction(isBroken() ? QStringLiteral("Pause this tracker") : QStringLiteral("Looks broken — fix it"), false);
    third_ = textAction(isBroken() ? QStringLiteral("Dismiss for now") : QStringLiteral("Pause this tracker"), true);
    primary_->setObjectName(QStringLiteral("TrackerPrimary"));
    second_->setObjectName(QStringLiteral("TrackerSecond"));
    third_->setObjectName(QStringLiteral("TrackerThird"));
    column->addWidget(primary_);
    column->addSpacing(8);
    column->addWidget(second_);
    column->addSpacing(4);
    column->addWidget(third_);
    refresh();
}

TrackingHealthSheet::~TrackingHealthSheet() = default;

bool TrackingHealthSheet::isBroken() const
{
    return request_.severity == QLatin1String("broken");
}

QString TrackingHealthSheet::headline() const
{
    return isBroken() ? QStringLiteral("This one looks broken.") : QStringLiteral("This tracker has gone quiet.");
}

void TrackingHealthSheet::acknowledge()
{
    if (busy_)
        return;
    closeElegantSheet(this, QVariant::fromValue(static_cast<int>(TrackingHealthDecision::acknowledged)));
}

QCoro::Task<> TrackingHealthSheet::pause()
{
    return send(TrackingHealthDecision::paused);
}

QCoro::Task<> TrackingHealthSheet::reportBroken()
{
    return send(TrackingHealthDecision::reportedBroken);
}

QCoro::Task<> TrackingHealthSheet::send(TrackingHealthDecision decision)
{
    if (busy_)
        co_return;
    const bool pausing = decision == TrackingHealthDecision::paused;
    busy_ = true;
    error_.reset();
    refresh();
    const QPointer<TrackingHealthSheet> self(this);
    const TrackingHealthApi api {};
    QCoro::Task<ApiResult<ApiDone>> call = pausing ? api.pause(request_.streamId) : api.reportBroken(request_.streamId);
    const ApiResult<ApiDone> result = co_await std::move(call);
    if (!self)
        co_return;
    if (result.ok()) {
        closeElegantSheet(this, QVariant::fromValue(static_cast<int>(decision)));
        co_return;
    }
    qCInfo(lcDashboard).noquote() << (pausing ? "[TrackingHealthSheet] pause failed:" : "[TrackingHealthSheet] report failed:")
                                  << result.error().describe();
    busy_ = false;
    error_ = pausing ? QStringLiteral("I couldn't pause this tracker — try again?") : QStringLiteral("I couldn't send the report — try again?");
    refresh();
}

void TrackingHealthSheet::refresh()
{
    const auto refit = qScopeGuard([this] { trackingHealthRefit(this); });
    const auto act = [this](void (TrackingHealthSheet::*run)()) -> std::function<void()> {
        if (busy_)
            return {};
        return [this, run] { (this->*run)(); };
    };
    const auto send = [this](QCoro::Task<> (TrackingHealthSheet::*run)()) -> std::function<void()> {
        if (busy_)
            return {};
        return [this, run] { ErrorHooks::guardDetached((this->*run)()); };
    };
    auto* first = static_cast<PrimaryButton*>(primary_);
    PrimaryButtonParams params = first->params();
    params.onPressed = isBroken() ? send(&TrackingHealthSheet::reportBroken) : act(&TrackingHealthSheet::acknowledge);
    first->setParams(params);
    // Only the report (the broken tracker's primary answer) shows its progress in the button.
    first->setChild(busy_ && isBroken() ? new CircularLoader({ .size = 16, .strokeWidth = 2, .color = Qt::white }) : nullptr);

    TextActionButtonParams second = static_cast<TextActionButton*>(second_)->params();
    second.onPressed = isBroken() ? send(&TrackingHealthSheet::pause) : send(&TrackingHealthSheet::reportBroken);
    static_cast<TextActionButton*>(second_)->setParams(second);
    TextActionButtonParams third = static_cast<TextActionButton*>(third_)->params();
    third.onPressed = isBroken() ? act(&TrackingHealthSheet::acknowledge) : send(&TrackingHealthSheet::pause);
    static_cast<TextActionButton*>(third_)->setParams(third);

    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());
}

QCoro::Task<std::optional<TrackingHealthDecision>> showTrackingHealthSheet(QWidget* context, TrackingHealthRequest request)
{
    if (!context)
        co_return std::nullopt;
    auto* sheet = new TrackingHealthSheet(std::move(request));
    ElegantSheetOptions options;
    options.scrollable = true;
    const std::optional<QVariant> closed = co_await showElegantSheet(sheet, context, QStringLiteral("Tracker check-in"), options);
    if (!closed || !closed->isValid())
        co_return std::nullopt;
    co_return static_cast<TrackingHealthDecision>(closed->toInt());
}
