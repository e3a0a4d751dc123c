#include "shell/app_scaffold.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "widgets/page_intro/page_intro_phone_line.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "theme/ui/responsive/composer_clearance.h"
#include "theme/ui/responsive/host_window_watch.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/scroll_gutters.h"
#include "theme/ui/responsive/width_band.h"
#include "shell/page_help.h"
#include "shell/page_help_from_intro.h"
#include "shell/page_info_binder.h"
#include "shell/page_route.h"
#include "shell/page_scaffold.h"
#include "shell/role_based_navigation.h"
#include "toolkit/router.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr char16_t kScaffoldBackGlyph = 0xE048;   // arrow-left
constexpr int kScaffoldFabMargin = OrloSpacing::kLg;

void scaffoldMakeTransparent(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The transparent page frame: its content fills it and the floating action button floats at the
// bottom right, above the content.
class ScaffoldPageFrame : public QWidget {
public:
    ScaffoldPageFrame()
    {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
        setAutoFillBackground(false);
    }

    QVBoxLayout* column() const { return layout_; }

    void setFloatingButton(QWidget* button)
    {
        fab_ = button;
        if (!button)
            return;
        button->setParent(this);
        button->show();
        placeButton();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeButton();
    }

private:
    void placeButton()
    {
        if (!fab_)
            return;
        const QSize size = fab_->sizeHint().expandedTo(fab_->minimumSize());
        fab_->setGeometry(width() - kScaffoldFabMargin - size.width(), height() - kScaffoldFabMargin - size.height(),
                          size.width(), size.height());
        fab_->raise();
    }

    QVBoxLayout* layout_;
    QPointer<QWidget> fab_;
};

ElegantIconButtonParams scaffoldBarButton(char16_t glyph, const QString& tooltip, std::function<void()> onPressed)
{
    ElegantIconButtonParams params;
    params.icon = glyph;
    params.tooltip = tooltip;
    params.onPressed = std::move(onPressed);
    params.filled = false;
    params.size = 20;
    return params;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

AppScaffoldCenteredBody::AppScaffoldCenteredBody(QWidget* child, std::optional<int> maxWidth, bool scrollable, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    setObjectName(QStringLiteral("AppScaffoldCenteredBody"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    WidthBandParams bandParams;
    bandParams.maxWidth = maxWidth;
    auto* band = new WidthBand(child ? child : new QWidget, bandParams);
    if (scrollable) {
        scroll_ = new QScrollArea;
        scaffoldMakeTransparent(scroll_);
        // The band takes the body's own height; the rest of the viewport stays empty below it.
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(band);
        column->addStretch(1);
        scroll_->setWidget(content);
        content->setAutoFillBackground(false);   // setWidget turns it on; the ground shows through
        layout->addWidget(scroll_);
    } else {
        layout->addWidget(new ScrollGutters(band));
    }
}

QWidget* AppScaffoldCenteredBody::takeChild()
{
    QWidget* child = child_;
    child_ = nullptr;
    return child;
}

// ---------------------------------------------------------------------------------------------------

AppScaffold::AppScaffold(AppScaffoldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("AppScaffold"));
    parking_ = new QWidget(this);
    parking_->hide();
    holder_ = new QWidget;
    holderLayout_ = new QVBoxLayout(holder_);
    holderLayout_->setContentsMargins(0, 0, 0, 0);
    holderLayout_->setSpacing(0);
    binder_ = new PageInfoBinder(holder_, params_.title, pageHelpFromIntro(params_.introCard));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(binder_);
    for (QWidget* action : params_.actions)
        chromeActions_.append(action);

    // The frame is built once the layout is known (a new parent, a size, or being shown): building the
    // narrow one too early would spend the intro's first-visit line.
    new HostWindowWatch(this, [this] { resolve(); });
    connect(&ComposerClearance::instance(), &ChangeNotifier::changed, this, [this] {
        if (narrowScrollContent_)
            narrowScrollContent_->layout()->setContentsMargins(0, 0, 0, ComposerClearance::instance().of(this));
    });
}

AppScaffold::~AppScaffold()
{
    // The chrome leaves the stack before the views it names.
    delete frame_;
}

void AppScaffold::setParams(AppScaffoldParams params)
{
    auto handedAgain = [&params](QWidget* old) {
        return old == params.body || old == params.introCard || old == params.floatingActionButton
            || params.actions.contains(old);
    };
    QList<QWidget*> dropped;
    for (QWidget* old : QList<QWidget*> { params_.body, params_.introCard, params_.floatingActionButton } + params_.actions)
        if (old && !handedAgain(old) && !dropped.contains(old))
            dropped.append(old);
    const bool actionsChanged = params.actions != params_.actions;
    params_ = std::move(params);
    if (actionsChanged) {
        chromeActions_.clear();
        for (QWidget* action : params_.actions)
            chromeActions_.append(action);
    }
    // The frame being replaced may hold the control whose press led here: it goes after this event.
    QPointer<QWidget> old = frame_;
    park();
    if (old) {
        holderLayout_->removeWidget(old);
        old->hide();
        old->setParent(parking_);
    }
    for (QWidget* view : dropped) {
        view->hide();
        view->deleteLater();
    }
    frame_ = nullptr;
    if (built_)
        rebuild();
    if (old)
        old->deleteLater();
    publishInfo();
}

AppScaffold::Leading AppScaffold::leadingFor(bool selectionMode, bool hasCancelSelection)
{
    return selectionMode && hasCancelSelection ? Leading::cancelSelection : Leading::back;
}

bool AppScaffold::showsHelpAction(bool hideHelp, bool selectionMode, const QString& currentRoutePath)
{
    return !hideHelp && !selectionMode && !isHelpHubPath(currentRoutePath);
}

int AppScaffold::headingTopGap(bool hasBreadcrumbs)
{
    return hasBreadcrumbs ? 8 : 16;
}

TextStyle AppScaffold::appBarTitleStyle(const QWidget* context)
{
    TextStyle style;
    style.family = AppFonts::sansFamily();
    style.size = 17;
    style.weight = AppTheme::darkWeight(context, 600);
    style.letterSpacing = 0.2;
    style.height = 1.6;
    return style;
}

void AppScaffold::defaultBack(QWidget* context)
{
    Router* router = Router::of(context);
    if (!router)
        return;
    if (router->canPop()) {
        router->pop();
        return;
    }
    router->go(RoleBasedNavigation::getHomeRouteSync(context));
}

void AppScaffold::runBack()
{
    if (params_.onBack) {
        const auto onBack = params_.onBack;
        onBack();
        return;
    }
    defaultBack(this);
}

void AppScaffold::setVisible(bool visible)
{
    // Settle the layout before the children are shown, so that views of the other layout (the intro's
    // one-line form marks itself seen when shown) never appear.
    if (visible)
        resolve(true);
    QWidget::setVisible(visible);
}

void AppScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resolve();
}

void AppScaffold::resolve(bool force)
{
    if (!force && !parentWidget() && !built_ && !testAttribute(Qt::WA_Resized))
        return; // not placed anywhere yet
    const bool expanded = ResponsiveUtils::isExpanded(this);
    if (built_ && expanded == wide_)
        return;
    wide_ = expanded;
    park();
    delete frame_;
    rebuild();
}

void AppScaffold::parkWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(parking_);
}

void AppScaffold::park()
{
    if (centered_)
        centered_->takeChild();
    parkWidget(phoneLine_);
    parkWidget(params_.body);
    parkWidget(params_.introCard);
    parkWidget(params_.floatingActionButton);
    for (QWidget* action : params_.actions)
        parkWidget(action);
}

void AppScaffold::rebuild()
{
    pageScaffold_ = nullptr;
    appBar_ = nullptr;
    leading_ = nullptr;
    appBarTitle_ = nullptr;
    help_ = nullptr;
    introLine_ = nullptr;
    crumbs_ = nullptr;
    heading_ = nullptr;
    centered_ = nullptr;
    narrowScroll_ = nullptr;
    narrowScrollContent_ = nullptr;

    auto* pane = new ScaffoldPageFrame;
    if (wide_)
        buildWide(pane->column());
    else
        buildNarrow(pane->column());
    pane->setFloatingButton(params_.floatingActionButton);
    auto* ground = new SignalBackground(pane);

    if (wide_) {
        PageChrome chrome;
        chrome.title = params_.title;
        chrome.actions = chromeActions_;
        chrome.showBack = true;
        if (params_.onBack)
            chrome.onBack = std::make_shared<const std::function<void()>>(params_.onBack);
        pageScaffold_ = new PageScaffold(ground, chrome);
        frame_ = pageScaffold_;
    } else {
        frame_ = ground;
    }
    built_ = true;
    holderLayout_->addWidget(frame_);
    if (isVisible())
        frame_->show();
}

void AppScaffold::buildWide(QVBoxLayout* column)
{
    if (params_.introCard) {
        column->addWidget(params_.introCard);
        params_.introCard->show();
    }
    const bool hasCrumbs = !params_.breadcrumbs.isEmpty();
    if (hasCrumbs) {
        ElegantBreadcrumbsParams crumbs;
        crumbs.crumbs = params_.breadcrumbs;
        crumbs.topPadding = OrloSpacing::kLg;
        crumbs.pageBar = false;
        crumbs.maxWidth = params_.maxWidth;
        crumbs_ = new ElegantBreadcrumbs(crumbs);
        column->addWidget(crumbs_);
    }
    if (params_.heading) {
        ElegantPageTitleParams title;
        title.title = *params_.heading;
        title.wide = false;
        title.maxWidth = params_.maxWidth;
        title.topPadding = headingTopGap(hasCrumbs);
        heading_ = new ElegantPageTitle(title);
        column->addWidget(heading_);
    }
    if (params_.fullWidthBody) {
        if (params_.body) {
            column->addWidget(params_.body, 1);
            params_.body->show();
        } else {
            column->addStretch(1);
        }
        return;
    }
    centered_ = new AppScaffoldCenteredBody(params_.body, params_.maxWidth, params_.scrollable);
    if (params_.body)
        params_.body->show();
    column->addWidget(centered_, 1);
}

void AppScaffold::buildNarrow(QVBoxLayout* column)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("AppScaffoldAppBar"));
    bar->setFixedHeight(kAppBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(OrloSpacing::kXs, 0, OrloSpacing::kSm, 0);
    row->setSpacing(OrloSpacing::kXs);
    QPointer<AppScaffold> self(this);
    if (leadingFor(params_.selectionMode, bool(params_.onCancelSelection)) == Leading::cancelSelection) {
        const auto cancel = params_.onCancelSelection;
        leading_ = new ElegantIconButton(scaffoldBarButton(AppIcons::kClose, QStringLiteral("Cancel selection"), [cancel] { cancel(); }));
        leading_->setObjectName(QStringLiteral("AppScaffoldCancelSelection"));
    } else {
        leading_ = new ElegantIconButton(scaffoldBarButton(kScaffoldBackGlyph, QStringLiteral("Back"), [self] {
            if (self)
                self->runBack();
        }));
        leading_->setObjectName(QStringLiteral("AppScaffoldBack"));
    }
    row->addWidget(leading_);
    appBarTitle_ = new ThemedLabel(params_.title, &AppScaffold::appBarTitleStyle, &AppTheme::txtPrimary);
    appBarTitle_->setObjectName(QStringLiteral("AppScaffoldTitle"));
    appBarTitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    appBarTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(appBarTitle_, 1);
    for (QWidget* action : params_.actions) {
        if (!action)
            continue;
        row->addWidget(action);
        action->show();
    }
    if (showsHelpAction(params_.hideHelp, params_.selectionMode, currentRoutePath(this))) {
        auto* help = new PageHelpAction(false);
        help_ = help;
        row->addWidget(help);
    }
    appBar_ = bar;
    column->addWidget(bar);

    // One line per intro card for the page's life: the line reads and spends its first-visit flag
    // when it is made, so rebuilds reuse it.
    if (auto* card = qobject_cast<PageIntroCard*>(params_.introCard)) {
        if (!phoneLine_ || phoneLineCard_ != card) {
            delete phoneLine_;
            phoneLine_ = new PageIntroPhoneLine(card->params(), params_.title);
            phoneLine_->setObjectName(QStringLiteral("AppScaffoldIntroLine:%1").arg(card->params().id));
            phoneLineCard_ = card;
        }
        introLine_ = phoneLine_;
    } else {
        delete phoneLine_;
    }

    if (params_.scrollable) {
        auto* scroll = new QScrollArea;
        scaffoldMakeTransparent(scroll);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, ComposerClearance::instance().of(this));
        inner->setSpacing(0);
        if (introLine_) {
            inner->addWidget(introLine_);
            introLine_->setVisible(phoneLine_->firstVisit().value_or(false));
        }
        if (params_.body) {
            inner->addWidget(params_.body);
            params_.body->show();
        }
        inner->addStretch(1);
        scroll->setWidget(content);
        content->setAutoFillBackground(false);   // setWidget turns it on; the ground shows through
        narrowScroll_ = scroll;
        narrowScrollContent_ = content;
        column->addWidget(scroll, 1);
        return;
    }
    if (introLine_) {
        column->addWidget(introLine_);
        introLine_->setVisible(phoneLine_->firstVisit().value_or(false));
    }
    if (params_.body) {
        column->addWidget(params_.body, 1);
        params_.body->show();
    } else {
        column->addStretch(1);
    }
}

void AppScaffold::publishInfo()
{
    binder_->setInfo(params_.title, pageHelpFromIntro(params_.introCard));
}
