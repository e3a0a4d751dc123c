#include "theme/ui/elegant/fields/search_field.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The clear (x) button: glyph U+E1B2 at 16 in txtSecondary, tooltip "Clear".
class SearchFieldClearButton : public PressableWidget {
public:
    SearchFieldClearButton(std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("PageSearchClear"));
        setToolTip(QStringLiteral("Clear"));
        setAccessibleName(QStringLiteral("Clear search"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(40, 40);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        const auto tap = onTap_;
        tap();
    }
    QRectF focusRingRect() const override { return QRectF(8, 8, 24, 24); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kClose), 16, AppTheme::txtSecondary(this));
    }

private:
    std::function<void()> onTap_;
};

} // namespace

PageSearchField::PageSearchField(PageSearchFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("PageSearchField"));
    auto* row = new QHBoxLayout(this);
    constexpr int kIconRoom = 40; // the search glyph sits in this leading room
    row->setContentsMargins(kIconRoom, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("PageSearchInput"));
    edit_->setFrame(false);
    edit_->setPlaceholderText(params_.hintText);
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);
    clear_ = new SearchFieldClearButton([this] { clear(); }, this);
    row->addWidget(clear_);
    if (params_.compact)
        setFixedHeight(40);

    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (controller_)
            controller_->setValue(text);
        syncFromController();
    });
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { restyle(); });
    setController(params_.controller);
    restyle();
}

void PageSearchField::setController(ValueNotifier<QString>* controller)
{
    disconnect(controllerLink_);
    controller_ = controller;
    if (controller_)
        controllerLink_ = connect(controller_, &ChangeNotifier::changed, this, [this] { syncFromController(); });
    syncFromController();
}

void PageSearchField::setFillColor(std::optional<QColor> fillColor)
{
    params_.fillColor = fillColor;
    update();
}

QWidget* PageSearchField::clearButton() const { return clear_->isVisibleTo(this) ? clear_ : nullptr; }

void PageSearchField::syncFromController()
{
    const QString text = controller_ ? controller_->value() : QString();
    if (edit_->text() != text)
        edit_->setText(text);
    clear_->setVisible(!text.isEmpty());
}

void PageSearchField::clear()
{
    if (controller_)
        controller_->setValue(QString());
    syncFromController();
    if (params_.onCleared)
        params_.onCleared();
}

void PageSearchField::restyle()
{
    TextStyle style = AppTheme::bodyMedium();
    if (params_.compact)
        style = style.withSize(14).withHeight(1.3);
    edit_->setFont(style.font());
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    palette.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    edit_->setPalette(palette);
    update();
}

QSize PageSearchField::sizeHint() const
{
    if (params_.compact)
        return { 240, 40 };
    const int text = int(std::ceil(QFontMetricsF(edit_->font()).height()));
    return { 240, std::max(40, text + 24) };
}

void PageSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = edit_->hasFocus();
    const qreal border = focused ? 1.25 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(box, OrloRadius::kLg, OrloRadius::kLg);
    painter.fillPath(path, params_.fillColor.value_or(AppTheme::chatBubbleUser(this)));
    painter.setPen(QPen(focused ? AppTheme::focusBorder(this) : AppTheme::inkHairline(this), border));
    painter.drawPath(path);
    AppIcons::paintGlyph(painter, QRectF(0, (height() - 40) / 2.0, 40, 40), QChar(0xE151), 18, AppTheme::txtSecondary(this));
}

bool PageSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}
