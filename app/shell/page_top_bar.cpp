#include "shell/page_top_bar.h"
#include "shell/shell_mode.h"

#include "config/brand_config.h"
#include "services/navigation/navigation_history.h"
#include "state/shell_chrome_state.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "shell/account_menu.h"
#include "shell/page_help.h"
#include "shell/window_management.h"
#include "shell/windows_menu_buttons.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/router.h"
#include "widgets/console/debug_console.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char16_t kTopBarFilesGlyph = 0xE12D; // paperclip

TextStyle topBarTitleStyle()
{
    return AppTheme::bodyLarge().withSize(16).withWeight(500);
}

ElegantIconButtonParams topBarIconParams(ElegantIconButtonParams params)
{
    params.size = 18;
    params.filled = false;
    return params;
}

// The path of a location (no query, no fragment).
QString topBarPathOf(const QString& location)
{
    const qsizetype cut = location.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return cut < 0 ? location : location.left(cut);
}

} // namespace

// ---- back button ----

PageTopBarBackButton::PageTopBarBackButton(std::function<void()> onBack, QString fallback, QWidget* parent)
    : PressableWidget(parent)
    , onBack_(std::move(onBack))
    , fallback_(std::move(fallback))
{
    setObjectName(QStringLiteral("PageTopBarBack"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tr("Back"));
    setAccessibleName(tr("Back"));
}

void PageTopBarBackButton::goBack(QWidget* context, const QString& fallback)
{
    Router* router = Router::of(context);
    NavigationHistory& history = NavigationHistory::instance();
    if (router && history.hasOverlayOnTop() && router->canPop()) {
        router->pop();
        return;
    }
    if (history.router() && history.previousLocation()) {
        history.goBack();
        return;
    }
    if (!router)
        return;
    if (!router->canPop())
        router->go(fallback);
    else
        router->pop();
}

void PageTopBarBackButton::trigger()
{
    if (onBack_) {
        onBack_();
        return;
    }
    goBack(this, fallback_);
}

void PageTopBarBackButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
        painter.fillPath(path, AppTheme::bgCard(this));
    }
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kGlyph), 18, AppTheme::txtSecondary(this));
}

// ---- mount signal ----

PageTopBarMountSignal::PageTopBarMountSignal(QWidget* watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

PageTopBarMountSignal::~PageTopBarMountSignal()
{
    if (!counted_)
        return;
    counted_ = false;
    // Falls after the frame, so a bar replaced within one frame never lets the count touch 0.
    FrameScheduler::afterFrame(nullptr, [] {
        ValueNotifier<int>& count = PageTopBar::mountedCount();
        count.setValue(std::max(0, count.value() - 1));
    });
}

bool PageTopBarMountSignal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !counted_ && !scheduled_) {
        scheduled_ = true;
        FrameScheduler::afterFrame(this, [this] {
            scheduled_ = false;
            if (counted_)
                return;
            counted_ = true;
            ValueNotifier<int>& count = PageTopBar::mountedCount();
            count.setValue(count.value() + 1);
        });
    }
    return QObject::eventFilter(watched, event);
}

// ---- the bar ----

ValueNotifier<int>& PageTopBar::mountedCount()
{
    static ValueNotifier<int> count(0);
    return count;
}

int PageTopBar::titleMaxWidth(int barWidth, bool hasMenuButtons, int menuButtonsWidth)
{
    const int fixed = kLeftInset + (hasMenuButtons ? menuButtonsWidth + kGap : 0) + PageTopBarBackButton::kSize + kGap;
    return std::clamp(barWidth - kActionsRightInset - fixed, 0, kMaxTitleWidth);
}

QString PageTopBar::titleText(const std::optional<QString>& title)
{
    if (!title)
        return {};
    return *title + QStringLiteral(" | ") + BrandConfig::appName();
}

PageTopBar::PageTopBar(PageTopBarParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("PageTopBar"));
    setFixedHeight(kHeight);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mount_ = new PageTopBarMountSignal(this);

    if (params_.menuButtons) {
        params_.menuButtons->setParent(this);
        params_.menuButtons->show();
    }
    if (params_.showBack)
        back_ = new PageTopBarBackButton(params_.onBack, params_.backFallback, this);
    if (params_.title) {
        title_ = new QLabel(this);
        title_->setObjectName(QStringLiteral("PageTopBarTitle"));
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        title_->setFont(topBarTitleStyle().font());
    }
    QList<QPointer<QWidget>> shown;
    for (const QPointer<QWidget>& action : std::as_const(params_.actions))
        if (action)
            shown.append(action);
    if (!shown.isEmpty()) {
        actionsRow_ = new QWidget(this);
        actionsRow_->setObjectName(QStringLiteral("PageTopBarActions"));
        auto* row = new QHBoxLayout(actionsRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kXs);
        for (const QPointer<QWidget>& action : std::as_const(shown)) {
            row->addWidget(action, 0, Qt::AlignVCenter);
            action->show();
        }
    }
    refreshColors();
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] { refreshColors(); });
}

WindowManagement* PageTopBar::windowManagement()
{
    if (!wm_ && window())
        wm_ = WindowManagement::create(window(), this);
    return wm_;
}

void PageTopBar::refreshColors()
{
    if (!title_)
        return;
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
    title_->setPalette(palette);
    update();
}

void PageTopBar::layOut()
{
    int x = kLeftInset;
    const int centre = kHeight / 2;
    if (params_.menuButtons) {
        const int h = params_.menuButtons->sizeHint().height() > 0 ? std::min(kHeight, params_.menuButtons->sizeHint().height()) : kHeight;
        params_.menuButtons->setGeometry(x, centre - h / 2, params_.menuButtonsWidth, h);
        x += params_.menuButtonsWidth + kGap;
    }
    if (back_)
        back_->move(x, centre - PageTopBarBackButton::kSize / 2);
    x += PageTopBarBackButton::kSize + kGap;
    if (title_) {
        const int limit = titleMaxWidth(width(), bool(params_.menuButtons), params_.menuButtonsWidth);
        const QString full = titleText(params_.title);
        const QFontMetrics metrics(title_->font());
        const QString shown = metrics.elidedText(full, Qt::ElideRight, limit);
        title_->setText(shown);
        title_->setToolTip(shown == full ? QString() : full);
        const int w = std::min(limit, metrics.horizontalAdvance(shown) + 2);
        title_->setGeometry(x, 0, w, kHeight);
    }
    if (actionsRow_) {
        const QSize hint = actionsRow_->sizeHint();
        actionsRow_->setGeometry(width() - kActionsRightInset - hint.width(), centre - hint.height() / 2, hint.width(), hint.height());
    }
}

void PageTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool PageTopBar::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        layOut();
    return QWidget::event(event);
}

void PageTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::sidebarBorderColor(this));
}

void PageTopBar::mousePressEvent(QMouseEvent* event)
{
    drag_.press(event);
}

void PageTopBar::mouseMoveEvent(QMouseEvent* event)
{
    drag_.move(event, [this] { return windowManagement(); });
}

void PageTopBar::mouseReleaseEvent(QMouseEvent* event)
{
    drag_.release(event);
}

void PageTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    drag_.doubleClick(event, [this] { return windowManagement(); });
}

// ---- artifact panel seam ----

ValueNotifier<QString>& TopBarArtifactPanel::activeConversationId()
{
    static ValueNotifier<QString> id;
    return id;
}

ValueNotifier<bool>& TopBarArtifactPanel::artifactOpen()
{
    static ValueNotifier<bool> open(false);
    return open;
}

ValueNotifier<bool>& TopBarArtifactPanel::panelVisible()
{
    static ValueNotifier<bool> visible(true);
    return visible;
}

std::function<void()>& TopBarArtifactPanel::toggleVisibility()
{
    static std::function<void()> toggle;
    return toggle;
}

void TopBarArtifactPanel::runToggleVisibility()
{
    if (toggleVisibility())
        toggleVisibility()();
    else
        panelVisible().setValue(!panelVisible().value());
}

TopBarArtifactPanel::FilesButtonFactory& TopBarArtifactPanel::filesButtonFactory()
{
    static FilesButtonFactory factory;
    return factory;
}

void TopBarArtifactPanel::resetForTesting()
{
    activeConversationId().setValue(QString());
    artifactOpen().setValue(false);
    panelVisible().setValue(true);
    toggleVisibility() = {};
    filesButtonFactory() = {};
}

// ---- main pane bar ----

DesktopMainPaneTopBar::DesktopMainPaneTopBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DesktopMainPaneTopBar"));
    setFixedHeight(PageTopBar::kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

void DesktopMainPaneTopBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (listening_)
        return;
    listening_ = true;
    auto reschedule = [this] { scheduleRebuild(); };
    connect(&PageChromeRegistry::current(), &ChangeNotifier::changed, this, reschedule);
    connect(&ShellChromeState::middleColumnCollapsed(), &ChangeNotifier::changed, this, reschedule);
    connect(&TopBarArtifactPanel::activeConversationId(), &ChangeNotifier::changed, this, reschedule);
    connect(&TopBarArtifactPanel::artifactOpen(), &ChangeNotifier::changed, this, reschedule);
    connect(&TopBarArtifactPanel::panelVisible(), &ChangeNotifier::changed, this, reschedule);
    if (Router* router = Router::of(this))
        connect(&router->location(), &ChangeNotifier::changed, this, reschedule);
    rebuild();
}

void DesktopMainPaneTopBar::scheduleRebuild()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    FrameScheduler::afterFrame(this, [this] {
        scheduled_ = false;
        rebuild();
    });
}

QList<QPointer<QWidget>> DesktopMainPaneTopBar::shellActions(const PageChrome& chrome)
{
    QList<QPointer<QWidget>> actions;
    const QString conversation = TopBarArtifactPanel::activeConversationId().value();
    if (!conversation.isEmpty()) {
        QWidget* files = nullptr;
        if (const auto& factory = TopBarArtifactPanel::filesButtonFactory())
            files = factory(conversation, kFilesPopupWidth);
        if (!files) {
            ElegantIconButtonParams params;
            params.icon = kTopBarFilesGlyph;
            params.tooltip = tr("Conversation files");
            files = new ElegantIconButton(topBarIconParams(params));
        }
        files->setObjectName(QStringLiteral("files-icon-") + conversation);
        actions.append(files);
    }
    // The conversation-list toggle only where the shell has a middle column to fold.
    Router* router = Router::of(this);
    const QString path = router ? QUrl(router->location().value()).path() : QString();
    if (!chrome.hidePaneToggles) {
        if (ShellModes::hasMiddleColumn(ShellModes::modeForPath(path))) {
            const bool collapsed = ShellChromeState::middleColumnCollapsed().value();
            ElegantIconButtonParams list;
            list.icon = collapsed ? kShowListGlyph : kHideListGlyph;
            list.tooltip = collapsed ? tr("Show conversation list") : tr("Hide conversation list");
            list.onPressed = [] { ShellChromeState::toggleMiddleColumn(); };
            auto* toggle = new ElegantIconButton(topBarIconParams(list));
            toggle->setObjectName(QStringLiteral("MiddleColumnToggle"));
            actions.append(toggle);
        }
        if (TopBarArtifactPanel::artifactOpen().value()) {
            const bool visible = TopBarArtifactPanel::panelVisible().value();
            ElegantIconButtonParams panel;
            panel.icon = visible ? kHidePanelGlyph : kShowPanelGlyph;
            panel.tooltip = visible ? tr("Hide document panel") : tr("Show document panel");
            panel.onPressed = [] { TopBarArtifactPanel::runToggleVisibility(); };
            auto* open = new ElegantIconButton(topBarIconParams(panel));
            open->setObjectName(QStringLiteral("OpenArtifactAction"));
            actions.append(open);
        }
    }
    ElegantIconButtonParams help;
    help.svgAsset = QStringLiteral("assets/icons/help.svg");
    help.tooltip = tr("Help");
    auto* helpButton = new ElegantIconButton(topBarIconParams(help));
    helpButton->setObjectName(QStringLiteral("TopBarHelpAction"));
    QPointer<ElegantIconButton> guard(helpButton);
    ElegantIconButtonParams withPress = helpButton->params();
    withPress.onPressed = [guard] {
        if (!guard)
            return;
        if (Router* router = Router::of(guard))
            router->go(helpHubLocationFor(topBarPathOf(router->location().value())));
    };
    helpButton->setParams(withPress);
    actions.append(helpButton);
    return actions;
}

void DesktopMainPaneTopBar::rebuild()
{
    ++rebuilds_;
    const PageChrome chrome = PageChromeRegistry::current().value();
    Router* router = Router::of(this);

    PageTopBarParams params;
    params.title = chrome.title;
    if (chrome.showBack)
        params.showBack = *chrome.showBack;
    else
        params.showBack = (router && router->canPop()) || bool(chrome.onBack);
    if (chrome.onBack) {
        const PageBackHandler handler = chrome.onBack;
        params.onBack = [handler] { (*handler)(); };
    }
    // The page's own actions stay the page's: the old bar hands them back before it goes.
    for (const QPointer<QWidget>& action : std::as_const(chrome.actions))
        if (action)
            params.actions.append(action);
    params.actions.append(shellActions(chrome));
    params.backFallback = QStringLiteral("/dashboard");
    params.menuButtons = new WindowsMenuButtons;
    params.menuButtonsWidth = WindowsMenuButtons::kWidth;

    for (const QPointer<QWidget>& action : std::as_const(pageActions_)) {
        if (action) {
            action->hide();
            action->setParent(this);
        }
    }
    pageActions_.clear();
    for (const QPointer<QWidget>& action : std::as_const(chrome.actions))
        if (action)
            pageActions_.append(action);

    // A bar already counted stays counted while its content changes: the count never touches 0 here.
    auto* fresh = new PageTopBar(std::move(params), this);
    layout()->addWidget(fresh);
    if (bar_) {
        layout()->removeWidget(bar_);
        bar_->hide();
        bar_->deleteLater();
    }
    bar_ = fresh;
    fresh->show();
}

// ---- bare help frame ----

BareHelpChrome::BareHelpChrome(QWidget* page, QString backFallback, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BareHelpFrame"));
    setProperty("backFallback", backFallback);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("BareHelpBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PageTopBarParams params;
    params.title = tr("Help");
    params.showBack = true;
    params.backFallback = backFallback;
    params.actions = { new ThemeToggleAction, new TerminalToggleAction };
    bar_ = new PageTopBar(std::move(params));
    bar_->backButton()->setObjectName(QStringLiteral("BareHelpBack"));
    column->addWidget(bar_);
    if (page)
        column->addWidget(page, 1);
    outer->addWidget(new SignalBackground(body));
    new DebugConsoleMount(this);
}
