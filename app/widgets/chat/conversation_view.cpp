#include "widgets/chat/conversation_view.h"

#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/frame_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QSet>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool conversationViewSameAttachments(const std::optional<QList<Attachment>>& a, const std::optional<QList<Attachment>>& b)
{
    const qsizetype sizeA = a ? a->size() : 0;
    const qsizetype sizeB = b ? b->size() : 0;
    if (sizeA != sizeB)
        return false;
    for (qsizetype i = 0; i < sizeA; ++i) {
        const Attachment& x = a->at(i);
        const Attachment& y = b->at(i);
        if (x.id != y.id || x.url != y.url || x.uploadStatus != y.uploadStatus || x.fileName != y.fileName)
            return false;
    }
    return true;
}

// Whether two copies of a row's message draw the same.
bool conversationViewSameMessage(const ConversationMessage& a, const ConversationMessage& b)
{
    if (a.id != b.id || a.content != b.content || a.createdAt != b.createdAt || a.metadata != b.metadata)
        return false;
    if (a.source.has_value() != b.source.has_value())
        return false;
    if (!a.source)
        return true;
    const Message& x = *a.source;
    const Message& y = *b.source;
    return x.status == y.status && x.updatedAt == y.updatedAt && x.messageType == y.messageType && x.interruptId == y.interruptId
        && x.reasoning == y.reasoning && x.direction == y.direction && x.senderName == y.senderName
        && conversationViewSameAttachments(x.attachments, y.attachments);
}

// The default skeleton: three placeholder bubbles, alternating sides.
class ConversationViewSkeleton : public QWidget {
public:
    explicit ConversationViewSkeleton(std::optional<int> maxWidth)
        : maxWidth_(maxWidth)
    {
        setObjectName(QStringLiteral("conversationDefaultSkeleton"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = AppTheme::txtSecondary(this);
        fill.setAlphaF(0.10f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        int width = this->width() - 2 * ConversationView::kInset;
        if (maxWidth_)
            width = std::min(width, *maxWidth_);
        const int left = (this->width() - width) / 2;
        int y = ConversationView::kInset;
        for (int i = 0; i < 3; ++i) {
            const bool outgoing = i % 2 == 0;
            const QRectF box(left + (outgoing ? 60 : 0), y, width - 76 + (outgoing ? 0 : 16), 60);
            painter.drawRoundedRect(box, 18, 18);
            y += 60 + 16;
        }
    }

private:
    std::optional<int> maxWidth_;
};

// A state view centred (and capped to the content width) in the view.
QWidget* conversationViewCentred(QWidget* state, std::optional<int> maxWidth)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!state)
        return holder;
    if (maxWidth)
        state->setMaximumWidth(*maxWidth);
    layout->addWidget(state, 0, Qt::AlignCenter);
    return holder;
}

// The spinner of an older page loading: a 20 px ring, 12 px above and below.
QWidget* conversationViewOlderIndicator()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("conversationLoadingOlder"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    CircularLoaderParams params;
    params.size = 20;
    params.strokeWidth = 2;
    auto* ring = new CircularLoader(params);
    layout->addWidget(ring, 0, Qt::AlignCenter);
    return row;
}

// The result poll's line: a 16 px ring, 8 px, then the status text.
QWidget* conversationViewPollingRow(const QString& status)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("conversationPollingRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(8);
    layout->addStretch(1);
    CircularLoaderParams params;
    params.size = 16;
    params.strokeWidth = 2;
    layout->addWidget(new CircularLoader(params));
    layout->addWidget(new ThemedLabel(status, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(300); },
                                      [](const QWidget* c) {
                                          QColor color = AppTheme::txtPrimary(c);
                                          color.setAlphaF(0.5f);
                                          return color;
                                      }));
    layout->addStretch(1);
    return row;
}

QWidget* conversationViewSpacer(int height)
{
    auto* spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}

} // namespace

// One row of the column: holds the built view and remembers whether its size must be measured again.
class ConversationViewRow : public QWidget {
public:
    ConversationViewRow(QWidget* content, ConversationViewColumn* column);
    QWidget* content() const { return content_; }
    bool dirty = true;
    int measuredWidth = -1;
    int measuredHeight = 0;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* content_;
    ConversationViewColumn* column_;
};

// The rows, laid out top to bottom by hand: only rows marked dirty (rebuilt, or asking for a new size)
// are measured again.
class ConversationViewColumn : public QWidget {
public:
    explicit ConversationViewColumn(QWidget* parent)
        : QWidget(parent)
    {
    }

    std::optional<int> maxContentWidth;
    int bottomPadding = ConversationView::kDefaultBottomPadding;

    void setRows(QList<ConversationViewRow*> rows)
    {
        rows_ = std::move(rows);
        relayout();
    }
    const QList<ConversationViewRow*>& rows() const { return rows_; }

    void scheduleRelayout()
    {
        if (scheduled_)
            return;
        scheduled_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }

    void setViewportWidth(int width)
    {
        if (width == viewportWidth_)
            return;
        viewportWidth_ = width;
        relayout();
    }

    void relayout()
    {
        scheduled_ = false;
        const int width = std::max(0, viewportWidth_);
        int contentWidth = std::max(0, width - 2 * ConversationView::kInset);
        if (maxContentWidth)
            contentWidth = std::min(contentWidth, *maxContentWidth);
        const int left = (width - contentWidth) / 2;
        int y = ConversationView::kInset;
        for (ConversationViewRow* row : rows_) {
            if (row->dirty || row->measuredWidth != contentWidth) {
                row->measuredHeight = row->hasHeightForWidth() ? row->heightForWidth(contentWidth) : row->sizeHint().height();
                row->measuredHeight = std::max(row->measuredHeight, row->minimumSizeHint().height());
                if (row->measuredHeight < 0)
                    row->measuredHeight = 0;
                row->measuredWidth = contentWidth;
                row->dirty = false;
            }
            const QRect geometry(left, y, contentWidth, row->measuredHeight);
            if (row->geometry() != geometry)
                row->setGeometry(geometry);
            y += row->measuredHeight;
        }
        const QSize size(width, y + bottomPadding);
        if (this->size() != size)
            resize(size);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            if (scheduled_)
                relayout();
            return true;
        }
        return QWidget::event(event);
    }

private:
    QList<ConversationViewRow*> rows_;
    int viewportWidth_ = 0;
    bool scheduled_ = false;
};

ConversationViewRow::ConversationViewRow(QWidget* content, ConversationViewColumn* column)
    : QWidget(column)
    , content_(content)
    , column_(column)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

bool ConversationViewRow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        dirty = true;
        column_->scheduleRelayout();
    }
    return handled;
}

namespace {

// Keeps the column as wide as the scroll area's viewport.
class ConversationViewWidthWatch : public QObject {
public:
    ConversationViewWidthWatch(QWidget* viewport, ConversationViewColumn* column)
        : QObject(viewport)
        , column_(column)
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            column_->setViewportWidth(static_cast<QWidget*>(watched)->width());
        return false;
    }

private:
    ConversationViewColumn* column_;
};

} // namespace

ConversationView::ConversationView(ConversationViewParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , source_(params_.dataSource)
{
    setObjectName(QStringLiteral("conversationView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    loadingView_ = params_.loadingState ? params_.loadingState : new ConversationViewSkeleton(params_.maxContentWidth);
    errorHolder_ = conversationViewCentred(params_.errorState, params_.maxContentWidth);
    emptyHolder_ = conversationViewCentred(params_.emptyState, params_.maxContentWidth);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("conversationScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    column_ = new ConversationViewColumn(nullptr);
    column_->setObjectName(QStringLiteral("conversationColumn"));
    column_->maxContentWidth = params_.maxContentWidth;
    column_->bottomPadding = params_.bottomPadding.value_or(kDefaultBottomPadding);
    column_->setAutoFillBackground(false);
    scroll_->setWidget(column_);
    new ConversationViewWidthWatch(scroll_->viewport(), column_);

    stack_->addWidget(loadingView_);
    stack_->addWidget(errorHolder_);
    stack_->addWidget(emptyHolder_);
    stack_->addWidget(scroll_);

    if (source_)
        connect(source_, &ChangeNotifier::changed, this, &ConversationView::refresh);
    refresh();

    QPointer<ConversationView> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (!self || !self->source_)
            return;
        emit self->initialLoadCalled();
        [](QPointer<ConversationDataSource> source) -> QCoro::Task<> {
            if (source)
                co_await source->initialLoad();
        }(self->source_);
    });
}

ConversationView::~ConversationView() = default;

QScrollBar* ConversationView::scrollBar() const { return scroll_->verticalScrollBar(); }

void ConversationView::setBottomPadding(std::optional<int> padding)
{
    column_->bottomPadding = padding.value_or(kDefaultBottomPadding);
    column_->relayout();
}

void ConversationView::setMaxContentWidth(std::optional<int> width)
{
    params_.maxContentWidth = width;
    column_->maxContentWidth = width;
    column_->relayout();
}

void ConversationView::paintEvent(QPaintEvent*) { }

void ConversationView::showState(Showing showing)
{
    showing_ = showing;
    QWidget* target = showing == Showing::loading ? loadingView_
        : showing == Showing::error              ? errorHolder_
        : showing == Showing::empty              ? emptyHolder_
                                                 : static_cast<QWidget*>(scroll_);
    if (stack_->currentWidget() != target)
        stack_->setCurrentWidget(target);
}

void ConversationView::refresh()
{
    refreshing_ = true;
    const auto done = qScopeGuard([this] { refreshing_ = false; });
    if (!source_) {
        showState(Showing::empty);
        return;
    }
    if (source_->isLoading()) {
        showState(Showing::loading);
        return;
    }
    if (source_->errorMessage()) {
        showState(Showing::error);
        return;
    }
    rebuildRows();
    showState(slots_.isEmpty() ? Showing::empty : Showing::rows);
}

void ConversationView::takeOrBuild(Previous& previous, Slot&& slot, const std::function<QWidget*()>& build, bool keepsState)
{
    const auto found = previous.byKey.constFind(slot.key);
    if (found != previous.byKey.constEnd()) {
        Slot& was = previous.rows[*found];
        const bool same = was.widget
            && (keepsState
                || (was.first == slot.first && was.last == slot.last && was.status == slot.status
                    && was.message.has_value() == slot.message.has_value()
                    && (!slot.message || conversationViewSameMessage(*was.message, *slot.message))));
        if (same) {
            slot.widget = was.widget;
            was.widget = nullptr;
            slots_.append(std::move(slot));
            return;
        }
    }
    auto* row = new ConversationViewRow(build(), column_);
    row->show();
    slot.widget = row;
    slots_.append(std::move(slot));
}

bool ConversationView::updateRowsInPlace(QList<ConversationMessage>& messages, const QString& auxState)
{
    // Only when the rows are the same messages in the same order as before (a streamed chunk, a status
    // change): then each row is checked where it stands, without rebuilding the list of rows.
    if (auxState != auxState_ || messages.isEmpty() || !source_->hitlCells().isEmpty())
        return false;
    qsizetype first = 0;
    while (first < slots_.size() && !slots_.at(first).message)
        ++first;
    qsizetype count = 0;
    for (qsizetype i = first; i < slots_.size() && slots_.at(i).message; ++i)
        ++count;
    if (count != messages.size())
        return false;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (slots_.at(first + i).messageId != messages.at(i).id)
            return false;
        if (i > 0 && messages.at(i).createdAt < messages.at(i - 1).createdAt)
            return false;
    }
    const int total = int(messages.size());
    const std::optional<QString> workflow = source_->workflowStatus();
    bool replaced = false;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        Slot& slot = slots_[first + i];
        ConversationMessage& message = messages[i];
        const int index = int(i);
        const ConversationViewRowKey key = params_.rowKey ? params_.rowKey(message, index, total) : ConversationViewRowKey { message.id, false };
        const QString wanted = QStringLiteral("m:") + key.key;
        const std::optional<QString> status = i == messages.size() - 1 ? workflow : std::nullopt;
        const bool sameKey = slot.key == wanted || slot.key.startsWith(wanted + QLatin1Char('#'));
        if (sameKey
            && (key.keepsState
                || (slot.first == (index == 0) && slot.last == (index == total - 1) && slot.status == status
                    && conversationViewSameMessage(*slot.message, message))))
            continue;
        slot.widget->hide();
        slot.widget->deleteLater();
        slot.key = wanted;
        slot.first = index == 0;
        slot.last = index == total - 1;
        slot.status = status;
        slot.message = std::move(message);
        ++built_;
        QWidget* content = params_.messageBuilder ? params_.messageBuilder(*slot.message, index, total, status) : nullptr;
        auto* row = new ConversationViewRow(content ? content : conversationViewSpacer(0), column_);
        row->show();
        slot.widget = row;
        replaced = true;
    }
    if (replaced) {
        QList<ConversationViewRow*> rows;
        rows.reserve(slots_.size());
        for (const Slot& slot : std::as_const(slots_))
            rows.append(static_cast<ConversationViewRow*>(slot.widget));
        column_->setRows(std::move(rows));
    }
    return true;
}

QString ConversationView::auxState() const
{
    QString state = QString::number(int(source_->isLoadingOlder())) + QString::number(int(source_->hasMoreOlder()));
    if (const auto snapshot = source_->screenSnapshot(); snapshot && params_.snapshotRow)
        state += QStringLiteral("|s:") + QString::fromUtf8(snapshot->toJson().toJson());
    if (const auto setup = source_->setupSessionContext(); setup && params_.setupRow)
        state += QStringLiteral("|u:") + setup->kind + QLatin1Char('|') + setup->goalName.value_or(QString()) + QLatin1Char('|')
            + setup->originHint.value_or(QString());
    if (const auto polling = source_->pollingStatus())
        state += QStringLiteral("|p:") + *polling;
    return state;
}

void ConversationView::rebuildRows()
{
    QList<ConversationMessage> current = source_->messages();
    const QString aux = auxState();
    if (updateRowsInPlace(current, aux))
        return;
    auxState_ = aux;
    Previous previous;
    previous.rows = std::move(slots_);
    slots_ = {};
    previous.byKey.reserve(previous.rows.size());
    for (qsizetype i = 0; i < previous.rows.size(); ++i)
        previous.byKey.insert(previous.rows.at(i).key, i);

    QList<ConversationMessage> messages = std::move(current);
    const QList<HitlInterruptCell> cells = source_->hitlCells();
    slots_.reserve(messages.size() + cells.size() + 4);
    if (!messages.isEmpty() || !cells.isEmpty()) {
        const int total = int(messages.size());
        const QString lastId = messages.isEmpty() ? QString() : messages.constLast().id;
        const std::optional<QString> workflow = source_->workflowStatus();
        QSet<QString> usedKeys;
        usedKeys.reserve(messages.size());

        // Top row: the spinner while an older page loads, else 8 px while older pages exist.
        if (source_->isLoadingOlder())
            takeOrBuild(previous, { QStringLiteral("aux:older-loading") }, [] { return conversationViewOlderIndicator(); }, true);
        else if (source_->hasMoreOlder())
            takeOrBuild(previous, { QStringLiteral("aux:older-spacer") }, [] { return conversationViewSpacer(8); }, true);
        if (const auto snapshot = source_->screenSnapshot(); snapshot && params_.snapshotRow) {
            Slot slot { QStringLiteral("aux:snapshot") };
            slot.status = QString::fromUtf8(snapshot->toJson().toJson());
            takeOrBuild(previous, std::move(slot), [this, snapshot] { return params_.snapshotRow(*snapshot); }, false);
        }
        if (const auto setup = source_->setupSessionContext(); setup && params_.setupRow) {
            Slot slot { QStringLiteral("aux:setup") };
            slot.status = setup->kind + QLatin1Char('|') + setup->goalName.value_or(QString()) + QLatin1Char('|')
                + setup->originHint.value_or(QString());
            takeOrBuild(previous, std::move(slot), [this, setup] { return params_.setupRow(*setup); }, false);
        }

        for (const TranscriptEntry& entry : interleaveTranscript(messages, cells)) {
            if (entry.isMessage()) {
                ConversationMessage& message = messages[entry.messageIndex];
                const int index = entry.messageIndex;
                const ConversationViewRowKey key = params_.rowKey ? params_.rowKey(message, index, total)
                                                                  : ConversationViewRowKey { message.id, false };
                Slot slot;
                slot.key = QStringLiteral("m:") + key.key;
                if (usedKeys.contains(slot.key))
                    slot.key += QLatin1Char('#') + message.id; // two rows with one key: keep them apart
                usedKeys.insert(slot.key);
                slot.messageId = message.id;
                slot.first = index == 0;
                slot.last = index == total - 1;
                if (message.id == lastId)
                    slot.status = workflow;
                const std::optional<QString> status = slot.status;
                slot.message = std::move(message);
                const ConversationMessage& kept = *slot.message;
                takeOrBuild(previous, std::move(slot), [this, &kept, index, total, status] {
                    ++built_;
                    QWidget* row = params_.messageBuilder ? params_.messageBuilder(kept, index, total, status) : nullptr;
                    return row ? row : conversationViewSpacer(0);
                }, key.keepsState);
            } else {
                const HitlInterruptCell& cell = cells.at(entry.cellIndex);
                Slot slot { QStringLiteral("c:") + cell.id };
                slot.status = QString::fromUtf8(QJsonDocument(cell.payload).toJson(QJsonDocument::Compact));
                takeOrBuild(previous, std::move(slot), [this, &cell] {
                    QWidget* row = params_.cellBuilder ? params_.cellBuilder(cell) : nullptr;
                    return row ? row : conversationViewSpacer(0);
                }, false);
            }
        }
        if (const auto polling = source_->pollingStatus()) {
            Slot slot { QStringLiteral("aux:polling") };
            slot.status = *polling;
            takeOrBuild(previous, std::move(slot), [&polling] { return conversationViewPollingRow(*polling); }, false);
        }
    }

    for (const Slot& slot : std::as_const(previous.rows)) {
        if (!slot.widget)
            continue;
        slot.widget->hide();
        slot.widget->deleteLater();
    }
    QList<ConversationViewRow*> rows;
    rows.reserve(slots_.size());
    for (const Slot& slot : std::as_const(slots_))
        rows.append(static_cast<ConversationViewRow*>(slot.widget));
    column_->setRows(std::move(rows));
}

QWidget* ConversationView::rowOf(const QString& messageId) const
{
    for (const Slot& slot : slots_) {
        if (slot.message && slot.messageId == messageId)
            return static_cast<ConversationViewRow*>(slot.widget)->content();
    }
    return nullptr;
}

QStringList ConversationView::rowIds() const
{
    QStringList ids;
    for (const Slot& slot : slots_) {
        if (slot.message)
            ids.append(slot.messageId);
    }
    return ids;
}

int ConversationView::rowCount() const { return int(slots_.size()); }

std::optional<std::pair<QString, int>> ConversationView::firstVisibleRow() const
{
    const int top = scrollBar()->value();
    for (const Slot& slot : slots_) {
        if (!slot.message)
            continue;
        const int bottom = slot.widget->geometry().bottom() + 1;
        if (bottom > top && slot.widget->height() > 0)
            return std::pair(slot.messageId, bottom);
    }
    return std::nullopt;
}

std::optional<int> ConversationView::rowBottom(const QString& messageId) const
{
    for (const Slot& slot : slots_) {
        if (slot.message && slot.messageId == messageId)
            return slot.widget->geometry().bottom() + 1;
    }
    return std::nullopt;
}
