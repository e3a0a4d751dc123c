#include "widgets/artifact_formats/sheet/xlsx_viewer.h"

#include "services/artifact_panel/workbook_buffer.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "widgets/artifact_formats/sheet/sheet_grid_view.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kXlsxViewerTabPad = 14;
constexpr qreal kXlsxViewerTabText = 11;
constexpr qreal kXlsxViewerSelectedRule = 1.5;

// One sheet's cells: titles from the first row, rows from the rest. Read-only.
class XlsxViewerModel : public QAbstractTableModel {
public:
    XlsxViewerModel(QStringList headers, QList<QStringList> body, QObject* parent)
        : QAbstractTableModel(parent)
        , headers_(std::move(headers))
        , body_(std::move(body))
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(body_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(headers_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QStringList& row = body_[index.row()];
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return QString::number(section + 1);
        const QString title = headers_.value(section);
        return title.isEmpty() ? QStringLiteral("Column %1").arg(section + 1) : title;
    }
    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= headers_.size())
            return;
        emit layoutAboutToBeChanged();
        std::stable_sort(body_.begin(), body_.end(), [column, order](const QStringList& a, const QStringList& b) {
            const int compared = QString::localeAwareCompare(a.value(column), b.value(column));
            return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        });
        emit layoutChanged();
    }

private:
    QStringList headers_;
    QList<QStringList> body_;
};

class XlsxSheetTab : public PressableWidget {
public:
    XlsxSheetTab(const QString& name, bool selected, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setText(name);
        setAccessibleName(QStringLiteral("Sheet %1").arg(name));
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(XlsxViewer::kTabStripHeight);
        setFixedWidth(QFontMetrics(font(selected_)).horizontalAdvance(name) + 2 * kXlsxViewerTabPad + 1);
    }
    bool isSelectedTab() const { return selected_; }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (selected_) {
            painter.fillRect(rect(), AppTheme::documentCanvas(this));
            painter.fillRect(QRectF(0, 0, width(), kXlsxViewerSelectedRule), AppTheme::txtPrimary(this));
        }
        paintPressWash(painter, 0);
        painter.setPen(AppTheme::documentGridLine(this));
        painter.drawLine(width() - 1, 0, width() - 1, height());
        painter.setFont(font(selected_));
        painter.setPen(selected_ ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
        painter.drawText(rect().adjusted(kXlsxViewerTabPad, 0, -kXlsxViewerTabPad, 0), Qt::AlignCenter, text());
        PressableWidget::paintEvent(event);
    }

private:
    static QFont font(bool selected) { return AppTheme::plainText(kXlsxViewerTabText, selected ? 600 : 500).font(); }

    bool selected_;
    std::function<void()> onTap_;
};

// The strip behind the tabs: the secondary background with a thin top rule.
class XlsxTabStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bgSecondary(this));
    }
};

} // namespace

XlsxViewer::XlsxViewer(std::shared_ptr<XlsxBuffer> buffer, QWidget* parent)
    : QWidget(parent)
    , buffer_(std::move(buffer))
{
    setObjectName(QStringLiteral("XlsxViewer"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    const QStringList names = buffer_->sheetNames();
    if (names.isEmpty()) {
        empty_ = new QLabel(QStringLiteral("Workbook contains no sheets."), this);
        empty_->setObjectName(QStringLiteral("XlsxViewerEmpty"));
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setFont(AppTheme::plainText(14, 400).font());
        QPalette palette = empty_->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
        empty_->setPalette(palette);
        column_->addWidget(empty_, 1);
        buffer_->setActiveSheetName(QString());
        return;
    }
    selected_ = buffer_->activeSheetName().value_or(names.first());
    buffer_->setActiveSheetName(selected_);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("XlsxViewerBoundNote"));
    note_->setFont(AppTheme::plainText(11, 400).font());
    note_->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kXs, OrloSpacing::kMd, OrloSpacing::kXs);
    QPalette quiet = note_->palette();
    quiet.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    note_->setPalette(quiet);

    strip_ = new QScrollArea(this);
    strip_->setObjectName(QStringLiteral("XlsxViewerTabs"));
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setFixedHeight(kTabStripHeight + 1);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setWidgetResizable(true);
    strip_->viewport()->setAutoFillBackground(false);
    buildGrid();
    column_->addWidget(note_);
    column_->addWidget(strip_);
}

XlsxViewer::~XlsxViewer() = default;

SheetGridView* XlsxViewer::grid() const { return grid_.data(); }

void XlsxViewer::selectSheet(const QString& name)
{
    if (!buffer_->sheet(name))
        return;
    selected_ = name;
    buffer_->setActiveSheetName(name);
    buildGrid();
}

void XlsxViewer::buildGrid()
{
    if (grid_) {
        grid_->hide();
        grid_->deleteLater();
    }
    auto* grid = new SheetGridView(false, this);
    grid->setModel(new XlsxViewerModel(buffer_->headersFor(selected_), buffer_->bodyFor(selected_), grid));
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    grid_ = grid;
    column_->insertWidget(0, grid, 1);

    const XlsxSheet* sheet = buffer_->sheet(selected_);
    const bool cut = sheet && sheet->truncated;
    note_->setText(cut ? QStringLiteral("Showing the first %1 rows and %2 columns of this sheet.")
                             .arg(sheet->rows.size())
                             .arg(sheet->rows.isEmpty() ? 0 : sheet->rows.first().size())
                       : QString());
    note_->setVisible(cut);

    // The tabs are made anew so that the selected one shows.
    auto* row = new XlsxTabStrip;
    auto* tabs = new QHBoxLayout(row);
    tabs->setContentsMargins(0, 1, 0, 0);
    tabs->setSpacing(0);
    tabs_.clear();
    const QPointer<XlsxViewer> self(this);
    for (const QString& name : buffer_->sheetNames()) {
        auto* tab = new XlsxSheetTab(name, name == selected_, [self, name] {
            if (self)
                self->selectSheet(name);
        }, row);
        tabs_.append(tab);
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);
    const int scroll = strip_->horizontalScrollBar() ? strip_->horizontalScrollBar()->value() : 0;
    strip_->setWidget(row);
    strip_->horizontalScrollBar()->setValue(scroll);
}

void XlsxViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::documentCanvas(this));
    if (strip_) {
        painter.setPen(AppTheme::documentGridLine(this));
        const int top = strip_->geometry().top();
        painter.drawLine(0, top, width(), top);
    }
}
