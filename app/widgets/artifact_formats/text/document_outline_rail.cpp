#include "widgets/artifact_formats/text/document_outline_rail.h"

#include "models/document_text_controller.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "state/outline_collapsed.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "widgets/artifact_formats/text/document_sheet.h"
#include "widgets/artifact_formats/text/markdown_view.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

using namespace DocumentOutlineRailMetrics;

constexpr char16_t kOutlineRailHideGlyph = 0xE21C; // panel-left-close
constexpr char16_t kOutlineRailShowGlyph = 0xE21D; // panel-left-open
constexpr int kOutlineRailHoverMs = 120;

QFont outlineRailFont(qreal size, int weight, const QString& family = {})
{
    TextStyle style = AppTheme::plainText(size, weight);
    if (!family.isEmpty())
        style.family = family;
    return style.font();
}

// The 24 × 24 button that hides or shows every contents rail.
class OutlineToggleButton : public PressableWidget {
public:
    explicit OutlineToggleButton(QWidget* parent)
        : PressableWidget(parent)
        , hover_(new AnimatedValue(0, kOutlineRailHoverMs, QEasingCurve::Linear, this))
    {
        setObjectName(QStringLiteral("OutlineToggleButton"));
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        connect(&outlineCollapsed(), &ChangeNotifier::changed, this, [this] { sync(); });
        sync();
    }

protected:
    void trigger() override { toggleOutlineCollapsed(); }
    void pointerStateChanged() override { hover_->animateTo(isHovered() ? 1 : 0); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hover_->value() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::subtleOverlay(this, 0.05 * hover_->value()));
            painter.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
        }
        const QChar glyph(outlineCollapsed().value() ? kOutlineRailShowGlyph : kOutlineRailHideGlyph);
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph, 15, AppTheme::txtSecondary(this));
        PressableWidget::paintEvent(event);
    }

private:
    void sync()
    {
        const QString text = outlineCollapsed().value() ? QStringLiteral("Show contents") : QStringLiteral("Hide contents");
        setToolTip(text);
        setAccessibleName(text);
        update();
    }

    AnimatedValue* hover_;
};

// One entry of the contents list.
class OutlineEntryRow : public PressableWidget {
public:
    enum class State { active, past, other };

    OutlineEntryRow(QString label, QString title, std::optional<int> number, int indent, bool topLevel, State state,
                    std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , label_(std::move(label))
        , number_(number)
        , indent_(indent)
        , topLevel_(topLevel)
        , state_(state)
        , onTap_(std::move(onTap))
        , hover_(new AnimatedValue(0, kOutlineRailHoverMs, QEasingCurve::Linear, this))
    {
        setObjectName(QStringLiteral("OutlineEntryRow"));
        setToolTip(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(int(std::ceil(labelFont().pixelSize() * 1.4)) + 16);
        connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

    State state() const { return state_; }
    QString label() const { return label_; }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void pointerStateChanged() override { hover_->animateTo(isHovered() ? 1 : 0); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hover_->value() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::subtleOverlay(this, 0.05 * hover_->value()));
            painter.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
        }
        const QColor accent = AppTheme::accentText(this, AppTheme::accent());
        if (state_ == State::active)
            painter.fillRect(QRectF(0, 0, 2, height()), AppTheme::txtPrimary(this));
        qreal x = 2 + OrloSpacing::kSm + indent_;
        const QRectF line(0, OrloSpacing::kSm, 0, height() - 2 * OrloSpacing::kSm);
        if (number_) {
            QFont mono = documentMonospaceFont(11);
            painter.setFont(mono);
            painter.setPen(state_ == State::active ? accent
                               : state_ == State::past ? AppTheme::txtPrimary(this)
                                                       : AppTheme::txtSecondary(this));
            const QString digits = QStringLiteral("%1").arg(*number_, 2, 10, QLatin1Char('0'));
            const qreal w = QFontMetricsF(mono).horizontalAdvance(digits);
            painter.drawText(QRectF(x, line.top(), w + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter, digits);
            x += w + OrloSpacing::kSm;
        }
        const QFont font = labelFont();
        painter.setFont(font);
        painter.setPen(state_ == State::active ? accent : AppTheme::txtSecondary(this));
        const qreal available = std::max<qreal>(width() - OrloSpacing::kSm - x, 0);
        const QString shown = QFontMetricsF(font).elidedText(label_, Qt::ElideRight, available);
        painter.drawText(QRectF(x, line.top(), available, line.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        PressableWidget::paintEvent(event);
    }

private:
    QFont labelFont() const
    {
        const int weight = state_ == State::active ? 600 : 400;
        TextStyle style = topLevel_ ? AppTheme::plainText(14, weight, 1.4).withLetterSpacing(0.25) : AppTheme::plainText(12, weight, 1.4);
        return style.font();
    }

    QString label_;
    std::optional<int> number_;
    int indent_;
    bool topLevel_;
    State state_;
    std::function<void()> onTap_;
    AnimatedValue* hover_;
};

// The title and rows; the list scrolls, with a hairline on its right.
class OutlineContentsList : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(AppTheme::bdrHairline(this), 0.5));
        painter.drawLine(QPointF(width() - 0.25, 0), QPointF(width() - 0.25, height()));
    }
};

} // namespace

RailTocController::RailTocController(DocumentOutlineRail* rail)
    : MarkdownContentsController(rail)
    , rail_(rail)
{
}

void RailTocController::onTopBlock(int blockIndex)
{
    std::optional<int> ordinal;
    for (const MarkdownContentsHeading& heading : headings()) {
        if (heading.blockIndex > blockIndex)
            break;
        ordinal = heading.ordinal;
    }
    if (ordinal && rail_)
        rail_->followReading(*ordinal);
}

DocumentOutlineRail::DocumentOutlineRail(std::shared_ptr<MarkdownBuffer> buffer, bool editing, QWidget* parent)
    : QWidget(parent)
    , editing_(editing)
    , debounce_(new QTimer(this))
    , previewToc_(new RailTocController(this))
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("DocumentOutlineRail"));
    column_->setContentsMargins(0, 0, 0, 0);
    debounce_->setSingleShot(true);
    debounce_->setInterval(kDebounceMs);
    connect(debounce_, &QTimer::timeout, this, &DocumentOutlineRail::recompute);
    connect(&outlineCollapsed(), &ChangeNotifier::changed, this, [this] { rebuildRail(); });
    setBuffer(std::move(buffer));
}

DocumentOutlineRail::~DocumentOutlineRail()
{
    debounce_->stop();
    if (buffer_)
        disconnect(buffer_->textController(), nullptr, this, nullptr);
}

void DocumentOutlineRail::setBuffer(std::shared_ptr<MarkdownBuffer> buffer)
{
    if (buffer_ == buffer && buffer_)
        return;
    if (buffer_)
        disconnect(buffer_->textController(), nullptr, this, nullptr);
    buffer_ = std::move(buffer);
    active_.reset();
    connect(buffer_->textController(), &ChangeNotifier::changed, this, &DocumentOutlineRail::controllerChanged);
    entries_ = ManuscriptToc::parseOutline(buffer_->text());
    rebuildView();
}

void DocumentOutlineRail::setEditing(bool editing)
{
    if (editing == editing_)
        return;
    editing_ = editing;
    rebuildView();
}

QList<QWidget*> DocumentOutlineRail::rows() const
{
    QList<QWidget*> found;
    if (railBox_)
        for (auto* row : railBox_->findChildren<PressableWidget*>(QStringLiteral("OutlineEntryRow")))
            found.append(row);
    return found;
}

void DocumentOutlineRail::controllerChanged()
{
    debounce_->start();
    if (editing_)
        syncFromCursor();
}

void DocumentOutlineRail::syncFromCursor()
{
    if (entries_.isEmpty())
        return;
    const int cursor = buffer_->textController()->selectionBase();
    if (cursor < 0)
        return;
    std::optional<int> index;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].offset <= cursor)
            index = i;
    setActive(index);
}

void DocumentOutlineRail::recompute()
{
    entries_ = ManuscriptToc::parseOutline(buffer_->text());
    if (active_ && *active_ >= entries_.size())
        active_ = entries_.isEmpty() ? std::nullopt : std::optional<int>(int(entries_.size()) - 1);
    if (reading_)
        reading_->rebuild();
    if (wantsRail(width()) != viewHasRail_)
        rebuildView();
    else
        rebuildRail();
}

void DocumentOutlineRail::setActive(std::optional<int> index)
{
    if (index == active_)
        return;
    active_ = index;
    rebuildRail();
}

bool DocumentOutlineRail::wantsRail(int width) const
{
    return !buffer_->sourceLanguage() && entries_.size() >= kMinEntries && width >= kMinWidth;
}

void DocumentOutlineRail::rebuildView()
{
    for (QWidget* old : {static_cast<QWidget*>(reading_.data()), static_cast<QWidget*>(editor_.data())}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    reading_ = nullptr;
    editor_ = nullptr;
    viewHasRail_ = wantsRail(width());
    const qreal inset = viewHasRail_ ? kInset : 0;
    const ValueNotifier<bool>* collapsed = buffer_->sourceLanguage() ? nullptr : &outlineCollapsed();
    QWidget* view = nullptr;
    if (editing_)
        view = editor_ = new MarkdownEditorView(buffer_, inset, collapsed, this);
    else
        view = reading_ = new MarkdownView(buffer_, buffer_->sourceLanguage() ? nullptr : previewToc_, inset, collapsed, this);
    column_->addWidget(view);
    view->show();
    rebuildRail();
}

void DocumentOutlineRail::rebuildRail()
{
    lastWidth_ = width();
    railShown_ = viewHasRail_;
    if (railBox_) {
        railBox_->hide();
        railBox_->deleteLater();
        railBox_ = nullptr;
    }
    if (!railShown_)
        return;
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("OutlineRailBox"));
    railBox_ = box;
    if (!outlineCollapsed().value()) {
        auto* list = new OutlineContentsList(box);
        list->setObjectName(QStringLiteral("OutlineContentsList"));
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, OrloSpacing::kLg, 0);
        listColumn->setSpacing(0);
        listColumn->addSpacing(OrloSpacing::kXxxl);
        auto* title = new QLabel(buffer_->isManuscript().value_or(false) ? QStringLiteral("Chapters") : QStringLiteral("Contents"), list);
        title->setObjectName(QStringLiteral("OutlineContentsTitle"));
        QFont titleFont = outlineRailFont(13.5, 500, QStringLiteral("Fraunces"));
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
        title->setFont(titleFont);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        title->setPalette(palette);
        listColumn->addWidget(title);
        listColumn->addSpacing(OrloSpacing::kLg);
        auto* scroll = new QScrollArea(list);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* rowsHost = new QWidget;
        rowsHost->setAutoFillBackground(false);
        auto* rowsColumn = new QVBoxLayout(rowsHost);
        rowsColumn->setContentsMargins(0, 0, 0, 0);
        rowsColumn->setSpacing(OrloSpacing::kXs);
        int topLevel = entries_.isEmpty() ? 1 : 99;
        for (const ManuscriptChapterHeading& entry : entries_)
            topLevel = std::min(topLevel, entry.level);
        int number = 0;
        QPointer<DocumentOutlineRail> self(this);
        for (int i = 0; i < entries_.size(); ++i) {
            const ManuscriptChapterHeading& entry = entries_[i];
            const bool top = entry.level == topLevel;
            const auto state = active_ && *active_ == i ? OutlineEntryRow::State::active
                : active_ && i < *active_             ? OutlineEntryRow::State::past
                                                      : OutlineEntryRow::State::other;
            auto* row = new OutlineEntryRow(tocDisplayLabel(entry.title), entry.title, top ? std::optional<int>(++number) : std::nullopt,
                                            (entry.level - topLevel) * 12, top, state,
                                            [self, i] {
                                                if (self)
                                                    self->navigateTo(i);
                                            },
                                            rowsHost);
            rowsColumn->addWidget(row);
        }
        rowsColumn->addStretch(1);
        scroll->setWidget(rowsHost);
        rowsHost->setAutoFillBackground(false); // setWidget turned it on
        listColumn->addWidget(scroll, 1);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(list);
    }
    auto* toggle = new OutlineToggleButton(box);
    toggle->move(0, 0);
    toggle->raise();
    placeRail();
    box->show();
}

void DocumentOutlineRail::placeRail()
{
    if (!railBox_)
        return;
    const int left = DocumentSheetMetrics::sheetLeft(width()) + kRailFromSheet;
    railBox_->setGeometry(left, kRailTop, kRailWidth, std::max(height() - kRailTop - kRailBottom, 0));
    railBox_->raise();
}

void DocumentOutlineRail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (wantsRail(width()) != viewHasRail_)
        rebuildView();
    else
        placeRail();
    lastWidth_ = width();
}

void DocumentOutlineRail::navigateTo(int index)
{
    if (index < 0 || index >= entries_.size())
        return;
    setActive(index);
    if (editor_) {
        const int offset = std::clamp(entries_[index].offset, 0, int(buffer_->text().size()));
        buffer_->textController()->setSelection(offset, offset);
        editor_->animateScrollTo(editor_->canvasYOf(offset));
        return;
    }
    const QList<MarkdownContentsHeading>& headings = previewToc_->headings();
    if (headings.isEmpty())
        return;
    int target = index;
    if (headings.size() != entries_.size()) {
        const qreal fraction = entries_.size() > 1 ? qreal(index) / qreal(entries_.size() - 1) : 0;
        target = std::clamp(int(std::round(fraction * qreal(headings.size() - 1))), 0, int(headings.size()) - 1);
    }
    previewToc_->jumpToBlock(headings[target].blockIndex);
}

void DocumentOutlineRail::followReading(int ordinal)
{
    if (!railShown_ || previewToc_->headings().size() != entries_.size() || ordinal < 0 || ordinal >= entries_.size())
        return;
    setActive(ordinal);
}

MarkdownView* DocumentOutlineRail::readingView() const
{
    return reading_.data();
}

MarkdownEditorView* DocumentOutlineRail::editorView() const
{
    return editor_.data();
}
