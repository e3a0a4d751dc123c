#include "widgets/pending_action/review_group_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kGroupChevronDown = 0xE06D;
constexpr char16_t kGroupChevronUp = 0xE070;

// The header: the whole row folds or unfolds the card.
class ReviewGroupHeader : public PressableWidget {
public:
    ReviewGroupHeader(bool collapsed, std::function<void()> onToggle, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , collapsed_(collapsed)
        , onToggle_(std::move(onToggle))
    {
        setObjectName(QStringLiteral("reviewGroupHeader"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override
    {
        if (onToggle_)
            onToggle_();
    }
    qreal focusRingRadius() const override { return OrloRadius::kSm; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, OrloRadius::kSm);
        // The chevron at the right edge, 18 wide.
        const QRectF box(width() - 20 - 18, 20 + 11, 18, 18);
        AppIcons::paintGlyph(painter, box, QChar(collapsed_ ? kGroupChevronDown : kGroupChevronUp), 18, AppTheme::txtSecondary(this));
        PressableWidget::paintEvent(event);
    }

private:
    bool collapsed_ = false;
    std::function<void()> onToggle_;
};

} // namespace

ReviewGroupTile::ReviewGroupTile(QChar glyph, QString assetPath, bool secondaryColour, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , assetPath_(std::move(assetPath))
    , secondary_(secondaryColour)
{
    setObjectName(QStringLiteral("reviewGroupTile"));
    setFixedSize(40, 40);
}

void ReviewGroupTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::inkTint(this));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const QColor colour = secondary_ ? AppTheme::txtSecondary(this) : AppTheme::txtPrimary(this);
    const QRectF box(10, 10, 20, 20);
    if (!assetPath_.isEmpty())
        paintTintedAsset(painter, box, assetPath_, colour);
    else
        AppIcons::paintGlyph(painter, box, glyph_, 20, colour);
}

ReviewGroupCard::ReviewGroupCard(ReviewGroupCardParams params, QWidget* parent)
    : QWidget(parent)
    , groupKey_(params.groupKey)
    , collapsed_(params.collapsed)
{
    setObjectName(QStringLiteral("reviewGroup"));
    setProperty("groupKey", groupKey_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    ElegantCardParams cardParams;
    cardParams.padding = {};
    if (params.critical)
        cardParams.toneColor = ElegantToneColors::resolve(this, ElegantTone::critical);
    auto* card = new ElegantCard(cardParams, this);
    outer->addWidget(card);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    card->setChild(body);

    auto* header = new ReviewGroupHeader(collapsed_, std::move(params.onToggle), body);
    header->setAccessibleName(params.title + (collapsed_ ? QStringLiteral(", folded") : QString()));
    header_ = header;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 20, 20 + 12 + 18, 20);
    headerColumn->setSpacing(0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(0);
    headerColumn->addLayout(headerRow);
    if (params.tile) {
        params.tile->setParent(header);
        headerRow->addWidget(params.tile, 0, Qt::AlignTop);
        headerRow->addSpacing(12);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ThemedLabel(params.title, [](const QWidget*) { return AppTheme::plainText(20, 600); },
        AppTheme::txtPrimary, header);
    title->setObjectName(QStringLiteral("reviewGroupTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    texts->addWidget(title);
    for (QWidget* line : std::as_const(params.meta)) {
        line->setParent(header);
        texts->addWidget(line);
    }
    headerRow->addLayout(texts, 1);
    if (params.critical) {
        headerRow->addSpacing(8);
        headerRow->addWidget(new ElegantToneChip(QStringLiteral("Time-sensitive"), ElegantTone::critical, false, header), 0, Qt::AlignTop);
    }

    const bool showActions = !collapsed_ && !params.actions.isEmpty();
    if (!showActions) {
        for (QWidget* action : std::as_const(params.actions))
            action->deleteLater();
    } else {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch(1);
        for (QWidget* action : std::as_const(params.actions))
            actions->addWidget(action);
        if (params.wide) {
            headerRow->addSpacing(16);
            headerRow->addLayout(actions);
        } else {
            headerColumn->addSpacing(16);
            headerColumn->addLayout(actions);
        }
    }
    column->addWidget(header);

    if (collapsed_) {
        for (QWidget* row : std::as_const(params.rows))
            row->deleteLater();
        if (params.footer)
            params.footer->deleteLater();
        return;
    }
    for (QWidget* row : std::as_const(params.rows)) {
        column->addWidget(new ElegantRidge(0, 0, body));
        column->addWidget(row);
    }
    if (params.footer) {
        column->addWidget(new ElegantRidge(0, 0, body));
        auto* foot = new QWidget(body);
        auto* footLayout = new QVBoxLayout(foot);
        footLayout->setContentsMargins(20, 8, 20, 8);
        footLayout->addWidget(params.footer);
        column->addWidget(foot);
    }
}
