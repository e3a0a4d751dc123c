#include "shell/windows_menu_buttons.h"

#include "toolkit/error_hooks.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "widgets/update/update_check_action.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMenuLabelPadX = 8;
constexpr int kMenuLabelPadY = 5;
constexpr qreal kMenuLabelRadius = OrloRadius::kSm;

TextStyle windowsMenuLabelStyle()
{
    TextStyle style;
    style.family = AppFonts::sansFamily();
    style.size = 14;
    style.weight = 400;
    style.letterSpacing = 0.2;
    style.height = 1.4;
    return style;
}

ElegantPopupItem<QString> windowsMenuItem(const char* value, const QString& label, std::optional<QString> hint,
    bool separator = false)
{
    ElegantPopupItem<QString> item;
    item.value = QString::fromLatin1(value);
    item.label = label;
    item.trailing = std::move(hint);
    item.dividerAbove = separator;
    return item;
}

} // namespace

WindowsMenuBarLabel::WindowsMenuBarLabel(const QString& text, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , text_(text)
    , onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
}

QSize WindowsMenuBarLabel::sizeHint() const
{
    const TextStyle style = windowsMenuLabelStyle();
    const QFontMetricsF metrics(style.font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kMenuLabelPadX,
        int(std::ceil(style.size * *style.height)) + 2 * kMenuLabelPadY);
}

void WindowsMenuBarLabel::trigger()
{
    if (onTap_)
        onTap_();
}

qreal WindowsMenuBarLabel::focusRingRadius() const { return kMenuLabelRadius; }

void WindowsMenuBarLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kMenuLabelRadius, kMenuLabelRadius);
        painter.fillPath(box, AppTheme::bgCard(this));
    }
    const TextStyle style = windowsMenuLabelStyle();
    painter.setFont(style.font());
    painter.setPen(isHovered() ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
    painter.drawText(QRectF(rect()).adjusted(kMenuLabelPadX, kMenuLabelPadY, -kMenuLabelPadX, -kMenuLabelPadY),
        Qt::AlignLeft | Qt::AlignVCenter, text_);
}

WindowsMenuButtons::WindowsMenuButtons(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WindowsMenuButtons"));
    setFixedWidth(kWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    file_ = new WindowsMenuBarLabel(QStringLiteral("File"), [this] { openFileMenu(); }, this);
    file_->setObjectName(QStringLiteral("WindowsMenuFile"));
    view_ = new WindowsMenuBarLabel(QStringLiteral("View"), [this] { openViewMenu(); }, this);
    view_->setObjectName(QStringLiteral("WindowsMenuView"));
    row->addWidget(file_);
    row->addWidget(view_);
    row->addStretch(1);
}

std::function<void(QWidget*)>& WindowsMenuButtons::documentPanelToggle()
{
    static std::function<void(QWidget*)> toggle;
    return toggle;
}

void WindowsMenuButtons::openFileMenu()
{
    const QList<ElegantPopupItem<QString>> items {
        windowsMenuItem("check-updates", QStringLiteral("Check for Updates\u2026"), std::nullopt),
        windowsMenuItem("settings", QStringLiteral("Settings\u2026"), QStringLiteral("Ctrl+,")),
        windowsMenuItem("exit", QStringLiteral("Exit"), QStringLiteral("Alt+F4"), true),
    };
    ElegantPopupOptions options;
    options.menuWidth = kFileMenuWidth;
    showElegantPopup<QString>(file_, this, items, [this](const QString& value) { runFileCommand(value); }, options);
}

void WindowsMenuButtons::openViewMenu()
{
    const QList<ElegantPopupItem<QString>> items {
        windowsMenuItem("dark-mode", QStringLiteral("Toggle Dark Mode"), QStringLiteral("Ctrl+Shift+D")),
        windowsMenuItem("document-panel", QStringLiteral("Toggle Document Panel"), QStringLiteral("Ctrl+.")),
        windowsMenuItem("console", QStringLiteral("Toggle Console"), QStringLiteral("Ctrl+`")),
        windowsMenuItem("zoom-in", QStringLiteral("Zoom In"), QStringLiteral("Ctrl+="), true),
        windowsMenuItem("zoom-out", QStringLiteral("Zoom Out"), QStringLiteral("Ctrl+-")),
        windowsMenuItem("actual-size", QStringLiteral("Actual Size"), QStringLiteral("Ctrl+0")),
    };
    // The models are those of the view tree when the menu opens.
    AppScope* scope = AppScope::of(this);
    QPointer<ThemeProvider> theme = scope ? scope->model<ThemeProvider>() : nullptr;
    QPointer<ZoomProvider> zoom = scope ? scope->model<ZoomProvider>() : nullptr;
    ElegantPopupOptions options;
    options.menuWidth = kViewMenuWidth;
    QPointer<WindowsMenuButtons> self(this);
    showElegantPopup<QString>(view_, this, items,
        [self, theme, zoom](const QString& value) {
            if (value == QLatin1String("dark-mode")) {
                if (theme)
                    theme->cycle();
            } else if (value == QLatin1String("zoom-in") || value == QLatin1String("zoom-out")
                || value == QLatin1String("actual-size")) {
                if (!zoom)
                    return;
                if (value == QLatin1String("zoom-in"))
                    zoom->zoomIn();
                else if (value == QLatin1String("zoom-out"))
                    zoom->zoomOut();
                else
                    zoom->reset();
            } else if (self) {
                self->runViewCommand(value);
            }
        },
        options);
}

void WindowsMenuButtons::runFileCommand(const QString& value)
{
    if (value == QLatin1String("check-updates")) {
        ErrorHooks::guardDetached(runUserInitiatedUpdateCheck(this));
    } else if (value == QLatin1String("settings")) {
        if (Router* router = Router::of(this))
            router->go(QStringLiteral("/settings/accounts"));
    } else if (value == QLatin1String("exit")) {
        window()->close();
    }
}

void WindowsMenuButtons::runViewCommand(const QString& value)
{
    AppScope* scope = AppScope::of(this);
    if (value == QLatin1String("dark-mode")) {
        if (auto* theme = scope ? scope->model<ThemeProvider>() : nullptr)
            theme->cycle();
    } else if (value == QLatin1String("document-panel")) {
        if (documentPanelToggle())
            documentPanelToggle()(this);
    } else if (value == QLatin1String("console")) {
        ShellChromeState::toggleConsole();
    } else if (value == QLatin1String("zoom-in") || value == QLatin1String("zoom-out") || value == QLatin1String("actual-size")) {
        auto* zoom = scope ? scope->model<ZoomProvider>() : nullptr;
        if (!zoom)
            return;
        if (value == QLatin1String("zoom-in"))
            zoom->zoomIn();
        else if (value == QLatin1String("zoom-out"))
            zoom->zoomOut();
        else
            zoom->reset();
    }
}
