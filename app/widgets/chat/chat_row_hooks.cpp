#include "widgets/chat/chat_row_hooks.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kChatRowHooksBubbleReadingWidth = 460;

// A word-wrapped label of the body style.
ThemedLabel* chatRowHooksText(const QString& text, ThemedLabel::ColorToken color, Qt::TextFormat format = Qt::PlainText,
                              ThemedLabel::StyleToken style = [](const QWidget*) { return AppTheme::bodyMedium(); })
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setTextFormat(format);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A rounded box with a fill and an optional hairline, holding one child.
class ChatRowHooksBox : public QWidget {
public:
    ChatRowHooksBox(QWidget* child, bool userFill, qreal radius)
        : userFill_(userFill)
        , radius_(radius)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(userFill_ ? QPen(Qt::NoPen) : QPen(AppTheme::bdrMedium(this), 1));
        painter.setBrush(userFill_ ? AppTheme::chatBubbleUser(this) : AppTheme::bgCard(this));
        painter.drawRoundedRect(box, radius_, radius_);
    }

private:
    bool userFill_;
    qreal radius_;
};

QWidget* chatRowHooksEmpty()
{
    auto* empty = new QWidget;
    empty->setFixedSize(0, 0);
    return empty;
}

// The plain stand-in of an interrupt card: the request's text (its header for a multi-item request).
QWidget* chatRowHooksInterruptText(const ChatRowContext& row)
{
    const QString text = row.message.multiItemHeader().value_or(row.message.content);
    auto* box = new ChatRowHooksBox(chatRowHooksText(text.isEmpty() ? QStringLiteral("Orlo needs your answer.") : text,
                                                     [](const QWidget* c) { return AppTheme::txtPrimary(c); }),
                                    false, OrloRadius::kMd);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("chatInterruptRow"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    layout->addWidget(box);
    return holder;
}

// "Trying again…" after the refresh glyph, both in the secondary text colour.
class ChatRowHooksRetryRow : public QWidget {
public:
    ChatRowHooksRetryRow()
    {
        setObjectName(QStringLiteral("chatRetryRow"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(6);
        auto* glyph = new ThemedLabel(QString(QChar(0xE145)), [](const QWidget*) {
            TextStyle style;
            style.family = AppIcons::glyphFont(14).family();
            style.size = 14;
            return style;
        }, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        layout->addWidget(glyph);
        layout->addWidget(new ThemedLabel(QStringLiteral("Trying again…"), [](const QWidget*) { return AppTheme::bodySmall().withSize(12); },
                                          [](const QWidget* c) { return AppTheme::txtSecondary(c); }));
        layout->addStretch(1);
    }
};

ChatRowHooks chatRowHooksMakeDefaults()
{
    ChatRowHooks hooks;
    hooks.retryRow = [](const ChatRowContext&) -> QWidget* { return new ChatRowHooksRetryRow; };
    hooks.resolvedInterrupt = [](const ChatRowContext& row) -> QWidget* {
        auto* label = chatRowHooksText(row.message.content, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        label->setObjectName(QStringLiteral("chatResolvedRow"));
        return label;
    };
    hooks.userBubble = [](const ChatRowContext& row) -> QWidget* {
        QString text = row.message.content;
        if (row.message.attachments && !row.message.attachments->isEmpty()) {
            QStringList names;
            for (const Attachment& attachment : *row.message.attachments)
                names.append(attachment.fileName);
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("📎 ") + names.join(QStringLiteral(", "));
        }
        if (text.isEmpty())
            return chatRowHooksEmpty();
        ThemedLabel* label = chatRowHooksText(text, [](const QWidget* c) { return AppTheme::chatUserTextClr(c); });
        // As wide as its longest line, up to a reading width; wraps beyond it.
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line) + 2);
        label->setMinimumWidth(std::min(widest, kChatRowHooksBubbleReadingWidth));
        auto* box = new ChatRowHooksBox(label, true, OrloRadius::kLg);
        box->setObjectName(QStringLiteral("chatUserRow"));
        return box;
    };
    hooks.answerBody = [](const ChatRowContext& row) -> QWidget* {
        if (row.message.content.isEmpty()) {
            if (!row.statusMessage || row.statusMessage->isEmpty())
                return chatRowHooksEmpty();
            auto* status = chatRowHooksText(*row.statusMessage, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
            status->setObjectName(QStringLiteral("chatAnswerStatus"));
            return status;
        }
        auto* label = chatRowHooksText(row.message.content, [](const QWidget* c) { return AppTheme::txtPrimary(c); }, Qt::MarkdownText);
        label->setObjectName(QStringLiteral("chatAnswerRow"));
        return label;
    };
    hooks.approvalCard = chatRowHooksInterruptText;
    hooks.multiItemCard = chatRowHooksInterruptText;
    hooks.interruptApproval = chatRowHooksInterruptText;
    hooks.askCard = chatRowHooksInterruptText;
    hooks.strategyDraftCard = chatRowHooksInterruptText;
    hooks.hitlCard = chatRowHooksInterruptText;
    hooks.reasoning = [](const ChatRowContext& row) -> QWidget* {
        QStringList parts;
        for (const ThinkingRound& round : row.message.thinkingRounds()) {
            for (const ThinkingStep& step : round.steps)
                parts.append(step.message);
        }
        const QString heading = row.message.thinkingDurationLabel().value_or(QStringLiteral("Reasoning"));
        auto* label = chatRowHooksText(parts.isEmpty() ? heading : heading + QStringLiteral(" · ") + parts.join(QStringLiteral(" · ")),
                                       [](const QWidget* c) { return AppTheme::txtSecondary(c); }, Qt::PlainText,
                                       [](const QWidget*) { return AppTheme::bodySmall(); });
        label->setObjectName(QStringLiteral("chatReasoningRow"));
        return label;
    };
    hooks.pendingApprovalGroup = [](const QList<Message>& members, const ChatRowHooks::MemberBuilder& build) -> QWidget* {
        auto* group = new QWidget;
        group->setObjectName(QStringLiteral("chatPendingApprovalGroup"));
        auto* layout = new QVBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kMd);
        for (const Message& member : members)
            layout->addWidget(build(member));
        return group;
    };
    hooks.snapshotAccordion = [](const ScreenSnapshot& snapshot) -> QWidget* {
        const QString title = snapshot.page && !snapshot.page->title.isEmpty() ? snapshot.page->title : snapshot.source;
        auto* label = chatRowHooksText(QStringLiteral("Started from %1 · %2 modules").arg(title).arg(snapshot.modules.size()),
                                       [](const QWidget* c) { return AppTheme::txtSecondary(c); }, Qt::PlainText,
                                       [](const QWidget*) { return AppTheme::bodySmall(); });
        label->setObjectName(QStringLiteral("chatSnapshotRow"));
        return label;
    };
    hooks.setupAccordion = [](const SetupSessionContext& context) -> QWidget* {
        auto* label = chatRowHooksText(QStringLiteral("Setup session: %1").arg(context.goalName.value_or(context.kind)),
                                       [](const QWidget* c) { return AppTheme::txtSecondary(c); }, Qt::PlainText,
                                       [](const QWidget*) { return AppTheme::bodySmall(); });
        label->setObjectName(QStringLiteral("chatSetupRow"));
        return label;
    };
    hooks.knownPayloadKind = [](const QString& wire) {
        return wire == QLatin1String("ask-v2") || wire == QLatin1String("question-card-v1")
            || wire == QLatin1String("strategy-draft-v1") || wire == QLatin1String("strategy-draft-v2");
    };
    return hooks;
}

} // namespace

ChatRowHooks& ChatRowHooks::instance()
{
    static ChatRowHooks hooks;
    return hooks;
}

const ChatRowHooks& ChatRowHooks::defaults()
{
    static const ChatRowHooks hooks = chatRowHooksMakeDefaults();
    return hooks;
}
