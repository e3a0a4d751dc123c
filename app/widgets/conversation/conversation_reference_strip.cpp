#include "widgets/conversation/conversation_reference_strip.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"

#include <QDebug>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

TextStyle referenceStripHeadingStyle() { return AppTheme::plainText(12, 600); }
TextStyle referenceStripLabelStyle() { return AppTheme::plainText(12, 400); }

// The row inside a reference card: tile, heading over label, and "Open" when the card opens something.
class ReferenceStripCardRow : public QWidget {
public:
    ReferenceStripCardRow(const ConversationReferenceCard* card, QWidget* parent = nullptr)
        : QWidget(parent)
        , card_(card)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const qreal text = std::max(FigureText::width(referenceStripHeadingStyle(), card_->heading()),
            FigureText::width(referenceStripLabelStyle(), card_->reference().label));
        qreal width = ConversationReferenceCard::kTileSize + OrloSpacing::kSm + std::ceil(text);
        if (card_->opens())
            width += OrloSpacing::kMd + std::ceil(FigureText::width(referenceStripHeadingStyle(), ConversationReferenceCard::kOpenText));
        return { int(width), int(std::ceil(std::max<qreal>(ConversationReferenceCard::kTileSize, textHeight()))) };
    }
    QSize minimumSizeHint() const override { return { ConversationReferenceCard::kTileSize, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal middle = height() / 2.0;
        constexpr int tileSize = ConversationReferenceCard::kTileSize;
        const QRectF tile(0, middle - tileSize / 2.0, tileSize, tileSize);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::bgSecondary(this));
        p.drawRoundedRect(tile, OrloRadius::kSm, OrloRadius::kSm);
        const QChar glyph(card_->reference().isEmailThread() ? ConversationReferenceCard::kEmailGlyph
                                                             : ConversationReferenceCard::kOtherGlyph);
        AppIcons::paintGlyph(p, tile, glyph, ConversationReferenceCard::kTileGlyphSize, AppTheme::txtSecondary(this));

        const TextStyle heading = referenceStripHeadingStyle();
        const TextStyle label = referenceStripLabelStyle();
        qreal right = width();
        if (card_->opens()) {
            const qreal openWidth = std::ceil(FigureText::width(heading, ConversationReferenceCard::kOpenText));
            const qreal line = FigureText::lineHeight(heading);
            FigureText::paint(p, QRectF(right - openWidth, middle - line / 2, openWidth, line), heading,
                AppTheme::txtSecondary(this), { ConversationReferenceCard::kOpenText }, Qt::AlignRight);
            right -= openWidth + OrloSpacing::kMd;
        }
        const qreal left = tile.right() + OrloSpacing::kSm;
        const qreal textWidth = std::max<qreal>(0, right - left);
        qreal y = middle - textHeight() / 2;
        FigureText::paint(p, QRectF(left, y, textWidth, FigureText::lineHeight(heading)), heading, AppTheme::txtPrimary(this),
            { FigureText::elided(heading, card_->heading(), textWidth) });
        y += FigureText::lineHeight(heading);
        FigureText::paint(p, QRectF(left, y, textWidth, FigureText::lineHeight(label)), label, AppTheme::txtTertiary(this),
            { FigureText::elided(label, card_->reference().label, textWidth) });
    }

private:
    static qreal textHeight()
    {
        return FigureText::lineHeight(referenceStripHeadingStyle()) + FigureText::lineHeight(referenceStripLabelStyle());
    }

    const ConversationReferenceCard* card_;
};

ElegantCardParams referenceStripCardParams()
{
    ElegantCardParams params;
    params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    params.elevation = ElegantElevation::standard;
    params.radius = OrloRadius::kSm;
    params.bordered = false;
    return params;
}

} // namespace

ConversationReferenceCard::ConversationReferenceCard(ConversationReference reference, QWidget* parent)
    : ElegantCard(referenceStripCardParams(), parent)
    , reference_(std::move(reference))
{
    setObjectName(QStringLiteral("conversationReferenceCard"));
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (opens()) {
        ElegantCardParams params = referenceStripCardParams();
        params.onTap = [this] { open(); };
        setParams(params);
        setCursor(Qt::PointingHandCursor);
    }
    setAccessibleName(heading() + QStringLiteral(", ") + reference_.label);
    setChild(new ReferenceStripCardRow(this));
}

void ConversationReferenceCard::open()
{
    const std::optional<QString> route = reference_.route();
    if (!route)
        return;
    Router* router = Router::of(this);
    if (!router) {
        qCWarning(lcChat).noquote() << QStringLiteral("[ConversationReferenceStrip] no router to open ") + *route;
        return;
    }
    router->push(*route);
}

ConversationReferenceStrip::ConversationReferenceStrip(QList<ConversationReference> references, QWidget* parent)
    : QWidget(parent)
    , cardsBox_(new QWidget(this))
    , layout_(new ElegantWrapLayout(cardsBox_, OrloSpacing::kSm, OrloSpacing::kSm))
{
    setObjectName(QStringLiteral("conversationReferenceStrip"));
    layout_->setCentredLines(false);
    // The wrapping row places its cards edge to edge; the inset is the outer column's.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kXs);
    outer->setSpacing(0);
    outer->addWidget(cardsBox_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setReferences(std::move(references));
}

void ConversationReferenceStrip::setReferences(QList<ConversationReference> references)
{
    references_ = std::move(references);
    for (ConversationReferenceCard* card : std::as_const(cards_))
        delete card;
    cards_.clear();
    for (const ConversationReference& reference : std::as_const(references_)) {
        auto* card = new ConversationReferenceCard(reference, cardsBox_);
        layout_->addWidget(card);
        cards_.append(card);
    }
    // Hidden while empty; shown again only when it was this that hid it (a parentless strip never becomes a
    // window of its own).
    if (cards_.isEmpty()) {
        hiddenWhileEmpty_ = true;
        hide();
    } else if (hiddenWhileEmpty_ && parentWidget()) {
        hiddenWhileEmpty_ = false;
        show();
    }
    updateGeometry();
}
