#include "widgets/pending_action/call_outcome_card.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

constexpr char16_t kCallOutcomeChevronUp = 0xE070;
constexpr qreal kCallOutcomeChevronSize = 14;

QString callOutcomeText(const QJsonObject& call, QLatin1StringView key)
{
    const QJsonValue value = call.value(key);
    return value.isString() ? value.toString().trimmed() : QString();
}

std::optional<QDateTime> callOutcomeTime(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

// Milliseconds to whole seconds, halves away from zero.
qint64 callOutcomeSeconds(double talkMs)
{
    return qint64(std::round(talkMs / 1000.0));
}

TextStyle callOutcomeToggleStyle()
{
    return AppTheme::labelMedium().withWeight(QFont::DemiBold);
}

// "Show what was said" with a chevron: a text button in the accent colour that flips the snippet.
class CallOutcomeSnippetToggle : public PressableWidget {
public:
    CallOutcomeSnippetToggle(bool open, std::function<void()> onToggle)
        : open_(open)
        , onToggle_(std::move(onToggle))
    {
        setObjectName(QStringLiteral("callOutcomeSnippetToggle"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    QString text() const { return open_ ? QStringLiteral("Hide what was said") : QStringLiteral("Show what was said"); }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(callOutcomeToggleStyle().font());
        return QSize(metrics.horizontalAdvance(text()) + OrloSpacing::kXs + int(kCallOutcomeChevronSize) + 2 * OrloSpacing::kXs,
                     std::max(metrics.height(), int(kCallOutcomeChevronSize)) + 2 * OrloSpacing::kXs);
    }

protected:
    void trigger() override
    {
        if (onToggle_)
            onToggle_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, OrloRadius::kXs);
        const QColor ink = AppTheme::accent();
        const QFont font = callOutcomeToggleStyle().font();
        painter.setFont(font);
        painter.setPen(ink);
        const QFontMetrics metrics(font);
        const int textWidth = metrics.horizontalAdvance(text());
        const QRect textBox(OrloSpacing::kXs, 0, textWidth, height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
        const QRectF glyphBox(textBox.right() + OrloSpacing::kXs, (height() - kCallOutcomeChevronSize) / 2, kCallOutcomeChevronSize, kCallOutcomeChevronSize);
        AppIcons::paintGlyph(painter, glyphBox, QChar(open_ ? kCallOutcomeChevronUp : AppIcons::kChevronDown), kCallOutcomeChevronSize, ink);
        painter.end();
        PressableWidget::paintEvent(event);
    }

private:
    bool open_;
    std::function<void()> onToggle_;
};

ThemedLabel* callOutcomeLabel(const QString& text, TextStyle (*style)(), ThemedLabel::ColorToken color, const QString& name)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style(); }, std::move(color));
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

} // namespace

std::optional<QString> CallOutcomeView::dispositionLabel(const QString& callOutcome)
{
    if (callOutcome == QLatin1String("completed") || callOutcome == QLatin1String("answered"))
        return QStringLiteral("They answered");
    if (callOutcome == QLatin1String("caller_hangup"))
        return QStringLiteral("They ended the call");
    if (callOutcome == QLatin1String("transferred"))
        return QStringLiteral("They asked for a person");
    if (callOutcome == QLatin1String("no_answer"))
        return QStringLiteral("No answer");
    if (callOutcome == QLatin1String("busy"))
        return QStringLiteral("The line was busy");
    if (callOutcome == QLatin1String("voicemail"))
        return QStringLiteral("It went to voicemail");
    return std::nullopt;
}

bool CallOutcomeView::isStaleDialing(const QJsonObject& call, const QDateTime& now)
{
    if (callOutcomeText(call, QLatin1StringView("status")) != QLatin1String("dialing"))
        return false;
    QString since = callOutcomeText(call, QLatin1StringView("dispatchedAt"));
    if (since.isEmpty())
        since = callOutcomeText(call, QLatin1StringView("requestedAt"));
    const std::optional<QDateTime> at = callOutcomeTime(since);
    return at && at->secsTo(now.toUTC()) > kStaleAfterSeconds;
}

CallOutcomeView CallOutcomeView::of(const QJsonObject& call, const QDateTime& now)
{
    CallOutcomeView view;
    const QString status = callOutcomeText(call, QLatin1StringView("status"));
    const QString outcome = callOutcomeText(call, QLatin1StringView("callOutcome"));
    view.stale = isStaleDialing(call, now);
    view.dialing = status == QLatin1String("dialing") && !view.stale;

    if (view.stale)
        view.tone = ElegantTone::warning;
    else if (status == QLatin1String("answered"))
        view.tone = ElegantTone::success;
    else if (status == QLatin1String("no_answer"))
        view.tone = ElegantTone::warning;
    else if (status == QLatin1String("failed") || status == QLatin1String("blocked"))
        view.tone = ElegantTone::critical;
    else
        view.tone = ElegantTone::info;

    view.heading = view.dialing ? QStringLiteral("Calling now\u2026") : QStringLiteral("How the call went");

    if (view.stale) {
        view.sentence = QStringLiteral("We have not heard back about this call.");
    } else if (status == QLatin1String("answered")) {
        QStringList parts;
        if (const std::optional<QString> label = dispositionLabel(outcome))
            parts.append(*label);
        const QJsonValue talk = call.value(QLatin1String("talkMs"));
        const qint64 talkMs = talk.isDouble() && std::isfinite(talk.toDouble()) ? qint64(std::trunc(talk.toDouble())) : 0;
        if (talkMs > 0)
            parts.append(QStringLiteral("Talked for ") + QString::number(callOutcomeSeconds(double(talkMs))) + QStringLiteral(" seconds"));
        view.sentence = parts.isEmpty() ? QStringLiteral("The call finished.") : parts.join(QStringLiteral(" \u00B7 "));
    } else if (status == QLatin1String("no_answer")) {
        if (outcome == QLatin1String("busy"))
            view.sentence = QStringLiteral("The line was busy. You can try again later.");
        else if (outcome == QLatin1String("voicemail"))
            view.sentence = QStringLiteral("It went to voicemail. You can try again later.");
        else
            view.sentence = QStringLiteral("No answer. You can try again later.");
    } else if (status == QLatin1String("failed")) {
        view.sentence = QStringLiteral("The call could not be placed. You can try again.");
    } else if (status == QLatin1String("blocked")) {
        view.sentence = QStringLiteral("The call was not placed.");
    }

    if (!view.stale) {
        const QString reason = status == QLatin1String("failed")  ? callOutcomeText(call, QLatin1StringView("failureReason"))
                             : status == QLatin1String("blocked") ? callOutcomeText(call, QLatin1StringView("blockedReason"))
                                                                  : QString();
        if (!reason.isEmpty())
            view.diagnostic = reason;
    }
    view.snippet = callOutcomeText(call, QLatin1StringView("transcriptSnippet"));
    return view;
}

CallOutcomeCard::CallOutcomeCard(QJsonObject call, const Clock* clock, QWidget* parent)
    : QWidget(parent)
    , view_(CallOutcomeView::of(call, (clock ? *clock : Clock::system()).now()))
{
    setObjectName(QStringLiteral("callOutcomeCard"));
    ElegantCardParams params;
    params.padding = QMargins(kPadding, kPadding, kPadding, kPadding);
    card_ = new ElegantCard(params);
    auto* holder = new QWidget;
    holderLayout_ = new QVBoxLayout(holder);
    holderLayout_->setContentsMargins(0, 0, 0, 0);
    card_->setChild(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, &CallOutcomeCard::applyTone);
    rebuild();
    applyTone();
}

bool CallOutcomeCard::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        applyTone();
    return handled;
}

void CallOutcomeCard::applyTone()
{
    const QColor tone = ElegantToneColors::resolve(this, view_.tone);
    if (card_->params().toneColor == tone)
        return;
    ElegantCardParams params = card_->params();
    params.toneColor = tone;
    card_->setParams(std::move(params));
}

void CallOutcomeCard::setSnippetShown(bool shown)
{
    if (snippetShown_ == shown || view_.snippet.isEmpty())
        return;
    snippetShown_ = shown;
    auto* before = content_ ? content_->findChild<QWidget*>(QStringLiteral("callOutcomeSnippetToggle")) : nullptr;
    const bool hadFocus = before && before->hasFocus();
    rebuild();
    if (hadFocus)
        if (auto* toggle = content_->findChild<QWidget*>(QStringLiteral("callOutcomeSnippetToggle")))
            toggle->setFocus(Qt::TabFocusReason);
}

void CallOutcomeCard::rebuild()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    auto* heading = new ElegantSectionLabel(view_.heading);
    heading->setObjectName(QStringLiteral("callOutcomeHeading"));
    column->addWidget(heading);
    if (view_.dialing) {
        auto* row = new QHBoxLayout;
        row->setSpacing(OrloSpacing::kSm);
        CircularLoaderParams ring;
        ring.size = kSpinnerSize;
        ring.strokeWidth = 2;
        ring.color = AppTheme::accent();
        auto* spinner = new CircularLoader(ring);
        spinner->setObjectName(QStringLiteral("callOutcomeSpinner"));
        row->addWidget(spinner, 0, Qt::AlignVCenter);
        row->addWidget(callOutcomeLabel(QStringLiteral("We're calling now. You'll see the outcome here once the call ends."), &AppTheme::bodyMedium,
                                 AppTheme::txtSecondary, QStringLiteral("callOutcomeDialing")),
                       1);
        column->addLayout(row);
    } else if (view_.sentence) {
        column->addWidget(callOutcomeLabel(*view_.sentence, &AppTheme::bodyMedium, AppTheme::txtPrimary, QStringLiteral("callOutcomeSentence")));
    }
    if (view_.diagnostic)
        column->addWidget(callOutcomeLabel(*view_.diagnostic, &AppTheme::bodySmall, AppTheme::txtTertiary, QStringLiteral("callOutcomeDiagnostic")));
    if (!view_.snippet.isEmpty()) {
        QPointer<CallOutcomeCard> self(this);
        column->addWidget(new CallOutcomeSnippetToggle(snippetShown_, [self] {
                              if (self)
                                  self->setSnippetShown(!self->snippetShown_);
                          }),
                          0, Qt::AlignLeft);
        if (snippetShown_)
            column->addWidget(callOutcomeLabel(view_.snippet, &AppTheme::bodyMedium, AppTheme::txtSecondary, QStringLiteral("callOutcomeSnippet")));
    }
    // The old content may be running the toggle's press: it goes once that returns.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    holderLayout_->addWidget(content);
    content->show();
}
