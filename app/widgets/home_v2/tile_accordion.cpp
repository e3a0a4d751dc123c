#include "widgets/home_v2/tile_accordion.h"

#include "models/home/widget_signals.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/operator_zone.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A column filled with the subtle overlay (the docked trays and the open header).
class TileAccordionBand : public QWidget {
public:
    explicit TileAccordionBand(qreal opacity)
        : opacity_(opacity)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::subtleOverlay(this, opacity_));
    }

private:
    qreal opacity_;
};

QScrollArea* tileAccordionScroll(QWidget* content, const QMargins& padding)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    if (content)
        column->addWidget(content);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    return scroll;
}

ThemedLabel* tileAccordionText(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    return label;
}

} // namespace

QList<TileSectionRunSlice> tileSectionRuns(const QList<std::optional<QString>>& labels)
{
    QList<TileSectionRunSlice> runs;
    for (int i = 0; i < labels.size(); ++i) {
        std::optional<QString> label;
        if (labels[i] && !labels[i]->trimmed().isEmpty())
            label = labels[i]->trimmed();
        if (label && !runs.isEmpty() && runs.last().label == label && runs.last().first + runs.last().count == i) {
            ++runs.last().count;
            continue;
        }
        runs.append({ i, 1, label });
    }
    return runs;
}

QStringList tileAnalysisPoints(const std::optional<QString>& headline, const QStringList& bullets)
{
    QStringList points;
    for (const QString& bullet : bullets) {
        if (!bullet.trimmed().isEmpty())
            points.append(bullet.trimmed());
    }
    if ((!headline || headline->trimmed().isEmpty()) && !points.isEmpty())
        points.removeFirst();
    return points.mid(0, 3);
}

TileAnalysis tileAnalysisOf(const HomeWidgetAnalysis& analysis)
{
    TileAnalysis shown;
    shown.lead = analysis.lead();
    shown.points = tileAnalysisPoints(analysis.headline, analysis.bullets);
    if (analysis.generatedAt) {
        const QDateTime at = QDateTime::fromString(*analysis.generatedAt, Qt::ISODateWithMs);
        if (at.isValid()) {
            const QString label = compiledAtLabel(at);
            if (!label.isEmpty())
                shown.compiledLabel = label;
        }
    }
    return shown;
}

// One section's place in the stacked layout: its body inside a box whose height follows the fold.
struct TileAccordionGroup::Slot {
    QWidget* body = nullptr;
    QWidget* box = nullptr;
    AnimatedValue* size = nullptr;
};

TileAccordionGroup::TileAccordionGroup(TileAccordionParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    holder_ = new QWidget(this);
    holder_->hide();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    rebuild();
}

TileAccordionGroup::~TileAccordionGroup()
{
    qDeleteAll(slots_);
}

bool TileAccordionGroup::isOpen(int index) const
{
    if (index < 0 || index >= params_.sections.size())
        return false;
    const TileSection& section = params_.sections[index];
    if (section.quiet)
        return false;
    const auto found = openByTitle_.constFind(section.title);
    if (found != openByTitle_.constEnd())
        return *found;
    return params_.exclusive ? section.title == kDataTitle : true;
}

int TileAccordionGroup::openIndex() const
{
    for (int i = 0; i < params_.sections.size(); ++i) {
        if (isOpen(i))
            return i;
    }
    return -1;
}

void TileAccordionGroup::tapHeader(int index)
{
    if (index < 0 || index >= params_.sections.size() || params_.sections[index].quiet)
        return;
    const bool open = !isOpen(index);
    openByTitle_.insert(params_.sections[index].title, open);
    if (open && params_.exclusive) {
        for (int i = 0; i < params_.sections.size(); ++i) {
            if (i != index)
                openByTitle_.insert(params_.sections[i].title, false);
        }
    }
    rebuild();
}

void TileAccordionGroup::foldAll()
{
    for (const TileSection& section : std::as_const(params_.sections))
        openByTitle_.insert(section.title, false);
    rebuild();
}

void TileAccordionGroup::setParams(TileAccordionParams params)
{
    for (Slot* slot : std::as_const(slots_))
        delete slot->body;
    qDeleteAll(slots_);
    slots_.clear();
    clearLayout();
    params_ = std::move(params);
    rebuild();
}

QList<TileSectionHeader*> TileAccordionGroup::headers() const
{
    return headers_;
}

TileSectionHeader* TileAccordionGroup::headerFor(const QString& title) const
{
    for (TileSectionHeader* header : headers_) {
        if (header->title() == title)
            return header;
    }
    return nullptr;
}

bool TileAccordionGroup::isBodyShown(int index) const
{
    if (index < 0 || index >= slots_.size())
        return false;
    const Slot* slot = slots_[index];
    if (!slot->body || slot->body->parentWidget() == holder_)
        return false;
    if (slot->box && slot->size)
        return slot->box->isVisible() && slot->size->value() > 0;
    return slot->body->isVisibleTo(this);
}

void TileAccordionGroup::clearLayout()
{
    // The bodies go back to the holder; everything else made for the last layout goes.
    for (Slot* slot : std::as_const(slots_)) {
        if (slot->body)
            slot->body->setParent(holder_);
        slot->box = nullptr;
        delete slot->size;
        slot->size = nullptr;
    }
    headers_.clear();
    leadLabel_ = nullptr;
    pointLabels_.clear();
    tagline_ = nullptr;
    moreLines_ = nullptr;
    delete content_;
    content_ = nullptr;
}

void TileAccordionGroup::rebuild()
{
    if (slots_.isEmpty()) {
        for (const TileSection& section : std::as_const(params_.sections)) {
            auto* slot = new Slot;
            slot->body = section.body;
            if (slot->body)
                slot->body->setParent(holder_);
            slots_.append(slot);
        }
    }
    // Sizes already on their way keep their value when the stacked layout is built again.
    QList<qreal> sizes;
    for (Slot* slot : std::as_const(slots_))
        sizes.append(slot->size ? slot->size->value() : -1);
    clearLayout();

    content_ = new QWidget;
    static_cast<QVBoxLayout*>(layout())->addWidget(content_);
    if (isDockedLayout()) {
        buildDocked();
    } else {
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        buildStacked(column);
        for (int i = 0; i < slots_.size(); ++i) {
            Slot* slot = slots_[i];
            if (!slot->size)
                continue;
            const qreal target = isOpen(i) ? 1 : 0;
            if (sizes.value(i, -1) >= 0 && sizes[i] != target) {
                slot->size->jumpTo(sizes[i]);
                slot->size->animateTo(target);
            }
            applySize(i);
        }
        auto* outer = new QVBoxLayout(content_);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        if (params_.fill) {
            auto* inner = new QWidget;
            inner->setLayout(column);
            column->addStretch(1);
            auto* scroll = tileAccordionScroll(inner, QMargins());
            outer->addWidget(scroll);
        } else {
            outer->addLayout(column);
        }
    }
}

TileSectionHeader* TileAccordionGroup::makeHeader(int index, bool open)
{
    const TileSection& section = params_.sections[index];
    TileSectionHeaderParams header;
    header.title = section.title;
    header.open = open;
    if (!section.quiet)
        header.onTap = [this, index] { QMetaObject::invokeMethod(this, [this, index] { tapHeader(index); }, Qt::QueuedConnection); };
    if (!open)
        header.summary = section.summary;
    if (section.metaLine)
        header.metaLine = section.metaLine();
    header.editorial = params_.editorial;
    auto* made = new TileSectionHeader(header);
    headers_.append(made);
    return made;
}

void TileAccordionGroup::buildStacked(QVBoxLayout* column)
{
    // The analysis lines up with the section titles (24 in from the edge in the editorial look).
    const int side = params_.bare ? 0 : (params_.editorial ? 24 : 8);
    if (params_.analysis && (params_.analysis->lead || !params_.analysis->points.isEmpty())) {
        auto* zone = new QWidget;
        auto* zoneColumn = new QVBoxLayout(zone);
        zoneColumn->setContentsMargins(side, 0, side, 0);
        zoneColumn->setSpacing(6);
        const bool editorial = params_.editorial;
        if (params_.analysis->lead) {
            leadLabel_ = tileAccordionText(
                *params_.analysis->lead,
                [editorial](const QWidget* context) {
                    return editorial ? DeckEditorial::headline(context)
                                     : AppTheme::plainText(16, 500, 1.4);
                },
                [](const QWidget* context) { return AppTheme::txtPrimary(context); });
            zoneColumn->addWidget(leadLabel_);
        }
        for (const QString& point : std::as_const(params_.analysis->points)) {
            auto* label = tileAccordionText(QStringLiteral("•  ") + point,
                [](const QWidget*) { return AppTheme::plainText(15, 400, 1.4); },
                [editorial](const QWidget* context) {
                    return editorial ? DeckEditorial::mute(context) : AppTheme::txtSecondary(context);
                });
            pointLabels_.append(label);
            zoneColumn->addWidget(label);
        }
        column->addWidget(zone);
        if (params_.bare)
            column->addWidget(new ElegantDivider(std::nullopt, 0.04));
    }
    for (int i = 0; i < params_.sections.size(); ++i) {
        Slot* slot = slots_[i];
        if (i > 0)
            column->addWidget(new ElegantDivider(std::nullopt, 0.04));
        if (params_.bare) {
            if (slot->body) {
                column->addWidget(slot->body);
                slot->body->show();
            }
            continue;
        }
        const bool open = isOpen(i);
        column->addWidget(makeHeader(i, open));
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("section:") + params_.sections[i].title);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(8, 0, 8, 0);
        boxColumn->setSpacing(0);
        if (slot->body) {
            boxColumn->addWidget(slot->body);
            slot->body->show();
        }
        boxColumn->setAlignment(Qt::AlignTop);
        slot->box = box;
        slot->size = new AnimatedValue(open ? 1 : 0, kSizeMs, QEasingCurve::OutCubic, box);
        connect(slot->size, &AnimatedValue::changed, this, [this, i] { applySize(i); });
        connect(slot->size, &AnimatedValue::finished, this, [this, i] { applySize(i); });
        column->addWidget(box);
    }
}

void TileAccordionGroup::applySize(int index)
{
    Slot* slot = slots_.value(index);
    if (!slot || !slot->box || !slot->size)
        return;
    const qreal size = slot->size->value();
    if (size <= 0) {
        slot->box->setVisible(false);
        return;
    }
    slot->box->setVisible(true);
    const int full = slot->box->sizeHint().height();
    slot->box->setMaximumHeight(size >= 1 ? QWIDGETSIZE_MAX : int(full * size));
}

QWidget* TileAccordionGroup::makeTray(int from, int to)
{
    if (from >= to)
        return nullptr;
    auto* tray = new TileAccordionBand(0.035);
    auto* column = new QVBoxLayout(tray);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = from; i < to; ++i) {
        column->addWidget(new ElegantRidge);
        column->addWidget(makeHeader(i, false));
    }
    return tray;
}

void TileAccordionGroup::buildDocked()
{
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int open = openIndex();
    const bool editorial = params_.editorial;
    const QStringList points = params_.analysis ? params_.analysis->points : QStringList();

    if (params_.analysis && params_.analysis->lead) {
        auto* lead = new QWidget;
        auto* leadColumn = new QVBoxLayout(lead);
        leadColumn->setContentsMargins(16, 8, 16, 8);
        leadColumn->setSpacing(6);
        leadLabel_ = tileAccordionText(
            *params_.analysis->lead,
            [editorial](const QWidget* context) {
                return editorial ? DeckEditorial::headline(context)
                                 : AppTheme::plainText(16, 500, 1.4);
            },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); });
        // The lead is cut after 6 lines while a section is open, after 16 otherwise.
        const int maxLines = open >= 0 ? 6 : 16;
        leadLabel_->setMaximumHeight(int(leadLabel_->fontMetrics().lineSpacing() * 1.38 * maxLines + 2));
        leadLabel_->setProperty("maxLines", maxLines);
        leadColumn->addWidget(leadLabel_);
        QStringList foot;
        if (params_.analysis->compiledLabel)
            foot.append(*params_.analysis->compiledLabel);
        auto* footRow = new QHBoxLayout;
        footRow->setContentsMargins(0, 0, 0, 0);
        footRow->setSpacing(0);
        if (!foot.isEmpty()) {
            footRow->addWidget(new ThemedLabel(foot.join(QString()), [](const QWidget*) { return AppTheme::plainText(12, 400, 1.3); },
                [](const QWidget* context) { return AppTheme::txtTertiary(context); }));
        }
        if (open >= 0 && !points.isEmpty()) {
            if (!foot.isEmpty())
                footRow->addWidget(new ThemedLabel(QStringLiteral("  ·  "), [](const QWidget*) { return AppTheme::plainText(12, 400, 1.3); },
                    [](const QWidget* context) { return AppTheme::txtTertiary(context); }));
            const int count = int(points.size());
            const QString text = QString::number(count) + QStringLiteral(" more line") + (count == 1 ? QString() : QStringLiteral("s"));
            auto* more = new TextActionButton({ .onPressed = [this] { QMetaObject::invokeMethod(this, [this] { foldAll(); }, Qt::QueuedConnection); },
                                                .padding = QMargins(0, 2, 0, 2) });
            auto* moreRow = new QWidget;
            auto* moreLayout = new QHBoxLayout(moreRow);
            moreLayout->setContentsMargins(0, 0, 0, 0);
            moreLayout->setSpacing(4);
            moreLayout->addWidget(new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(12, 500, 1.3); },
                [](const QWidget* context) { return AppTheme::actionTextClr(context); }));
            moreLayout->addWidget(new DisclosureChevron(false));
            more->setChild(moreRow);
            for (QLabel* label : moreRow->findChildren<QLabel*>())
                label->setForegroundRole(QPalette::WindowText);
            more->setAccessibleName(text);
            moreLines_ = more;
            footRow->addWidget(more);
        }
        footRow->addStretch(1);
        if (footRow->count() > 1)
            leadColumn->addLayout(footRow);
        else
            delete footRow;
        column->addWidget(lead);
    }

    if (open < 0) {
        QWidget* free = nullptr;
        if (!points.isEmpty()) {
            auto* zone = new QWidget;
            auto* zoneColumn = new QVBoxLayout(zone);
            zoneColumn->setContentsMargins(0, 0, 0, 0);
            zoneColumn->setSpacing(6);
            for (const QString& point : points) {
                auto* label = tileAccordionText(QStringLiteral("•  ") + point,
                    [](const QWidget*) { return AppTheme::plainText(15, 400, 1.4); },
                    [editorial](const QWidget* context) {
                        return editorial ? DeckEditorial::mute(context) : AppTheme::txtSecondary(context);
                    });
                pointLabels_.append(label);
                zoneColumn->addWidget(label);
            }
            free = tileAccordionScroll(zone, QMargins(8, 2, 8, 24));
        } else if (params_.tagline) {
            auto* tagline = new DeckTaglineView(params_.tagline->first, params_.tagline->second, DeckEditorial::clay(this));
            tagline_ = tagline;
            free = tagline;
        }
        if (free)
            column->addWidget(free, 1);
        else
            column->addStretch(1);
        if (QWidget* tray = makeTray(0, int(params_.sections.size())))
            column->addWidget(tray);
        return;
    }

    if (QWidget* tray = makeTray(0, open))
        column->addWidget(tray);
    column->addWidget(new ElegantRidge);
    auto* openBand = new TileAccordionBand(0.035);
    auto* openColumn = new QVBoxLayout(openBand);
    openColumn->setContentsMargins(0, 0, 0, 0);
    openColumn->addWidget(makeHeader(open, true));
    column->addWidget(openBand);
    column->addWidget(new ElegantRidge);

    QWidget* body = slots_[open]->body;
    if (body)
        body->show();
    auto* scroll = tileAccordionScroll(body, QMargins(8, 14, 8, 24));
    // The body fades out over the last 14 % of its height.
    auto* fade = new QGraphicsOpacityEffect(scroll);
    QLinearGradient mask(0, 0, 0, 1);
    mask.setCoordinateMode(QGradient::ObjectBoundingMode);
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(0.86, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    fade->setOpacity(1);
    fade->setOpacityMask(QBrush(mask));
    scroll->setGraphicsEffect(fade);
    column->addWidget(scroll, 1);
    if (QWidget* tray = makeTray(open + 1, int(params_.sections.size())))
        column->addWidget(tray);
}

TileSectionRun::TileSectionRun(const QString& label, int count, std::function<QWidget*(int)> rowBuilder, bool editorial,
                               QWidget* parent)
    : QWidget(parent)
    , count_(count)
    , rowBuilder_(std::move(rowBuilder))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QWidget;
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(16, 12, 16, 4);
    if (editorial) {
        headingColumn->addWidget(new ThemedLabel(label.toUpper(),
            [](const QWidget* context) { return DeckEditorial::kicker(DeckEditorial::faint(context)); },
            DeckEditorial::faint));
    } else {
        headingColumn->addWidget(new ElegantSectionLabel(label));
    }
    heading_ = heading;
    column->addWidget(heading);

    auto* rows = new QWidget;
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rows);

    if (count_ > kFoldAbove) {
        auto* button = new TextActionButton({ .onPressed = [this] { toggle(); }, .padding = QMargins(16, 8, 16, 8) });
        button->setChild(new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::plainText(12, 400, 1.3); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); }));
        button->child()->setForegroundRole(QPalette::WindowText);
        toggle_ = button;
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(button);
        line->addStretch(1);
        column->addLayout(line);
    }
    rebuildRows();
}

int TileSectionRun::shownRows() const
{
    return count_ > kFoldAbove && !showAll_ ? kShownFolded : count_;
}

QString TileSectionRun::toggleText() const
{
    if (!toggle_)
        return {};
    return showAll_ ? QStringLiteral("Show fewer") : QStringLiteral("Show all ") + QString::number(count_);
}

void TileSectionRun::toggle()
{
    showAll_ = !showAll_;
    rebuildRows();
}

void TileSectionRun::rebuildRows()
{
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < shownRows(); ++i) {
        if (QWidget* row = rowBuilder_ ? rowBuilder_(i) : nullptr)
            rows_->addWidget(row);
    }
    if (toggle_) {
        auto* button = static_cast<TextActionButton*>(toggle_);
        static_cast<QLabel*>(button->child())->setText(toggleText());
        button->setAccessibleName(toggleText());
    }
}
