#include "widgets/home_v2/memory_review_sheet.h"

#include "services/dashboard/memory_review_api.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QHBoxLayout>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The sheet around `body` sized itself when it opened; after the body's content changed (an answer came,
// a mode switched) it is asked to lay itself out again, so it grows or shrinks with the content.
void memoryReviewRefit(QWidget* body)
{
    for (QWidget* up = body; up; up = up->parentWidget()) {
        if (up->layout())
            up->layout()->invalidate();
        QCoreApplication::postEvent(up, new QEvent(QEvent::LayoutRequest));
    }
}

// The memory editor: the card colour, a hairline that turns into the focus colour, 12 inside, 16-pixel text.
void memoryEditorLook(ElegantTextFieldLook& look, bool focused, bool, const QWidget* context)
{
    look.fill = AppTheme::bgCard(context);
    look.borderColor = focused ? AppTheme::focusBorder(context) : AppTheme::bdrLight(context);
    look.borderWidth = focused ? 1.25 : 1;
    look.padding = QMargins(12, 12, 12, 12);
    look.textStyle = AppTheme::plainText(16, 400).withColor(AppTheme::txtPrimary(context));
}

// The label of a text action. Inside a button a label draws in the button-text role, so it is told to use
// the role its colour token sets.
ThemedLabel* memoryActionLabel(const QString& text, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(14, 500); }, std::move(color));
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

} // namespace

MemoryReviewSheet::MemoryReviewSheet(MemoryReviewRequest request, QWidget* parent)
    : QWidget(parent)
    , request_(std::move(request))
{
    setObjectName(QStringLiteral("MemoryReviewSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* source = new ThemedLabel(sourceLine(request_.subjectName), [](const QWidget*) { return AppTheme::plainText(12, 500); },
                                   [](const QWidget* context) { return AppTheme::txtSecondary(context); }, this);
    source->setObjectName(QStringLiteral("MemorySource"));
    column->addWidget(source);
    column->addSpacing(8);
    auto* title = new ThemedLabel(request_.title, [](const QWidget*) { return AppTheme::plainText(14, 600); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(12);
    bodySlot_ = new QVBoxLayout;
    bodySlot_->setContentsMargins(0, 0, 0, 0);
    contentLabel_ = new ThemedLabel(request_.content, [](const QWidget*) { return AppTheme::plainText(16, 400, 1.4); },
                                    [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
    contentLabel_->setObjectName(QStringLiteral("MemoryContent"));
    contentLabel_->setWordWrap(true);
    contentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodySlot_->addWidget(contentLabel_);
    column->addLayout(bodySlot_);
    errorLabel_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::plainText(12, 500); },
                                  [](const QWidget* context) { return AppTheme::warningClr(context); }, this);
    errorLabel_->setObjectName(QStringLiteral("MemoryMessage"));
    errorLabel_->setWordWrap(true);
    errorLabel_->setContentsMargins(0, 12, 0, 0);
    column->addWidget(errorLabel_);
    column->addSpacing(20);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    discard_ = new TextActionButton({ .pressedColor = QColor::fromRgba(0x1FE53E3E),
                                      .hoverColor = QColor::fromRgba(0x0AE53E3E),
                                      .borderRadius = 4 },
                                    this);
    discard_->setObjectName(QStringLiteral("MemoryDiscard"));
    discard_->setAccessibleName(QStringLiteral("Discard"));
    discard_->setChild(memoryActionLabel(QStringLiteral("Discard"), [this](const QWidget* context) {
        return busy_ ? AppTheme::txtSecondary(context) : AppTheme::errorTextClr(context);
    }));
    actions->addWidget(discard_);
    actions->addStretch(1);
    edit_ = new TextActionButton({ .borderRadius = 4 }, this);
    edit_->setObjectName(QStringLiteral("MemoryEdit"));
    edit_->setChild(memoryActionLabel(QStringLiteral("Edit"), [this](const QWidget* context) {
        return busy_ ? AppTheme::txtSecondary(context) : AppTheme::txtPrimary(context);
    }));
    actions->addWidget(edit_);
    actions->addSpacing(8);
    save_ = new PrimaryButton({ .text = QStringLiteral("Save"), .borderRadius = 8, .height = 44 }, this);
    save_->setObjectName(QStringLiteral("MemorySave"));
    actions->addWidget(save_);
    column->addLayout(actions);
    refresh();
}

MemoryReviewSheet::~MemoryReviewSheet() = default;

QString MemoryReviewSheet::sourceLine(const std::optional<QString>& subjectName)
{
    const QString fromChats = QStringLiteral("From our chats");
    if (subjectName && !subjectName->trimmed().isEmpty())
        return *subjectName + QStringLiteral(" · ") + fromChats;
    return fromChats;
}

std::optional<QString> MemoryReviewSheet::editedText() const
{
    if (!editing_ || !editorText_)
        return std::nullopt;
    const QString edited = editorText_->text().trimmed();
    if (edited == request_.content.trimmed())
        return std::nullopt;
    return edited;
}

void MemoryReviewSheet::toggleEditing()
{
    if (busy_)
        return;
    editing_ = !editing_;
    if (editing_ && !editor_) {
        editorText_ = new TextEditingController(request_.content, this);
        ElegantTextFieldParams params;
        params.controller = editorText_;
        params.accessibleName = QStringLiteral("What to remember");
        params.minLines = 3;
        params.maxLines = std::nullopt;
        params.keyboardType = ElegantKeyboardType::multiline;
        params.restyle = memoryEditorLook;
        editor_ = new ElegantTextField(params, this);
        editor_->setObjectName(QStringLiteral("MemoryEditor"));
        bodySlot_->addWidget(editor_);
    }
    refresh();
    if (editing_)
        editor_->editor()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> MemoryReviewSheet::save()
{
    return send(MemoryReviewResult::approved);
}

QCoro::Task<> MemoryReviewSheet::discard()
{
    return send(MemoryReviewResult::rejected);
}

QCoro::Task<> MemoryReviewSheet::send(MemoryReviewResult outcome)
{
    if (busy_)
        co_return;
    const bool keeping = outcome == MemoryReviewResult::approved;
    busy_ = true;
    error_.reset();
    refresh();
    const QPointer<MemoryReviewSheet> self(this);
    const MemoryReviewApi api {};
    QCoro::Task<ApiResult<ApiDone>> call = keeping ? api.approve(request_.pendingActionId, editedText())
                                                   : api.reject(request_.pendingActionId);
    const ApiResult<ApiDone> result = co_await std::move(call);
    if (!self)
        co_return;
    if (result.ok()) {
        closeElegantSheet(this, QVariant::fromValue(static_cast<int>(outcome)));
        co_return;
    }
    qCInfo(lcDashboard).noquote() << (keeping ? "[MemoryReviewSheet] keeping failed:" : "[MemoryReviewSheet] discarding failed:")
                                  << result.error().describe();
    busy_ = false;
    error_ = keeping ? QStringLiteral("Could not save — try again?") : QStringLiteral("Could not discard — try again?");
    refresh();
}

void MemoryReviewSheet::refresh()
{
    const auto refit = qScopeGuard([this] { memoryReviewRefit(this); });
    contentLabel_->setVisible(!editing_);
    if (editor_)
        editor_->setVisible(editing_);
    errorLabel_->setText(error_.value_or(QString()));
    errorLabel_->setVisible(error_.has_value());

    TextActionButtonParams discard = discard_->params();
    discard.onPressed = busy_ ? std::function<void()>() : [this] { ErrorHooks::guardDetached(this->discard()); };
    discard_->setParams(discard);
    TextActionButtonParams edit = edit_->params();
    edit.onPressed = busy_ ? std::function<void()>() : [this] { toggleEditing(); };
    edit_->setParams(edit);
    const QString editLabel = editing_ ? QStringLiteral("Cancel") : QStringLiteral("Edit");
    edit_->setAccessibleName(editLabel);
    for (ThemedLabel* label : { static_cast<ThemedLabel*>(discard_->child()), static_cast<ThemedLabel*>(edit_->child()) })
        label->refresh();
    static_cast<ThemedLabel*>(edit_->child())->setText(editLabel);

    PrimaryButtonParams save = save_->params();
    save.text = editing_ ? QStringLiteral("Save edits") : QStringLiteral("Save");
    save.onPressed = busy_ ? std::function<void()>() : [this] { ErrorHooks::guardDetached(this->save()); };
    save_->setParams(save);
    save_->setChild(busy_ ? new CircularLoader({ .size = 16, .strokeWidth = 2, .color = Qt::white }) : nullptr);
}

QCoro::Task<std::optional<MemoryReviewResult>> showMemoryReviewSheet(QWidget* context, MemoryReviewRequest request)
{
    if (!context)
        co_return std::nullopt;
    auto* sheet = new MemoryReviewSheet(std::move(request));
    ElegantSheetOptions options;
    options.scrollable = true;
    const std::optional<QVariant> closed = co_await showElegantSheet(sheet, context, QStringLiteral("Keep this?"), options);
    if (!closed || !closed->isValid())
        co_return std::nullopt;
    co_return static_cast<MemoryReviewResult>(closed->toInt());
}
