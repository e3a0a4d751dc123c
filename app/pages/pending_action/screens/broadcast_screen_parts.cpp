#include "pages/pending_action/screens/broadcast_screen_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/pending_action_platform.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr char16_t kBroadcastPartsGenericGlyph = 0xE380;
constexpr char16_t kBroadcastPartsPlayGlyph = 0xE13C; // play
constexpr int kBroadcastPartsPlayCircle = 40;
constexpr int kBroadcastPartsMarkSize = 20;
constexpr int kBroadcastPartsPlayVeilAlpha = 138; // 54 % of full

TextStyle broadcastPartsStyle(TextStyle style, int weight = 0)
{
    return weight > 0 ? style.withWeight(weight) : style;
}

// A white play glyph in a round veil of 54 % black, centred in its box.
class BroadcastPartsPlayMark : public QWidget {
public:
    explicit BroadcastPartsPlayMark(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("playMark"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(QPointF(width() / 2.0 - kBroadcastPartsPlayCircle / 2.0, height() / 2.0 - kBroadcastPartsPlayCircle / 2.0),
                            QSizeF(kBroadcastPartsPlayCircle, kBroadcastPartsPlayCircle));
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::color(this, OrloColor::mediaStage, kBroadcastPartsPlayVeilAlpha));
        painter.drawEllipse(circle);
        AppIcons::paintGlyph(painter, circle, QChar(kBroadcastPartsPlayGlyph), kBroadcastPartsPlayCircle / 2.0,
                             AppTheme::color(this, OrloColor::inkOnMedia));
    }
};

} // namespace

// ---- PlatformGlyphView ----

PlatformGlyphView::PlatformGlyphView(const QString& platformKey, const QColor& color, int size, QWidget* parent)
    : QWidget(parent)
    , key_(platformGlyph(platformKey))
    , color_(color)
    , size_(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(size, size);
}

std::optional<QString> PlatformGlyphView::shownAsset() const
{
    const std::optional<QString> asset = providerIconAsset(key_);
    if (!asset || !QFile::exists(assetResourcePath(*asset)))
        return std::nullopt;
    return asset;
}

void PlatformGlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size_, size_);
    if (const auto asset = shownAsset())
        paintTintedAsset(painter, box, *asset, color_);
    else
        AppIcons::paintGlyph(painter, box, QChar(kBroadcastPartsGenericGlyph), size_, color_);
}

// ---- media tiles ----

MediaPlaceholderTile::MediaPlaceholderTile(char16_t glyph, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
{
    setFixedSize(kSide, kSide);
}

void MediaPlaceholderTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(path, AppTheme::bgSecondary(this));
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), kIconSize, AppTheme::txtSecondary(this));
}

MediaPictureTile::MediaPictureTile(const QString& address, char16_t placeholderGlyph, bool playMark, QWidget* parent)
    : MediaPlaceholderTile(placeholderGlyph, parent)
    , playMark_(playMark)
{
    QWidget* mark = nullptr;
    if (playMark_ && !address.isEmpty()) {
        // The mark sits above the picture (a child raised over it); the placeholder's own video icon
        // stands alone once there is no picture to show.
        mark = new BroadcastPartsPlayMark(this);
        mark->setGeometry(rect());
    }
    if (!address.isEmpty()) {
        auto* picture = new NetworkPicture(address, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this);
        picture->setCornerRadius(kRadius);
        picture->setGeometry(rect());
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture_ = picture;
        const auto dropPicture = [this, mark] {
            if (picture_)
                picture_->hide();
            if (mark)
                mark->hide();
            update();
        };
        connect(picture, &NetworkPicture::failed, this, dropPicture);
        if (picture->state() == NetworkPictureState::failed)
            dropPicture();
        if (mark)
            mark->raise();
    }
}

bool MediaPictureTile::showsPicture() const { return picture_ && !picture_->isHidden(); }

// ---- RecipientCheckboxRow ----

RecipientCheckboxRow::RecipientCheckboxRow(const QJsonObject& recipient, bool selected, std::function<void()> onTap, QWidget* parent)
    : ElegantCard({}, parent)
    , entry_(RecipientEntry::fromJson(recipient))
    , selected_(selected)
{
    ElegantCardParams card = params();
    card.bordered = true;
    card.elevation = ElegantElevation::flat;
    card.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    if (!entry_.approved)
        card.onTap = std::move(onTap);
    setParams(card);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kMd);
    mark_ = new QLabel(body);
    mark_->setFixedSize(kBroadcastPartsMarkSize, kBroadcastPartsMarkSize);
    mark_->setAlignment(Qt::AlignCenter);
    mark_->setFont(AppIcons::glyphFont(kBroadcastPartsMarkSize));
    row->addWidget(mark_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(OrloSpacing::kXs);
    auto* top = new QHBoxLayout;
    top->setSpacing(OrloSpacing::kSm);
    auto* name = new ThemedLabel(entry_.label, [](const QWidget*) { return broadcastPartsStyle(AppTheme::bodyMedium(), QFont::DemiBold); },
                                 AppTheme::txtPrimary, body);
    name->setObjectName(QStringLiteral("recipientLabel"));
    top->addWidget(name, 1);
    if (!entry_.channel.isEmpty())
        top->addWidget(new ElegantToneChip(entry_.channel.toUpper(), entry_.approved ? ElegantTone::success : ElegantTone::neutral, false, body));
    texts->addLayout(top);
    if (!entry_.message.isEmpty()) {
        auto* message = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary, body);
        message->setObjectName(QStringLiteral("recipientMessage"));
        message->setWordWrap(true);
        // At most three lines, the last one cut with an ellipsis.
        const QFontMetrics metrics(AppTheme::bodySmall().font());
        message->setMaximumHeight(int(metrics.lineSpacing() * 3) + 1);
        message->setText(entry_.message);
        message->setToolTip(entry_.message);
        texts->addWidget(message);
    }
    row->addLayout(texts, 1);
    setChild(body);
    refreshMark();
}

char16_t RecipientCheckboxRow::markGlyph() const
{
    if (entry_.approved)
        return kDoneGlyph;
    return selected_ ? kCheckedGlyph : kEmptyGlyph;
}

void RecipientCheckboxRow::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    refreshMark();
}

void RecipientCheckboxRow::refreshMark()
{
    mark_->setText(QString(QChar(markGlyph())));
    QPalette palette = mark_->palette();
    const QColor ink = entry_.approved ? AppTheme::healthUp(this)
        : selected_                    ? AppTheme::txtPrimary(this)
                                       : AppTheme::txtSecondary(this);
    palette.setColor(QPalette::WindowText, ink);
    mark_->setPalette(palette);
    QString state = entry_.approved ? QStringLiteral("already approved") : selected_ ? QStringLiteral("selected") : QStringLiteral("not selected");
    setAccessibleName(entry_.label + QStringLiteral(", ") + state);
}

// ---- StateSlot ----

StateSlot::StateSlot(QObject* source, const char* changedSignal, Make make, bool stretch, QWidget* parent)
    : QWidget(parent)
    , make_(std::move(make))
    , stretch_(stretch)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    remake();
    if (source)
        connect(source, changedSignal, this, SLOT(remake()));
}

void StateSlot::remake()
{
    QWidget* next = make_ ? make_() : nullptr;
    if (current_) {
        layout()->removeWidget(current_);
        current_->deleteLater();
        current_->hide();
    }
    current_ = next;
    if (next) {
        layout()->addWidget(next);
        // After the parent change: buttons settle their own size policy when they get a parent.
        if (stretch_)
            next->setSizePolicy(QSizePolicy::Expanding, next->sizePolicy().verticalPolicy());
        next->show();
    }
}
