#include "theme/ui/elegant/lists/sortable_table.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/lists/page_table_parts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kSortGlyphSize = 14;
constexpr qreal kSortGlyphGap = OrloSpacing::kXs;

// Header cells are column headers for assistive technology, named by their title.
class SortableHeaderAccessible : public QAccessibleWidget {
public:
    explicit SortableHeaderAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ColumnHeader)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<ElegantTableHeaderCell*>(widget())->title();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return static_cast<ElegantTableHeaderCell*>(widget())->isSortable() ? QStringList { pressAction() } : QStringList {};
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            QMetaObject::invokeMethod(widget(), "activate");
    }
};

QAccessibleInterface* sortableAccessibleFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("ElegantTableHeaderCell") || !object || !object->isWidgetType())
        return nullptr;
    return new SortableHeaderAccessible(static_cast<QWidget*>(object));
}

void sortableInstallAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(sortableAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

ElegantColumnRule sortableRule(const ElegantTableShape::Column& column)
{
    if (std::holds_alternative<ElegantColumnSizeContent>(column.size))
        return ElegantColumnRule::content(column.alignment);
    if (const auto* fixed = std::get_if<ElegantColumnSizeFixed>(&column.size))
        return ElegantColumnRule::fixed(fixed->width, column.alignment);
    return ElegantColumnRule::flex(std::max(1, std::get<ElegantColumnSizeFlex>(column.size).flex), column.alignment);
}

} // namespace

QString toWire(ElegantSortDirection direction)
{
    return direction == ElegantSortDirection::ascending ? QStringLiteral("ascending") : QStringLiteral("descending");
}

QString label(ElegantSortDirection direction)
{
    return direction == ElegantSortDirection::ascending ? QStringLiteral("Ascending") : QStringLiteral("Descending");
}

std::optional<ElegantTableSort> elegantNextSort(const std::optional<ElegantTableSort>& current, int column)
{
    const std::optional<ElegantSortDirection> now =
        current && current->columnIndex == column ? std::optional(current->direction) : std::nullopt;
    if (!now)
        return ElegantTableSort { column, ElegantSortDirection::descending };
    if (*now == ElegantSortDirection::descending)
        return ElegantTableSort { column, ElegantSortDirection::ascending };
    return std::nullopt;
}

// --- ElegantTableHeaderCell ---

ElegantTableHeaderCell::ElegantTableHeaderCell(QString title, Qt::Alignment alignment,
                                               std::optional<ElegantSortDirection> direction,
                                               std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , title_(std::move(title))
    , alignment_(alignment)
    , direction_(direction)
    , onTap_(std::move(onTap))
{
    sortableInstallAccessible();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title_);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        updateGeometry();
        update();
    });
}

TextStyle ElegantTableHeaderCell::titleStyle(const QWidget*)
{
    return AppTheme::bodySmall().withWeight(600);
}

qreal ElegantTableHeaderCell::groupWidth() const
{
    const qreal glyph = direction_ ? kSortGlyphGap + kSortGlyphSize : 0;
    const qreal text = std::min<qreal>(FigureText::width(titleStyle(this), title_), std::max<qreal>(0, width() - glyph));
    return text + glyph;
}

QRectF ElegantTableHeaderCell::titleRect() const
{
    const qreal glyph = direction_ ? kSortGlyphGap + kSortGlyphSize : 0;
    const qreal group = groupWidth();
    qreal x = 0;
    if (alignment_ & Qt::AlignRight)
        x = width() - group;
    else if (alignment_ & Qt::AlignHCenter)
        x = (width() - group) / 2;
    return QRectF(x, 0, group - glyph, height());
}

QRectF ElegantTableHeaderCell::glyphRect() const
{
    if (!direction_)
        return {};
    const QRectF t = titleRect();
    return QRectF(t.right() + kSortGlyphGap, (height() - kSortGlyphSize) / 2, kSortGlyphSize, kSortGlyphSize);
}

QSize ElegantTableHeaderCell::sizeHint() const
{
    const TextStyle s = titleStyle(this);
    const qreal glyph = direction_ ? kSortGlyphGap + kSortGlyphSize : 0;
    return { int(std::ceil(FigureText::width(s, title_) + glyph)),
             int(std::ceil(std::max<qreal>(FigureText::lineHeight(s), kSortGlyphSize))) };
}

QSize ElegantTableHeaderCell::minimumSizeHint() const { return { 0, sizeHint().height() }; }

void ElegantTableHeaderCell::activate()
{
    if (onTap_) {
        const auto tap = onTap_;
        tap();
    }
}

void ElegantTableHeaderCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TextStyle s = titleStyle(this);
    const QRectF t = titleRect();
    FigureText::paint(painter, t, s, AppTheme::txtSecondary(this), { FigureText::elided(s, title_, t.width() + 0.5) });
    if (direction_) {
        const QChar glyph(*direction_ == ElegantSortDirection::ascending ? kAscendingGlyph : kDescendingGlyph);
        AppIcons::paintGlyph(painter, glyphRect(), glyph, kSortGlyphSize, AppTheme::accent());
    }
}

// --- ElegantTableBase ---

ElegantTableBase::ElegantTableBase(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ElegantCardParams params;
    params.padding = QMargins();
    params.elevation = ElegantElevation::standard;
    params.radius = kRadius;
    card_ = new ElegantCard(params);
    auto* body = new QWidget;
    stack_ = new QVBoxLayout(body);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    card_->setChild(body);
    outer->addWidget(card_);
    outer->addStretch(1);
}

void ElegantTableBase::setShape(ElegantTableShape shape)
{
    shape_ = std::move(shape);
    rebuild();
}

void ElegantTableBase::tapHeader(int column)
{
    if (column < 0 || column >= shape_.columns.size() || !shape_.columns[column].sortable)
        return;
    const std::optional<ElegantTableSort> next = elegantNextSort(shape_.sort, column);
    if (shape_.onSortChanged) {
        const auto report = shape_.onSortChanged;
        report(next);
    }
}

qreal ElegantTableBase::contentWidth(int column) const
{
    qreal widest = 0;
    auto measure = [&](ElegantInkSurface* surface) {
        if (!surface || !surface->child())
            return;
        if (auto* layout = qobject_cast<ElegantColumnsLayout*>(surface->child()->layout()))
            widest = std::max(widest, layout->naturalWidth(column));
    };
    measure(header_);
    for (ElegantInkSurface* row : rows_)
        measure(row);
    return widest;
}

void ElegantTableBase::rebuild()
{
    // The old body leaves at once and is deleted later: a tap inside it may be what asked for the rebuild.
    while (QLayoutItem* item = stack_->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    header_ = nullptr;
    headerCells_.clear();
    rows_.clear();
    empty_ = nullptr;

    QList<ElegantColumnRule> rules;
    for (const auto& column : shape_.columns)
        rules << sortableRule(column);
    const QPointer<ElegantTableBase> self(this);
    auto widths = [self](int column) { return self ? self->contentWidth(column) : 0.0; };

    // Header: a tinted strip, rounded at the top corners only.
    auto* headerContent = new QWidget;
    auto* headerLayout = new ElegantColumnsLayout(rules, kGap, headerContent);
    headerLayout->setContentWidths(widths);
    for (int i = 0; i < shape_.columns.size(); ++i) {
        const auto& column = shape_.columns[i];
        const std::optional<ElegantSortDirection> direction =
            shape_.sort && shape_.sort->columnIndex == i ? std::optional(shape_.sort->direction) : std::nullopt;
        std::function<void()> onTap;
        if (column.sortable)
            onTap = [self, i] {
                if (self)
                    self->tapHeader(i);
            };
        auto* cell = new ElegantTableHeaderCell(column.title, column.alignment, direction, onTap);
        headerLayout->setCell(i, cell);
        headerCells_ << cell;
    }
    header_ = new ElegantInkSurface;
    header_->setObjectName(QStringLiteral("tableHeader"));
    header_->setChild(headerContent, QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd));
    header_->setCornerRadii(kRadius, 0);
    header_->setBaseFill([](const QWidget* c, bool) { return std::optional(AppTheme::subtleOverlay(c, 0.04)); });
    stack_->addWidget(header_);

    if (shape_.rowCount == 0) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kXxl, OrloSpacing::kLg, OrloSpacing::kXxl);
        auto* line = new ElegantLineText(QStringLiteral("Nothing to show yet."), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                         [](const QWidget* context) { return AppTheme::color(context, OrloColor::neutralInk); }, Qt::AlignHCenter);
        line->setObjectName(QStringLiteral("emptyLine"));
        layout->addWidget(line);
        stack_->addWidget(box);
        empty_ = line;
    }
    for (int r = 0; r < shape_.rowCount; ++r) {
        auto* content = new QWidget;
        auto* layout = new ElegantColumnsLayout(rules, kGap, content);
        layout->setContentWidths(widths);
        for (int c = 0; c < shape_.columns.size(); ++c)
            layout->setCell(c, shape_.cell ? shape_.cell(this, r, c) : nullptr);
        auto* row = new ElegantInkSurface;
        row->setChild(content, QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd));
        row->setHoverWash(std::nullopt);
        const bool striped = r % 2 == 1;
        row->setBaseFill([striped](const QWidget* c, bool hovered) -> std::optional<QColor> {
            if (hovered)
                return AppTheme::subtleOverlay(c, 0.05);
            if (striped)
                return ColorMath::withAlpha(AppTheme::color(c, OrloColor::shadowInk), 0.025);
            return std::nullopt;
        });
        row->setOnTap([self, r] {
            if (self && self->shape_.onRowTap) {
                const auto tap = self->shape_.onRowTap;
                tap(r);
            }
        });
        row->setAccessibleName(shape_.rowLabel ? shape_.rowLabel(r) : QString());
        row->setCornerRadii(0, r == shape_.rowCount - 1 ? kRadius : 0);
        stack_->addWidget(row);
        rows_ << row;
    }
    updateGeometry();
}
