#include "widgets/studio/studio_verb_frame.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr QRgb kVerbAccent = 0xFFD97548;
constexpr QRgb kVerbSelectedFill = 0x1FD97548;
constexpr char16_t kVerbAssistantGlyph = 0xE0A9; // sparkles

QFont verbLabelFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

// --- rail button ------------------------------------------------------------------------------------

StudioRailButton::StudioRailButton(QString icon, QString label, bool selected, std::function<void()> onTap, bool horizontal,
                                   bool accent, QWidget* parent)
    : PressableWidget(parent)
    , icon_(std::move(icon))
    , label_(std::move(label))
    , selected_(selected)
    , onTap_(std::move(onTap))
    , horizontal_(horizontal)
    , accent_(accent)
{
    setObjectName(QStringLiteral("studioRailButton"));
    setAccessibleName(label_);
    setToolTip(label_);
    setCheckable(false);
    setSizePolicy(horizontal_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StudioRailButton::sizeHint() const { return QSize(kSize + 8, kSize + 4); }
QSize StudioRailButton::minimumSizeHint() const { return horizontal_ ? QSize(44, kSize + 4) : sizeHint(); }

QColor StudioRailButton::contentColor() const
{
    return (accent_ || selected_) ? QColor::fromRgba(kVerbAccent) : AppTheme::txtSecondary(this);
}

QRectF StudioRailButton::contentRect() const
{
    const QRectF inner = QRectF(rect()).adjusted(4, 2, -4, -2);
    if (horizontal_)
        return inner;
    return QRectF(inner.center().x() - kSize / 2.0, inner.top(), kSize, kSize);
}

void StudioRailButton::trigger()
{
    if (onTap_)
        onTap_();
}

void StudioRailButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = contentRect();
    if (selected_) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, QColor::fromRgba(kVerbSelectedFill));
    }
    const QColor color = contentColor();
    const QFont font = verbLabelFont();
    const QFontMetricsF metrics(font);
    const qreal lineHeight = font.pixelSize() * 1.1;
    const qreal contentHeight = 22 + 4 + lineHeight;
    const qreal top = box.top() + (box.height() - contentHeight) / 2;
    if (!icon_.isEmpty())
        AppIcons::paintGlyph(painter, QRectF(box.center().x() - 11, top, 22, 22), icon_.at(0), 22, color);
    painter.setFont(font);
    painter.setPen(color);
    const QRectF textBox(box.left() + 2, top + 26, box.width() - 4, lineHeight);
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(label_, Qt::ElideRight, textBox.width()));
    PressableWidget::paintEvent(event);
}

// --- rail -------------------------------------------------------------------------------------------

StudioVerbRail::StudioVerbRail(StudioVerbRailParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(params_.horizontal ? QStringLiteral("studioVerbBar") : QStringLiteral("studioVerbRail"));
    if (params_.horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);

    for (const StudioVerb& verb : params_.verbs) {
        const auto onVerb = params_.onVerb;
        const QString key = verb.key;
        buttons_.append(new StudioRailButton(verb.icon, verb.label, params_.activeVerb && *params_.activeVerb == verb.key,
                                             [onVerb, key] {
                                                 if (onVerb)
                                                     onVerb(key);
                                             },
                                             params_.horizontal, false));
    }
    if (params_.onAsk) {
        auto* ask = new StudioRailButton(QString(QChar(kVerbAssistantGlyph)), QStringLiteral("Ask Orlo"), params_.askActive,
                                         params_.onAsk, params_.horizontal, true);
        ask->setObjectName(QStringLiteral("studioRailAsk"));
        buttons_.append(ask);
    }
    relayout();
}

bool StudioVerbRail::scrolls() const { return scrolls_; }

void StudioVerbRail::relayout()
{
    const bool scrolls = params_.horizontal && buttons_.size() * kMinButtonWidth > width();
    if (layout() && scrolls == scrolls_)
        return;
    scrolls_ = scrolls;
    for (StudioRailButton* button : buttons_)
        button->setParent(this);
    delete layout();
    delete scroll_;
    scroll_ = nullptr;
    strip_ = nullptr;

    if (!params_.horizontal) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 1, 8);
        column->setSpacing(0);
        for (StudioRailButton* button : buttons_) {
            if (button->isAccent())
                column->addStretch(1);
            column->addWidget(button, 0, Qt::AlignHCenter);
        }
        if (!params_.onAsk)
            column->addStretch(1);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    if (!scrolls) {
        for (StudioRailButton* button : buttons_)
            row->addWidget(button, 1);
        for (StudioRailButton* button : buttons_)
            button->show();
        return;
    }
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("studioVerbBarScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    strip_ = new QWidget;
    strip_->setAutoFillBackground(false);
    auto* inner = new QHBoxLayout(strip_);
    inner->setContentsMargins(8, 0, 8, 0);
    inner->setSpacing(0);
    for (StudioRailButton* button : buttons_) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFixedWidth(StudioRailButton::kSize + 8);
        inner->addWidget(button);
        button->show();
    }
    scroll_->setWidget(strip_);
    strip_->setAutoFillBackground(false); // setWidget turns it on
    row->addWidget(scroll_);
}

void StudioVerbRail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void StudioVerbRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bgCard(this));
    const QColor hairline = AppTheme::inkHairline(this);
    if (params_.horizontal)
        painter.fillRect(QRectF(0, 0, width(), 1), hairline);
    else
        painter.fillRect(QRectF(width() - 1, 0, 1, height()), hairline);
}

// --- column -----------------------------------------------------------------------------------------

StudioColumn::StudioColumn(StudioColumnParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(params_.floating ? QStringLiteral("studioColumnFloating") : QStringLiteral("studioColumn"));
    if (!params_.floating)
        setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, params_.floating ? 0 : 1, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 8, 4);
    auto* title = new QLabel(params_.title);
    title->setObjectName(QStringLiteral("studioColumnTitle"));
    QFont font = title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
    title->setPalette(palette);
    row->addWidget(title, 1);
    ElegantIconButtonParams close;
    close.icon = AppIcons::kClose;
    close.tooltip = QStringLiteral("Close");
    close.compact = true;
    close.onPressed = params_.onClose;
    auto* closeButton = new ElegantIconButton(close);
    closeButton->setObjectName(QStringLiteral("studioColumnClose"));
    close_ = closeButton;
    row->addWidget(closeButton);
    column->addWidget(header);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* padded = new QWidget;
    padded->setAutoFillBackground(false);
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(20, 8, 20, 20);
    if (params_.content)
        paddedLayout->addWidget(params_.content);
    paddedLayout->addStretch(1);
    scroll->setWidget(padded);
    padded->setAutoFillBackground(false); // setWidget turns it on
    scroll->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

void StudioColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor card = AppTheme::bgCard(this);
    if (params_.floating) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 12), 12, 12);
        painter.fillPath(path, card);
        return;
    }
    painter.fillRect(rect(), card);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), AppTheme::inkHairline(this));
}

// --- frame ------------------------------------------------------------------------------------------

StudioVerbFrame::StudioVerbFrame(StudioVerbFrameParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("studioVerbFrame"));
    setFocusPolicy(Qt::StrongFocus);
    relayout();
}

void StudioVerbFrame::setParams(StudioVerbFrameParams params)
{
    params_ = std::move(params);
    laidOutExpanded_.reset();
    relayout();
}

bool StudioVerbFrame::isExpanded() const
{
    if (params_.expanded)
        return *params_.expanded;
    const QWidget* top = window();
    return (top ? top->width() : width()) >= kExpandedFrom;
}

QList<StudioVerb> StudioVerbFrame::audioVerbs()
{
    return {
        { QStringLiteral("trim"), QStringLiteral("Trim"), QString(QChar(0xE1F9)) },
        { QStringLiteral("voice"), QStringLiteral("Voice"), QString(QChar(0xE118)) },
        { QStringLiteral("music"), QStringLiteral("Music"), QString(QChar(0xE122)) },
        { QStringLiteral("levels"), QStringLiteral("Levels"), QString(QChar(0xE245)) },
        { QStringLiteral("words"), QStringLiteral("Words"), QString(QChar(0xE0CC)) },
    };
}

void StudioVerbFrame::relayout()
{
    const bool expanded = isExpanded();
    laidOutExpanded_ = expanded;
    // The editor's views outlive a relayout; the frame's own parts are made again.
    for (QWidget* kept : { params_.stage.data(), params_.bottomSlot.data(), params_.columnContent.data() }) {
        if (kept)
            kept->setParent(this);
    }
    delete rail_;
    rail_ = nullptr;
    delete column_;
    column_ = nullptr;
    delete stack_;
    stack_ = nullptr;
    delete layout();

    StudioVerbRailParams rail { params_.verbs, params_.activeVerb, params_.onVerb, params_.onAsk, params_.askActive, !expanded };
    rail_ = new StudioVerbRail(rail);
    if (params_.columnContent)
        column_ = new StudioColumn({ params_.columnTitle, params_.columnContent, params_.onCloseColumn, !expanded });

    if (expanded) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(rail_);
        if (column_)
            row->addWidget(column_);
        auto* main = new QVBoxLayout;
        main->setSpacing(0);
        if (params_.stage)
            main->addWidget(params_.stage, 1);
        if (params_.bottomSlot)
            main->addWidget(params_.bottomSlot);
        row->addLayout(main, 1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        stack_ = new QWidget;
        stack_->setObjectName(QStringLiteral("studioVerbStack"));
        stack_->installEventFilter(this);
        if (params_.stage)
            params_.stage->setParent(stack_);
        if (column_)
            column_->setParent(stack_);
        column->addWidget(stack_, 1);
        if (params_.bottomSlot)
            column->addWidget(params_.bottomSlot);
        column->addWidget(rail_);
        placeStack();
    }
    for (QWidget* shown : { params_.stage.data(), params_.bottomSlot.data(), params_.columnContent.data(),
                            static_cast<QWidget*>(rail_), static_cast<QWidget*>(column_), stack_.data() }) {
        if (shown)
            shown->show();
    }
    if (column_)
        column_->raise();
}

void StudioVerbFrame::placeStack()
{
    if (!stack_)
        return;
    const QRect area = stack_->rect();
    if (params_.stage)
        params_.stage->setGeometry(area);
    if (column_)
        column_->setGeometry(QRect(0, kFloatingColumnTop, area.width(), qMax(0, area.height() - kFloatingColumnTop)));
}

bool StudioVerbFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stack_ && event->type() == QEvent::Resize)
        placeStack();
    return QWidget::eventFilter(watched, event);
}

void StudioVerbFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && params_.columnContent && params_.onCloseColumn) {
        params_.onCloseColumn();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudioVerbFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (laidOutExpanded_ != isExpanded())
        relayout();
    placeStack();
}

void StudioVerbFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!focusedOnce_) {
        focusedOnce_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}
