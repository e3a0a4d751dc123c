#include "theme/ui/elegant/surfaces/deck_editorial.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "toolkit/widgets/find_ancestor.h"

#include <QVBoxLayout>

DeckEditorial::DeckEditorial(bool deck, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , deck_(deck)
{
    setObjectName(QStringLiteral("deckEditorial"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void DeckEditorial::setDeck(bool deck)
{
    if (deck == deck_)
        return;
    deck_ = deck;
    emit deckChanged(deck_);
}

void DeckEditorial::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    if (child_)
        child_->deleteLater();
    child_ = child;
    if (child)
        layout()->addWidget(child);
}

DeckEditorial* DeckEditorial::nearest(const QWidget* context)
{
    return findAncestor<DeckEditorial>(context);
}

bool DeckEditorial::of(const QWidget* context)
{
    return nearest(context) != nullptr;
}

bool DeckEditorial::isDeck(const QWidget* context)
{
    const DeckEditorial* scope = nearest(context);
    return scope && scope->deck();
}

bool DeckEditorial::watch(QWidget* dependant, std::function<void()> rebuild)
{
    DeckEditorial* scope = nearest(dependant);
    if (!scope || !rebuild)
        return false;
    QObject::connect(scope, &DeckEditorial::deckChanged, dependant, [rebuild = std::move(rebuild)] { rebuild(); });
    return true;
}

// ---- style builders

TextStyle DeckEditorial::serifStyle(const QWidget* context, qreal size, const DeckSerifOptions& options)
{
    const qreal fontSize = size * 0.93;
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = fontSize;
    // The weight rides on the "wght" axis; the static weight only picks the nearest bundled face.
    style.weight = options.weight;
    style.letterSpacing = 0.012 * fontSize;
    style.height = options.height;
    style.italic = options.italic;
    style.color = options.color.value_or(AppTheme::txtPrimary(context));
    style.variations = {
        { "wght", qreal(options.weight) },
        { "opsz", options.opsz },
        { "SOFT", 60 },
        { "WONK", 0 },
    };
    return style;
}

QFont DeckEditorial::serifFont(const QWidget* context, qreal size, const DeckSerifOptions& options)
{
    return serifStyle(context, size, options).font();
}

TextStyle DeckEditorial::sansStyle(const QColor& color, qreal size, const DeckSansOptions& options)
{
    TextStyle style;
    style.family = AppFonts::deckSansFamily();
    style.size = size;
    style.weight = options.weight;
    style.letterSpacing = options.letterSpacing;
    style.height = options.height;
    style.color = color;
    style.variations = { { "wght", qreal(options.weight) } };
    return style;
}

// ---- named styles

TextStyle DeckEditorial::sectionName(const QWidget* context)
{
    return serifStyle(context, 17);
}

TextStyle DeckEditorial::rowName(const QWidget* context)
{
    return serifStyle(context, 17, { .height = 1.25 });
}

TextStyle DeckEditorial::title(const QWidget* context)
{
    return serifStyle(context, 30, { .height = 1.12, .opsz = 36 });
}

TextStyle DeckEditorial::kicker(const QColor& color)
{
    return sansStyle(color, 11.5, { .height = 1.2, .letterSpacing = 1.6, .weight = 600 });
}

TextStyle DeckEditorial::body(const QWidget* context, qreal size)
{
    return sansStyle(mute(context), size, { .height = 1.4 });
}

TextStyle DeckEditorial::sectionOpen(const QWidget* context)
{
    return serifStyle(context, 19);
}

TextStyle DeckEditorial::smallTitle(const QWidget* context)
{
    return serifStyle(context, 24, { .height = 1.15, .opsz = 36 });
}

TextStyle DeckEditorial::gridFigure(const QWidget* context)
{
    return serifStyle(context, 30, { .height = 1.1, .opsz = 36, .weight = 340 });
}

TextStyle DeckEditorial::figure(const QWidget* context, const QColor& color)
{
    return serifStyle(context, 54, { .color = color, .height = 1.0, .opsz = 40, .weight = 340 });
}

TextStyle DeckEditorial::headline(const QWidget* context)
{
    return serifStyle(context, 18, { .height = 1.38, .weight = 350 });
}

// ---- palette

namespace {
QColor deckEditorialPick(const QWidget* context, QRgb light, QRgb dark)
{
    return QColor::fromRgba(AppTheme::isDark(context) ? dark : light);
}
} // namespace

QColor DeckEditorial::clay(const QWidget* context) { return deckEditorialPick(context, 0xFFA85A32, 0xFFE08A5C); }
QColor DeckEditorial::mute(const QWidget* context) { return deckEditorialPick(context, 0xFF6B6358, 0xFFA69E92); }
QColor DeckEditorial::faint(const QWidget* context) { return deckEditorialPick(context, 0xFF8B8378, 0xFF7E776C); }
QColor DeckEditorial::calm(const QWidget* context) { return deckEditorialPick(context, 0xFFBDB4A6, 0xFF57524B); }
QColor DeckEditorial::ochre(const QWidget* context) { return deckEditorialPick(context, 0xFF946B22, 0xFFD3A85C); }
QColor DeckEditorial::terra(const QWidget* context) { return deckEditorialPick(context, 0xFFB4432F, 0xFFE08068); }

QColor DeckEditorial::hair(const QWidget* context)
{
    QColor color = AppTheme::txtPrimary(context);
    color.setAlphaF(0.1);
    return color;
}
