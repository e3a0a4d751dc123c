#include "widgets/composer/desktop_input_bar.h"

#include "services/attachments/attachment_staging_controller.h"
#include "services/chat/chat_service.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/composer/attachment_preview_strip.h"
#include "widgets/composer/composer_action_button.h"
#include "widgets/composer/composer_attach_button.h"
#include "widgets/composer/composer_text_field.h"
#include "widgets/composer/voice_dictation_waveform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kDesktopFieldMaxHeight = 150;
constexpr int kDesktopBoxRadius = 16;
enum class DesktopAttachAction { upload, pickFromLibrary };

} // namespace

DesktopInputBar::DesktopInputBar(ComposerInputBarParams params, QWidget* parent)
    : ComposerInputBar({QStringLiteral("[DesktopInputBar]"), kDesktopFieldMaxHeight, 16, 28, false, true}, std::move(params), parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    auto* strip = new QHBoxLayout();
    strip->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, 0);
    strip->addWidget(strip_);
    outer->addLayout(strip);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kSm, OrloSpacing::kSm);
    row->setSpacing(OrloSpacing::kSm);
    auto* attach = new ComposerAttachButton(16, 28, this);
    attachButton_ = attach;
    row->addWidget(attach, 0, Qt::AlignBottom);
    auto* fieldBox = new QVBoxLayout();
    fieldBox->setContentsMargins(0, 0, 0, 0);
    fieldBox->addWidget(field_);
    auto* waveBox = new QHBoxLayout();
    waveBox->setContentsMargins(0, 10, 0, 10);
    waveBox->addWidget(waveform_);
    fieldBox->addLayout(waveBox);
    row->addLayout(fieldBox, 1);
    row->addWidget(button_, 0, Qt::AlignBottom);
    outer->addLayout(row);
    connect(focusNode_, &FocusNode::focusChanged, this, [this] { update(); });
    refresh();
}

QRectF DesktopInputBar::boxRect() const
{
    return QRectF(rect()).adjusted(params_.horizontalPadding, OrloSpacing::kXxs, -params_.horizontalPadding, -OrloSpacing::kXxs);
}

void DesktopInputBar::refresh()
{
    if (auto* outer = layout())
        outer->setContentsMargins(params_.horizontalPadding, OrloSpacing::kXxs, params_.horizontalPadding, OrloSpacing::kXxs);
    ComposerInputBar::refresh();
    auto* attach = static_cast<ComposerAttachButton*>(attachButton_);
    if (params_.enabled && !attach->hasAction())
        attach->setAction([this] { attachPressed(); });
    else if (!params_.enabled && attach->hasAction())
        attach->setAction({});
    attach->setToolTip(params_.onPickFromLibrary ? QStringLiteral("Attach a document") : QStringLiteral("Upload a new file"));
    button_->setToolTip(composerDesktopTooltip(inputState()).value_or(QString()));
}

bool DesktopInputBar::handleKey(QKeyEvent* event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (event->key() == Qt::Key_Return && !keypad && !(event->modifiers() & Qt::ShiftModifier)) {
        // A plain Enter never breaks the line, also when there is nothing to send.
        handleSend();
        return true;
    }
    if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier)) {
        handlePaste();
        return true;
    }
    return false;
}

void DesktopInputBar::attachPressed()
{
    if (!params_.onPickFromLibrary) {
        ErrorHooks::guardDetached(handleAttachment());
        return;
    }
    const QPointer<DesktopInputBar> self(this);
    showElegantPopup<int>(attachButton_, this,
                          {{.value = int(DesktopAttachAction::upload), .label = QStringLiteral("Upload a new file")},
                           {.value = int(DesktopAttachAction::pickFromLibrary), .label = QStringLiteral("Pick from your library")}},
                          [self](const int& action) {
                              if (!self)
                                  return;
                              if (action == int(DesktopAttachAction::upload))
                                  ErrorHooks::guardDetached(self->handleAttachment());
                              else if (self->params_.onPickFromLibrary)
                                  self->params_.onPickFromLibrary();
                          },
                          {.menuWidth = 220});
}

QCoro::Task<void> DesktopInputBar::handleAttachment()
{
    if ((staging_ ? staging_->count() : 0) >= AttachmentIntake::kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    const QPointer<DesktopInputBar> self(this);
    QStringList paths;
    try {
        paths = co_await pickers().pickFiles(this, QString(), 0);
    } catch (const std::exception& error) {
        qCInfo(lcComposer).noquote() << "[DesktopInputBar] Error picking file:" << error.what();
        co_return;
    }
    for (const QString& path : paths) {
        if (!self)
            co_return;
        QList<AttachmentIntakeFile> one;
        one << AttachmentIntakeFile::fromPath(path);
        co_await self->addLocalFiles(std::move(one));
    }
}

void DesktopInputBar::logBeforeSend()
{
    const QList<Attachment> staged = staging_ ? staging_->attachments() : QList<Attachment>();
    for (const Attachment& attachment : staged) {
        const bool uploaded = attachment.uploadStatus == UploadStatus::success && attachment.url;
        qCDebug(lcComposer).noquote() << QStringLiteral("[DesktopInputBar] Attachment \"%1\" status=%2, url=%3, isUploaded=%4")
                                             .arg(attachment.fileName, uploadStatusLogName(attachment.uploadStatus),
                                                  attachment.url.value_or(QStringLiteral("null")),
                                                  uploaded ? QStringLiteral("true") : QStringLiteral("false"));
    }
    for (const Attachment& attachment : staged) {
        if (attachment.uploadStatus == UploadStatus::error)
            qCDebug(lcComposer).noquote() << QStringLiteral("[DesktopInputBar]   Failed: \"%1\" error=%2")
                                                 .arg(attachment.fileName, attachment.errorMessage.value_or(QStringLiteral("null")));
    }
}

QColor DesktopInputBar::borderColor() const
{
    if (focusNode_ && focusNode_->hasFocus())
        return AppTheme::focusBorder(this);
    if (params_.mode && *params_.mode == ComposerMode::you)
        return AppTheme::composerYouBorder(this);
    QColor neutral = AppTheme::bdrNeutral(this);
    neutral.setAlphaF(neutral.alphaF() * 0.2);
    return neutral;
}

qreal DesktopInputBar::borderWidth() const
{
    if (focusNode_ && focusNode_->hasFocus())
        return 1.25;
    return params_.mode && *params_.mode == ComposerMode::you ? 1.0 : 0.5;
}

void DesktopInputBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    if (!AppTheme::isDark(this)) {
        for (int i = 3; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::color(this, OrloColor::shadowInk, 3 * (4 - i)));
            painter.drawRoundedRect(box.translated(0, 2).adjusted(-i, -i + 1, i, i), kDesktopBoxRadius + i, kDesktopBoxRadius + i);
        }
    }
    const qreal stroke = borderWidth();
    painter.setPen(QPen(borderColor(), stroke));
    painter.setBrush(AppTheme::chatInput(this));
    painter.drawRoundedRect(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), kDesktopBoxRadius, kDesktopBoxRadius);
}
