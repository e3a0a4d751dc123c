#include "widgets/chat/interim_reasoning_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/json_read.h"
#include "widgets/chat/chat_row_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kReasoningGlyph = 0xE0A9;      // sparkles-like mark of the timeline
constexpr char16_t kReasoningChevronOpen = 0xE06D; // chevron down
constexpr char16_t kReasoningChevronShut = 0xE06F; // chevron right

class ReasoningHeader : public PressableWidget {
public:
    ReasoningHeader(QString text, std::function<void()> toggle, std::function<bool()> open)
        : text_(std::move(text))
        , toggle_(std::move(toggle))
        , open_(std::move(open))
    {
        setObjectName(QStringLiteral("reasoningHeader"));
        setAccessibleName(text_);
        setFont(font13());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return QSize(16 + 6 + fontMetrics().horizontalAdvance(text_) + 6 + 14 + 4, 24);
    }

protected:
    void trigger() override { toggle_(); }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            paintPressWash(p, OrloRadius::kSm);
            const QColor ink = AppTheme::txtTertiary(this);
            AppIcons::paintGlyph(p, QRectF(0, 4, 16, 16), QChar(kReasoningGlyph), 14, ink);
            p.setFont(font());
            p.setPen(AppTheme::txtSecondary(this));
            const int textWidth = fontMetrics().horizontalAdvance(text_) + 2;
            p.drawText(QRectF(22, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
            AppIcons::paintGlyph(p, QRectF(22 + textWidth + 6, 5, 14, 14),
                                 QChar(open_() ? kReasoningChevronOpen : kReasoningChevronShut), 14, ink);
        }
        PressableWidget::paintEvent(event);
    }

private:
    static QFont font13() { return AppTheme::bodyMedium().withSize(13).font(); }

    QString text_;
    std::function<void()> toggle_;
    std::function<bool()> open_;
};

} // namespace

QString InterimReasoningView::headerText(const ReasoningViewInputs& inputs)
{
    if (inputs.running) {
        if (inputs.statusMessage && !inputs.statusMessage->trimmed().isEmpty())
            return inputs.statusMessage->trimmed();
        return QStringLiteral("Thinking…");
    }
    if (inputs.thinkingDurationLabel)
        return *inputs.thinkingDurationLabel;
    return QStringLiteral("Reasoning");
}

InterimReasoningView::InterimReasoningView(ReasoningViewInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , open_(inputs_.running)
{
    setObjectName(QStringLiteral("reasoningView"));
    // Its own repaint layer: the timeline changes often while a turn streams.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, OrloSpacing::kXs);
    column->setSpacing(OrloSpacing::kXs);
    header_ = new ReasoningHeader(headerText(inputs_), [this] { setOpen(!open_); }, [this] { return open_; });
    column->addWidget(header_, 0, Qt::AlignLeft);
    rebuildDetails();
}

void InterimReasoningView::setOpen(bool open)
{
    if (open_ == open)
        return;
    open_ = open;
    header_->update();
    rebuildDetails();
}

void InterimReasoningView::rebuildDetails()
{
    if (details_)
        details_->deleteLater();
    details_ = nullptr;
    if (!open_)
        return;
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("reasoningDetails"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(22, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    const auto tertiary = [](const QWidget* w) { return AppTheme::txtTertiary(w); };
    const auto secondary = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    for (const ThinkingRound& round : inputs_.rounds) {
        if (round.reasoning && !round.reasoning->trimmed().isEmpty()) {
            auto* text = new ChatRowLabel(round.reasoning->trimmed(), { .size = 13, .weight = 300 }, tertiary);
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(text);
        }
        for (const ThinkingStep& step : round.steps) {
            if (step.message.trimmed().isEmpty())
                continue;
            auto* line = new ChatRowLabel(QStringLiteral("· ") + step.message.trimmed(), { .size = 13 }, secondary);
            line->setObjectName(QStringLiteral("reasoningStep"));
            line->setWordWrap(true);
            column->addWidget(line);
        }
    }
    QStringList sources;
    for (const QJsonObject& source : inputs_.toolProgressSources) {
        const QString title = json::readString(source, u"title", json::readString(source, u"domain"));
        if (!title.trimmed().isEmpty())
            sources << title.trimmed();
    }
    if (!sources.isEmpty()) {
        auto* line = new ChatRowLabel(QStringLiteral("Read: ") + sources.join(QStringLiteral(", ")), { .size = 12 }, tertiary);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    if (column->count() == 0) {
        delete details;
        return;
    }
    details_ = details;
    layout()->addWidget(details);
}

ReasoningViewHooks& ReasoningViewHooks::instance()
{
    static ReasoningViewHooks hooks;
    return hooks;
}

QWidget* makeReasoningView(const ReasoningViewInputs& inputs, QWidget* parent)
{
    if (const auto& factory = ReasoningViewHooks::instance().factory)
        if (QWidget* view = factory(inputs, parent))
            return view;
    return new InterimReasoningView(inputs, parent);
}
