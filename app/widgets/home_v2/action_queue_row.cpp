#include "widgets/home_v2/action_queue_row.h"

#include "services/questions/question_answer_api.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/pending_action/card_field_editors.h"
#include "widgets/questions/inline_question_answers.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using action_queue::ItemPhase;

constexpr char16_t kQueueChevron = 0xE06D;
constexpr char16_t kQueueCheck = 0xE06C;
constexpr char16_t kQueuePencil = 0xE1F9;
constexpr char16_t kQueueArrow = 0xE049;
constexpr int kQueueTextIndent = 20; // the dot's column

TextStyle queueText(qreal size, int weight)
{
    return AppTheme::plainText(size, weight);
}

ThemedLabel* queueLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color, QWidget* parent,
                        bool italic = false)
{
    auto* label = new ThemedLabel(
        text, [size, weight, italic](const QWidget*) { return italic ? queueText(size, weight).withItalic() : queueText(size, weight); },
        std::move(color), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label cut to one line with an ellipsis at whatever width it gets.
class QueueElidedLabel : public QWidget {
public:
    QueueElidedLabel(QString text, qreal size, int weight, ThemedLabel::ColorToken color, QWidget* parent)
        : QWidget(parent), text_(std::move(text)), size_(size), weight_(weight), color_(std::move(color))
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAccessibleName(text_);
    }
    QString text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(queueText(size_, weight_).font());
        return QSize(int(metrics.horizontalAdvance(text_)) + 1, int(metrics.height()) + 1);
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFont font = queueText(size_, weight_).font();
        painter.setFont(font);
        painter.setPen(color_(this));
        const QString shown = QFontMetricsF(font).elidedText(text_, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    QString text_;
    qreal size_;
    int weight_;
    ThemedLabel::ColorToken color_;
};

class QueueDot : public QWidget {
public:
    QueueDot(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) { setFixedSize(8, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_.isValid() ? color_ : AppTheme::txtPrimary(this));
        painter.drawEllipse(QRectF(1, 6, 6, 6));
    }

private:
    QColor color_; // invalid: the primary text colour
};

// A small chip: the label in small semi-bold letters on the colour at 14 %.
class QueueMiniBadge : public QWidget {
public:
    QueueMiniBadge(QString label, ThemedLabel::ColorToken color, QWidget* parent)
        : QWidget(parent), label_(std::move(label)), color_(std::move(color))
    {
        setObjectName(QStringLiteral("queueBadge"));
        setAccessibleName(label_);
        const QFontMetricsF metrics(font10());
        setFixedSize(int(metrics.horizontalAdvance(label_)) + 12, 16);
    }
    QString label() const { return label_; }

protected:
    static QFont font10() { return queueText(10, 600).font(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = color_(this);
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setFont(font10());
        painter.setPen(color_(this));
        painter.drawText(rect(), Qt::AlignCenter, label_);
    }

private:
    QString label_;
    ThemedLabel::ColorToken color_;
};

// The chevron (idle, turned up while open) or the check (sent); a spinner child while sending.
class QueuePhaseMark : public QWidget {
public:
    QueuePhaseMark(ItemPhase phase, bool open, QColor accent, QWidget* parent)
        : QWidget(parent), phase_(phase), open_(open)
    {
        setFixedSize(20, 20);
        if (phase_ == ItemPhase::sending) {
            CircularLoaderParams loader;
            loader.size = 14;
            loader.strokeWidth = 2;
            loader.color = accent;
            auto* spinner = new CircularLoader(loader, this);
            spinner->setObjectName(QStringLiteral("queueRowSpinner"));
            spinner->move(3, 3);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (phase_ == ItemPhase::sending)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (phase_ == ItemPhase::sent) {
            AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kQueueCheck), 16, AppTheme::txtPrimary(this));
            return;
        }
        if (open_) {
            painter.translate(width() / 2.0, height() / 2.0);
            painter.rotate(180);
            painter.translate(-width() / 2.0, -height() / 2.0);
        }
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kQueueChevron), 16, AppTheme::txtSecondary(this));
    }

private:
    ItemPhase phase_;
    bool open_;
};

// The row's line: one pressable control that opens and closes the row while the item is idle.
class QueueRowLine : public PressableWidget {
public:
    QueueRowLine(std::function<void()> onToggle, bool idle, QWidget* parent)
        : PressableWidget(parent), onToggle_(std::move(onToggle)), idle_(idle)
    {
        setObjectName(QStringLiteral("queueRowLine"));
        setCursor(idle_ && onToggle_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    bool acceptsPress() const override { return idle_ && static_cast<bool>(onToggle_); }
    void trigger() override
    {
        if (acceptsPress())
            onToggle_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, 6);
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> onToggle_;
    bool idle_;
};

// The send button: the label and a small arrow, white on the accent.
class QueueAccentAction : public PressableWidget {
public:
    QueueAccentAction(QString label, QColor accent, std::function<void()> action, QWidget* parent)
        : PressableWidget(parent), label_(std::move(label)), accent_(std::move(accent)), action_(std::move(action))
    {
        setObjectName(QStringLiteral("queueSendAction"));
        setText(label_);
        setAccessibleName(label_);
        setCursor(Qt::PointingHandCursor);
        const QFontMetricsF metrics(queueText(13, 600).font());
        setFixedSize(int(metrics.horizontalAdvance(label_)) + 14 + 6 + 12 + 14, 32);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(action_); }
    void trigger() override
    {
        if (action_)
            action_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent_;
        if (!acceptsPress())
            fill.setAlphaF(0.4);
        else if (isPressed())
            fill = fill.darker(112);
        else if (isHovered())
            fill = fill.lighter(106);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setFont(queueText(13, 600).font());
        painter.setPen(Qt::white);
        const QRectF text(14, 0, width() - 14 - 14 - 12 - 4, height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label_);
        AppIcons::paintGlyph(painter, QRectF(width() - 14 - 12, (height() - 12) / 2.0, 12, 12), QChar(kQueueArrow), 12, Qt::white);
        PressableWidget::paintEvent(event);
    }
    qreal focusRingRadius() const override { return 8; }

private:
    QString label_;
    QColor accent_;
    std::function<void()> action_;
};

// "Edit" with a pencil, in secondary text.
class QueueGhostAction : public PressableWidget {
public:
    QueueGhostAction(std::function<void()> action, QWidget* parent) : PressableWidget(parent), action_(std::move(action))
    {
        setObjectName(QStringLiteral("queueEditAction"));
        setText(QStringLiteral("Edit"));
        setAccessibleName(QStringLiteral("Edit"));
        setCursor(Qt::PointingHandCursor);
        const QFontMetricsF metrics(queueText(13, 500).font());
        setFixedSize(int(metrics.horizontalAdvance(QStringLiteral("Edit"))) + 8 + 14 + 6 + 8, 32);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(action_); }
    void trigger() override
    {
        if (action_)
            action_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, 6);
        painter.setOpacity(acceptsPress() ? 1.0 : 0.4);
        const QColor colour = AppTheme::txtSecondary(this);
        AppIcons::paintGlyph(painter, QRectF(8, (height() - 14) / 2.0, 14, 14), QChar(kQueuePencil), 14, colour);
        painter.setFont(queueText(13, 500).font());
        painter.setPen(colour);
        painter.drawText(QRectF(8 + 14 + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Edit"));
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> action_;
};

} // namespace

bool ActionQueueRow::isTemplateRequired(const ActionItem& item)
{
    return item.messageMode() == QStringLiteral("template-required");
}

QStringList ActionQueueRow::badgesFor(const ActionItem& item)
{
    QStringList badges;
    if (item.isVip())
        badges << QStringLiteral("VIP");
    if (isTemplateRequired(item))
        badges << QStringLiteral("Template");
    else if (item.draft && !item.draft->isEmpty() && item.contextStatus == ActionItemContextStatus::Sufficient)
        badges << QStringLiteral("Reply drafted");
    return badges;
}

std::optional<QString> ActionQueueRow::hintFor(const ActionItem& item)
{
    if (isTemplateRequired(item))
        return QStringLiteral("They last wrote over a day ago, so WhatsApp only allows a pre-approved message.");
    if (item.blocked)
        return std::nullopt;
    switch (item.contextStatus) {
    case ActionItemContextStatus::ColdStart:
        return QStringLiteral("New contact. Say hello in your own words.");
    case ActionItemContextStatus::Insufficient:
        return QStringLiteral("We don't have enough history on this thread.");
    case ActionItemContextStatus::Sufficient:
        break;
    }
    return std::nullopt;
}

std::optional<QString> ActionQueueRow::answerPathOf(const ActionItem& item)
{
    if (!item.payload)
        return std::nullopt;
    const QJsonValue path = item.payload->value(QLatin1StringView("answerPath"));
    if (path.isString() && !path.toString().isEmpty())
        return path.toString();
    return std::nullopt;
}

ActionQueueRow::ActionQueueRow(ActionQueueRowParams params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("queueRow"));
    setProperty("itemId", params_.item.id);
    const ActionItem& item = params_.item;
    const bool idle = params_.phase == ItemPhase::idle;
    const QColor accent = params_.accent;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* line = new QueueRowLine(params_.onToggle, idle, this);
    line_ = line;
    const QString age = action_queue::relativeTime(params_.now, item.sourceTimestamp);
    line->setAccessibleName(item.source + QStringLiteral(", ") + age);
    auto* lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(16, 10, 16, 10);
    lineRow->setSpacing(12);
    lineRow->addWidget(new QueueDot(params_.phase == ItemPhase::sent ? QColor() : accent, line), 0, Qt::AlignTop);

    auto* main = new QVBoxLayout;
    main->setSpacing(3);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    auto* source = new QueueElidedLabel(item.source, 14, 600, AppTheme::txtPrimary, line);
    source->setObjectName(QStringLiteral("queueRowSource"));
    first->addWidget(source, 1);
    const auto accentToken = [accent](const QWidget*) { return accent; };
    for (const QString& badge : badgesFor(item)) {
        const bool plain = badge == QLatin1String("Template");
        first->addWidget(new QueueMiniBadge(badge, plain ? ThemedLabel::ColorToken(AppTheme::txtSecondary) : ThemedLabel::ColorToken(accentToken), line));
    }
    auto* ageLabel = queueLabel(age, 12, 400, AppTheme::txtSecondary, line);
    ageLabel->setObjectName(QStringLiteral("queueRowAge"));
    first->addWidget(ageLabel);
    main->addLayout(first);
    if (auto failure = item.payloadText(QStringLiteral("prepareFailureLine"))) {
        QWidget* notice = editRefusalNotice(*failure);
        notice->setParent(line);
        notice->setObjectName(QStringLiteral("queueRowPrepareFailure"));
        main->addWidget(notice);
    }
    if (item.context && !item.context->isEmpty()) {
        auto* context = new QueueElidedLabel(*item.context, 13, 400, AppTheme::txtSecondary, line);
        context->setObjectName(QStringLiteral("queueRowContext"));
        main->addWidget(context);
    }
    lineRow->addLayout(main, 1);
    lineRow->addWidget(new QueuePhaseMark(params_.phase, params_.expanded, accent, line), 0, Qt::AlignTop);
    column->addWidget(line);

    if (params_.expanded && idle) {
        expansion_ = buildExpansion();
        column->addWidget(expansion_);
    }
}

QWidget* ActionQueueRow::buildExpansion()
{
    const ActionItem& item = params_.item;
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("queueRowExpansion"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16 + kQueueTextIndent, 0, 16, 12);
    column->setSpacing(8);
    const auto addText = [&](const QString& text, const char* name, qreal size, ThemedLabel::ColorToken color, bool italic) {
        auto* label = queueLabel(text, size, 400, std::move(color), box, italic);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        column->addWidget(label);
    };
    if (item.context && !item.context->isEmpty())
        addText(*item.context, "queueExpansionContext", 13, AppTheme::txtSecondary, true);
    if (auto hint = hintFor(item))
        addText(*hint, "queueExpansionHint", 13, AppTheme::txtSecondary, true);
    if (item.draft && !item.draft->isEmpty())
        addText(*item.draft, "queueExpansionDraft", 16, AppTheme::txtPrimary, false);
    if (params_.error)
        addText(*params_.error, "queueExpansionError", 13, AppTheme::errorTextClr, false);

    if (auto path = answerPathOf(item)) {
        InlineQuestionAnswersParams answers;
        answers.answerPath = *path;
        answers.payload = item.payload.value_or(QJsonObject());
        answers.onResult = params_.onAnswered;
        answers.alignEnd = false;
        answers.openAction = params_.onOpen;
        if (QWidget* control = InlineQuestionAnswers::create(answers)) {
            control->setParent(box);
            control->setObjectName(QStringLiteral("question-") + item.id);
            answers_ = control;
            column->addWidget(control);
        }
        return box;
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    edit_ = new QueueGhostAction(params_.onOpen, box);
    buttons->addWidget(edit_);
    buttons->addStretch(1);
    const bool opens = item.primaryAction.label == QLatin1String("Open");
    accent_ = new QueueAccentAction(item.primaryAction.label, params_.accent, opens ? params_.onOpen : params_.onApprove, box);
    buttons->addWidget(accent_);
    column->addLayout(buttons);
    return box;
}
