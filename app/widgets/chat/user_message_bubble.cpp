#include "widgets/chat/user_message_bubble.h"

#include "services/chat/chat_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/shadow_caster.h"
#include "theme/toast.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "widgets/chat/chat_row_label.h"
#include "widgets/chat/content_message_parse.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kBubblePadH = 16;
constexpr int kBubblePadV = 10;
constexpr int kMaxTextWidth = 460;
constexpr int kChipPadH = 12;
constexpr int kChipPadV = 8;
constexpr qreal kPreviewRadius = 12;

QColor userBubbleLookColor(const QWidget* context, const AttachmentLook& look)
{
    return look.token ? AppTheme::color(context, *look.token) : AppTheme::warmTextMutedClr(context);
}

// A flow of thumbnails aligned to the right, 8 px apart in both directions.
class UserAttachmentWrap : public QWidget {
public:
    explicit UserAttachmentWrap(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    void add(QWidget* item)
    {
        item->setParent(this);
        items_ << item;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const int n = int(items_.size());
        const int perRow = std::max(1, std::min(n, (kMaxWidth + kGap) / (AttachmentPreview::kThumbSize + kGap)));
        const int rows = (n + perRow - 1) / perRow;
        return QSize(perRow * AttachmentPreview::kThumbSize + (perRow - 1) * kGap,
                     rows * AttachmentPreview::kThumbSize + std::max(0, rows - 1) * kGap);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int perRow = std::max(1, (width + kGap) / (AttachmentPreview::kThumbSize + kGap));
        const int rows = (int(items_.size()) + perRow - 1) / perRow;
        return rows * AttachmentPreview::kThumbSize + std::max(0, rows - 1) * kGap;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int size = AttachmentPreview::kThumbSize;
        const int perRow = std::max(1, (width() + kGap) / (size + kGap));
        for (int i = 0; i < items_.size(); ++i) {
            const int row = i / perRow;
            const int inRow = std::min<int>(perRow, int(items_.size()) - row * perRow);
            const int col = i % perRow;
            // Each line is aligned to the end.
            const int lineWidth = inRow * size + (inRow - 1) * kGap;
            const int x = width() - lineWidth + col * (size + kGap);
            items_[i]->setGeometry(x, row * (size + kGap), size, size);
        }
    }

private:
    static constexpr int kGap = OrloSpacing::kSm;
    static constexpr int kMaxWidth = 4 * AttachmentPreview::kThumbSize + 3 * kGap;
    QList<QWidget*> items_;
};

} // namespace

// ---- frame ----

UserBubbleFrame::UserBubbleFrame(QMargins padding, QWidget* parent)
    : QWidget(parent)
    , shadow_(new ShadowCaster(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    shadow_->setShadows({ BoxShadow { AppTheme::color(nullptr, OrloColor::shadowInk, 0x06), QPointF(0, 2), 6 } }, kRadius);
}

void UserBubbleFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    p.setBrush(AppTheme::chatBubbleUser(this));
    QColor border = AppTheme::warmBorderSubtleClr(this);
    border.setAlphaF(border.alphaF() * 0.5);
    p.setPen(QPen(border, 0.5));
    p.drawRoundedRect(box, kRadius, kRadius);
}

// ---- rules ----

UserBubbleHooks& UserBubbleHooks::instance()
{
    static UserBubbleHooks hooks;
    return hooks;
}

bool canEditUserMessage(const Message& message, bool chatBusy)
{
    if (chatBusy)
        return false;
    if (message.id.startsWith(QLatin1String("temp-")))
        return false;
    if (message.content.trimmed().isEmpty())
        return false;
    const QJsonValue role = message.meta(QStringLiteral("role"));
    return role.isString() && role.toString() == QLatin1String("user");
}

QString userTimeLabel(const Message& message, const QString& signedInUserId)
{
    const QString time = chatClockTime(message.createdAt);
    if (message.sentBy && *message.sentBy == signedInUserId)
        return time;
    const QString name = message.senderName.value_or(QString()).trimmed();
    if (!name.isEmpty())
        return name + QStringLiteral(" · ") + time;
    return time;
}

bool userMessageIsEmpty(const Message& message, const std::optional<QString>& statusMessage)
{
    const bool hasReasoning = (message.reasoning && !message.reasoning->isEmpty()) || !message.reasoningSteps().isEmpty();
    return message.content.isEmpty() && !hasReasoning && (!statusMessage || statusMessage->isEmpty())
        && message.artifacts().isEmpty() && (!message.attachments || message.attachments->isEmpty());
}

AttachmentLook attachmentLook(const Attachment& attachment)
{
    switch (attachment.fileType) {
    case AttachmentFileType::IMAGE: return { QChar(0xE0F6), OrloColor::fileTypeBlue };
    case AttachmentFileType::VIDEO: return { QChar(0xE1A5), OrloColor::fileTypePurple };
    case AttachmentFileType::AUDIO: return { QChar(0xE122), OrloColor::fileTypeAmber };
    case AttachmentFileType::DOCUMENT: break;
    }
    const QString ext = attachment.extension();
    if (ext == QLatin1String("pdf"))
        return { QChar(0xE0CC), OrloColor::fileTypeRed };
    if (ext == QLatin1String("doc") || ext == QLatin1String("docx"))
        return { QChar(0xE0CC), OrloColor::fileTypeBlue };
    if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx"))
        return { QChar(0xE326), OrloColor::fileTypeGreen };
    if (ext == QLatin1String("ppt") || ext == QLatin1String("pptx"))
        return { QChar(0xE4AE), OrloColor::fileTypeAmber };
    return { QChar(0xE0C0), std::nullopt };
}

void openMessageAttachment(const Attachment& attachment, const std::optional<QString>& conversationId, QWidget* context)
{
    if (!attachment.url || attachment.url->isEmpty())
        return;
    const auto& panel = UserBubbleHooks::instance().openInPanel;
    if (panel && context && ResponsiveUtils::isExpanded(context)) {
        try {
            if (panel(attachment, conversationId, context))
                return;
        } catch (...) {
            const QString error = exceptionText(std::current_exception());
            qCDebug(lcChat).noquote() << QStringLiteral("[DocPanel] attachment openFromUrl failed for ") + *attachment.url
                    + QStringLiteral(": ") + error;
            showError(context, QStringLiteral("Could not open attachment"), error);
            return;
        }
    }
    content_card::launch(*attachment.url);
}

// ---- previews ----

AttachmentPreview::AttachmentPreview(Attachment attachment, bool single, std::optional<QString> conversationId, QWidget* parent)
    : PressableWidget(parent)
    , attachment_(std::move(attachment))
    , single_(single)
    , conversationId_(std::move(conversationId))
{
    setObjectName(QStringLiteral("attachmentPreview"));
    setAccessibleName(attachment_.fileName.isEmpty() ? QStringLiteral("Attachment") : attachment_.fileName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    const bool image = attachment_.fileType == AttachmentFileType::IMAGE;
    if (image && attachment_.localPath && QFileInfo::exists(*attachment_.localPath)) {
        QImageReader reader(*attachment_.localPath);
        reader.setAutoTransform(true);
        localImage_ = reader.read();
    }
    const bool hasUrl = attachment_.url && !attachment_.url->isEmpty();

    if (image && !localImage_.isNull()) {
        if (single_) {
            const QSize fit = localImage_.size().scaled(kImageMax, kImageMax, Qt::KeepAspectRatio);
            setFixedSize(fit.boundedTo(localImage_.size()).expandedTo(QSize(1, 1)));
        } else {
            setFixedSize(kThumbSize, kThumbSize);
        }
        return;
    }
    if (image && hasUrl) {
        auto* picture = new NetworkPicture(*attachment_.url, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this);
        picture->setCornerRadius(single_ ? kPreviewRadius : kPreviewRadius - 1);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture_ = picture;
        CircularLoaderParams spinnerParams;
        spinnerParams.size = 24;
        spinnerParams.strokeWidth = 2;
        spinnerParams.color = AppTheme::txtSecondary(this);
        auto* spinner = new CircularLoader(spinnerParams, this);
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int side = single_ ? kImageMax : kThumbSize;
        setFixedSize(side, side);
        picture->setGeometry(rect());
        spinner->move((side - 24) / 2, (side - 24) / 2);
        QPointer<CircularLoader> spinnerGuard = spinner;
        connect(picture, &NetworkPicture::ready, this, [this, spinnerGuard, picture] {
            if (spinnerGuard)
                spinnerGuard->deleteLater();
            if (single_ && !picture->image().isNull()) {
                const QSize fit = picture->image().size().scaled(kImageMax, kImageMax, Qt::KeepAspectRatio);
                setFixedSize(fit.boundedTo(picture->image().size()).expandedTo(QSize(1, 1)));
                picture->setGeometry(rect());
            }
        });
        connect(picture, &NetworkPicture::failed, this, [this, spinnerGuard] {
            if (spinnerGuard)
                spinnerGuard->deleteLater();
            showGlyph();
        });
        if (picture->state() == NetworkPictureState::ready)
            emit picture->ready();
        else if (picture->state() == NetworkPictureState::failed)
            showGlyph();
        return;
    }
    showGlyph();
}

bool AttachmentPreview::showsPicture() const
{
    return !glyphShown_;
}

void AttachmentPreview::showGlyph()
{
    glyphShown_ = true;
    if (picture_)
        picture_->hide();
    if (!single_ || attachment_.fileType == AttachmentFileType::IMAGE) {
        setFixedSize(kThumbSize, kThumbSize);
        update();
        return;
    }
    // The document chip: glyph, name and size.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kChipPadH, kChipPadV, kChipPadH, kChipPadV);
    row->setSpacing(OrloSpacing::kSm);
    row->addSpacing(24);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new ChatRowLabel(attachment_.fileName, { .size = 13, .weight = 500 },
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    name->setObjectName(QStringLiteral("attachmentName"));
    name->setMaximumWidth(kImageMax + 40);
    name->setText(name->fontMetrics().elidedText(attachment_.fileName, Qt::ElideRight, name->maximumWidth()));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    auto* size = new ChatRowLabel(attachment_.formattedSize(), { .size = 11 },
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    size->setObjectName(QStringLiteral("attachmentSize"));
    size->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(size);
    row->addLayout(texts);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    adjustSize();
    update();
}

void AttachmentPreview::trigger()
{
    openMessageAttachment(attachment_, conversationId_, this);
}

void AttachmentPreview::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        const bool chip = glyphShown_ && single_ && attachment_.fileType != AttachmentFileType::IMAGE;
        const bool framed = !single_ || chip || (glyphShown_ && single_);
        if (framed) {
            p.setBrush(AppTheme::bgCard(this));
            p.setPen(QPen(AppTheme::warmBorderSubtleClr(this), 0.5));
            p.drawRoundedRect(box, kPreviewRadius, kPreviewRadius);
        }
        const AttachmentLook look = attachmentLook(attachment_);
        if (!localImage_.isNull()) {
            QPainterPath clip;
            const qreal radius = single_ ? kPreviewRadius : kPreviewRadius - 1;
            clip.addRoundedRect(QRectF(rect()), radius, radius);
            p.setClipPath(clip);
            const QSizeF cover = QSizeF(localImage_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            const QRectF target(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover);
            p.drawImage(target, localImage_);
            p.setClipping(false);
        } else if (chip) {
            AppIcons::paintGlyph(p, QRectF(kChipPadH, (height() - 24) / 2.0, 24, 24), look.glyph, 24,
                                 userBubbleLookColor(this, look));
        } else if (glyphShown_) {
            // Centred glyph with the upper-case extension under it.
            const QString ext = attachment_.extension().toUpper();
            const qreal glyphTop = (height() - (28 + 4 + 12)) / 2.0;
            AppIcons::paintGlyph(p, QRectF(0, glyphTop, width(), 28), look.glyph, 28, userBubbleLookColor(this, look));
            p.setFont(AppTheme::bodyMedium().withSize(10).withWeight(600).font());
            p.setPen(AppTheme::txtSecondary(this));
            p.drawText(QRectF(0, glyphTop + 32, width(), 14), Qt::AlignHCenter | Qt::AlignTop, ext);
        }
    }
    PressableWidget::paintEvent(event);
}

// ---- bubble ----

UserMessageBubble::UserMessageBubble(const Message& message, std::optional<QString> conversationId, QWidget* parent)
    : UserBubbleFrame(QMargins(kBubblePadH, kBubblePadV, kBubblePadH, kBubblePadV), parent)
{
    setObjectName(QStringLiteral("userMessageBubble"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    const QList<Attachment> attachments = message.attachments.value_or(QList<Attachment>());
    if (attachments.size() == 1) {
        column->addWidget(new AttachmentPreview(attachments.first(), true, conversationId), 0, Qt::AlignRight);
        column->addSpacing(OrloSpacing::kSm);
    } else if (attachments.size() > 1) {
        auto* wrap = new UserAttachmentWrap;
        wrap->setObjectName(QStringLiteral("attachmentWrap"));
        for (const Attachment& attachment : attachments)
            wrap->add(new AttachmentPreview(attachment, false, conversationId));
        column->addWidget(wrap, 0, Qt::AlignRight);
        column->addSpacing(OrloSpacing::kSm);
    }
    auto* text = new ChatRowLabel(message.content, { .size = 16, .weight = 400, .letterSpacing = 0.2 },
                                  [](const QWidget* w) { return AppTheme::chatUserTextClr(w); });
    text->setObjectName(QStringLiteral("userMessageText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text takes its natural width up to the bubble's limit and wraps beyond it.
    int natural = 0;
    for (const QString& line : message.content.split(QLatin1Char('\n')))
        natural = std::max(natural, text->fontMetrics().horizontalAdvance(line) + 2);
    text->setFixedWidth(std::min(natural, kMaxTextWidth));
    column->addWidget(text, 0, Qt::AlignRight);
}

// ---- row ----

UserMessageRow::UserMessageRow(Message message, UserBubbleHost host, QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , host_(std::move(host))
{
    setObjectName(QStringLiteral("userMessageRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (host_.chat)
        connect(host_.chat, &ChangeNotifier::changed, this, &UserMessageRow::refreshCanEdit);
    build();
}

void UserMessageRow::build()
{
    if (content_)
        content_->deleteLater();
    content_ = nullptr;
    editable_ = nullptr;
    if (userMessageIsEmpty(message_)) {
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    try {
        auto* bubble = new UserMessageBubble(message_, host_.conversationId);
        const bool busy = host_.chat && (host_.chat->isSending() || host_.chat->isStreaming());
        editable_ = new EditableUserMessageBubble(message_, canEditUserMessage(message_, busy), bubble,
                                                  userTimeLabel(message_, host_.signedInUserId), host_.editAndResume,
                                                  host_.clock);
        editable_->setObjectName(QStringLiteral("edit-") + message_.id);
        content_ = editable_;
        layout()->addWidget(content_);
        layout()->setAlignment(content_, Qt::AlignRight);
    } catch (const std::exception& error) {
        qCWarning(lcChat).noquote() << QStringLiteral("[UserMessageRow] build failed: ") + QString::fromUtf8(error.what());
        auto* failed = new ChatRowLabel(QStringLiteral("Error rendering message: ") + message_.content, { .size = 16 },
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        failed->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
        failed->setWordWrap(true);
        content_ = failed;
        layout()->addWidget(content_);
    }
}

void UserMessageRow::setMessage(const Message& message)
{
    const bool rebuild = message.id != message_.id || message.attachments.has_value() != message_.attachments.has_value()
        || userMessageIsEmpty(message) != userMessageIsEmpty(message_)
        || (message.content != message_.content && !(editable_ && editable_->isEditing()));
    message_ = message;
    if (rebuild || !editable_) {
        build();
        return;
    }
    editable_->setMessage(message_);
    editable_->setTimeLabel(userTimeLabel(message_, host_.signedInUserId));
    refreshCanEdit();
}

void UserMessageRow::refreshCanEdit()
{
    if (!editable_)
        return;
    const bool busy = host_.chat && (host_.chat->isSending() || host_.chat->isStreaming());
    editable_->setCanEdit(canEditUserMessage(message_, busy));
}
