#include "widgets/composer/duplicate_upload_prompt.h"

#include "services/attachments/attachment_staging_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/clean_button.h"
#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

DuplicateDocumentOpener& duplicatePromptOpener()
{
    static DuplicateDocumentOpener opener;
    return opener;
}

constexpr char16_t kDuplicateFileGlyph = 0xE0CC;     // file-text
constexpr char16_t kDuplicateOpenGlyph = 0xE0B9;     // external-link
constexpr int kDuplicateRowHeight = 48;

} // namespace

void setDuplicateDocumentOpener(DuplicateDocumentOpener opener)
{
    duplicatePromptOpener() = std::move(opener);
}

// The row naming the existing document: a file glyph, the name cut to one line, an open glyph.
class DuplicateDocumentRow : public PressableWidget {
public:
    DuplicateDocumentRow(QString name, std::function<void()> onOpen, QWidget* parent)
        : PressableWidget(parent)
        , name_(std::move(name))
        , onOpen_(std::move(onOpen))
    {
        setFixedHeight(kDuplicateRowHeight);
        setAccessibleName(QStringLiteral("Open ") + name_);
        setToolTip(name_);
    }

protected:
    void trigger() override { onOpen_(); }
    qreal focusRingRadius() const override { return OrloRadius::kLg; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(box, OrloRadius::kLg, OrloRadius::kLg);
        paintPressWash(painter, OrloRadius::kLg);
        const qreal glyph = 20;
        AppIcons::paintGlyph(painter, QRectF(OrloSpacing::kMd, 0, glyph, height()), QChar(kDuplicateFileGlyph), glyph,
                             AppTheme::txtSecondary(this));
        AppIcons::paintGlyph(painter, QRectF(width() - OrloSpacing::kMd - 16, 0, 16, height()), QChar(kDuplicateOpenGlyph),
                             16, AppTheme::txtTertiary(this));
        const TextStyle style = AppTheme::bodyMedium().withWeight(500);
        painter.setFont(style.font());
        painter.setPen(AppTheme::txtPrimary(this));
        const QRectF text(OrloSpacing::kMd + glyph + OrloSpacing::kSm, 0,
                          width() - 2 * OrloSpacing::kMd - glyph - 16 - 2 * OrloSpacing::kSm, height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(name_, Qt::ElideRight, int(text.width())));
        PressableWidget::paintEvent(event);
    }

private:
    QString name_;
    std::function<void()> onOpen_;
};

// One choice: a radio mark and its label.
class DuplicateChoiceRow : public PressableWidget {
public:
    DuplicateChoiceRow(DuplicateResolutionChoice choice, QString text, std::function<void()> onPick, QWidget* parent)
        : PressableWidget(parent)
        , choice_(choice)
        , text_(std::move(text))
        , onPick_(std::move(onPick))
    {
        setFixedHeight(40);
        setCheckable(true);
        setAccessibleName(text_);
    }
    DuplicateResolutionChoice choice() const { return choice_; }
    void setBusy(bool busy)
    {
        busy_ = busy;
        update();
    }

protected:
    bool acceptsPress() const override { return !busy_; }
    void trigger() override { onPick_(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, OrloRadius::kMd);
        const QRectF mark(OrloSpacing::kSm, (height() - 18) / 2.0, 18, 18);
        painter.setPen(QPen(isChecked() ? AppTheme::accent() : AppTheme::bdrMedium(this), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accent());
            painter.drawEllipse(mark.adjusted(4, 4, -4, -4));
        }
        painter.setFont(AppTheme::bodyMedium().font());
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(QRectF(mark.right() + OrloSpacing::kMd, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
        PressableWidget::paintEvent(event);
    }

private:
    DuplicateResolutionChoice choice_;
    QString text_;
    std::function<void()> onPick_;
    bool busy_ = false;
};

DuplicateUploadCard::DuplicateUploadCard(Attachment attachment, AttachmentStagingController* staging, QWidget* parent)
    : QWidget(parent)
    , attachment_(std::move(attachment))
    , staging_(staging)
{
    const ExistingDocumentMatch match = attachment_.duplicateOf.value_or(ExistingDocumentMatch {});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kMd);
    documentRow_ = new DuplicateDocumentRow(match.fileName, [this] { openDocument(); }, this);
    layout->addWidget(documentRow_);
    layout->addWidget(new ThemedLabel(QStringLiteral("What would you like to do?"),
                                      [](const QWidget*) { return AppTheme::labelMedium(); },
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); }, this));
    auto addRow = [this, layout](DuplicateResolutionChoice choice, const QString& text) {
        auto* row = new DuplicateChoiceRow(choice, text, [this, choice] { select(choice); }, this);
        rows_.append(row);
        layout->addWidget(row);
    };
    addRow(DuplicateResolutionChoice::useExisting, QStringLiteral("Use the one I have"));
    addRow(DuplicateResolutionChoice::addSeparately, QStringLiteral("Add it separately"));
    if (match.earlierReadFailed())
        addRow(DuplicateResolutionChoice::readAgain, QStringLiteral("Read it again"));
    error_ = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                             [](const QWidget* c) { return AppTheme::errorTextClr(c); }, this);
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(OrloSpacing::kSm);
    buttons->addStretch(1);
    cancel_ = new CleanButton({.onPressed = [this] { dismissElegantSheet(this); }, .text = QStringLiteral("Cancel"),
                               .variant = CleanButtonVariant::ghost},
                              this);
    confirm_ = new PrimaryButton({.text = QStringLiteral("Confirm"), .onPressed = [this] {
                                      ErrorHooks::guardDetached(confirm());
                                  }},
                                 this);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
    refresh();
}

QString DuplicateUploadCard::errorText() const
{
    return error_->isHidden() ? QString() : error_->text();
}

bool DuplicateUploadCard::offersReadAgain() const
{
    return choiceRow(DuplicateResolutionChoice::readAgain) != nullptr;
}

QWidget* DuplicateUploadCard::confirmButton() const
{
    return confirm_;
}

QWidget* DuplicateUploadCard::cancelButton() const
{
    return cancel_;
}

QWidget* DuplicateUploadCard::choiceRow(DuplicateResolutionChoice choice) const
{
    for (DuplicateChoiceRow* row : rows_)
        if (row->choice() == choice)
            return row;
    return nullptr;
}

void DuplicateUploadCard::select(DuplicateResolutionChoice choice)
{
    if (busy_)
        return;
    choice_ = choice;
    refresh();
}

void DuplicateUploadCard::refresh()
{
    for (DuplicateChoiceRow* row : rows_) {
        row->setChecked(row->choice() == choice_);
        row->setBusy(busy_);
    }
    PrimaryButtonParams params = confirm_->params();
    params.onPressed = busy_ ? std::function<void()>() : [this] { ErrorHooks::guardDetached(confirm()); };
    confirm_->setParams(params);
    if (busy_) {
        confirm_->setChild(new CircularLoader({.size = 16, .strokeWidth = 2, .color = AppTheme::accentOn()}));
    } else {
        confirm_->setChild(nullptr);
    }
    CleanButtonParams cancel = cancel_->params();
    cancel.onPressed = busy_ ? std::function<void()>() : [this] { dismissElegantSheet(this); };
    cancel_->setParams(cancel);
}

QCoro::Task<void> DuplicateUploadCard::confirm()
{
    if (busy_)
        co_return;
    busy_ = true;
    error_->hide();
    refresh();
    QPointer<DuplicateUploadCard> self(this);
    QPointer<AttachmentStagingController> staging = staging_;
    const Attachment attachment = attachment_;
    const ApiResult<Attachment> result = co_await resolveDuplicateUpload(choice_, attachment);
    if (result.ok()) {
        // The staging controller learns the outcome even when the sheet has gone meanwhile.
        if (staging)
            staging->update(attachment.id, result.value());
        if (self)
            closeElegantSheet(self, QVariant(true));
        co_return;
    }
    qCInfo(lcComposer).noquote() << "[DuplicateUploadPrompt] Resolving failed:" << result.error().describe();
    if (!self)
        co_return;
    self->busy_ = false;
    self->error_->setText(QStringLiteral("That didn't work — try again, or pick \"Use the one I have\" instead."));
    self->error_->show();
    self->refresh();
}

void DuplicateUploadCard::openDocument()
{
    const ExistingDocumentMatch match = attachment_.duplicateOf.value_or(ExistingDocumentMatch {});
    auto open = [](QPointer<DuplicateUploadCard> card, ExistingDocumentMatch match) -> QCoro::Task<> {
        QString failure;
        try {
            if (!duplicatePromptOpener())
                throw std::runtime_error("Documents can't be opened here.");
            co_await duplicatePromptOpener()(card, match.fetchUrl, match.fileName, match.id);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!failure.isNull()) {
            qCInfo(lcComposer).noquote() << "[DuplicateUploadPrompt] Opening the document failed:" << failure;
            if (card)
                showError(card, QStringLiteral("I couldn't open that"), failure);
        }
    };
    ErrorHooks::guardDetached(open(QPointer<DuplicateUploadCard>(this), match));
}

QCoro::Task<void> showDuplicateUploadPrompt(QWidget* context, Attachment attachment, AttachmentStagingController* staging)
{
    if (!context || !attachment.duplicateOf || !attachment.duplicateOf->isValid())
        co_return;
    auto* card = new DuplicateUploadCard(std::move(attachment), staging);
    co_await showElegantSheet(card, context, QStringLiteral("You've already got this one"));
}
