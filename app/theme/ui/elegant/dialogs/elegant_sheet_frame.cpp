#include "theme/ui/elegant/dialogs/elegant_sheet_frame.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/shadow_caster.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/widgets/overlay_host.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The sheet title: at most two lines, the rest cut with an ellipsis.
class SheetTitleLabel : public ThemedLabel {
public:
    explicit SheetTitleLabel(const QString& text, QWidget* parent = nullptr)
        : ThemedLabel(text, AppTheme::headingMediumOf, AppTheme::txtPrimary, parent)
        , full_(text)
    {
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }

    QString fullText() const { return full_; }

    // `full_` laid out at `width`, cut after two lines.
    QString elidedFor(int width) const
    {
        if (width <= 0)
            return full_;
        QTextLayout layout(full_, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        int secondStart = -1;
        bool more = false;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (++lines == 2)
                secondStart = line.textStart();
            if (lines > 2) {
                more = true;
                break;
            }
        }
        layout.endLayout();
        if (!more)
            return full_;
        const QString rest = full_.mid(secondStart);
        return full_.left(secondStart) + fontMetrics().elidedText(rest, Qt::ElideRight, width);
    }

    int heightForWidth(int width) const override
    {
        const QString shown = elidedFor(width);
        return fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, shown).height();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ThemedLabel::resizeEvent(event);
        applyElision();
    }
    void changeEvent(QEvent* event) override
    {
        ThemedLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            applyElision();
    }

private:
    void applyElision()
    {
        const QString shown = elidedFor(width());
        if (shown != text())
            setText(shown);
    }

    QString full_;
};

// The footer: a hairline on top, the child inset at the sides, 12 above and 16 below.
class SheetFooterBox : public QWidget {
public:
    SheetFooterBox(QWidget* child, int inset, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ElegantSheetFooter"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(inset, OrloSpacing::kMd + 1, inset, OrloSpacing::kLg);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::inkHairline(this));
    }
};

} // namespace

ElegantSheetFrame::ElegantSheetFrame(QWidget* body, ElegantSheetFrameParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(params_.kind == ElegantSheetFrameKind::full ? QStringLiteral("ElegantFullModalSheet")
                                                              : QStringLiteral("ElegantModalSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, hasHandle() ? kHandleTop + kHandleHeight : 0, 0, 0);
    layout->setSpacing(0);
    area_ = new ModalSelectionArea(column, this);
    outer->addWidget(area_);

    const int side = inset();
    const bool header = params_.kind == ElegantSheetFrameKind::modal || !params_.title.isEmpty();
    if (header) {
        auto* headerBox = new QWidget(column);
        headerBox->setObjectName(QStringLiteral("ElegantSheetHeader"));
        auto* row = new QHBoxLayout(headerBox);
        row->setContentsMargins(side, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kMd);
        row->setSpacing(OrloSpacing::kSm);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, OrloSpacing::kSm, 0, 0);
        texts->setSpacing(0);
        auto* title = new SheetTitleLabel(params_.title, headerBox);
        title->setObjectName(QStringLiteral("ElegantSheetTitle"));
        texts->addWidget(title);
        if (!params_.subtitle.isEmpty()) {
            texts->addSpacing(OrloSpacing::kXs);
            auto* subtitle = new ThemedLabel(params_.subtitle, [](const QWidget*) { return AppTheme::bodySmall(); },
                                             AppTheme::txtSecondary, headerBox);
            subtitle->setObjectName(QStringLiteral("ElegantSheetSubtitle"));
            subtitle->setWordWrap(true);
            texts->addWidget(subtitle);
        }
        row->addLayout(texts, 1);
        const QPointer<ElegantSheetFrame> self(this);
        ElegantIconButtonParams close;
        close.icon = AppIcons::kClose;
        close.tooltip = QStringLiteral("Close");
        close.onPressed = [self] {
            if (!self)
                return;
            if (self->params_.onClose)
                self->params_.onClose();
            else
                OverlayHost::close(self);
        };
        auto* closeButton = new ElegantIconButton(std::move(close), headerBox);
        closeButton->setObjectName(QStringLiteral("ElegantSheetClose"));
        ModalSelectionArea::markPressable(closeButton);
        row->addWidget(closeButton, 0, Qt::AlignTop);
        layout->addWidget(headerBox);
    }

    if (params_.onSearch) {
        auto* searchRow = new QWidget(column);
        auto* rowLayout = new QVBoxLayout(searchRow);
        rowLayout->setContentsMargins(side, 0, side, OrloSpacing::kMd);
        searchText_ = new ValueNotifier<QString>(QString(), this);
        auto* box = new PageSearchField({ .controller = searchText_,
                                          .hintText = params_.searchHint,
                                          .onCleared = {},
                                          .fillColor = AppTheme::bgSecondary(this),
                                          .compact = false },
                                        searchRow);
        rowLayout->addWidget(box);
        search_ = box->lineEdit();
        // Text set on the line itself (not typed) reaches the controller too.
        connect(search_, &QLineEdit::textChanged, searchText_, [this](const QString& text) { searchText_->setValue(text); });
        connect(searchText_, &ChangeNotifier::changed, this, [this] { reportSearch(searchText_->value()); });
        connect(&ActiveTheme::instance(), &ChangeNotifier::changed, box,
                [this, box] { box->setFillColor(AppTheme::bgSecondary(this)); });
        layout->addWidget(searchRow);
    }

    // The body sits in a content band: bands and empty states inside add no gutters of their own.
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("ElegantSheetBody"));
    body_->setProperty("contentBandScope", true);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(bodyPadding());
    bodyLayout->setSpacing(0);
    if (body)
        bodyLayout->addWidget(body);
    if (params_.kind == ElegantSheetFrameKind::modal && params_.scrollable) {
        scroll_ = new QScrollArea(column);
        scroll_->setObjectName(QStringLiteral("ElegantSheetScroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->viewport()->setAutoFillBackground(false);
        ThemedScrollBars::follow(scroll_);
        scroll_->setWidget(body_);
        body_->setAutoFillBackground(false); // setWidget turns it on
        layout->addWidget(scroll_, 1);
    } else {
        layout->addWidget(body_, 1);
    }

    if (params_.footer) {
        ModalSelectionArea::markPressable(params_.footer);
        layout->addWidget(new SheetFooterBox(params_.footer, side, column));
    }

    if (hasShadow()) {
        shadow_ = new ShadowCaster(this);
        shadow_->setShadows(AppTheme::shadowThemed(this), kRadius);
        connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
            shadow_->setShadows(AppTheme::shadowThemed(this), kRadius);
        });
    }
}

int ElegantSheetFrame::inset() const
{
    return params_.kind == ElegantSheetFrameKind::full || params_.flushBody ? 24 : 16;
}

bool ElegantSheetFrame::hasHandle() const
{
    return params_.kind == ElegantSheetFrameKind::full || !params_.centered;
}

QMargins ElegantSheetFrame::bodyPadding() const
{
    if (params_.kind == ElegantSheetFrameKind::full || params_.flushBody)
        return {};
    return QMargins(OrloSpacing::kLg, OrloSpacing::kXs, OrloSpacing::kLg, OrloSpacing::kLg);
}

bool ElegantSheetFrame::bodyKeepsBottomClear() const
{
    if (params_.kind == ElegantSheetFrameKind::full)
        return !params_.footer;
    return !params_.centered && !params_.footer;
}

bool ElegantSheetFrame::footerKeepsBottomClear() const
{
    if (!params_.footer)
        return false;
    return params_.kind == ElegantSheetFrameKind::full || !params_.centered;
}

int ElegantSheetFrame::preferredHeight(int width) const
{
    QLayout* own = layout();
    const int hugging = own->hasHeightForWidth() ? own->totalHeightForWidth(width) : own->totalSizeHint().height();
    if (!scroll_ || !scroll_->widget())
        return hugging;
    // A scrolling body asks for the whole height of its content.
    const int viewport = scroll_->height();
    QWidget* content = scroll_->widget();
    const int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return hugging - std::min(viewport, scroll_->sizeHint().height()) + contentHeight;
}

void ElegantSheetFrame::reportSearch(const QString& text)
{
    if (text == lastSearch_)
        return;
    lastSearch_ = text;
    if (params_.onSearch)
        params_.onSearch(text);
}

void ElegantSheetFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box = rect();
    if (roundsAllCorners()) {
        path.addRoundedRect(box, kRadius, kRadius);
    } else {
        // Top corners rounded, bottom square.
        path.addRoundedRect(box.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
        path = path.intersected([&] {
            QPainterPath clip;
            clip.addRect(box);
            return clip;
        }());
    }
    painter.fillPath(path, AppTheme::bgCard(this));
    if (hasHandle()) {
        const QRectF handle((width() - kHandleWidth) / 2.0, kHandleTop, kHandleWidth, kHandleHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::inkHairline(this));
        painter.drawRoundedRect(handle, kHandleHeight / 2.0, kHandleHeight / 2.0);
    }
}

void ElegantSheetFrame::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    dragging_ = event->button() == Qt::LeftButton;
    lastDragY_ = event->globalPosition().y();
    lastDragMs_ = QDateTime::currentMSecsSinceEpoch();
    velocity_ = 0;
}

void ElegantSheetFrame::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!dragging_)
        return;
    const qreal y = event->globalPosition().y();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qreal delta = y - lastDragY_;
    if (now > lastDragMs_)
        velocity_ = delta * 1000.0 / qreal(now - lastDragMs_);
    lastDragY_ = y;
    lastDragMs_ = now;
    if (delta != 0)
        emit chromeDragged(delta);
}

void ElegantSheetFrame::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!dragging_)
        return;
    dragging_ = false;
    emit chromeReleased(velocity_);
}

ElegantSheetActions::ElegantSheetActions(ElegantSheetActionsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("ElegantSheetActions"));
    ModalSelectionArea::markPressable(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    if (!params_.secondaryLabel.isEmpty()) {
        TextActionButtonParams secondary;
        secondary.onPressed = params_.onSecondary;
        secondary.borderRadius = OrloRadius::kXs;
        auto* button = new TextActionButton(secondary, this);
        button->setObjectName(QStringLiteral("ElegantSheetSecondary"));
        const bool destructive = params_.destructive;
        auto* label = new ThemedLabel(
            params_.secondaryLabel,
            [destructive](const QWidget*) {
                return destructive ? AppTheme::bodySmall().withWeight(600) : AppTheme::bodySmall();
            },
            destructive ? ThemedLabel::ColorToken(AppTheme::errorTextClr) : ThemedLabel::ColorToken(AppTheme::txtSecondary));
        label->setObjectName(QStringLiteral("ElegantSheetSecondaryLabel"));
        button->setChild(label);
        row->addWidget(button);
        row->addSpacing(OrloSpacing::kSm);
    }
    auto* primary = elegant_dialog::primaryButton(params_.primaryLabel, params_.onPrimary, false,
                                                  QStringLiteral("ElegantSheetPrimary"));
    primary->setParent(this);
    row->addWidget(primary);
}
