#include "widgets/composer/home_style_input_bar.h"

#include "services/attachments/attachment_staging_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/composer/attachment_preview_strip.h"
#include "widgets/composer/composer_action_button.h"
#include "widgets/composer/composer_attach_button.h"
#include "widgets/composer/composer_text_field.h"
#include "widgets/composer/voice_dictation_waveform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kHomeBarTopRadius = 24;
constexpr int kHomeFieldMaxHeight = 120;
constexpr char16_t kHomeGalleryGlyph = 0xE0F6;  // image
constexpr char16_t kHomeCameraGlyph = 0xE064;   // camera
constexpr char16_t kHomeDocumentGlyph = 0xE0CC; // file-text

// One choice of the attach sheet: a 48 px icon tile, a title and a subtitle.
class HomeAttachOption : public PressableWidget {
public:
    HomeAttachOption(QChar glyph, QString title, QString subtitle, std::function<void()> onPick, QWidget* parent)
        : PressableWidget(parent)
        , glyph_(glyph)
        , title_(std::move(title))
        , subtitle_(std::move(subtitle))
        , onPick_(std::move(onPick))
    {
        setFixedHeight(64);
        setAccessibleName(title_);
        setAccessibleDescription(subtitle_);
    }

protected:
    void trigger() override { onPick_(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, OrloRadius::kLg);
        const QRectF tile(OrloSpacing::kSm, (height() - 48) / 2.0, 48, 48);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::accentTint());
        painter.drawRoundedRect(tile, OrloRadius::kLg, OrloRadius::kLg);
        AppIcons::paintGlyph(painter, tile, glyph_, 22, AppTheme::accent());
        const qreal left = tile.right() + OrloSpacing::kMd;
        painter.setFont(AppTheme::bodyLarge().withWeight(600).font());
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(QRectF(left, tile.top() + 2, width() - left, 24), Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter.setFont(AppTheme::bodySmall().font());
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(left, tile.top() + 26, width() - left, 20), Qt::AlignLeft | Qt::AlignVCenter, subtitle_);
        PressableWidget::paintEvent(event);
    }

private:
    QChar glyph_;
    QString title_;
    QString subtitle_;
    std::function<void()> onPick_;
};

} // namespace

HomeStyleInputBar::HomeStyleInputBar(ComposerInputBarParams params, QWidget* parent)
    : ComposerInputBar({QStringLiteral("[HomeStyleInputBar]"), kHomeFieldMaxHeight, 16, 24, true, false}, std::move(params), parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    layout_->setSpacing(0);
    addressee_ = params_.addresseeRow;
    if (addressee_) {
        layout_->addWidget(addressee_);
        layout_->addSpacing(OrloSpacing::kSm);
    }
    layout_->addWidget(strip_);
    layout_->addSpacing(0);
    auto* row = new QHBoxLayout();
    row->setSpacing(OrloSpacing::kSm);
    auto* attach = new ComposerAttachButton(22, 40, this);
    attachButton_ = attach;
    row->addWidget(attach, 0, Qt::AlignBottom);
    auto* fieldBox = new QVBoxLayout();
    fieldBox->setContentsMargins(0, 0, 0, 0);
    fieldBox->addWidget(field_);
    auto* waveBox = new QHBoxLayout();
    waveBox->setContentsMargins(OrloSpacing::kXs, OrloSpacing::kMd, OrloSpacing::kXs, OrloSpacing::kMd);
    waveBox->addWidget(waveform_);
    fieldBox->addLayout(waveBox);
    row->addLayout(fieldBox, 1);
    row->addWidget(button_, 0, Qt::AlignBottom);
    layout_->addLayout(row);
    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setFont(AppTheme::caption().withSize(11).font());
    notice_->setMaximumHeight(QFontMetrics(notice_->font()).lineSpacing() * 2 + 2);
    layout_->addWidget(notice_);
    field_->setMenuExtender([this](QMenu* menu) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Paste image"), this, [this] { attachFromClipboard(true); });
    });
    refresh();
}

void HomeStyleInputBar::refresh()
{
    ComposerInputBar::refresh();
    if (strip_->isVisible())
        strip_->setContentsMargins(0, 0, 0, OrloSpacing::kMd);
    auto* attach = static_cast<ComposerAttachButton*>(attachButton_);
    if (params_.enabled && !attach->hasAction())
        attach->setAction([this] { attachPressed(); });
    else if (!params_.enabled && attach->hasAction())
        attach->setAction({});
    notice_->setVisible(params_.showNotice);
    QPalette palette = notice_->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    notice_->setPalette(palette);
    const QFontMetrics metrics(notice_->font());
    notice_->setText(metrics.elidedText(params_.noticeText, Qt::ElideRight, std::max(1, notice_->width()) * 2));
}

bool HomeStyleInputBar::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier)) {
        handlePaste();
        return true;
    }
    return false;
}

void HomeStyleInputBar::attachPressed()
{
    ErrorHooks::guardDetached(chooseAttachment());
}

QCoro::Task<void> HomeStyleInputBar::chooseAttachment()
{
    auto* body = new QWidget();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    const struct {
        QChar glyph;
        const char* title;
        const char* subtitle;
    } options[] = {{QChar(kHomeGalleryGlyph), "Choose from library", "Select photos or videos"},
                   {QChar(kHomeCameraGlyph), "Take photo", "Capture a new photo"},
                   {QChar(kHomeDocumentGlyph), "Choose document", "PDF, Word, Excel, etc."}};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new HomeAttachOption(options[i].glyph, QString::fromLatin1(options[i].title),
                                               QString::fromLatin1(options[i].subtitle),
                                               [body, i] { closeElegantSheet(body, QVariant(i)); }, body));
    }
    const QPointer<HomeStyleInputBar> self(this);
    const std::optional<QVariant> picked = co_await showElegantSheet(body, this, QStringLiteral("Add to your message"));
    if (!self || !picked)
        co_return;
    switch (picked->toInt()) {
    case 0:
        co_await self->pickFromGallery();
        break;
    case 1:
        co_await self->takePhoto();
        break;
    default:
        co_await self->pickDocument();
        break;
    }
}

QCoro::Task<void> HomeStyleInputBar::pickFromGallery()
{
    const int staged = staging_ ? staging_->count() : 0;
    if (staged >= AttachmentIntake::kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    const QPointer<HomeStyleInputBar> self(this);
    QStringList paths;
    try {
        paths = co_await pickers().pickFiles(this, QStringLiteral("Photos and videos (*.png *.jpg *.jpeg *.gif *.webp *.heic *.mp4 *.mov)"),
                                             AttachmentIntake::kMaxFiles - staged);
    } catch (const std::exception& error) {
        qCInfo(lcComposer).noquote() << "[HomeStyleInputBar] Error picking from gallery:" << error.what();
        co_return;
    }
    if (!self || paths.isEmpty())
        co_return;
    QList<AttachmentIntakeFile> files;
    for (const QString& path : paths)
        files << AttachmentIntakeFile::fromPath(path);
    co_await self->addLocalFiles(files);
}

QCoro::Task<void> HomeStyleInputBar::takePhoto()
{
    if ((staging_ ? staging_->count() : 0) >= AttachmentIntake::kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    const QPointer<HomeStyleInputBar> self(this);
    std::optional<QString> photo;
    try {
        photo = co_await pickers().takePhoto(this);
    } catch (const std::exception& error) {
        qCInfo(lcComposer).noquote() << "[HomeStyleInputBar] Error taking photo:" << error.what();
        co_return;
    }
    if (!self || !photo)
        co_return;
    QList<AttachmentIntakeFile> files;
    files << AttachmentIntakeFile::fromPath(*photo);
    co_await self->addLocalFiles(std::move(files));
}

QCoro::Task<void> HomeStyleInputBar::pickDocument()
{
    if ((staging_ ? staging_->count() : 0) >= AttachmentIntake::kMaxFiles) {
        showMaxFilesError();
        co_return;
    }
    const QPointer<HomeStyleInputBar> self(this);
    QStringList paths;
    try {
        paths = co_await pickers().pickFiles(
            this, QStringLiteral("Documents (*.pdf *.doc *.docx *.xls *.xlsx *.txt *.csv *.ppt *.pptx)"), 0);
    } catch (const std::exception& error) {
        qCInfo(lcComposer).noquote() << "[HomeStyleInputBar] Error picking document:" << error.what();
        co_return;
    }
    if (!self || paths.isEmpty())
        co_return;
    QList<AttachmentIntakeFile> files;
    for (const QString& path : paths)
        files << AttachmentIntakeFile::fromPath(path);
    co_await self->addLocalFiles(files);
}

void HomeStyleInputBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath panel;
    const qreal r = kHomeBarTopRadius;
    panel.moveTo(box.left(), box.bottom());
    panel.lineTo(box.left(), box.top() + r);
    panel.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    panel.lineTo(box.right() - r, box.top());
    panel.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    panel.lineTo(box.right(), box.bottom());
    panel.closeSubpath();
    if (AppTheme::isDark(this)) {
        painter.fillPath(panel, AppTheme::bgCard(this));
        painter.setPen(QPen(AppTheme::inkLine(this), 1));
        painter.setBrush(Qt::NoBrush);
        QPainterPath edge = panel;
        painter.drawPath(edge);
    } else {
        // A soft upward shadow: a few widening, fading outlines above the panel.
        for (int i = 3; i >= 1; --i) {
            painter.setPen(QPen(AppTheme::color(this, OrloColor::shadowInk, 6 * (4 - i)), 2 * i));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(panel.translated(0, -0.5));
        }
        painter.fillPath(panel, AppTheme::bgCard(this));
    }
}
