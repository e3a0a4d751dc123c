#include "theme/ui/elegant/lists/page_table.h"

#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/responsive/host_window_watch.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kPageTableDash = QStringLiteral("\u2014");
const QString kPageTableJoin = QStringLiteral(" \u00B7 ");

// The frame: card fill, a hairline border and radius 12; rows sit 1 inside the border.
class PageTableFrame : public QWidget {
public:
    explicit PageTableFrame(QWidget* parent)
        : QWidget(parent)
    {
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal r = ElegantPageTable::kFrameRadius - 0.5;
        QPainterPath shape;
        shape.addRoundedRect(box, r, r);
        painter.fillPath(shape, AppTheme::bgCard(this));
        painter.setPen(QPen(AppTheme::inkHairline(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
};

// The facts line of a folded record: the runs joined by " · " on one line, cut with an ellipsis where the
// width ends; the whole line is the 500 ms tooltip.
class PageTableFoldedFacts : public QWidget {
public:
    PageTableFoldedFacts(QList<ElegantFoldedLine::Run> runs, QWidget* parent = nullptr)
        : QWidget(parent)
        , runs_(std::move(runs))
    {
        setObjectName(QStringLiteral("foldedFacts"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QStringList texts;
        for (const auto& run : runs_)
            texts << run.text;
        full_ = texts.join(kPageTableJoin);
        setAccessibleName(full_);
        tooltip_ = new FigureTooltip(this);
        tooltip_->setText(full_);
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        const TextStyle s = ElegantPageTable::secondaryStyle(this);
        return { int(std::ceil(FigureText::width(s, full_))), int(std::ceil(FigureText::lineHeight(s))) };
    }
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

    // The spans as drawn at the current width: text, colour and weight of each.
    struct FactSpan {
        QString text;
        QColor color;
        TextStyle style;
    };
    QList<FactSpan> spans() const
    {
        const TextStyle base = ElegantPageTable::secondaryStyle(this);
        const QColor ink = AppTheme::txtTertiary(this);
        QList<FactSpan> all;
        for (int i = 0; i < runs_.size(); ++i) {
            if (i > 0)
                all << FactSpan { kPageTableJoin, ink, base };
            const auto& run = runs_[i];
            all << FactSpan { run.text, run.color.value_or(ink), run.weight ? base.withWeight(*run.weight) : base };
        }
        QList<FactSpan> shown;
        qreal room = width();
        for (const FactSpan& span : all) {
            const qreal w = FigureText::width(span.style, span.text);
            if (w <= room) {
                shown << span;
                room -= w;
                continue;
            }
            FactSpan cut = span;
            cut.text = FigureText::elided(span.style, span.text, room);
            if (cut.text.isEmpty() && !shown.isEmpty())
                shown.last().text = FigureText::elided(shown.last().style, shown.last().text + span.text,
                                                       FigureText::width(shown.last().style, shown.last().text));
            else
                shown << cut;
            break;
        }
        return shown;
    }
    QString shownText() const
    {
        QString text;
        for (const FactSpan& p : spans())
            text += p.text;
        return text;
    }
    QString fullText() const { return full_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        qreal x = 0;
        for (const FactSpan& p : spans()) {
            const qreal w = FigureText::width(p.style, p.text);
            FigureText::paint(painter, QRectF(x, 0, w + 1, height()), p.style, p.color, { p.text });
            x += w;
        }
    }

private:
    QList<ElegantFoldedLine::Run> runs_;
    QString full_;
    FigureTooltip* tooltip_;
};

QWidget* pageTableChevron(bool shown, QWidget* parent = nullptr)
{
    auto* box = new ElegantGlyphBox(shown ? std::optional<QChar>(QChar(ElegantPageTable::kChevronRight)) : std::nullopt,
                                    ElegantPageTable::kChevronSize,
                                    QSize(ElegantPageTable::kChevronSize, ElegantPageTable::kChevronSize),
                                    [](const QWidget* c) { return AppTheme::txtTertiary(c); }, parent);
    box->setObjectName(shown ? QStringLiteral("chevron") : QStringLiteral("chevronBlank"));
    return box;
}

} // namespace

QString toWire(PhoneSlot slot)
{
    switch (slot) {
    case PhoneSlot::primary: return QStringLiteral("primary");
    case PhoneSlot::secondary: return QStringLiteral("secondary");
    case PhoneSlot::trailing: return QStringLiteral("trailing");
    case PhoneSlot::hidden: return QStringLiteral("hidden");
    }
    return {};
}

QString label(PhoneSlot slot)
{
    switch (slot) {
    case PhoneSlot::primary: return QStringLiteral("Title");
    case PhoneSlot::secondary: return QStringLiteral("Fact");
    case PhoneSlot::trailing: return QStringLiteral("Trailing");
    case PhoneSlot::hidden: return QStringLiteral("Hidden");
    }
    return {};
}

QString ElegantFoldedLine::factsText() const
{
    QStringList texts;
    for (const Run& run : runs)
        texts << run.text;
    return texts.join(kPageTableJoin);
}

ElegantPageTable::ElegantPageTable(ElegantPageTableParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , frame_(new PageTableFrame(this))
    , rowsLayout_(new QVBoxLayout(frame_))
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->addWidget(frame_);
    outer->addStretch(1);
    rowsLayout_->setContentsMargins(1, 1, 1, 1);
    rowsLayout_->setSpacing(0);
    folded_ = folds(this);
    rebuild();
    new HostWindowWatch(this, [this] { resolve(); });
}

void ElegantPageTable::setParams(ElegantPageTableParams params)
{
    params_ = std::move(params);
    folded_ = folds(this);
    rebuild();
}

bool ElegantPageTable::folds(const QWidget* context) { return !ResponsiveUtils::isExpanded(context); }

int ElegantPageTable::primaryColumn(const QList<ElegantPageTableColumn>& columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].slot == PhoneSlot::primary)
            return i;
    }
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].width && !columns[i].slot)
            return i;
    }
    return columns.isEmpty() ? -1 : 0;
}

QList<PhoneSlot> ElegantPageTable::resolvedSlots(const QList<ElegantPageTableColumn>& columns)
{
    const int primary = primaryColumn(columns);
    QList<PhoneSlot> phoneSlots;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].slot)
            phoneSlots << *columns[i].slot;
        else if (i == primary)
            phoneSlots << PhoneSlot::primary;
        else if (!columns[i].width)
            phoneSlots << PhoneSlot::secondary;
        else
            phoneSlots << PhoneSlot::trailing;
    }
    return phoneSlots;
}

ElegantFoldedLine ElegantPageTable::foldedLine(const QList<ElegantPageTableColumn>& columns, const ElegantPageTableRecord& record)
{
    ElegantFoldedLine line;
    const QList<PhoneSlot> phoneSlots = resolvedSlots(columns);
    const ElegantPageTableCell none;
    for (int i = 0; i < columns.size(); ++i) {
        const ElegantPageTableCell& cell = i < record.cells.size() ? record.cells[i] : none;
        const QString plain = (cell.hasView() ? cell.foldText : cell.text).value_or(QString()).trimmed();
        switch (phoneSlots[i]) {
        case PhoneSlot::hidden:
            break;
        case PhoneSlot::primary:
            line.title = plain;
            line.showsTitle = !(cell.hasView() && !cell.foldText);
            break;
        case PhoneSlot::secondary: {
            if (plain.isEmpty())
                break;
            const bool prefix = columns[i].prefixLabel.value_or(bool(columns[i].align & Qt::AlignRight));
            line.runs << ElegantFoldedLine::Run { prefix ? columns[i].title + QLatin1Char(' ') + plain : plain, cell.color, cell.weight };
            break;
        }
        case PhoneSlot::trailing:
            if (cell.hasView())
                line.trailing << ElegantFoldedLine::Trailing { i, true, {}, cell.color };
            else if (!plain.isEmpty())
                line.trailing << ElegantFoldedLine::Trailing { i, false, plain, cell.color };
            break;
        }
    }
    if (line.showsTitle && line.title.isEmpty())
        line.title = kPageTableDash;
    return line;
}

TextStyle ElegantPageTable::primaryStyle(const QWidget* context, bool editorial)
{
    if (editorial) {
        // The editorial row name: the serif face at 17 (drawn at 0.93 of it), line height 1.25.
        TextStyle style;
        style.family = AppFonts::serifFamily();
        style.size = 17 * 0.93;
        style.weight = 400;
        style.letterSpacing = 0.012 * style.size;
        style.height = 1.25;
        return style.withColor(AppTheme::txtPrimary(context));
    }
    return AppTheme::bodyMedium().withWeight(500).withColor(AppTheme::txtPrimary(context));
}

TextStyle ElegantPageTable::secondaryStyle(const QWidget* context)
{
    return AppTheme::weighted(context, AppTheme::bodySmall()).withColor(AppTheme::txtTertiary(context));
}

TextStyle ElegantPageTable::headerStyle(const QWidget* context)
{
    return AppTheme::labelSmall().withWeight(AppTheme::darkWeight(context, 600)).withLetterSpacing(0.4);
}

QList<QWidget*> ElegantPageTable::rowSurfaces() const
{
    QList<QWidget*> list;
    for (const auto& s : surfaces_) {
        if (s)
            list << s;
    }
    return list;
}

QWidget* ElegantPageTable::buildCellView(const ElegantPageTableCell* cell, int column)
{
    const bool primary = column == primaryColumn(params_.columns);
    const Qt::Alignment align = params_.columns[column].align;
    if (cell && cell->hasView())
        return cell->child();
    const ElegantPageTableCell c = cell ? *cell : ElegantPageTableCell {};
    const bool editorial = params_.editorial;
    auto style = [c, primary, editorial](const QWidget* ctx) {
        TextStyle s = c.style ? *c.style
                      : primary ? primaryStyle(ctx, editorial)
                                : AppTheme::weighted(ctx, AppTheme::bodySmall());
        if (c.weight)
            s = s.withWeight(*c.weight);
        return s;
    };
    if (c.isEmpty()) {
        auto* dash = new ElegantLineText(kPageTableDash, style,
                                         [](const QWidget* ctx) { return ColorMath::withAlpha(AppTheme::txtTertiary(ctx), 0.3); },
                                         align, false);
        dash->setObjectName(QStringLiteral("emptyCell"));
        return dash;
    }
    auto color = [c, primary](const QWidget* ctx) {
        if (c.color)
            return *c.color;
        if (c.style && c.style->color)
            return *c.style->color;
        return primary || c.style ? AppTheme::txtPrimary(ctx) : AppTheme::txtSecondary(ctx);
    };
    auto* text = new ElegantLineText(*c.text, style, color, align, true);
    text->setObjectName(QStringLiteral("cellText"));
    return text;
}

QWidget* ElegantPageTable::buildHeader(bool tappable)
{
    QList<ElegantColumnRule> rules;
    for (const auto& column : params_.columns)
        rules << (column.width ? ElegantColumnRule::fixed(*column.width, column.align) : ElegantColumnRule::flex(column.flex, column.align));
    auto* content = new QWidget;
    auto* layout = new ElegantColumnsLayout(rules, kColumnGutter, content);
    for (int i = 0; i < params_.columns.size(); ++i) {
        auto* title = new ElegantLineText(params_.columns[i].title.toUpper(), &ElegantPageTable::headerStyle,
                                          [](const QWidget* ctx) { return AppTheme::txtTertiary(ctx); },
                                          params_.columns[i].align, false);
        title->setObjectName(QStringLiteral("headerTitle"));
        layout->setCell(i, title);
    }
    if (tappable)
        layout->setTrailing(nullptr, 0, kHeaderTrailing);
    return content;
}

QWidget* ElegantPageTable::buildDesktopRow(const ElegantPageTableRecord& record, bool tappable)
{
    QList<ElegantColumnRule> rules;
    for (const auto& column : params_.columns)
        rules << (column.width ? ElegantColumnRule::fixed(*column.width, column.align) : ElegantColumnRule::flex(column.flex, column.align));
    const int primary = primaryColumn(params_.columns);
    auto* content = new QWidget;
    auto* layout = new ElegantColumnsLayout(rules, kColumnGutter, content);
    for (int i = 0; i < params_.columns.size(); ++i) {
        QWidget* view = buildCellView(i < record.cells.size() ? &record.cells[i] : nullptr, i);
        if (i == primary && record.leading) {
            auto* line = new QWidget;
            line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(OrloSpacing::kMd);
            h->addWidget(record.leading());
            h->addWidget(view, 1);
            view = line;
        }
        layout->setCell(i, view);
    }
    if (tappable)
        layout->setTrailing(pageTableChevron(static_cast<bool>(record.onTap)), 8, kChevronSize);
    return content;
}

QWidget* ElegantPageTable::buildFoldedRow(const ElegantPageTableRecord& record)
{
    const ElegantFoldedLine line = foldedLine(params_.columns, record);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (record.leading) {
        row->addWidget(record.leading(), 0, Qt::AlignVCenter);
        row->addSpacing(OrloSpacing::kMd);
    }
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (line.showsTitle) {
        const bool editorial = params_.editorial;
        auto* title = new ElegantLineText(line.title, [editorial](const QWidget* ctx) { return primaryStyle(ctx, editorial); },
                                          [](const QWidget* ctx) { return AppTheme::txtPrimary(ctx); });
        title->setObjectName(QStringLiteral("foldedTitle"));
        stack->addWidget(title);
    }
    if (!line.runs.isEmpty()) {
        if (line.showsTitle)
            stack->addSpacing(OrloSpacing::kXxs);
        stack->addWidget(new PageTableFoldedFacts(line.runs));
    }
    row->addWidget(column, 1, Qt::AlignVCenter);
    for (const auto& item : line.trailing) {
        row->addSpacing(OrloSpacing::kMd);
        QWidget* view = nullptr;
        if (item.isView) {
            view = record.cells[item.column].child();
        } else {
            const std::optional<QColor> color = item.color;
            auto* text = new ElegantLineText(item.text, [](const QWidget*) { return AppTheme::labelSmall(); },
                                             [color](const QWidget* ctx) { return color.value_or(AppTheme::txtTertiary(ctx)); });
            text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            text->setObjectName(QStringLiteral("foldedTrailing"));
            view = text;
        }
        row->addWidget(view, 0, Qt::AlignVCenter);
    }
    if (record.onTap) {
        row->addSpacing(OrloSpacing::kSm);
        row->addWidget(pageTableChevron(true), 0, Qt::AlignVCenter);
    }
    return content;
}

void ElegantPageTable::rebuild()
{
    // Old rows leave at once but are deleted later: a row's own tap may be what asked for the rebuild.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    surfaces_.clear();
    hasHeader_ = false;

    struct Built {
        QWidget* child;
        QString key;
        std::function<void()> onTap;
        QMargins padding;
    };
    QList<Built> rows;
    if (params_.rows) {
        for (const auto& row : *params_.rows)
            rows << Built { row.child ? row.child() : new QWidget, row.key, row.onTap, row.padding };
    } else if (!params_.records.isEmpty()) {
        if (folded_) {
            constexpr int kFoldedRowPadding = 14;
            for (const auto& record : params_.records)
                rows << Built { buildFoldedRow(record), {}, record.onTap, QMargins(OrloSpacing::kLg, kFoldedRowPadding, OrloSpacing::kLg, kFoldedRowPadding) };
        } else {
            const bool tappable = std::any_of(params_.records.begin(), params_.records.end(),
                                              [](const ElegantPageTableRecord& r) { return static_cast<bool>(r.onTap); });
            rows << Built { buildHeader(tappable), QStringLiteral("header"), {}, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg) };
            hasHeader_ = true;
            for (const auto& record : params_.records)
                rows << Built { buildDesktopRow(record, tappable), {}, record.onTap, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg) };
        }
    }

    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (rows.isEmpty()) {
        // Nothing to show: no frame, no header, no size.
        frame_->hide();
        outer->setContentsMargins(0, 0, 0, 0);
        setMaximumSize(0, 0);
        updateGeometry();
        return;
    }
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    outer->setContentsMargins(params_.margin);
    frame_->show();
    const qreal inner = kFrameRadius - 1;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto* ridge = new ElegantRidge(0, 0);
            ridge->setFixedHeight(2);
            rowsLayout_->addWidget(ridge);
        }
        auto* surface = new ElegantInkSurface;
        surface->setChild(rows[i].child, rows[i].padding);
        surface->setOnTap(rows[i].onTap);
        surface->setCornerRadii(i == 0 ? inner : 0, i == rows.size() - 1 ? inner : 0);
        if (!rows[i].key.isEmpty())
            surface->setObjectName(rows[i].key);
        rowsLayout_->addWidget(surface);
        surfaces_ << surface;
    }
    updateGeometry();
}

void ElegantPageTable::resolve()
{
    const bool now = folds(this);
    if (now == folded_)
        return;
    folded_ = now;
    // Ready-made rows do not depend on the width class.
    if (!params_.rows)
        rebuild();
}
