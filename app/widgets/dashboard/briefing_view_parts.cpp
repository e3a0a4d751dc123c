#include "widgets/dashboard/briefing_view_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/goal_line.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QEvent>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr char16_t kBriefingChevronRight = 0xE06F;
const QColor kBriefingActionColor = QColor(0xD9, 0x75, 0x48);

BriefingNeedLineRow::IconTileFactory& briefingIconTileFactory()
{
    static BriefingNeedLineRow::IconTileFactory factory;
    return factory;
}

QColor briefingAt(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor briefingCardColor(const QWidget* context, const HomeWidget& card)
{
    return AppTheme::accentAdapted(context, card.color.isValid() ? card.color : AppTheme::accent());
}

// A small painted piece: a fixed box drawn by a function.
class BriefingPaintBox : public QWidget {
public:
    BriefingPaintBox(QSize size, std::function<void(QPainter&, const QWidget*)> paint, QWidget* parent = nullptr)
        : QWidget(parent)
        , paint_(std::move(paint))
    {
        setFixedSize(size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter, this);
    }

private:
    std::function<void(QPainter&, const QWidget*)> paint_;
};

// The tile shown when the pages gave no icon tile factory: the card's glyph on a soft square of its colour.
QWidget* briefingFallbackIconTile(const HomeWidget& card)
{
    return new BriefingPaintBox(QSize(34, 34), [card](QPainter& painter, const QWidget* self) {
        const QColor color = briefingCardColor(self, card);
        painter.setPen(Qt::NoPen);
        painter.setBrush(briefingAt(color, 0.12));
        painter.drawRoundedRect(QRectF(self->rect()), 10, 10);
        paintBriefingModuleIcon(painter, QRectF(self->rect()), card, color);
    });
}

TextStyle briefingSerif(const QWidget* context, qreal size, qreal height)
{
    DeckSerifOptions options;
    options.height = height;
    return DeckEditorial::serifStyle(context, size, options);
}

} // namespace

void paintBriefingChevron(QPainter& painter, const QRectF& box, qreal size, const QColor& color, qreal quarterTurns)
{
    painter.save();
    painter.translate(box.center());
    painter.rotate(90.0 * quarterTurns);
    const QRectF centred(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    AppIcons::paintGlyph(painter, centred, QChar(kBriefingChevronRight), size, color);
    painter.restore();
}

void paintBriefingModuleIcon(QPainter& painter, const QRectF& box, const HomeWidget& card, const QColor& color)
{
    const QRectF icon(box.center() - QPointF(9, 9), QSizeF(18, 18));
    if (card.iconAsset && !card.iconAsset->isEmpty()) {
        paintTintedAsset(painter, icon, *card.iconAsset, color);
        return;
    }
    AppIcons::paintGlyph(painter, icon, QChar(card.icon ? card.icon : AppIcons::kFallbackGlyph), 18, color);
}

BriefingQuietLabel::BriefingQuietLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = new ThemedLabel(text.toUpper(), [](const QWidget* context) {
        DeckSerifOptions options;
        options.weight = 500;
        options.height = 1.2;
        return DeckEditorial::serifStyle(context, 11, options).withLetterSpacing(1.2);
    }, &AppTheme::txtTertiary, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setForegroundRole(QPalette::WindowText); // it may sit inside a button
    layout->addWidget(label_);
}

void BriefingNeedLineRow::setIconTileFactory(IconTileFactory factory)
{
    briefingIconTileFactory() = std::move(factory);
}

BriefingNeedLineRow::BriefingNeedLineRow(DashboardNeedLine line, bool expanded, std::function<void()> onReveal,
                                         std::function<void(const QString&)> onOpenRoute, QWidget* parent)
    : PressableWidget(parent)
    , line_(std::move(line))
    , showsText_(!line_.text.isEmpty() && !expanded)
    , onReveal_(std::move(onReveal))
{
    setObjectName(QStringLiteral("briefingNeedLine"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QString title = line_.card.title;
    setAccessibleName(showsText_ ? line_.text : title);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 16, 20, 16);
    row->setSpacing(0);
    const HomeWidget card = line_.card;
    row->addWidget(new BriefingPaintBox(QSize(3, 40), [card](QPainter& painter, const QWidget* self) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(briefingCardColor(self, card));
        painter.drawRoundedRect(QRectF(self->rect()), 2, 2);
    }, this), 0, Qt::AlignVCenter);
    row->addSpacing(16);
    QWidget* tile = briefingIconTileFactory() ? briefingIconTileFactory()(card) : nullptr;
    if (!tile)
        tile = briefingFallbackIconTile(card);
    tile->setParent(this);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addSpacing(16);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    const std::optional<QString> tail = line_.fromTail();
    if (showsText_) {
        TextStyle style = AppTheme::plainText(16, 500, 1.35);
        auto* text = new HighlightedText({ .text = line_.text, .style = style,
            .color = [](const QWidget* context) { return AppTheme::txtPrimary(context); }, .maxLines = 1 }, this);
        text->setObjectName(QStringLiteral("needLineText"));
        column->addWidget(text);
        if (line_.goalLine) {
            column->addSpacing(4);
            column->addWidget(new GoalLine(*line_.goalLine, 2, this));
        }
        column->addSpacing(3);
        column->addWidget(new DeckNamedLine({ .name = title, .tail = tail, .size = 14.5,
                                              .color = AppTheme::txtSecondary(this), .maxLines = 1 }, this));
    } else {
        column->addWidget(new DeckNamedLine({ .name = title, .tail = tail, .size = 17,
                                              .color = AppTheme::txtPrimary(this), .maxLines = 1 }, this));
    }
    row->addLayout(column, 1);
    row->addSpacing(16);

    const std::optional<QString> actionLabel = line_.actionLabel();
    if (!actionLabel) {
        row->addWidget(new BriefingPaintBox(QSize(18, 18), [](QPainter& painter, const QWidget* self) {
            paintBriefingChevron(painter, QRectF(self->rect()), 18, briefingAt(AppTheme::txtSecondary(self), 0.7), 0);
        }, this), 0, Qt::AlignVCenter);
        row->addSpacing(12);
    } else {
        const std::optional<SuggestedAction> suggestion = line_.suggestion;
        std::function<void()> act = onReveal_;
        if (suggestion && onOpenRoute) {
            act = [onOpenRoute, suggestion] {
                if (!suggestion->route.isEmpty())
                    onOpenRoute(suggestion->route);
            };
        }
        TextActionButtonParams params;
        params.onPressed = act;
        params.padding = QMargins(12, 8, 12, 8);
        params.borderRadius = 4;
        action_ = new TextActionButton(params, this);
        action_->setObjectName(QStringLiteral("needLineAction"));
        action_->setAccessibleName(*actionLabel);
        auto* content = new QWidget;
        auto* inner = new QHBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(2);
        auto* word = new ThemedLabel(*actionLabel, [](const QWidget*) { return AppTheme::plainText(16, 500); },
                                     [](const QWidget* context) { return AppTheme::accentText(context, kBriefingActionColor); });
        word->setForegroundRole(QPalette::WindowText); // inside a button it would take the button's text colour
        inner->addWidget(word);
        inner->addWidget(new BriefingPaintBox(QSize(18, 18), [](QPainter& painter, const QWidget* self) {
            paintBriefingChevron(painter, QRectF(self->rect()), 18, AppTheme::accentText(self, kBriefingActionColor), 0);
        }));
        action_->setChild(content);
        row->addWidget(action_, 0, Qt::AlignVCenter);
    }
}

void BriefingNeedLineRow::trigger()
{
    if (onReveal_)
        onReveal_();
}

void BriefingNeedLineRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, 0);
}

BriefingNeedLineSkeleton::BriefingNeedLineSkeleton(qreal first, qreal second, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(51, 16, 32, 16);
    row->setSpacing(16);
    row->addWidget(new ShimmerLoader({ .width = 34, .height = 34, .radius = 10 }, this), 0, Qt::AlignTop);
    auto* bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("needLineSkeletonBars"));
    row->addWidget(bars, 1);
    auto* a = new ShimmerLoader({ .height = 14, .radius = 4 }, bars);
    auto* b = new ShimmerLoader({ .height = 12, .radius = 4 }, bars);
    bars->setFixedHeight(14 + 8 + 12);
    // The bars take their fractions of the column's width as it changes.
    struct Sizer : QObject {
        QWidget* bars;
        QWidget* a;
        QWidget* b;
        qreal first;
        qreal second;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize) {
                a->setGeometry(0, 0, int(bars->width() * first), 14);
                b->setGeometry(0, 22, int(bars->width() * second), 12);
            }
            return false;
        }
    };
    auto* sizer = new Sizer;
    sizer->setParent(bars);
    sizer->bars = bars;
    sizer->a = a;
    sizer->b = b;
    sizer->first = first;
    sizer->second = second;
    bars->installEventFilter(sizer);
}

QString BriefingRightNowCard::calmLine(bool narrowed)
{
    return narrowed ? QStringLiteral("Nothing needs you here right now.") : QStringLiteral("Nothing needs you right now.");
}

BriefingRightNowCard::BriefingRightNowCard(BriefingRightNowParams params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("briefingRightNow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new BriefingQuietLabel(QStringLiteral("Right now"), this);
    heading->setContentsMargins(32, 28, 32, 12);
    column->addWidget(heading);

    if (params.lines.isEmpty() && params.loading) {
        column->addWidget(new BriefingNeedLineSkeleton(0.62, 0.22, this));
        column->addWidget(new BriefingNeedLineSkeleton(0.48, 0.18, this));
        column->addSpacing(16);
    } else if (!params.lines.isEmpty()) {
        for (int i = 0; i < params.lines.size(); ++i) {
            if (i > 0) {
                auto* line = new BriefingPaintBox(QSize(1, 1), [](QPainter& painter, const QWidget* self) {
                    painter.fillRect(QRectF(101, 0, self->width() - 133, 1), QColor(0, 0, 0, int(255 * 0.06)));
                }, this);
                line->setObjectName(QStringLiteral("needLineRule"));
                line->setMinimumWidth(0);
                line->setMaximumWidth(QWIDGETSIZE_MAX);
                line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                column->addWidget(line);
            }
            const DashboardNeedLine& line = params.lines.at(i);
            const bool expanded = params.expandedId && *params.expandedId == line.card.id;
            const HomeWidget card = line.card;
            const auto reveal = params.onReveal;
            auto* row = new BriefingNeedLineRow(line, expanded, [reveal, card] {
                if (reveal)
                    reveal(card);
            }, params.onOpenRoute, this);
            rows_.append(row);
            column->addWidget(row);
        }
        column->addSpacing(16);
    } else {
        calm_ = calmLine(params.narrowed);
        auto* calm = new ThemedLabel(calm_, [](const QWidget*) { return AppTheme::plainText(16, 400); },
                                     &AppTheme::txtSecondary, this);
        calm->setObjectName(QStringLiteral("briefingCalmLine"));
        calm->setWordWrap(true);
        calm->setForegroundRole(QPalette::WindowText);
        // The label paints its own text box, so the inset comes from a layout around it.
        auto* inset = new QVBoxLayout;
        inset->setContentsMargins(32, 4, 32, 32);
        inset->addWidget(calm);
        column->addLayout(inset);
    }
}

BriefingRailRow::BriefingRailRow(BriefingRailEntry entry, bool expanded, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , entry_(std::move(entry))
    , expanded_(expanded)
    , onTap_(std::move(onTap))
    , turn_(expanded ? 1 : 0)
{
    setObjectName(QStringLiteral("briefingRailRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(lineText());
    setAccessibleDescription(expanded_ ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}

void BriefingRailRow::animateTurnFrom(qreal from)
{
    delete turnAnimation_;
    turnAnimation_ = new QVariantAnimation(this);
    turnAnimation_->setStartValue(from);
    turnAnimation_->setEndValue(expanded_ ? 1.0 : 0.0);
    turnAnimation_->setDuration(180);
    connect(turnAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turn_ = value.toReal();
        update();
    });
    turn_ = from;
    turnAnimation_->start();
}

QString BriefingRailRow::lineText() const
{
    QString text;
    if (entry_.count > 0)
        text += QString::number(entry_.count) + QLatin1Char(' ');
    text += entry_.title;
    if (entry_.summary && !expanded_)
        text += QStringLiteral(" · ") + *entry_.summary;
    return text;
}

QSize BriefingRailRow::sizeHint() const
{
    const TextStyle serif = briefingSerif(this, 17, 1.3);
    return { 320, int(std::ceil(std::max<qreal>(serif.lineHeight(), 18))) + 24 };
}

void BriefingRailRow::trigger()
{
    if (onTap_)
        onTap_();
}

void BriefingRailRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal f = opacityFactor();
    const QRectF box = QRectF(rect());
    BoxPainter::paintShadows(painter, box, 6, { BoxShadow { QColor(0, 0, 0, int(255 * 0.05)), QPointF(0, 1), 6, 0 } });
    QPainterPath surface;
    surface.addRoundedRect(box, 6, 6);
    painter.fillPath(surface, AppTheme::bgCard(this));
    const QColor color = briefingCardColor(this, entry_.widget);
    painter.save();
    painter.setClipPath(surface);
    painter.fillRect(QRectF(0, 0, 4, box.height()), briefingAt(color, f));
    painter.restore();
    if (canPress())
        paintPressWash(painter, 6);

    const QRectF content = box.adjusted(16, 12, -16, -12);
    paintBriefingModuleIcon(painter, QRectF(content.left(), content.top(), 18, content.height()), entry_.widget,
                            briefingAt(color, f));
    const QRectF chevron(content.right() - 18, content.top(), 18, content.height());
    paintBriefingChevron(painter, chevron, 18, briefingAt(AppTheme::txtSecondary(this), 0.7 * f), turn_);

    // One line: count and title in the serif, then the dotted summary in the body face; cut with an ellipsis.
    QRectF text(content.left() + 18 + 12, content.top(), content.width() - 18 - 12 - 12 - 18, content.height());
    const QFont serif = briefingSerif(this, 17, 1.3).font();
    // Qt 6.4 cannot ask the face for tabular figures; the bundled serif's lining figures stand in.
    const QFont& tabular = serif;
    const QFont body = AppTheme::plainText(16, 400).font();
    const QColor primary = briefingAt(AppTheme::txtPrimary(this), f);
    const QColor secondary = briefingAt(AppTheme::txtSecondary(this), f);
    qreal x = text.left();
    const auto draw = [&](const QString& piece, const QFont& font, const QColor& colour) {
        if (piece.isEmpty() || x >= text.right())
            return;
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(piece, Qt::ElideRight, text.right() - x);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(x, text.top(), text.right() - x, text.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        x += metrics.horizontalAdvance(shown);
    };
    if (entry_.count > 0)
        draw(QString::number(entry_.count) + QLatin1Char(' '), tabular, primary);
    draw(entry_.title, serif, primary);
    if (entry_.summary && !expanded_) {
        const DeckDotSpan dot = DeckNamedLine::dot(this, 17, briefingAt(AppTheme::txtSecondary(this), 0.6 * f));
        if (x + dot.width() < text.right()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot.color);
            painter.drawEllipse(QRectF(x + dot.margin, text.center().y() - dot.diameter / 2 + dot.drop, dot.diameter,
                                       dot.diameter));
            x += dot.width();
        }
        draw(*entry_.summary, body, secondary);
    }
}

BriefingWholeBusinessToggle::BriefingWholeBusinessToggle(int count, bool open, std::function<void()> onTap,
                                                         QWidget* parent)
    : PressableWidget(parent)
    , count_(count)
    , open_(open)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("briefingWholeBusinessToggle"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString BriefingWholeBusinessToggle::text() const
{
    return QString::number(count_) + QStringLiteral(" more for the whole business");
}

QSize BriefingWholeBusinessToggle::sizeHint() const
{
    const QFontMetricsF metrics(AppTheme::plainText(14, 400).font());
    return { int(std::ceil(metrics.horizontalAdvance(text()))) + 4 + 14, int(std::ceil(metrics.height())) + 16 };
}

void BriefingWholeBusinessToggle::trigger()
{
    if (onTap_)
        onTap_();
}

void BriefingWholeBusinessToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (canPress())
        paintPressWash(painter, 4);
    const QFont font = AppTheme::plainText(14, 400).font();
    const QFontMetricsF metrics(font);
    const QRectF line = QRectF(rect()).adjusted(0, 8, 0, -8);
    painter.setFont(font);
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, text());
    const qreal x = metrics.horizontalAdvance(text()) + 4;
    paintBriefingChevron(painter, QRectF(x, line.top(), 14, line.height()), 14, AppTheme::txtSecondary(this),
                         open_ ? -1 : 1);
}
