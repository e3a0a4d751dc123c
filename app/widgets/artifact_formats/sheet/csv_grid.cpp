#include "widgets/artifact_formats/sheet/csv_grid.h"

#include "services/artifact_panel/csv_buffer.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/artifact_formats/sheet/csv_grid_model.h"
#include "widgets/artifact_formats/sheet/sheet_grid_view.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <QCoroTask>

#include <algorithm>

namespace {

constexpr char16_t kCsvGridInsertGlyph = 0xE13D;    // plus
constexpr char16_t kCsvGridDuplicateGlyph = 0xE3FD; // copy-plus
constexpr char16_t kCsvGridDeleteGlyph = 0xE18D;    // trash-2
constexpr char16_t kCsvGridRenameGlyph = 0xE1F9;    // pencil
constexpr char16_t kCsvGridLeftGlyph = 0xE048;      // arrow-left
constexpr char16_t kCsvGridRightGlyph = 0xE049;     // arrow-right
constexpr char16_t kCsvGridCopyGlyph = 0xE09E;      // copy
constexpr char16_t kCsvGridPasteGlyph = 0xE3E8;     // clipboard-paste
constexpr char16_t kCsvGridFitGlyph = 0xE099;       // columns-3
constexpr char16_t kCsvGridFilterGlyph = 0xE0DC;    // filter
constexpr int kCsvGridNameBoxWidth = 60;
constexpr int kCsvGridNameBoxHeight = 24;
constexpr qreal kCsvGridToolIcon = 20;

// The toolbar: a rule along its bottom edge.
class CsvGridToolbar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::documentCanvas(this));
        painter.setPen(AppTheme::documentGridLine(this));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// The toolbar's hint: one line at the right end, cut with an ellipsis when the bar is narrow.
class CsvGridHint : public QWidget {
public:
    CsvGridHint(QString text, QWidget* parent)
        : QWidget(parent)
        , text_(std::move(text))
    {
        setObjectName(QStringLiteral("CsvGridHint"));
        setAccessibleName(text_);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFont font = AppTheme::plainText(12, 400).font();
        painter.setFont(font);
        painter.setPen(AppTheme::txtTertiary(this));
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, QFontMetrics(font).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
};

// One column letter: a click, a key or a secondary click opens the column menu.
class SheetColumnLetter : public PressableWidget {
public:
    SheetColumnLetter(int column, std::function<void(int, QPoint)> onOpen, QWidget* parent)
        : PressableWidget(parent)
        , column_(column)
        , onOpen_(std::move(onOpen))
    {
        setText(CsvGrid::columnLetter(column));
        setAccessibleName(QStringLiteral("Column %1").arg(text()));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override
    {
        const QPoint at = pointer_.value_or(mapTo(window(), QPoint(0, height())));
        pointer_.reset();
        if (onOpen_)
            onOpen_(column_, at);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            pointer_ = mapTo(window(), event->position().toPoint());
            trigger();
            event->accept();
            return;
        }
        PressableWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        pointer_ = mapTo(window(), event->position().toPoint());
        PressableWidget::mouseReleaseEvent(event);
        pointer_.reset();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::documentCanvas(this));
        paintPressWash(painter, 0);
        painter.setPen(AppTheme::documentGridLine(this));
        painter.drawLine(width() - 1, 0, width() - 1, height());
        painter.drawLine(0, height() - 1, width(), height() - 1);
        painter.setFont(AppTheme::plainText(12, 600).withLetterSpacing(0.4).font());
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(rect(), Qt::AlignCenter, text());
        PressableWidget::paintEvent(event);
    }

private:
    int column_;
    std::function<void(int, QPoint)> onOpen_;
    std::optional<QPoint> pointer_;
};

// A one-field question: the text typed (trimmed), or none when cancelled.
QCoro::Task<std::optional<QString>> csvGridAsk(QWidget* context, QString title, QString label, QString initial,
                                               QString confirmLabel)
{
    ElegantTextFieldParams params;
    params.label = label;
    params.initialValue = initial;
    params.autofocus = true;
    auto* field = new ElegantTextField(params);
    field->setObjectName(QStringLiteral("CsvGridQuestionField"));
    auto typed = std::make_shared<QString>(initial);
    const QPointer<ElegantTextField> guard(field);
    // Enter in the field answers as the confirm button does.
    if (auto* editor = qobject_cast<QLineEdit*>(field->editor())) {
        QObject::connect(editor, &QLineEdit::textChanged, editor, [typed](const QString& text) { *typed = text; });
        QObject::connect(editor, &QLineEdit::returnPressed, editor, [guard] {
            if (guard)
                OverlayHost::close(guard, true);
        });
        editor->selectAll();
    }
    ElegantConfirmOptions options;
    options.bodyWidget = field;
    const std::optional<bool> answer = co_await showElegantConfirm(confirmLabel, context, title, options);
    if (!answer || !*answer)
        co_return std::nullopt;
    co_return typed->trimmed();
}

} // namespace

// ---- letters

SheetLetterStrip::SheetLetterStrip(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(SheetGridLook::kHeaderHeight);
}

QSize SheetLetterStrip::sizeHint() const { return { 0, SheetGridLook::kHeaderHeight }; }

void SheetLetterStrip::follow(SheetGridView* grid, std::function<void(int, QPoint)> onLetter)
{
    for (const auto& link : std::as_const(links_))
        disconnect(link);
    links_.clear();
    qDeleteAll(letters_);
    letters_.clear();
    grid_ = grid;
    onLetter_ = std::move(onLetter);
    if (!grid)
        return;
    const int count = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto* letter = new SheetColumnLetter(i, onLetter_, this);
        letter->show();
        letters_.append(letter);
    }
    QHeaderView* header = grid->horizontalHeader();
    links_.append(connect(header, &QHeaderView::sectionResized, this, &SheetLetterStrip::sync));
    links_.append(connect(header, &QHeaderView::geometriesChanged, this, &SheetLetterStrip::sync));
    links_.append(connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SheetLetterStrip::sync));
    sync();
}

QWidget* SheetLetterStrip::letter(int column) const { return column >= 0 && column < letters_.size() ? letters_[column] : nullptr; }

void SheetLetterStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sync();
}

void SheetLetterStrip::sync()
{
    if (!grid_)
        return;
    QHeaderView* header = grid_->horizontalHeader();
    // The header and the strip are not inside one another: both are placed through their window.
    const int origin = header->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int first = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
    for (int i = 0; i < letters_.size(); ++i) {
        const int left = origin + header->sectionViewportPosition(i);
        const int width = header->sectionSize(i);
        QWidget* letter = letters_[i];
        // Letters scrolled under the first box are cut at its edge.
        const int visibleLeft = std::max(left, first);
        const int visibleWidth = left + width - visibleLeft;
        letter->setVisible(visibleWidth > 0 && !header->isSectionHidden(i));
        letter->setGeometry(visibleLeft, 0, std::max(0, visibleWidth), height());
    }
    update();
}

void SheetLetterStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::documentCanvas(this));
    painter.setPen(AppTheme::documentGridLine(this));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (grid_ && grid_->verticalHeader()->isVisible()) {
        const int first = grid_->verticalHeader()->width();
        painter.drawLine(first - 1, 0, first - 1, height());
    }
}

// ---- the editor

CsvGrid::CsvGrid(std::shared_ptr<CsvBuffer> buffer, QWidget* parent)
    : QWidget(parent)
    , buffer_(std::move(buffer))
{
    setObjectName(QStringLiteral("CsvGrid"));
    setAutoFillBackground(false);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(buildToolbar());
    letters_ = new SheetLetterStrip(this);
    column_->addWidget(letters_);
    rebuildGrid();
}

CsvGrid::~CsvGrid()
{
    dismissMenu();
}

SheetGridView* CsvGrid::grid() const { return grid_.data(); }
CsvGridModel* CsvGrid::model() const { return model_.data(); }
ElegantPopupMenu* CsvGrid::openMenu() const { return menu_.data(); }

QString CsvGrid::columnLetter(int index)
{
    QString letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QPoint CsvGrid::menuOrigin(QPoint pointer, QSize window, int items)
{
    int left = pointer.x();
    if (left + kMenuWidth > window.width() - kMenuInset)
        left = window.width() - kMenuInset - kMenuWidth;
    left = std::max(kMenuInset, left);
    const int height = kMenuItemHeight * items + 16;
    int top = pointer.y();
    if (top + height > window.height() - kMenuInset)
        top = window.height() - kMenuInset - height;
    top = std::max(kMenuInset, top);
    return { left, top };
}

QWidget* CsvGrid::buildToolbar()
{
    auto* bar = new CsvGridToolbar(this);
    bar->setObjectName(QStringLiteral("CsvGridToolbar"));
    bar->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(OrloSpacing::kSm, 0, OrloSpacing::kSm, 1);
    row->setSpacing(0);

    nameBox_ = new QLabel(QStringLiteral("—"), bar);
    nameBox_->setObjectName(QStringLiteral("CsvGridNameBox"));
    nameBox_->setFixedSize(kCsvGridNameBoxWidth, kCsvGridNameBoxHeight);
    nameBox_->setAlignment(Qt::AlignCenter);
    nameBox_->setFont(AppTheme::plainText(12, 600).font());
    nameBox_->setAccessibleName(QStringLiteral("Current cell"));
    row->addWidget(nameBox_);
    row->addWidget(new PanelChromeDivider(bar));

    const auto add = [this, bar, row](const QString& tip, char16_t glyph, std::function<void()> action) {
        auto* button = new PanelIconButton({ tip, glyph, std::move(action), std::nullopt, kCsvGridToolIcon }, bar);
        toolButtons_.append(button);
        row->addWidget(button);
    };
    add(QStringLiteral("Insert row below"), kCsvGridInsertGlyph, [this] { insertRowBelowCurrent(); });
    add(QStringLiteral("Duplicate row"), kCsvGridDuplicateGlyph, [this] { duplicateCurrentRow(); });
    add(QStringLiteral("Delete selected row(s)"), kCsvGridDeleteGlyph, [this] { deleteSelectedRows(); });
    row->addWidget(new PanelChromeDivider(bar));
    add(QStringLiteral("Insert column"), kCsvGridInsertGlyph, [this] { insertColumnAfterCurrent(); });
    add(QStringLiteral("Rename column"), kCsvGridRenameGlyph, [this] { renameCurrentColumn(); });
    add(QStringLiteral("Move column left"), kCsvGridLeftGlyph, [this] { moveCurrentColumn(-1); });
    add(QStringLiteral("Move column right"), kCsvGridRightGlyph, [this] { moveCurrentColumn(1); });
    add(QStringLiteral("Delete column"), kCsvGridDeleteGlyph, [this] { deleteCurrentColumn(); });

    auto* hint = new CsvGridHint(QStringLiteral("Click a column letter or right-click a row for actions"), bar);
    row->addSpacing(OrloSpacing::kSm);
    row->addWidget(hint, 1);

    QPalette palette = nameBox_->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
    nameBox_->setPalette(palette);
    return bar;
}

PanelIconButton* CsvGrid::toolButton(const QString& tooltip) const
{
    for (PanelIconButton* button : toolButtons_) {
        if (button->params().tooltip == tooltip)
            return button;
    }
    return nullptr;
}

void CsvGrid::rebuildGrid()
{
    dismissMenu();
    cellRef_.clear();
    nameBox_->setText(QStringLiteral("—"));
    if (grid_) {
        grid_->hide();
        grid_->deleteLater();
    }
    if (model_)
        model_->deleteLater();
    ++generation_;
    model_ = new CsvGridModel(buffer_, this);
    grid_ = new SheetGridView(true, this);
    grid_->setModel(model_);
    column_->addWidget(grid_, 1);
    wireGrid();
}

void CsvGrid::wireGrid()
{
    SheetGridView* grid = grid_;
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    grid->horizontalHeader()->setSectionsClickable(true);
    QHeaderView* rows = grid->verticalHeader();
    rows->setSectionsClickable(false);
    rows->setSectionsMovable(true);
    connect(rows, &QHeaderView::sectionMoved, this, &CsvGrid::onRowHeaderMoved);
    connect(grid->rowHeader(), &SheetHeaderView::sectionTapped, this, [this](int logical, QPoint at, Qt::MouseButton) {
        const int id = model_ ? model_->rowIdAt(logical) : -1;
        if (id >= 0)
            showRowMenu(id, at);
    });
    connect(grid->columnHeader(), &SheetHeaderView::sectionTapped, this, [this](int logical, QPoint at, Qt::MouseButton button) {
        if (button == Qt::RightButton)
            showNameMenu(logical, at);
    });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        if (!grid_)
            return;
        // A scroll area reports the position in its viewport.
        const QModelIndex index = grid_->indexAt(position);
        const int id = model_ ? model_->rowIdAt(index.row()) : -1;
        if (id >= 0)
            showRowMenu(id, grid_->viewport()->mapTo(window(), position));
    });
    connect(grid, &SheetGridView::liveTextChanged, this, [this](const QModelIndex& index, const QString& text) {
        if (model_ && index.model() == model_)
            buffer_->setCellById(model_->rowIdAt(index.row()), index.column(), text);
    });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &CsvGrid::onCurrentChanged);
    connect(model_, &QAbstractItemModel::rowsMoved, this, &CsvGrid::onCurrentChanged);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &CsvGrid::onCurrentChanged);
    letters_->follow(grid, [this](int column, QPoint at) { showColumnMenu(column, at); });
}

void CsvGrid::onCurrentChanged()
{
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    cellRef_ = current.isValid() ? columnLetter(current.column()) + QString::number(current.row() + 1) : QString();
    nameBox_->setText(cellRef_.isEmpty() ? QStringLiteral("—") : cellRef_);
    if (grid_)
        grid_->viewport()->update();
}

void CsvGrid::onRowHeaderMoved(int logical, int oldVisual, int newVisual)
{
    Q_UNUSED(logical);
    if (restoringHeader_ || !grid_)
        return;
    // The header's own move is undone; the model moves the row, so row numbers stay in grid order.
    restoringHeader_ = true;
    grid_->verticalHeader()->moveSection(newVisual, oldVisual);
    restoringHeader_ = false;
    model_->moveGridRow(oldVisual, newVisual);
    onRowsMoved();
}

void CsvGrid::onRowsMoved()
{
    if (!model_ || model_->hidesRows())
        return;
    const QList<int> ids = model_->shownIds();
    if (std::any_of(ids.begin(), ids.end(), [](int id) { return id < 0; }))
        return;
    buffer_->reorderRowsByIds(ids);
}

std::optional<int> CsvGrid::currentColumn() const
{
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    if (!current.isValid())
        return std::nullopt;
    return current.column();
}

std::optional<int> CsvGrid::currentRowId() const
{
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    const int id = current.isValid() && model_ ? model_->rowIdAt(current.row()) : -1;
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

QList<int> CsvGrid::selectedRowIds() const
{
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    if (!current.isValid() || !model_)
        return {};
    int top = current.row();
    int bottom = current.row();
    for (const QItemSelectionRange& range : grid_->selectionModel()->selection()) {
        if (range.top() <= current.row() && current.row() <= range.bottom()) {
            top = std::min(top, range.top());
            bottom = std::max(bottom, range.bottom());
        }
    }
    QList<int> ids;
    for (int row = top; row <= bottom; ++row) {
        const int id = model_->rowIdAt(row);
        if (id >= 0)
            ids.append(id);
    }
    return ids;
}

void CsvGrid::deleteRows(const QList<int>& ids)
{
    if (!model_ || ids.isEmpty())
        return;
    QList<int> shown;
    for (const int id : ids) {
        if (model_->gridRowOf(id) >= 0) {
            buffer_->deleteRowById(id);
            shown.append(id);
        }
    }
    model_->removeGridRows(shown);
    onCurrentChanged();
}

void CsvGrid::insertRowRelative(int rowId, bool below)
{
    const int at = buffer_->indexOfRowId(rowId);
    if (!model_ || at < 0)
        return;
    const CsvRow row = buffer_->insertRow(at + (below ? 1 : 0));
    const int gridRow = model_->gridRowOf(rowId);
    model_->insertGridRow(gridRow >= 0 ? gridRow + (below ? 1 : 0) : model_->rowCount(), row.id);
}

void CsvGrid::pasteRow(int rowId, bool below)
{
    const int at = buffer_->indexOfRowId(rowId);
    if (!model_ || !copiedRow_ || at < 0)
        return;
    const CsvRow row = buffer_->insertRow(at + (below ? 1 : 0), *copiedRow_);
    const int gridRow = model_->gridRowOf(rowId);
    model_->insertGridRow(gridRow >= 0 ? gridRow + (below ? 1 : 0) : model_->rowCount(), row.id);
}

void CsvGrid::insertNamedColumn(int position)
{
    buffer_->insertColumn(position, QStringLiteral("column_%1").arg(buffer_->columnCount() + 1));
    rebuildGrid();
}

void CsvGrid::moveColumnAt(int column, int step)
{
    const int target = column + step;
    if (column < 0 || column >= buffer_->columnCount() || target < 0 || target >= buffer_->columnCount())
        return;
    QList<int> order;
    for (int i = 0; i < buffer_->columnCount(); ++i)
        order.append(i);
    order.removeAt(column);
    order.insert(target, column);
    buffer_->reorderColumns(order);
    rebuildGrid();
}

void CsvGrid::pasteColumn(int column, bool after)
{
    if (!copiedColumn_)
        return;
    buffer_->insertColumn(after ? column + 1 : column, copiedColumn_->name + QStringLiteral(" (copy)"), copiedColumn_->cells);
    rebuildGrid();
}

void CsvGrid::renameColumnTo(int column, const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || column < 0 || column >= buffer_->columnCount())
        return;
    buffer_->renameColumn(column, name);
    rebuildGrid();
}

void CsvGrid::askRename(int column)
{
    if (column < 0 || column >= buffer_->columnCount())
        return;
    const QPointer<CsvGrid> self(this);
    const auto run = [](QPointer<CsvGrid> self, int column, QString current) -> QCoro::Task<> {
        const std::optional<QString> typed = co_await csvGridAsk(self, QStringLiteral("Rename column"),
                                                                 QStringLiteral("Column name"), current, QStringLiteral("Rename"));
        if (self && typed)
            self->renameColumnTo(column, *typed);
    };
    QCoro::connect(run(self, column, buffer_->headers()[column]), this, [] { });
}

void CsvGrid::askFilter(int column)
{
    const QPointer<CsvGrid> self(this);
    const auto run = [](QPointer<CsvGrid> self, int column) -> QCoro::Task<> {
        const std::optional<QString> typed = co_await csvGridAsk(self, QStringLiteral("Set filter"),
                                                                 QStringLiteral("Show rows containing"), QString(),
                                                                 QStringLiteral("Set filter"));
        if (self && typed)
            self->setFilter(column, *typed);
    };
    QCoro::connect(run(self, column), this, [] { });
}

void CsvGrid::setFilter(int column, const QString& text)
{
    if (model_)
        model_->setFilter(column, text);
    onCurrentChanged();
}

void CsvGrid::resetFilter()
{
    if (model_)
        model_->setFilter(std::nullopt);
    onCurrentChanged();
}

// ---- toolbar

void CsvGrid::insertRowBelowCurrent()
{
    if (const std::optional<int> id = currentRowId()) {
        insertRowRelative(*id, true);
        return;
    }
    if (!model_)
        return;
    const CsvRow row = buffer_->insertRow(buffer_->rowCount());
    model_->insertGridRow(model_->rowCount(), row.id);
}

void CsvGrid::duplicateCurrentRow()
{
    if (const std::optional<int> id = currentRowId())
        runRowAction(RowAction::duplicate, *id);
}

void CsvGrid::deleteSelectedRows() { deleteRows(selectedRowIds()); }

void CsvGrid::insertColumnAfterCurrent()
{
    const std::optional<int> column = currentColumn();
    insertNamedColumn(column ? *column + 1 : buffer_->columnCount());
}

void CsvGrid::renameCurrentColumn()
{
    if (const std::optional<int> column = currentColumn())
        askRename(*column);
}

void CsvGrid::moveCurrentColumn(int step)
{
    if (const std::optional<int> column = currentColumn())
        moveColumnAt(*column, step);
}

void CsvGrid::deleteCurrentColumn()
{
    if (const std::optional<int> column = currentColumn()) {
        buffer_->deleteColumn(*column);
        rebuildGrid();
    }
}

// ---- menus

void CsvGrid::runColumnAction(ColumnAction action, int column)
{
    switch (action) {
    case ColumnAction::insertLeft:
        insertNamedColumn(column);
        break;
    case ColumnAction::insertRight:
        insertNamedColumn(column + 1);
        break;
    case ColumnAction::moveLeft:
        moveColumnAt(column, -1);
        break;
    case ColumnAction::moveRight:
        moveColumnAt(column, 1);
        break;
    case ColumnAction::rename:
        askRename(column);
        break;
    case ColumnAction::copy:
        if (column >= 0 && column < buffer_->columnCount())
            copiedColumn_ = CopiedColumn { buffer_->headers()[column], buffer_->columnCells(column) };
        break;
    case ColumnAction::pasteBefore:
        pasteColumn(column, false);
        break;
    case ColumnAction::pasteAfter:
        pasteColumn(column, true);
        break;
    case ColumnAction::remove:
        // The buffer refuses the last column; the grid is made anew all the same.
        buffer_->deleteColumn(column);
        rebuildGrid();
        break;
    }
}

void CsvGrid::runRowAction(RowAction action, int rowId)
{
    switch (action) {
    case RowAction::insertAbove:
        insertRowRelative(rowId, false);
        break;
    case RowAction::insertBelow:
        insertRowRelative(rowId, true);
        break;
    case RowAction::duplicate: {
        if (!model_)
            return;
        const std::optional<CsvRow> copy = buffer_->duplicateRow(rowId);
        if (!copy)
            return;
        const int gridRow = model_->gridRowOf(rowId);
        model_->insertGridRow(gridRow >= 0 ? gridRow + 1 : model_->rowCount(), copy->id);
        break;
    }
    case RowAction::copy:
        if (const CsvRow* row = buffer_->rowById(rowId))
            copiedRow_ = row->cells;
        break;
    case RowAction::pasteAbove:
        pasteRow(rowId, false);
        break;
    case RowAction::pasteBelow:
        pasteRow(rowId, true);
        break;
    case RowAction::remove: {
        const QList<int> selected = selectedRowIds();
        deleteRows(selected.contains(rowId) ? selected : QList<int> { rowId });
        break;
    }
    }
}

void CsvGrid::showColumnMenu(int column, QPoint windowPosition)
{
    const bool copied = copiedColumn_.has_value();
    const QList<ColumnAction> actions { ColumnAction::insertLeft, ColumnAction::insertRight, ColumnAction::moveLeft,
                                        ColumnAction::moveRight, ColumnAction::rename, ColumnAction::copy,
                                        ColumnAction::pasteBefore, ColumnAction::pasteAfter, ColumnAction::remove };
    showMenuAt(windowPosition,
               { { QStringLiteral("Insert column left"), kCsvGridInsertGlyph },
                 { QStringLiteral("Insert column right"), kCsvGridInsertGlyph },
                 { QStringLiteral("Move column left"), kCsvGridLeftGlyph },
                 { QStringLiteral("Move column right"), kCsvGridRightGlyph },
                 { QStringLiteral("Rename column"), kCsvGridRenameGlyph },
                 { QStringLiteral("Copy column"), kCsvGridCopyGlyph },
                 { QStringLiteral("Paste column before"), kCsvGridPasteGlyph },
                 { QStringLiteral("Paste column after"), kCsvGridPasteGlyph },
                 { QStringLiteral("Delete column"), kCsvGridDeleteGlyph } },
               { true, true, true, true, true, true, copied, copied, true },
               { false, false, false, false, false, false, false, false, true },
               [this, actions, column](int index) { runColumnAction(actions[index], column); });
}

void CsvGrid::showRowMenu(int rowId, QPoint windowPosition)
{
    const bool copied = copiedRow_.has_value();
    const QList<RowAction> actions { RowAction::insertAbove, RowAction::insertBelow, RowAction::duplicate, RowAction::copy,
                                     RowAction::pasteAbove, RowAction::pasteBelow, RowAction::remove };
    showMenuAt(windowPosition,
               { { QStringLiteral("Insert row above"), kCsvGridInsertGlyph },
                 { QStringLiteral("Insert row below"), kCsvGridInsertGlyph },
                 { QStringLiteral("Duplicate row"), kCsvGridDuplicateGlyph },
                 { QStringLiteral("Copy row"), kCsvGridCopyGlyph },
                 { QStringLiteral("Paste row above"), kCsvGridPasteGlyph },
                 { QStringLiteral("Paste row below"), kCsvGridPasteGlyph },
                 { QStringLiteral("Delete row(s)"), kCsvGridDeleteGlyph } },
               { true, true, true, true, copied, copied, true }, { false, false, false, false, false, false, true },
               [this, actions, rowId](int index) { runRowAction(actions[index], rowId); });
}

void CsvGrid::showNameMenu(int column, QPoint windowPosition)
{
    const bool filtered = model_ && model_->filterColumn().has_value();
    showMenuAt(windowPosition,
               { { QStringLiteral("Auto fit"), kCsvGridFitGlyph },
                 { QStringLiteral("Set filter"), kCsvGridFilterGlyph },
                 { QStringLiteral("Reset filter"), kCsvGridFilterGlyph } },
               { true, true, filtered }, { false, false, false }, [this, column](int index) {
                   if (index == 0 && grid_)
                       grid_->resizeColumnToContents(column);
                   else if (index == 1)
                       askFilter(column);
                   else if (index == 2)
                       resetFilter();
               });
}

void CsvGrid::dismissMenu()
{
    if (menu_)
        OverlayHost::close(menu_);
    menu_ = nullptr;
}

void CsvGrid::showMenuAt(QPoint windowPosition, QList<std::pair<QString, char16_t>> labels, QList<bool> enabled,
                         QList<bool> destructive, std::function<void(int index)> onChosen)
{
    dismissMenu();
    QWidget* window = this->window();
    OverlayHost* host = OverlayHost::of(window);
    if (!host)
        return;
    const QPoint origin = menuOrigin(windowPosition, window->size(), int(labels.size()));
    ElegantPopupMenu::Params params;
    for (int i = 0; i < labels.size(); ++i) {
        ElegantPopupEntry entry;
        entry.label = labels[i].first;
        entry.icon = QChar(labels[i].second);
        entry.enabled = enabled.value(i, true);
        entry.destructive = destructive.value(i, false);
        params.entries.append(entry);
        params.valueKeys.append(i);
    }
    params.width = kMenuWidth;
    params.searchable = false;
    const QPointer<CsvGrid> self(this);
    params.onSelected = [self, onChosen](int index) {
        if (!self)
            return;
        self->dismissMenu();
        if (onChosen)
            onChosen(index);
    };
    auto* menu = new ElegantPopupMenu(std::move(params));
    menu->setObjectName(QStringLiteral("CsvGridMenu"));
    menu_ = menu;
    PopupOptions options;
    options.gap = 0;
    QCoro::connect(host->showPopup(menu, QRect(origin.x(), origin.y(), kMenuWidth, 0), options), this,
                   [](const std::optional<QVariant>&) { });
}
