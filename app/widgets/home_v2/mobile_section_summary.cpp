#include "widgets/home_v2/mobile_section_summary.h"

#include "models/decision_ref.h"
#include "models/home/widget_preview.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "toolkit/clock.h"
#include "utils/dashboard_summary_line.h"
#include "widgets/home_v2/mobile_deck_card.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

Clock*& summaryClock()
{
    static Clock* clock = nullptr;
    return clock;
}

Clock& clockNow() { return summaryClock() ? *summaryClock() : Clock::system(); }

const QColor kActionAccent(0xFFD97548);

HighlightedText* deckText(const QString& text, std::function<TextStyle(const QWidget*)> style, std::function<QColor(const QWidget*)> color,
                          std::optional<int> maxLines)
{
    HighlightedTextParams params;
    params.text = text;
    params.style = style(nullptr);
    params.color = std::move(color);
    params.maxLines = maxLines;
    return new HighlightedText(params);
}

// The glyph or SVG icon of a card, or a line-icon glyph, in a fixed box.
class SummaryGlyph : public QWidget {
public:
    SummaryGlyph(std::optional<QString> asset, char16_t glyph, qreal size, std::function<QColor(const QWidget*)> color)
        : asset_(std::move(asset)), glyph_(glyph), size_(size), color_(std::move(color))
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (asset_ && !asset_->isEmpty())
            paintTintedAsset(p, QRectF(rect()), *asset_, color_(this));
        else if (glyph_)
            AppIcons::paintGlyph(p, QRectF(rect()), QChar(glyph_), size_, color_(this));
    }

private:
    std::optional<QString> asset_;
    char16_t glyph_;
    qreal size_;
    std::function<QColor(const QWidget*)> color_;
};

QWidget* droppedBy(QWidget* child, int top)
{
    auto* holder = new QWidget;
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, top, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    column->addStretch(1);
    return holder;
}

// One card of the area: its icon, its name with the summary line's text, its count and a chevron; one
// button that opens the card's page.
class SummaryRow : public PressableWidget {
public:
    SummaryRow(const HomeWidget& card, bool showDetail, std::function<void()> onTap) : onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("summaryRow"));
        setAccessibleName(card.title);
        setCursor(Qt::PointingHandCursor);
        const bool quiet = !HomeWidgetPreview::hasRenderableContent(card);
        const DashboardSummaryLine summary = summaryLineFor(card);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(24, 14, 16, 14);
        row->setSpacing(0);
        const auto faint = [](const QWidget* c) { return DeckEditorial::faint(c); };
        row->addWidget(droppedBy(new SummaryGlyph(card.iconAsset, card.icon, 16, faint), 3), 0, Qt::AlignTop);
        row->addSpacing(12);
        auto* middle = new QVBoxLayout;
        middle->setContentsMargins(0, 0, 0, 0);
        middle->setSpacing(0);
        auto* title = deckText(card.title, [](const QWidget* c) { return DeckEditorial::serifStyle(c, 19); },
                               [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        middle->addWidget(title);
        if (!quiet && showDetail && summary.line) {
            middle->addSpacing(4);
            detail_ = deckText(*summary.line, [](const QWidget* c) { return DeckEditorial::body(c); },
                               [](const QWidget* c) { return DeckEditorial::mute(c); }, 4);
            detail_->setObjectName(QStringLiteral("summaryDetail"));
            detail_->setAttribute(Qt::WA_TransparentForMouseEvents);
            middle->addWidget(detail_);
        }
        row->addLayout(middle, 1);
        if (!quiet && summary.count > 0) {
            row->addSpacing(12);
            DeckSerifOptions options;
            options.weight = 300;
            options.height = 1.0;
            count_ = deckText(QString::number(summary.count), [options](const QWidget* c) { return DeckEditorial::serifStyle(c, 26, options); },
                              [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 1);
            count_->setObjectName(QStringLiteral("summaryCount"));
            count_->setAttribute(Qt::WA_TransparentForMouseEvents);
            count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            row->addWidget(count_, 0, Qt::AlignTop);
        }
        row->addSpacing(8);
        row->addWidget(droppedBy(new SummaryGlyph(std::nullopt, 0xE06F, 18, faint), 4), 0, Qt::AlignTop);
        if (quiet) {
            auto* effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(MobileSectionSummaryCard::kQuietOpacity);
            setGraphicsEffect(effect);
        }
    }

    QWidget* detail() const { return detail_; }
    QWidget* count() const { return count_; }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, 0);
    }

private:
    std::function<void()> onTap_;
    QWidget* detail_ = nullptr;
    QWidget* count_ = nullptr;
};

// "N more on their cards" (or "on <card>") with an arrow, centred in a row at least 44 high.
class MoreOnCards : public PressableWidget {
public:
    MoreOnCards(QString text, std::function<void()> onTap) : text_(std::move(text)), onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("moreOnCards"));
        setAccessibleName(text_);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QString text() const { return text_; }
    QSize sizeHint() const override { return { 200, 44 }; }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, 8);
        const QColor color = AppTheme::accentText(this, kActionAccent);
        const QFont font = AppTheme::plainText(12, 500).font();
        const QFontMetricsF metrics(font);
        const qreal room = std::max<qreal>(0, width() - 32 - 16);
        const QString shown = metrics.elidedText(text_, Qt::ElideRight, room);
        const qreal textWidth = metrics.horizontalAdvance(shown);
        const qreal total = textWidth + 4 + 12;
        const qreal x = (width() - total) / 2;
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        AppIcons::paintGlyph(p, QRectF(x + textWidth + 4, (height() - 12) / 2.0, 12, 12), QChar(0xE049), 12, color);
    }

private:
    QString text_;
    std::function<void()> onTap_;
};

// A section body whose height grows from 0 (opening) or shrinks to 0 (closing), anchored at the top; a
// closing box goes away once folded.
class FoldBox : public QWidget {
public:
    FoldBox(QWidget* body, bool opening) : body_(body), opening_(opening)
    {
        setObjectName(QStringLiteral("sectionFold"));
        body_->setParent(this);
        body_->show();
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        progress_ = new AnimatedValue(opening ? 0 : 1, MobileSectionSummaryCard::kFoldMs, QEasingCurve::OutCubic, this);
        connect(progress_, &AnimatedValue::changed, this, [this] { updateGeometry(); });
        connect(progress_, &AnimatedValue::finished, this, [this] {
            updateGeometry();
            if (!opening_)
                deleteLater();
        });
        progress_->animateTo(opening ? 1 : 0);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::round(natural(width) * progress_->value())); }
    QSize sizeHint() const override { return { 300, heightForWidth(300) }; }
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void resizeEvent(QResizeEvent*) override { body_->setGeometry(0, 0, width(), natural(width())); }

private:
    int natural(int width) const
    {
        if (QLayout* layout = body_->layout())
            return layout->totalHeightForWidth(width);
        return body_->sizeHint().height();
    }

    QWidget* body_;
    bool opening_;
    AnimatedValue* progress_;
};

} // namespace

QString summaryKicker(int cards)
{
    return cards == 1 ? QStringLiteral("1 card") : QString::number(cards) + QStringLiteral(" cards");
}

QString summaryNextTeaser(const DashboardAreaDigest& digest)
{
    if (digest.waitingCount() == 0 && digest.pressed().size() == 1)
        return digest.pressed().first().action.title;
    return QString::number(digest.waitingCount() + digest.pressed().size()) + QStringLiteral(" to review");
}

QString summaryMoreText(int count, const std::optional<QString>& cardTitle)
{
    if (!cardTitle)
        return QString::number(count) + QStringLiteral(" more on their cards");
    return QString::number(count) + QStringLiteral(" more on ") + *cardTitle;
}

std::optional<QString> SummaryHiddenOnCards::singleCardTitle() const
{
    if (cards.isEmpty())
        return std::nullopt;
    const QString first = cards.first().id;
    for (const HomeWidget& card : cards) {
        if (card.id != first)
            return std::nullopt;
    }
    return cards.first().title;
}

SummaryHiddenOnCards summaryHiddenOnCards(const DashboardAreaDigest& digest)
{
    SummaryHiddenOnCards hidden;
    for (const DashboardAreaWaiting& waiting : digest.waitingHidden()) {
        hidden.cards.append(waiting.card);
        hidden.count += waiting.count;
    }
    for (const DashboardAreaSuggestion& suggestion : digest.pressedHidden()) {
        hidden.cards.append(suggestion.card);
        hidden.count += 1;
    }
    return hidden;
}

void MobileSectionSummaryCard::setClock(Clock* clock)
{
    summaryClock() = clock;
}

MobileSectionSummaryCard::MobileSectionSummaryCard(MobileSectionSummaryParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , digest_(DashboardAreaDigest::of(params_.widgets))
{
    setObjectName(QStringLiteral("mobileSectionSummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    frame_ = new MobileDeckContentCard(content_);
    outer->addWidget(new DeckEditorial(true, frame_));
    scrollAnimation_ = new AnimatedValue(0, kScrollMs, QEasingCurve::OutQuad, this);
    connect(scrollAnimation_, &AnimatedValue::changed, this, [this] {
        frame_->scrollArea()->verticalScrollBar()->setValue(int(std::round(scrollAnimation_->value())));
    });
    rebuild();
}

MobileSectionSummaryCard::~MobileSectionSummaryCard()
{
    // A pending reveal never outlives the card.
    revealTimer_.reset();
}

TileSectionHeader* MobileSectionSummaryCard::seeingHeader() const
{
    return seeingHeader_;
}

TileSectionHeader* MobileSectionSummaryCard::nextHeader() const
{
    return nextHeader_;
}

bool MobileSectionSummaryCard::revealPending() const
{
    return revealTimer_ && revealTimer_->isActive();
}

bool MobileSectionSummaryCard::rowShowsDetail(int index) const
{
    return index >= 0 && index < rowDetail_.size() && rowDetail_[index];
}

void MobileSectionSummaryCard::toggleSeeing()
{
    seeingOpen_ = !seeingOpen_;
    revealTimer_.reset();
    rebuild(Section::seeing);
    if (seeingOpen_)
        reveal(seeingHeader_);
}

void MobileSectionSummaryCard::toggleNext()
{
    nextOpen_ = !nextOpen_;
    revealTimer_.reset();
    rebuild(Section::next);
    if (nextOpen_)
        reveal(nextHeader_);
}

void MobileSectionSummaryCard::reveal(TileSectionHeader* header)
{
    revealTimer_.reset();
    QPointer<TileSectionHeader> target = header;
    revealTimer_ = std::make_unique<ClockTimer>(clockNow().singleShot(kRevealMs, this, [this, target] {
        if (!target || !isVisible() || !target->isVisible())
            return;
        QScrollArea* scroll = frame_->scrollArea();
        const int top = target->mapTo(scroll->widget(), QPoint(0, 0)).y();
        QScrollBar* bar = scroll->verticalScrollBar();
        const int to = std::clamp(top, bar->minimum(), bar->maximum());
        revealed_ = target;
        scrollAnimation_->jumpTo(bar->value());
        scrollAnimation_->animateTo(to);
    }));
}

void MobileSectionSummaryCard::rebuild(Section folding)
{
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    // A body that closes keeps its place for the fold.
    QPointer<QWidget> closing;
    if (folding == Section::seeing && !seeingOpen_)
        closing = seeingBody_;
    else if (folding == Section::next && !nextOpen_)
        closing = nextBody_;
    if (closing) {
        column->removeWidget(closing);
        closing->setParent(nullptr);
    }
    seeingBody_ = nullptr;
    nextBody_ = nullptr;
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    rows_.clear();
    rowDetail_.clear();
    actionRows_.clear();
    moreLink_ = nullptr;
    seeingHeader_ = nullptr;
    nextHeader_ = nullptr;

    // Heading: the card count in capitals over the area's name.
    auto* heading = new QWidget;
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(24, 20, 20, 10);
    headingColumn->setSpacing(0);
    auto* kicker = deckText(summaryKicker(int(params_.widgets.size())).toUpper(),
                            [](const QWidget* c) { return DeckEditorial::kicker(DeckEditorial::clay(c)); },
                            [](const QWidget* c) { return DeckEditorial::clay(c); }, 1);
    kicker->setObjectName(QStringLiteral("summaryKicker"));
    headingColumn->addWidget(kicker);
    headingColumn->addSpacing(6);
    auto* title = deckText(params_.title, [](const QWidget* c) { return DeckEditorial::title(c); },
                           [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2);
    title->setObjectName(QStringLiteral("summaryTitle"));
    headingColumn->addWidget(title);
    column->addWidget(heading);

    // One row per card.
    for (int i = 0; i < params_.widgets.size(); ++i) {
        const HomeWidget& card = params_.widgets[i];
        if (i > 0)
            column->addWidget(new ElegantRidge(24, 20));
        const bool showDetail = !(seeingOpen_ && digest_.quotes(card));
        const auto onOpen = params_.onOpenCard;
        auto* row = new SummaryRow(card, showDetail, [onOpen, card] {
            if (onOpen)
                onOpen(card);
        });
        rows_.append(row);
        rowDetail_.append(static_cast<SummaryRow*>(row)->detail() != nullptr);
        column->addWidget(row);
    }
    column->addSpacing(8);

    const auto band = [](QWidget* child) {
        class Band : public QWidget {
        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.035));
            }
        };
        auto* holder = new Band;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(child);
        return holder;
    };

    // What I am seeing.
    if (!digest_.readLines().isEmpty()) {
        column->addWidget(new ElegantRidge(0, 0));
        TileSectionHeaderParams header;
        header.title = QStringLiteral("What I am seeing");
        header.open = seeingOpen_;
        header.onTap = [this] { toggleSeeing(); };
        if (!seeingOpen_)
            header.summary = digest_.readLines().first().text;
        header.editorial = true;
        seeingHeader_ = new TileSectionHeader(header);
        column->addWidget(band(seeingHeader_));
        if (seeingOpen_) {
            auto* read = new QWidget;
            read->setObjectName(QStringLiteral("areaRead"));
            auto* readColumn = new QVBoxLayout(read);
            readColumn->setContentsMargins(24, 14, 20, 16);
            readColumn->setSpacing(0);
            for (int i = 0; i < digest_.readLines().size(); ++i) {
                const DashboardAreaReadLine& line = digest_.readLines()[i];
                if (i > 0)
                    readColumn->addSpacing(14);
                DeckSerifOptions options;
                options.height = 1.25;
                readColumn->addWidget(deckText(line.card.title, [options](const QWidget* c) { return DeckEditorial::serifStyle(c, 17, options); },
                                               [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2));
                readColumn->addSpacing(3);
                readColumn->addWidget(deckText(line.text,
                                               [](const QWidget* c) { return DeckEditorial::sansStyle(DeckEditorial::mute(c), 14, { .height = 1.45 }); },
                                               [](const QWidget* c) { return DeckEditorial::mute(c); }, std::nullopt));
            }
            seeingBody_ = band(read);
            column->addWidget(folding == Section::seeing ? new FoldBox(seeingBody_, true) : seeingBody_.data());
        } else if (closing && folding == Section::seeing) {
            column->addWidget(new FoldBox(closing, false));
        }
    }

    // What I would do next.
    if (digest_.hasActions()) {
        column->addWidget(new ElegantRidge(0, 0));
        TileSectionHeaderParams header;
        header.title = QStringLiteral("What I would do next");
        header.open = nextOpen_;
        header.onTap = [this] { toggleNext(); };
        if (!nextOpen_)
            header.summary = summaryNextTeaser(digest_);
        header.editorial = true;
        nextHeader_ = new TileSectionHeader(header);
        column->addWidget(band(nextHeader_));
        if (nextOpen_) {
            auto* actions = new QWidget;
            actions->setObjectName(QStringLiteral("areaActions"));
            auto* actionColumn = new QVBoxLayout(actions);
            actionColumn->setContentsMargins(0, 0, 0, 0);
            actionColumn->setSpacing(0);
            const auto onOpenCard = params_.onOpenCard;
            const auto onOpenRoute = params_.onOpenRoute;
            for (const DashboardAreaWaiting& waiting : digest_.waitingShown()) {
                MobileDeckPointerRowParams row;
                row.card = waiting.card;
                row.title = waiting.card.title;
                row.detail = QString::number(waiting.count) + QStringLiteral(" waiting");
                const QList<DecisionRef> decisions = HomeWidgetPreview::decisions(waiting.card);
                const DashboardSummaryLine summary = summaryLineFor(waiting.card);
                if (!decisions.isEmpty() && decisions.first().label != summary.line.value_or(QString()))
                    row.sentence = decisions.first().label;
                if (const auto label = HomeWidgetPreview::actLabel(waiting.card); label && !label->trimmed().isEmpty())
                    row.actionLabel = label->trimmed();
                const HomeWidget card = waiting.card;
                row.onTap = [onOpenCard, card] {
                    if (onOpenCard)
                        onOpenCard(card);
                };
                auto* view = new MobileDeckPointerRow(row);
                view->setObjectName(QStringLiteral("area-waiting-") + params_.tabKey + QLatin1Char('-') + card.id);
                actionRows_.append(view);
                actionColumn->addWidget(view);
            }
            for (const DashboardAreaSuggestion& suggestion : digest_.pressedShown()) {
                MobileDeckPointerRowParams row;
                row.card = suggestion.card;
                row.title = suggestion.card.title;
                row.sentence = suggestion.action.title;
                if (suggestion.action.tone == PreviewTone::critical)
                    row.dotColor = QColor(0xFFE53E3E);
                else if (suggestion.action.tone == PreviewTone::warning)
                    row.dotColor = AppTheme::isDark(this) ? QColor(0xFFF2C14E) : QColor(0xFF8A5F00);
                const HomeWidget card = suggestion.card;
                if (!suggestion.action.route.isEmpty()) {
                    row.actionLabel = suggestion.action.actionLabel;
                    const QString route = suggestion.action.route;
                    row.onAction = [onOpenRoute, route] {
                        if (onOpenRoute)
                            onOpenRoute(route);
                    };
                }
                row.onTap = [onOpenCard, card] {
                    if (onOpenCard)
                        onOpenCard(card);
                };
                auto* view = new MobileDeckPointerRow(row);
                actionRows_.append(view);
                actionColumn->addWidget(view);
            }
            const SummaryHiddenOnCards hidden = summaryHiddenOnCards(digest_);
            if (hidden.count > 0) {
                const HomeWidget first = hidden.cards.first();
                auto* more = new MoreOnCards(summaryMoreText(hidden.count, hidden.singleCardTitle()), [onOpenCard, first] {
                    if (onOpenCard)
                        onOpenCard(first);
                });
                moreLink_ = more;
                actionRows_.append(more);
                actionColumn->addWidget(more);
            }
            nextBody_ = band(actions);
            column->addWidget(folding == Section::next ? new FoldBox(nextBody_, true) : nextBody_.data());
        } else if (closing && folding == Section::next) {
            column->addWidget(new FoldBox(closing, false));
        }
    }
    if (closing && !closing->parent())
        delete closing.data();
    column->addStretch(1);
}
