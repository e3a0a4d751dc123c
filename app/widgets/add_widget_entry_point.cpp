#include "widgets/add_widget_entry_point.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/floating_composer_host.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr char16_t kAddWidgetGlyph = 0xE13D; // plus
constexpr int kAddWidgetShadowRoom = 16;
constexpr int kAddWidgetTransitionMs = 220;
const QString kAddWidgetTitle = QStringLiteral("Add new widget");

// The dialog: the panel on the page background with corners of 12, its content clipped to them, and the
// shadow of a raised surface in the room kept around it.
class AddWidgetChatSheet : public QWidget {
public:
    explicit AddWidgetChatSheet(QSize panel)
    {
        setObjectName(QStringLiteral("AddWidgetChatSheet"));
        setAccessibleName(kAddWidgetTitle);
        setFixedSize(panel + QSize(2 * kAddWidgetShadowRoom, 2 * kAddWidgetShadowRoom));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(kAddWidgetShadowRoom, kAddWidgetShadowRoom, kAddWidgetShadowRoom, kAddWidgetShadowRoom);
        panel_ = new QWidget(this);
        panel_->setObjectName(QStringLiteral("AddWidgetPanel"));
        outer->addWidget(panel_);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(panel)), 12, 12);
        panel_->setMask(QRegion(corners.toFillPolygon().toPolygon()));

        auto* column = new QVBoxLayout(panel_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* titleBar = new QHBoxLayout;
        titleBar->setContentsMargins(20, 16, 12, 12);
        titleBar->setSpacing(0);
        auto* glyph = new ThemedLabel(QString(QChar(kAddWidgetGlyph)),
                                      [](const QWidget*) {
                                          TextStyle style = AppTheme::plainText(20, 400);
                                          style.family = AppIcons::glyphFont(20).family();
                                          return style;
                                      },
                                      [](const QWidget*) { return QColor::fromRgba(0xFFD97548); }, panel_);
        titleBar->addWidget(glyph);
        titleBar->addSpacing(12);
        auto* title = new ThemedLabel(kAddWidgetTitle, [](const QWidget* context) { return AppTheme::headingMediumOf(context); },
                                      [](const QWidget* context) { return AppTheme::txtPrimary(context); }, panel_);
        title->setObjectName(QStringLiteral("AddWidgetTitle"));
        titleBar->addWidget(title, 1);
        QColor closeColor = AppTheme::txtSecondary(this);
        closeColor.setAlphaF(closeColor.alphaF() * 0.75);
        closeButton_ = new ElegantIconButton({ .icon = AppIcons::kClose,
                                               .tooltip = QStringLiteral("Close"),
                                               .onPressed = [this] { close(); },
                                               .color = closeColor,
                                               .size = 18,
                                               .filled = false },
                                             panel_);
        closeButton_->setObjectName(QStringLiteral("AddWidgetClose"));
        titleBar->addWidget(closeButton_);
        column->addLayout(titleBar);

        ChatWidgetConfig chat;
        chat.primary = true;
        chat.hintText = QStringLiteral("Tell me what you want me to watch...");
        chat_ = new ChatWidget(chat, panel_);
        chat_->setObjectName(QStringLiteral("AddWidgetChat"));
        column->addWidget(chat_, 1);
        // The shell's floating composer stays under the dialog's barrier; the chat gets one of its own here.
        composer_ = new FloatingComposerHost({ .docked = true }, panel_);
        composer_->setObjectName(QStringLiteral("AddWidgetComposer"));
        column->addWidget(composer_);

        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(20, 12, 20, 16);
        footer->addStretch(1);
        done_ = new PrimaryButton({ .text = QStringLiteral("Done"), .onPressed = [this] { close(); }, .borderRadius = 8, .height = 44 },
                                  panel_);
        done_->setObjectName(QStringLiteral("AddWidgetDone"));
        footer->addWidget(done_);
        column->addLayout(footer);
    }

    ChatWidget* chat() const { return chat_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kAddWidgetShadowRoom, kAddWidgetShadowRoom, -kAddWidgetShadowRoom,
                                                   -kAddWidgetShadowRoom);
        BoxPainter::paintShadows(painter, box, 12, AppTheme::shadowThemedMd(this));
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bg(this));
        painter.drawRoundedRect(box, 12, 12);
    }

private:
    // The close button and "Done": the dialog closes, then the opener hears of it.
    void close()
    {
        OverlayHost::close(this, QVariant(true));
    }

    QWidget* panel_ = nullptr;
    ElegantIconButton* closeButton_ = nullptr;
    ChatWidget* chat_ = nullptr;
    FloatingComposerHost* composer_ = nullptr;
    PrimaryButton* done_ = nullptr;
};

// Fades the dialog in over 220 ms (ease-out cubic); the effect goes once it is fully shown.
void addWidgetFadeIn(QWidget* sheet)
{
    auto* fade = new QGraphicsOpacityEffect(sheet);
    fade->setOpacity(0);
    sheet->setGraphicsEffect(fade);
    auto* animation = new QVariantAnimation(sheet);
    animation->setDuration(kAddWidgetTransitionMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    const QPointer<QGraphicsOpacityEffect> effect(fade);
    QObject::connect(animation, &QVariantAnimation::valueChanged, sheet, [effect](const QVariant& value) {
        if (effect)
            effect->setOpacity(value.toReal());
    });
    QObject::connect(animation, &QVariantAnimation::finished, sheet, [sheet] { sheet->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QSize addWidgetPanelSize(QSize window)
{
    const int width = window.width() >= 900 ? 720 : qRound(window.width() * 0.94);
    const int height = window.height() >= 800 ? 640 : qRound(window.height() * 0.86);
    return { width, height };
}

AddWidgetEntryPoint::AddWidgetEntryPoint(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent)
    , onDone_(std::move(onDone))
{
    setObjectName(QStringLiteral("AddWidgetEntryPoint"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new ElegantIconButton({ .icon = kAddWidgetGlyph,
                                      .tooltip = kAddWidgetTitle,
                                      .onPressed = [this] { ErrorHooks::guardDetached(showAddWidgetChatModal(this, onDone_)); },
                                      .size = 18 },
                                    this);
    button_->setObjectName(QStringLiteral("AddWidgetButton"));
    layout->addWidget(button_);
}

QCoro::Task<> showAddWidgetChatModal(QWidget* context, std::function<void()> onDone)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    const QSize window = context->window()->size();
    auto* sheet = new AddWidgetChatSheet(addWidgetPanelSize(window));
    addWidgetFadeIn(sheet);
    const std::optional<QVariant> closed
        = co_await host->showDialog(sheet, DialogOptions {}, 0, QColor(0, 0, 0, qRound(255 * 0.32)));
    // A click on the barrier closes without a result: the opener's cards stay as they are.
    if (closed && closed->toBool() && onDone)
        onDone();
}
