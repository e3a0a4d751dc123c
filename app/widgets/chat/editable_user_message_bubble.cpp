#include "widgets/chat/editable_user_message_bubble.h"

#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "widgets/chat/chat_row_label.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/message_hover_actions.h"
#include "widgets/chat/user_message_bubble.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr int kEditBubbleTimeGap = 6;

} // namespace

EditableUserMessageBubble::EditableUserMessageBubble(Message message, bool canEdit, QWidget* bubble, QString timeLabel,
                                                     EditSubmit submit, Clock* clock, QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , canEdit_(canEdit)
    , timeLabel_(std::move(timeLabel))
    , submit_(std::move(submit))
    , clock_(clock)
    , alive_(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("editableUserMessage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    actions_ = new QWidget;
    actions_->setObjectName(QStringLiteral("userMessageActions"));
    actionsLayout_ = new QHBoxLayout(actions_);
    actionsLayout_->setContentsMargins(0, 0, 0, 0);
    actionsLayout_->setSpacing(0);
    display_ = new MessageHoverActions(bubble, actions_, Qt::AlignRight);
    column->addWidget(display_, 0, Qt::AlignRight);

    editorBox_ = buildEditor();
    editorBox_->hide();
    column->addWidget(editorBox_, 0, Qt::AlignRight);
    rebuildActions();
}

EditableUserMessageBubble::~EditableUserMessageBubble()
{
    *alive_ = false;
}

QWidget* EditableUserMessageBubble::buildEditor()
{
    auto* box = new UserBubbleFrame(QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd));
    box->setObjectName(QStringLiteral("userMessageEditor"));
    box->setMinimumWidth(kEditorMinWidth);
    box->setMaximumWidth(kEditorMaxWidth);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = qobject_cast<QVBoxLayout*>(box->layout());

    editor_ = new QPlainTextEdit;
    editor_->setObjectName(QStringLiteral("userMessageEditorField"));
    editor_->setAccessibleName(QStringLiteral("Edit message"));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setTabChangesFocus(true);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->document()->setDocumentMargin(0);
    QFont font = AppTheme::bodyMedium().withSize(16).font();
    editor_->setFont(font);
    QPalette p = editor_->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, AppTheme::chatUserTextClr(this));
    editor_->setPalette(p);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, &EditableUserMessageBubble::fitEditorHeight);
    column->addWidget(editor_);
    column->addSpacing(OrloSpacing::kMd);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(OrloSpacing::kSm);
    buttons->addStretch(1);
    cancel_ = new TextActionButton;
    cancel_->setObjectName(QStringLiteral("editCancel"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    cancel_->setChild(new ChatRowLabel(QStringLiteral("Cancel"), { .size = 14, .weight = 500 },
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    buttons->addWidget(cancel_);
    send_ = new PrimaryButton(PrimaryButton::topBar(QStringLiteral("Send"), [this] { submit(); }));
    send_->setObjectName(QStringLiteral("editSend"));
    send_->setAccessibleName(QStringLiteral("Send"));
    buttons->addWidget(send_);
    column->addLayout(buttons);
    refreshEditorState();
    return box;
}

void EditableUserMessageBubble::rebuildActions()
{
    while (QLayoutItem* item = actionsLayout_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (!message_.content.trimmed().isEmpty()) {
        // The copy takes the text as stored, untrimmed.
        actionsLayout_->addWidget(new CopyMessageButton(message_.content, clock_));
    }
    if (canEdit_) {
        actionsLayout_->addSpacing(OrloSpacing::kXxs);
        actionsLayout_->addWidget(new EditMessageButton([this] { startEdit(); }));
    }
    actionsLayout_->addSpacing(kEditBubbleTimeGap);
    auto* time = new ChatRowLabel(timeLabel_, { .size = 12 }, [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    time->setObjectName(QStringLiteral("userMessageTime"));
    actionsLayout_->addWidget(time);
}

void EditableUserMessageBubble::setMessage(const Message& message)
{
    const bool contentChanged = message.content != message_.content;
    message_ = message;
    if (contentChanged)
        rebuildActions();
    // The editor loads the text when an edit starts, so an edit in progress keeps the user's text.
}

void EditableUserMessageBubble::setCanEdit(bool canEdit)
{
    if (canEdit_ == canEdit)
        return;
    canEdit_ = canEdit;
    rebuildActions();
}

void EditableUserMessageBubble::setTimeLabel(const QString& label)
{
    if (timeLabel_ == label)
        return;
    timeLabel_ = label;
    rebuildActions();
}

void EditableUserMessageBubble::startEdit()
{
    editor_->setPlainText(message_.content);
    editing_ = true;
    // The editor takes the bubble's place at the bubble's width, within its own limits.
    const int available = parentWidget() ? parentWidget()->width() : kEditorMaxWidth;
    editorBox_->setFixedWidth(std::min(std::clamp(std::max(display_->width(), 360), kEditorMinWidth, kEditorMaxWidth),
                                       std::max(available, kEditorMinWidth)));
    display_->hide();
    editorBox_->show();
    refreshEditorState();
    fitEditorHeight();
    editor_->setFocus(Qt::OtherFocusReason);
    QPointer<QPlainTextEdit> field = editor_;
    FrameScheduler::afterFrame(this, [field] {
        if (field) {
            field->setFocus(Qt::OtherFocusReason);
            field->moveCursor(QTextCursor::End);
        }
    });
}

void EditableUserMessageBubble::cancelEdit()
{
    if (submitting_ || !editing_)
        return;
    editing_ = false;
    editorBox_->hide();
    display_->show();
}

void EditableUserMessageBubble::submit()
{
    const QString text = editor_->toPlainText().trimmed();
    if (text.isEmpty() || submitting_ || !editing_)
        return;
    submitting_ = true;
    refreshEditorState();
    runSubmit(text);
}

QCoro::Task<> EditableUserMessageBubble::runSubmit(QString text)
{
    const std::shared_ptr<bool> alive = alive_;
    bool accepted = false;
    if (submit_) {
        try {
            accepted = co_await submit_(message_.id, text);
        } catch (...) {
            qCWarning(lcChat) << "[EditableUserMessageBubble] edit failed";
            accepted = false;
        }
    }
    if (!*alive)
        co_return;
    submitting_ = false;
    if (accepted) {
        editing_ = false;
        editorBox_->hide();
        display_->show();
    }
    refreshEditorState();
}

void EditableUserMessageBubble::refreshEditorState()
{
    editor_->setReadOnly(submitting_);
    editor_->setEnabled(!submitting_);
    TextActionButtonParams cancel = cancel_->params();
    cancel.onPressed = submitting_ ? std::function<void()>() : std::function<void()>([this] { cancelEdit(); });
    cancel_->setParams(cancel);
    send_->setParams(PrimaryButton::topBar(QStringLiteral("Send"),
                                           submitting_ ? std::function<void()>() : std::function<void()>([this] { submit(); })));
}

void EditableUserMessageBubble::fitEditorHeight()
{
    const QFontMetricsF metrics(editor_->font());
    const int lines = std::clamp(int(editor_->document()->documentLayout()->documentSize().height()), 1, kEditorMaxLines);
    editor_->setFixedHeight(int(std::ceil(metrics.lineSpacing() * lines)) + 2 * editor_->frameWidth() + 2);
}

bool EditableUserMessageBubble::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return false;
        if (key->key() == Qt::Key_Escape) {
            cancelEdit();
            return true;
        }
        // Only the main Enter key sends; the keypad's Enter is left to the field.
        if (key->key() == Qt::Key_Return && !(key->modifiers() & Qt::KeypadModifier)) {
            if (key->modifiers() & Qt::ShiftModifier) {
                if (!submitting_)
                    editor_->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            submit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
