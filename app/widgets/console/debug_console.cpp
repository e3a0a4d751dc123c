#include "widgets/console/debug_console.h"

#include "state/shell_chrome_state.h"
#include "theme/app_theme.h"
#include "toolkit/frame_scheduler.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The console is dark in both themes; its colours are tokens with equal light and dark values.
QColor consoleColour(OrloColor token) { return AppTheme::color(nullptr, token); }

} // namespace

QColor DebugConsolePalette::background() { return consoleColour(OrloColor::consoleBackground); }
QColor DebugConsolePalette::topLine() { return consoleColour(OrloColor::consoleTopLine); }
QColor DebugConsolePalette::text() { return consoleColour(OrloColor::consoleText); }
QColor DebugConsolePalette::muted() { return consoleColour(OrloColor::consoleMuted); }
QColor DebugConsolePalette::selection() { return consoleColour(OrloColor::consoleSelection); }

QColor DebugConsolePalette::levelColour(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return consoleColour(OrloColor::consoleTopLine);
    case LogLevel::Warning:
        return consoleColour(OrloColor::consoleWarning);
    case LogLevel::Error:
        return consoleColour(OrloColor::consoleError);
    case LogLevel::Info:
        break;
    }
    return consoleColour(OrloColor::consoleText);
}

QColor DebugConsolePalette::messageColour(LogLevel level)
{
    return level == LogLevel::Info ? consoleColour(OrloColor::consoleInfoMessage) : levelColour(level);
}

// The visible entries as list rows.
class DebugConsoleModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(QList<ConsoleLogEntry> entries)
    {
        beginResetModel();
        entries_ = std::move(entries);
        endResetModel();
    }
    const ConsoleLogEntry& entry(int row) const { return entries_.at(row); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(entries_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid())
            return consoleEntriesText({entries_.at(index.row())});
        return {};
    }

private:
    QList<ConsoleLogEntry> entries_;
};

namespace {
// One row: time, short level label, category and the message on one line, cut with an ellipsis.
class DebugConsoleRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const DebugConsoleModel*>(index.model());
        const auto& entry = model->entry(index.row());
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, DebugConsolePalette::selection());
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        QRect rect = option.rect.adjusted(8, 0, -8, 0);
        const QString time = formatConsoleTime(entry.time);
        painter->setPen(DebugConsolePalette::muted());
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, time);
        rect.setLeft(rect.left() + metrics.horizontalAdvance(time) + 8);
        painter->setPen(DebugConsolePalette::levelColour(entry.level));
        const QString tag = label(entry.level);
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, tag);
        rect.setLeft(rect.left() + metrics.horizontalAdvance(tag) + 8);
        if (!entry.category.isEmpty()) {
            painter->setPen(DebugConsolePalette::muted());
            painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, entry.category);
            rect.setLeft(rect.left() + metrics.horizontalAdvance(entry.category) + 8);
        }
        painter->setPen(DebugConsolePalette::messageColour(entry.level));
        const QString oneLine = QString(entry.message).replace(QLatin1Char('\n'), QLatin1Char(' '));
        painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(oneLine, Qt::ElideRight, rect.width()));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, DebugConsole::kRowHeight}; }
};
} // namespace

// The 6-pixel strip at the top: dragging it up grows the console.
class DebugConsoleResizeHandle : public QWidget {
public:
    explicit DebugConsoleResizeHandle(DebugConsole* console)
        : QWidget(console)
        , console_(console)
    {
        setFixedHeight(DebugConsole::kHandleHeight);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DebugConsolePalette::background());
        painter.fillRect(QRect(0, 0, width(), 1), DebugConsolePalette::topLine());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(DebugConsolePalette::muted());
        painter.setPen(Qt::NoPen);
        constexpr qreal kGripRadius = 1; // half the grip's height
        painter.drawRoundedRect(QRectF(width() / 2.0 - 16, 2, 32, 2), kGripRadius, kGripRadius);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        pressY_ = event->globalPosition().y();
        startHeight_ = console_->params().height;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const auto& params = console_->params();
        if (params.onHeightChanged)
            params.onHeightChanged(DebugConsole::resizedHeight(startHeight_, event->globalPosition().y() - pressY_));
    }

private:
    DebugConsole* console_;
    qreal pressY_ = 0;
    double startHeight_ = 0;
};

double DebugConsole::resizedHeight(double current, double dragDelta)
{
    return std::clamp(current - dragDelta, kMinHeight, kMaxHeight);
}

DebugConsole::DebugConsole(DebugConsoleParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setAutoFillBackground(false);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(9);
    setFont(mono);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, DebugConsolePalette::background());
    colours.setColor(QPalette::Base, DebugConsolePalette::background());
    colours.setColor(QPalette::Text, DebugConsolePalette::text());
    colours.setColor(QPalette::WindowText, DebugConsolePalette::text());
    colours.setColor(QPalette::ButtonText, DebugConsolePalette::text());
    colours.setColor(QPalette::Button, DebugConsolePalette::background());
    colours.setColor(QPalette::PlaceholderText, DebugConsolePalette::muted());
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    handle_ = new DebugConsoleResizeHandle(this);
    column->addWidget(handle_);

    auto* toolbar = new QWidget(this);
    toolbar->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(OrloSpacing::kSm, 0, OrloSpacing::kXs, 0);
    row->setSpacing(OrloSpacing::kXs);
    auto* title = new QLabel(QStringLiteral("Console"), toolbar);
    row->addWidget(title);
    row->addSpacing(OrloSpacing::kSm);
    const std::pair<QString, std::optional<LogLevel>> chipDefs[] = {
        {QStringLiteral("ALL"), std::nullopt},
        {QStringLiteral("INF"), LogLevel::Info},
        {QStringLiteral("WRN"), LogLevel::Warning},
        {QStringLiteral("ERR"), LogLevel::Error},
    };
    for (const auto& [text, level] : chipDefs) {
        auto* chip = new QToolButton(toolbar);
        chip->setText(text);
        chip->setAutoRaise(true);
        chip->setObjectName(QStringLiteral("chip") + text);
        const auto chosen = level;
        connect(chip, &QToolButton::clicked, this, [this, chosen] { selectLevel(chosen); });
        chips_ << chip;
        row->addWidget(chip);
    }
    filter_ = new QLineEdit(toolbar);
    filter_->setPlaceholderText(QStringLiteral("Filter..."));
    filter_->setFrame(false);
    filter_->setMaximumWidth(220);
    connect(filter_, &QLineEdit::textChanged, this, &DebugConsole::setFilterText);
    row->addWidget(filter_, 1);
    row->addStretch();
    auto addButton = [&](const QString& glyph, const QString& tip, auto slot) {
        auto* button = new QToolButton(toolbar);
        button->setText(glyph);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, slot);
        row->addWidget(button);
        return button;
    };
    autoScrollButton_ = addButton(QStringLiteral("⤓"), QStringLiteral("Auto-scroll"), [this] { setAutoScroll(!autoScroll_); });
    autoScrollButton_->setCheckable(true);
    autoScrollButton_->setChecked(true);
    copyButton_ = addButton(QStringLiteral("⊡"), QStringLiteral("Copy all"), [this] { copyAll(); });
    copyButton_->setObjectName(QStringLiteral("copyAll"));
    addButton(QStringLiteral("⌫"), QStringLiteral("Clear"), [this] { clearAll(); });
    addButton(QStringLiteral("✕"), QStringLiteral("Close"), [this] {
        if (params_.onClose)
            params_.onClose();
    });
    column->addWidget(toolbar);

    model_ = new DebugConsoleModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setItemDelegate(new DebugConsoleRowDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* copySelected = new QAction(list_);
    copySelected->setShortcut(QKeySequence::Copy);
    copySelected->setShortcutContext(Qt::WidgetShortcut);
    connect(copySelected, &QAction::triggered, this, [this] {
        auto rows = list_->selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end());
        QList<ConsoleLogEntry> chosen;
        for (const auto& index : rows)
            chosen << model_->entry(index.row());
        QApplication::clipboard()->setText(consoleEntriesText(chosen));
    });
    list_->addAction(copySelected);
    column->addWidget(list_, 1);
    empty_ = new QLabel(QStringLiteral("No logs yet"), this);
    empty_->setAlignment(Qt::AlignCenter);
    QPalette mutedText = empty_->palette();
    mutedText.setColor(QPalette::WindowText, DebugConsolePalette::muted());
    empty_->setPalette(mutedText);
    column->addWidget(empty_, 1);

    connect(&ConsoleLogService::instance(), &ConsoleLogService::entryAdded, this, &DebugConsole::onEntryAdded);
    applyFilter();
    refreshChips();
    scrollToEndSoon();
}

void DebugConsole::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

void DebugConsole::setParams(DebugConsoleParams params)
{
    params_ = std::move(params);
    update();
}

void DebugConsole::selectLevel(std::optional<LogLevel> level)
{
    levelFilter_ = (level && levelFilter_ == level) ? std::nullopt : level;
    refreshChips();
    applyFilter();
}

void DebugConsole::setFilterText(const QString& text)
{
    filterText_ = text;
    if (filter_->text() != text)
        filter_->setText(text);
    applyFilter();
}

void DebugConsole::setAutoScroll(bool on)
{
    autoScroll_ = on;
    autoScrollButton_->setChecked(on);
    QPalette tint = autoScrollButton_->palette();
    tint.setColor(QPalette::ButtonText, on ? DebugConsolePalette::text() : DebugConsolePalette::muted());
    autoScrollButton_->setPalette(tint);
}

void DebugConsole::applyFilter()
{
    visible_ = filterConsoleEntries(ConsoleLogService::instance().logs(), levelFilter_, filterText_);
    model_->setEntries(visible_);
    list_->setVisible(!visible_.isEmpty());
    empty_->setVisible(visible_.isEmpty());
}

void DebugConsole::onEntryAdded()
{
    applyFilter();
    if (autoScroll_)
        scrollToEndSoon();
}

void DebugConsole::scrollToEndSoon()
{
    FrameScheduler::afterFrame(list_, [list = list_] {
        if (list->isVisible())
            list->scrollToBottom();
    });
}

void DebugConsole::refreshChips()
{
    const std::optional<LogLevel> levels[] = {std::nullopt, LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    for (int i = 0; i < chips_.size(); ++i) {
        const bool selected = levelFilter_ == levels[i];
        QPalette tint = chips_[i]->palette();
        const QColor colour = levels[i] ? DebugConsolePalette::levelColour(*levels[i]) : DebugConsolePalette::text();
        tint.setColor(QPalette::ButtonText, selected ? colour : DebugConsolePalette::muted());
        chips_[i]->setPalette(tint);
        QFont chipFont = chips_[i]->font();
        chipFont.setBold(selected);
        chipFont.setUnderline(selected);
        chips_[i]->setFont(chipFont);
    }
}

void DebugConsole::copyAll()
{
    QApplication::clipboard()->setText(consoleEntriesText(visible_));
    copied_ = true;
    copyButton_->setText(QStringLiteral("✓"));
    QPalette tint = copyButton_->palette();
    tint.setColor(QPalette::ButtonText, DebugConsolePalette::text());
    copyButton_->setPalette(tint);
    copyButton_->setToolTip(QStringLiteral("Copied!"));
    // Replacing the handle cancels a running reset: the copied state lasts from the latest copy.
    copiedTimer_ = clock_->singleShot(kCopiedMs, this, [this] { resetCopied(); });
}

void DebugConsole::resetCopied()
{
    copied_ = false;
    copyButton_->setText(QStringLiteral("⊡"));
    copyButton_->setToolTip(QStringLiteral("Copy all"));
}

void DebugConsole::clearAll()
{
    ConsoleLogService::instance().clear();
    applyFilter();
}

void DebugConsole::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DebugConsolePalette::background());
}

DebugConsoleMount::DebugConsoleMount(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // The console itself is built the first time it shows (it reads the shared log then): most pages are
    // never shown with it open.
    parent->installEventFilter(this);
    connect(&ShellChromeState::consoleVisible(), &ChangeNotifier::changed, this, &DebugConsoleMount::relayout);
    connect(&ShellChromeState::consoleHeight(), &ChangeNotifier::changed, this, &DebugConsoleMount::relayout);
    relayout();
}

bool DebugConsoleMount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return false;
}

void DebugConsoleMount::relayout()
{
    auto* host = parentWidget();
    if (!ShellChromeState::consoleVisible().value()) {
        hide();
        return;
    }
    DebugConsoleParams params {[] { ShellChromeState::toggleConsole(); }, 0, {}};
    if (host->width() >= kDockMinWidth) {
        params.height = std::min<double>(ShellChromeState::consoleHeight().value(), host->height());
        params.onHeightChanged = [](double height) { ShellChromeState::consoleHeight().setValue(height); };
        setGeometry(0, host->height() - int(params.height), host->width(), int(params.height));
    } else {
        params.height = host->height();
        setGeometry(host->rect());
    }
    if (!console_) {
        console_ = new DebugConsole(params, this);
        console_->show();
    }
    console_->setParams(params);
    console_->setGeometry(rect());
    raise();
    show();
}
