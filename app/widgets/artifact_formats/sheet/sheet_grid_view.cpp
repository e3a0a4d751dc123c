#include "widgets/artifact_formats/sheet/sheet_grid_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr char16_t kSheetGridSortUp = 0xE04A;   // arrow-up
constexpr char16_t kSheetGridSortDown = 0xE042; // arrow-down
constexpr qreal kSheetGridSortGlyph = 12;
constexpr int kSheetGridRowNumberWidth = 76;

QColor sheetGridAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

const SheetGridLook* sheetGridLookOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* grid = qobject_cast<const SheetGridView*>(w))
            return &grid->look();
    }
    return nullptr;
}

} // namespace

SheetGridLook SheetGridLook::of(const QWidget* context, bool editable)
{
    SheetGridLook look;
    look.editable = editable;
    look.canvas = AppTheme::documentCanvas(context);
    look.rowTint = AppTheme::color(context, OrloColor::sheetRowTint);
    const QColor primary = AppTheme::txtPrimary(context);
    look.gridLine = AppTheme::documentGridLine(context);
    look.currentRow = editable ? sheetGridAlpha(primary, 0.05) : QColor(Qt::transparent);
    look.activeBorder = editable ? sheetGridAlpha(primary, 0.40) : look.gridLine;
    look.selection = AppTheme::selectedTint(context);
    look.headerInk = AppTheme::txtSecondary(context);
    look.cellInk = primary;
    look.quietInk = AppTheme::txtTertiary(context);
    look.headerStyle = AppTheme::plainText(12, 600).withLetterSpacing(0.4);
    look.cellStyle = AppTheme::plainText(14, 400, 1.3);
    return look;
}

// ---- headers

SheetHeaderView::SheetHeaderView(Qt::Orientation orientation, bool editable, QWidget* parent)
    : QHeaderView(orientation, parent)
    , editable_(editable)
{
    setHighlightSections(false);
    setTextElideMode(Qt::ElideRight);
}

void SheetHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const SheetGridLook* look = sheetGridLookOf(this);
    if (!look || !rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, look->canvas);
    painter->setPen(look->gridLine);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    if (orientation() == Qt::Vertical) {
        painter->setFont(look->cellStyle.withSize(12).font());
        painter->setPen(look->quietInk);
        painter->drawText(rect, Qt::AlignCenter, text);
    } else {
        QRect box = rect.adjusted(SheetGridLook::kCellPadX, 0, -SheetGridLook::kCellPadX, 0);
        if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
            const QRectF glyph(box.right() - kSheetGridSortGlyph, box.top(), kSheetGridSortGlyph, box.height());
            AppIcons::paintGlyph(*painter, glyph,
                                 QChar(sortIndicatorOrder() == Qt::AscendingOrder ? kSheetGridSortUp : kSheetGridSortDown),
                                 kSheetGridSortGlyph, look->headerInk);
            box.setRight(box.right() - int(kSheetGridSortGlyph) - 4);
        }
        const QFont font = look->headerStyle.font();
        painter->setFont(font);
        painter->setPen(look->headerInk);
        painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
    }
    painter->restore();
}

void SheetHeaderView::mousePressEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        if (section >= 0)
            emit sectionTapped(section, mapTo(window(), event->position().toPoint()), Qt::RightButton);
        event->accept();
        return;
    }
    pressed_ = section;
    QHeaderView::mousePressEvent(event);
}

void SheetHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressed_;
    const int visualBefore = pressed >= 0 ? visualIndex(pressed) : -1;
    QHeaderView::mouseReleaseEvent(event);
    pressed_ = -1;
    if (pressed < 0 || event->button() != Qt::LeftButton)
        return;
    // A drag that moved the section is not a tap (the move handler may already have put it back).
    if (visualIndex(pressed) != visualBefore || logicalIndexAt(event->position().toPoint()) != pressed)
        return;
    emit sectionTapped(pressed, mapTo(window(), event->position().toPoint()), Qt::LeftButton);
}

// ---- cells

SheetCellDelegate::SheetCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const SheetGridView*>(option.widget);
    if (!view)
        return QStyledItemDelegate::paint(painter, option, index);
    const SheetGridLook& look = view->look();
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, index.row() % 2 == 1 ? look.rowTint : look.canvas);
    const QModelIndex current = view->currentIndex();
    if (look.editable && current.isValid() && current.row() == index.row())
        painter->fillRect(rect, look.currentRow);
    if (look.editable && (option.state & QStyle::State_Selected) && current != index)
        painter->fillRect(rect, look.selection);
    painter->setPen(look.gridLine);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QFont font = look.cellStyle.font();
        const QRect box = rect.adjusted(SheetGridLook::kCellPadX, SheetGridLook::kCellPadY, -SheetGridLook::kCellPadX,
                                        -SheetGridLook::kCellPadY);
        QString line = text;
        line.replace(u'\n', u' ');
        painter->setFont(font);
        painter->setPen(look.cellInk);
        painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(line, Qt::ElideRight, box.width()));
    }
    if (look.editable && current == index) {
        painter->setPen(QPen(look.activeBorder, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QWidget* SheetCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    auto* editor = new QLineEdit(parent);
    editor_ = editor;
    editor->setObjectName(QStringLiteral("SheetCellEditor"));
    editor->setFrame(false);
    editor->setTextMargins(0, 0, 0, 0);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setAccessibleName(QStringLiteral("Cell"));
    if (const SheetGridLook* look = sheetGridLookOf(parent)) {
        editor->setFont(look->cellStyle.font());
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, look->canvas);
        palette.setColor(QPalette::Text, look->cellInk);
        palette.setColor(QPalette::Highlight, AppTheme::textSelection(parent));
        palette.setColor(QPalette::HighlightedText, look->cellInk);
        editor->setPalette(palette);
    }
    const QPersistentModelIndex place(index);
    connect(editor, &QLineEdit::textChanged, this, [this, place](const QString& text) {
        if (place.isValid())
            emit liveTextChanged(place, text);
    });
    return editor;
}

void SheetCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    editor->setGeometry(option.rect.adjusted(SheetGridLook::kCellPadX - 2, 1, -1, -1));
}

bool SheetCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit returnCommitted();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// ---- the grid

SheetGridView::SheetGridView(bool editable, QWidget* parent)
    : QTableView(parent)
    , editable_(editable)
    , columns_(new SheetHeaderView(Qt::Horizontal, editable, this))
    , rows_(new SheetHeaderView(Qt::Vertical, editable, this))
    , delegate_(new SheetCellDelegate(this))
{
    setObjectName(QStringLiteral("SheetGrid"));
    setHorizontalHeader(columns_);
    setVerticalHeader(rows_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(editable ? QAbstractItemView::ContiguousSelection : QAbstractItemView::NoSelection);
    setEditTriggers(editable ? (QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                                | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed
                                | QAbstractItemView::EditKeyPressed)
                             : QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    columns_->setDefaultSectionSize(SheetGridLook::kColumnWidth);
    columns_->setMinimumSectionSize(48);
    columns_->setFixedHeight(SheetGridLook::kHeaderHeight);
    columns_->setSectionResizeMode(QHeaderView::Interactive);
    columns_->setSectionsMovable(false);
    rows_->setDefaultSectionSize(SheetGridLook::kRowHeight);
    rows_->setMinimumSectionSize(SheetGridLook::kRowHeight);
    rows_->setSectionResizeMode(QHeaderView::Fixed);
    setAccessibleName(editable ? QStringLiteral("Spreadsheet") : QStringLiteral("Worksheet"));
    connect(delegate_, &SheetCellDelegate::liveTextChanged, this, &SheetGridView::liveTextChanged);
    connect(delegate_, &SheetCellDelegate::returnCommitted, this, [this] {
        const QModelIndex current = currentIndex();
        const QModelIndex below = current.sibling(current.row() + 1, current.column());
        if (below.isValid())
            setCurrentIndex(below);
    });
    // The table's corner over the row numbers paints as the rest of the header row.
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
    tooltip_ = new ElegantDelayedTooltip(viewport(), [this](QPoint position) { return tooltipTextAt(position); },
                                         SheetGridLook::kTooltipDelayMs);
    refreshLook();
}

SheetGridView::~SheetGridView() = default;

QWidget* SheetGridView::openEditor() const
{
    return isEditing() ? delegate_->currentEditor() : nullptr;
}

QString SheetGridView::tooltipTextAt(QPoint viewportPosition) const
{
    const QModelIndex index = indexAt(viewportPosition);
    if (!index.isValid() || (isEditing() && index == currentIndex()))
        return {};
    return index.data(Qt::DisplayRole).toString();
}

void SheetGridView::refreshLook()
{
    look_ = SheetGridLook::of(this, editable_);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, look_.canvas);
    palette.setColor(QPalette::Window, look_.canvas);
    palette.setColor(QPalette::AlternateBase, look_.rowTint);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
    const QFont cellFont = look_.cellStyle.font();
    setFont(cellFont);
    if (editable_)
        rows_->setFixedWidth(kSheetGridRowNumberWidth);
    rows_->setVisible(editable_);
}

bool SheetGridView::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ThemeChange)
        refreshLook();
    return QTableView::event(event);
}

void SheetGridView::paintEvent(QPaintEvent* event)
{
    const SheetGridLook now = SheetGridLook::of(this, editable_);
    if (now.canvas != look_.canvas || now.cellInk != look_.cellInk)
        refreshLook();
    QTableView::paintEvent(event);
}

bool SheetGridView::eventFilter(QObject* watched, QEvent* event)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && corner->parentWidget() == this && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        painter.fillRect(corner->rect(), look_.canvas);
        painter.setPen(look_.gridLine);
        painter.drawLine(corner->rect().bottomLeft(), corner->rect().bottomRight());
        painter.drawLine(corner->rect().topRight(), corner->rect().bottomRight());
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void SheetGridView::keyPressEvent(QKeyEvent* event)
{
    if (editable_ && !isEditing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && currentIndex().isValid()) {
        edit(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
