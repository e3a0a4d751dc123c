#include "widgets/artifact_formats/sheet/csv_grid_model.h"

#include "services/artifact_panel/csv_buffer.h"

#include <algorithm>

CsvGridModel::CsvGridModel(std::shared_ptr<CsvBuffer> buffer, QObject* parent)
    : QAbstractTableModel(parent)
    , buffer_(std::move(buffer))
{
    for (const CsvRow& row : buffer_->rows())
        order_.append(row.id);
    shown_ = order_;
}

CsvGridModel::~CsvGridModel() = default;

int CsvGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

int CsvGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : buffer_->columnCount(); }

QVariant CsvGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const CsvRow* row = buffer_->rowById(rowIdAt(index.row()));
    if (!row || index.column() < 0)
        return {};
    return index.column() < row->cells.size() ? row->cells[index.column()] : QString();
}

bool CsvGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int id = rowIdAt(index.row());
    if (role != Qt::EditRole || id < 0)
        return false;
    buffer_->setCellById(id, index.column(), value.toString());
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

Qt::ItemFlags CsvGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant CsvGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    const QStringList& headers = buffer_->headers();
    return section >= 0 && section < headers.size() ? headers[section] : QString();
}

void CsvGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<int> beforeIds;
    for (const QModelIndex& index : before)
        beforeIds.append(rowIdAt(index.row()));
    const auto cell = [this, column](int id) {
        const CsvRow* row = buffer_->rowById(id);
        return row && column < row->cells.size() ? row->cells[column] : QString();
    };
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int compared = QString::localeAwareCompare(cell(a), cell(b));
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    shown_.clear();
    for (const int id : std::as_const(order_)) {
        if (matches(id))
            shown_.append(id);
    }
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(index(gridRowOf(beforeIds[i]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

int CsvGridModel::rowIdAt(int gridRow) const { return gridRow >= 0 && gridRow < shown_.size() ? shown_[gridRow] : -1; }

int CsvGridModel::gridRowOf(int id) const { return int(shown_.indexOf(id)); }

bool CsvGridModel::hidesRows() const { return shown_.size() != buffer_->rowCount(); }

void CsvGridModel::insertGridRow(int at, int id)
{
    const int place = std::clamp(at, 0, int(shown_.size()));
    // In the full order the row follows the shown row before it (or comes first).
    const int orderPlace = place == 0 ? 0 : int(order_.indexOf(shown_[place - 1])) + 1;
    beginInsertRows({}, place, place);
    shown_.insert(place, id);
    order_.insert(orderPlace, id);
    endInsertRows();
}

void CsvGridModel::removeGridRows(const QList<int>& ids)
{
    QList<int> places;
    for (const int id : ids) {
        const int place = gridRowOf(id);
        if (place >= 0 && !places.contains(place))
            places.append(place);
    }
    std::sort(places.begin(), places.end(), std::greater<>());
    for (const int place : std::as_const(places)) {
        beginRemoveRows({}, place, place);
        order_.removeOne(shown_[place]);
        shown_.removeAt(place);
        endRemoveRows();
    }
}

void CsvGridModel::moveGridRow(int from, int to)
{
    if (from < 0 || from >= shown_.size() || to < 0 || to >= shown_.size() || from == to)
        return;
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    const int id = shown_.takeAt(from);
    shown_.insert(to, id);
    order_.removeOne(id);
    const int orderPlace = to == 0 ? 0 : int(order_.indexOf(shown_[to - 1])) + 1;
    order_.insert(orderPlace, id);
    endMoveRows();
}

void CsvGridModel::setFilter(std::optional<int> column, const QString& text)
{
    beginResetModel();
    filterColumn_ = column && !text.isEmpty() ? column : std::nullopt;
    filterText_ = filterColumn_ ? text : QString();
    // Rows of the buffer that the grid has not seen yet join at the end.
    for (const CsvRow& row : buffer_->rows()) {
        if (!order_.contains(row.id))
            order_.append(row.id);
    }
    order_.erase(std::remove_if(order_.begin(), order_.end(), [this](int id) { return buffer_->indexOfRowId(id) < 0; }),
                 order_.end());
    shown_.clear();
    for (const int id : std::as_const(order_)) {
        if (matches(id))
            shown_.append(id);
    }
    endResetModel();
}

bool CsvGridModel::matches(int id) const
{
    if (!filterColumn_)
        return true;
    const CsvRow* row = buffer_->rowById(id);
    const int column = *filterColumn_;
    const QString cell = row && column < row->cells.size() ? row->cells[column] : QString();
    return cell.contains(filterText_, Qt::CaseInsensitive);
}
