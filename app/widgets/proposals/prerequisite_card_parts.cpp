#include "widgets/proposals/prerequisite_card_parts.h"

#include "config/brand_config.h"
#include "platform/url_launcher.h"
#include "services/navigation/route_resolves.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/orlo_tokens.h"
#include "theme/toast.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/outside_address.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr char16_t kPrerequisiteLinkGlyph = 0xE102;  // link
constexpr char16_t kPrerequisiteCheckGlyph = 0xE06C; // check
constexpr char16_t kPrerequisiteArrowGlyph = 0xE049; // arrow-right
constexpr int kPrerequisiteGlyphSize = 16;
constexpr int kPrerequisiteTileRadius = OrloRadius::kMd;

void prerequisiteLog(const QString& text)
{
    qCDebug(lcHitl).noquote() << QStringLiteral("[PrerequisiteCard] ") + text;
}

ThemedLabel* prerequisiteGlyph(char16_t glyph)
{
    auto* label = new ThemedLabel(QString(QChar(glyph)), [](const QWidget*) {
        TextStyle style;
        style.family = AppIcons::glyphFont(kPrerequisiteGlyphSize).family();
        style.size = kPrerequisiteGlyphSize;
        return style;
    }, [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

PrerequisiteTintBox::PrerequisiteTintBox(bool strong, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , strong_(strong)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("prerequisiteTintBox"));
    if (!onTap_)
        setFocusPolicy(Qt::NoFocus);
}

QColor PrerequisiteTintBox::fillColor() const
{
    QColor tint = ElegantToneColors::resolve(this, ElegantTone::info);
    tint.setAlphaF(strong_ ? 0.10 : 0.04);
    return tint;
}

QColor PrerequisiteTintBox::borderColor() const
{
    QColor border = ElegantToneColors::resolve(this, ElegantTone::info);
    border.setAlphaF(strong_ ? 0.55 : 0.22);
    return border;
}

void PrerequisiteTintBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(borderColor(), strong_ ? 1.5 : 1.0));
        painter.setBrush(fillColor());
        painter.drawRoundedRect(box, kPrerequisiteTileRadius, kPrerequisiteTileRadius);
        if (acceptsPress())
            paintPressWash(painter, kPrerequisiteTileRadius);
    }
    PressableWidget::paintEvent(event);
}

void PrerequisiteTintBox::trigger()
{
    if (onTap_)
        onTap_();
}

qreal PrerequisiteTintBox::focusRingRadius() const
{
    return kPrerequisiteTileRadius;
}

PrerequisiteCardFrame::PrerequisiteCardFrame(QJsonObject payload, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(objectName);
    layout_->setContentsMargins(0, 0, 0, 0);
}

PrerequisiteCardFrame::~PrerequisiteCardFrame() = default;

QString PrerequisiteCardFrame::trimmedText(const char* key) const
{
    const QJsonValue value = payload_.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}

void PrerequisiteCardFrame::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kMd);
    fillCard(layout);
    auto* card = new ElegantCard;
    card->setChild(column);
    frame_ = card;
    layout_->addWidget(frame_);
    // Shown at once, so that a redraw never leaves a frame without the card.
    frame_->show();
    proposal_redraw_focus::restore(frame_, focusPlace);
}

void PrerequisiteCardFrame::setConnectState(PrerequisiteConnectState state)
{
    if (state_ == state)
        return;
    state_ = state;
    rebuild();
}

std::function<void(PrerequisiteConnectState)> PrerequisiteCardFrame::connectStateSetter()
{
    const QPointer<PrerequisiteCardFrame> self(this);
    return [self](PrerequisiteConnectState state) {
        if (self)
            self->setConnectState(state);
    };
}

namespace prerequisite_cards {

QString connectFailedText()
{
    return QStringLiteral("Couldn't connect. Try again.");
}

QString capitalisedPieces(const QString& word)
{
    QStringList pieces = word.split(QLatin1Char('_'));
    for (QString& piece : pieces)
        if (!piece.isEmpty())
            piece[0] = piece.at(0).toUpper();
    return pieces.join(QLatin1Char(' '));
}

QWidget* headline(const QString& chipLabel, const QString& sentence)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("prerequisiteHeadlineRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    auto* chip = new ElegantToneChip(chipLabel, ElegantTone::info, true);
    chip->setObjectName(QStringLiteral("prerequisiteChip"));
    layout->addWidget(chip, 0, Qt::AlignTop);
    auto* text = new ThemedLabel(sentence, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                 [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    text->setObjectName(QStringLiteral("prerequisiteHeadline"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}

QWidget* sectionLabel(const QString& text)
{
    return new ElegantSectionLabel(text);
}

QWidget* bodyLine(const QString& text, const char* objectName)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget* connectTile(PrerequisiteConnectState state, const QString& text, std::function<void()> onTap)
{
    const bool idle = state == PrerequisiteConnectState::idle;
    auto* tile = new PrerequisiteTintBox(false, idle ? std::move(onTap) : std::function<void()>());
    tile->setObjectName(QStringLiteral("prerequisiteConnectTile"));
    tile->setAccessibleName(text);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    layout->setSpacing(OrloSpacing::kSm);
    if (state == PrerequisiteConnectState::connecting) {
        CircularLoaderParams ring;
        ring.size = kPrerequisiteGlyphSize;
        ring.color = AppTheme::txtPrimary(nullptr);
        auto* loader = new CircularLoader(ring);
        loader->setObjectName(QStringLiteral("prerequisiteConnectRing"));
        layout->addWidget(loader, 0, Qt::AlignVCenter);
    } else {
        auto* glyph = prerequisiteGlyph(idle ? kPrerequisiteLinkGlyph : kPrerequisiteCheckGlyph);
        glyph->setObjectName(QStringLiteral("prerequisiteConnectGlyph"));
        layout->addWidget(glyph, 0, Qt::AlignVCenter);
    }
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    label->setObjectName(QStringLiteral("prerequisiteConnectText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    if (idle) {
        auto* arrow = prerequisiteGlyph(kPrerequisiteArrowGlyph);
        arrow->setObjectName(QStringLiteral("prerequisiteConnectArrow"));
        layout->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    return tile;
}

bool hasInPlaceTarget(const QString& identifier)
{
    const HitlCardHooks& hooks = HitlCardHooks::instance();
    return hooks.resolveConnectTarget && hooks.runInPlaceConnect && hooks.resolveConnectTarget(identifier).has_value();
}

QCoro::Task<> connectInPlace(QWidget* card, QString identifier, std::function<void(PrerequisiteConnectState)> apply)
{
    const HitlCardHooks& hooks = HitlCardHooks::instance();
    if (!hooks.resolveConnectTarget || !hooks.runInPlaceConnect)
        co_return;
    const std::optional<HitlConnectTarget> target = hooks.resolveConnectTarget(identifier);
    if (!target)
        co_return;
    const QPointer<QWidget> self(card);
    const auto run = hooks.runInPlaceConnect;
    apply(PrerequisiteConnectState::connecting);
    InPlaceConnectResult result = InPlaceConnectResult::failed;
    try {
        result = co_await run(card, *target);
    } catch (...) {
        if (self)
            apply(PrerequisiteConnectState::idle);
        throw;
    }
    if (!self)
        co_return;
    apply(result == InPlaceConnectResult::success ? PrerequisiteConnectState::connected : PrerequisiteConnectState::idle);
    if (result == InPlaceConnectResult::failed)
        showError(card, connectFailedText());
}

bool mayOpenOutside(const QUrl& address)
{
    return isSafeOutsideAddress(address, [](const QString& scheme) {
        return scheme == QLatin1String(BrandConfig::kMainBrandKey) || scheme == QLatin1String(BrandConfig::kSecondBrandKey);
    });
}

bool pushKnownRoute(QWidget* context, const QString& route)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router || !routeResolves(router, route)) {
        prerequisiteLog(QStringLiteral("no page for ") + route);
        return false;
    }
    router->push(route);
    return true;
}

bool openOutside(const QString& address)
{
    const auto url = parseWebAddress(address);
    if (!url || !mayOpenOutside(*url)) {
        prerequisiteLog(QStringLiteral("not opened outside: ") + address);
        return false;
    }
    try {
        return UrlLauncher::open(*url);
    } catch (...) {
        prerequisiteLog(QStringLiteral("the system did not open ") + address);
        return false;
    }
}

} // namespace prerequisite_cards
