#include "shell/setup_list_page.h"
#include "toolkit/log_categories.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "theme/ui/responsive/centered_views.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "shell/app_scaffold.h"
#include "utils/exception_text.h"

#include <QCoroCore>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr QMargins kSetupListPadding { OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kXxxl };

// The warning glyph at 18 in the warning colour.
class SetupListWarningGlyph : public QWidget {
public:
    SetupListWarningGlyph() { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(AppIcons::kAlert), 18, AppTheme::warningClr(this));
    }
};

PageIntroCardParams setupListIntro(const SetupListPageParams& params)
{
    return { params.introId, params.introTitle, params.introDescription, params.introShort, params.introLead,
             params.introExample };
}

} // namespace

SetupListPage::SetupListPage(SetupListPageParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    applyFrame(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    bodyExpanded_ = ResponsiveUtils::isExpanded(this);
    rebuildBody();
}

void SetupListPage::setParams(SetupListPageParams params)
{
    const bool introChanged = params.introId != params_.introId || params.introTitle != params_.introTitle
        || params.introDescription != params_.introDescription || params.introLead != params_.introLead
        || params.introExample != params_.introExample || params.introShort != params_.introShort;
    params_ = std::move(params);
    applyFrame(introChanged);
    rebuildBody();
}

// The page frame: title, intro card, the big title when the frame does not draw it, the back action and
// the help action; the body goes through unchanged (the rows centre themselves).
void SetupListPage::applyFrame(bool introChanged)
{
    AppScaffoldParams frame;
    frame.title = params_.title;
    frame.body = content_;
    frame.introCard = introChanged || !intro_ ? new PageIntroCard(setupListIntro(params_)) : intro_.data();
    intro_ = frame.introCard;
    frame.heading = chromePageTitle();
    frame.onBack = params_.onBack;
    frame.scrollable = false;
    frame.fullWidthBody = true;
    if (frame_)
        frame_->setParams(std::move(frame));
    else
        frame_ = new AppScaffold(std::move(frame));
}

std::optional<QString> SetupListPage::chromePageTitle() const
{
    if (params_.pageTitle && !params_.pageTitleTrailing)
        return params_.pageTitle;
    return std::nullopt;
}

QWidget* SetupListPage::chromeTitleLabel() const
{
    return frame_->headingBlock();
}

QWidget* SetupListPage::introView() const
{
    return frame_->isWideLayout() ? intro_.data() : frame_->introLine();
}

PageInfoBinder* SetupListPage::infoBinder() const
{
    return frame_->infoBinder();
}

PageScaffold* SetupListPage::scaffold() const
{
    return frame_->pageScaffold();
}

void SetupListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveUtils::isExpanded(this) != bodyExpanded_) {
        bodyExpanded_ = !bodyExpanded_;
        rebuildBody(); // the toolbar's padding follows the layout
    }
}

QWidget* SetupListPage::buildRows(int count, std::function<QWidget*(QWidget*, int)> builder)
{
    CenteredListViewParams params;
    params.itemCount = count;
    params.itemBuilder = std::move(builder);
    params.padding = kSetupListPadding;
    params.clearComposer = true;
    auto* view = new CenteredListView(params);
    view->viewport()->installEventFilter(this);
    list_ = view;
    return view;
}

QWidget* SetupListPage::buildError(const QString& error)
{
    if (params_.errorBuilder)
        return params_.errorBuilder(error);
    return buildRows(1, [error](QWidget*, int) -> QWidget* {
        ElegantCardParams cardParams;
        cardParams.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
        cardParams.elevation = ElegantElevation::standard;
        cardParams.radius = OrloRadius::kSm;
        auto* card = new ElegantCard(cardParams);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kSm);
        layout->addWidget(new SetupListWarningGlyph, 0, Qt::AlignTop);
        auto* text = new ThemedLabel(error, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary);
        text->setWordWrap(true);
        text->setObjectName(QStringLiteral("setupListErrorText"));
        layout->addWidget(text, 1);
        card->setChild(row);
        card->setObjectName(QStringLiteral("setupListErrorCard"));
        auto edge = [card] {
            auto params = card->params();
            params.toneColor = AppTheme::warningClr(card);
            card->setParams(params);
        };
        edge();
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, card, edge);
        return card;
    });
}

void SetupListPage::rebuildBody()
{
    // The toolbar outlives the body: park it on the frame before the old body goes.
    if (heldControls_ != params_.controls)
        delete heldControls_;
    heldControls_ = params_.controls;
    if (heldControls_) {
        heldControls_->hide();
        heldControls_->setParent(this);
    }
    if (body_)
        body_->deleteLater(), body_->hide();
    list_ = nullptr;
    toolbarSlot_ = nullptr;
    titleBlock_ = nullptr;

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (params_.pageTitle && params_.pageTitleTrailing) {
        ElegantPageTitleParams title;
        title.title = *params_.pageTitle;
        title.trailing = params_.pageTitleTrailing();
        title.topPadding = OrloSpacing::kLg;
        titleBlock_ = new ElegantPageTitle(title);
        layout->addWidget(titleBlock_);
    }

    const bool hasError = params_.error && !params_.error->isEmpty();
    const bool toolbar = heldControls_ && params_.showControls && !params_.loading && !hasError;
    if (toolbar) {
        auto* slot = new QWidget;
        auto* slotLayout = new QVBoxLayout(slot);
        if (ResponsiveUtils::isExpanded(this))
            slotLayout->setContentsMargins(0, OrloSpacing::kXl, 0, OrloSpacing::kMd);
        else
            slotLayout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kSm);
        slotLayout->addWidget(heldControls_);
        heldControls_->show();
        slot->setObjectName(QStringLiteral("setupListToolbar"));
        toolbarSlot_ = slot;
        layout->addWidget(new WidthBand(slot));
    }

    QWidget* content = nullptr;
    if (!toolbar && params_.loading) {
        mode_ = BodyMode::skeleton;
        content = buildRows(qMax(0, params_.skeletonCount), [](QWidget*, int) -> QWidget* {
            return new ElegantRowSkeleton(2, { 0.55, 0.85 }, QMargins(0, 0, 0, OrloSpacing::kMd));
        });
    } else if (!toolbar && hasError) {
        mode_ = BodyMode::error;
        content = buildError(*params_.error);
    } else {
        mode_ = BodyMode::list;
        content = buildRows(params_.itemCount, params_.itemBuilder);
    }
    if (content && content != list_)
        content->installEventFilter(this);

    // The refresh indicator sits at the top of the rows while a pull runs.
    CircularLoaderParams spinnerParams;
    spinnerParams.strokeWidth = 2.5;
    auto* spinner = new CircularLoader(spinnerParams);
    spinner->setVisible(refreshing_);
    spinner_ = spinner;
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    if (content)
        layout->addWidget(content, 1);

    body_ = body;
    column_->addWidget(body, 1);
}

void SetupListPage::refresh()
{
    if (refreshing_ || !params_.onRefresh)
        return;
    refreshing_ = true;
    if (spinner_)
        spinner_->show();
    QPointer<SetupListPage> self(this);
    auto run = [](QPointer<SetupListPage> page, std::function<QCoro::Task<>()> action) -> QCoro::Task<> {
        try {
            co_await action();
        } catch (...) {
            // The owner words its own load error; the pull only ends.
            qCDebug(lcShell).noquote() << QStringLiteral("[SetupListPage] refresh failed: ") + exceptionText(std::current_exception());
        }
        if (page) {
            page->refreshing_ = false;
            if (page->spinner_)
                page->spinner_->hide();
        }
    };
    QCoro::connect(run(self, params_.onRefresh), this, [] { });
}

bool SetupListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QScrollBar* bar = list_ ? list_->verticalScrollBar() : nullptr;
        const bool atTop = !bar || bar->value() <= bar->minimum();
        if (wheel->angleDelta().y() > 0 && atTop)
            refresh();
    }
    return QWidget::eventFilter(watched, event);
}
