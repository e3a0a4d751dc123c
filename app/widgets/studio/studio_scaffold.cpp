#include "widgets/studio/studio_scaffold.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/chat/chat_service.h"
#include "services/chat/conversation_side_services.h"
#include "services/panel_handoff_target.h"
#include "services/studio/editor_session_contract.h"
#include "services/studio/studio_crash_recovery_handle.h"
#include "services/studio/studio_orlo_controller.h"
#include "services/studio/studio_save_rejected.h"
#include "shell/page_route.h"
#include "shell/page_top_bar.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "toolkit/app_scope.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/friendly_error.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/floating_composer_host.h"
#include "widgets/chat/studio_orlo_scope.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

constexpr char16_t kStudioAssistantGlyph = 0xE0A9; // sparkles
constexpr char16_t kStudioMoreGlyph = 0xE0B6;      // ellipsis
constexpr char16_t kStudioBackGlyph = 0xE048;      // arrow-left
constexpr QRgb kStudioAssistantColor = 0xFFD97548;
constexpr qint64 kStudioSheetFlingSpeed = 300;     // logical pixels per second, downwards

void studioLog(const QString& line)
{
    qCDebug(lcStudio).noquote() << QStringLiteral("[StudioScaffold] ") + line;
}

QWidget* studioGap(int width)
{
    auto* gap = new QWidget;
    gap->setFixedSize(width, 1);
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    return gap;
}

QLabel* studioLabel(const QString& text, int pointSize, bool semibold, const QColor& color)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pointSize);
    font.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* studioGlyph(char16_t glyph, int size, const QColor& color)
{
    auto* label = new QLabel(QString(QChar(glyph)));
    label->setFont(AppIcons::glyphFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setFixedSize(size + 2, size + 2);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A plain box painted in the app background, with an optional hairline on its left side or rounded top
// corners (the sheet).
class StudioSurface : public QWidget {
public:
    enum class Edge { none, leftHairline, roundedTop };
    explicit StudioSurface(Edge edge, QWidget* parent = nullptr)
        : QWidget(parent)
        , edge_(edge)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        if (edge_ == Edge::roundedTop) {
            QPainterPath path;
            path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, 8), 8, 8);
            painter.fillPath(path, AppTheme::bg(this));
            // The sheet lies over the editor: a hairline edge stands in for its elevation.
            painter.setPen(QPen(AppTheme::inkHairline(this), 1));
            painter.drawPath(path);
            return;
        }
        painter.fillRect(box, AppTheme::bg(this));
        if (edge_ == Edge::leftHairline)
            painter.fillRect(QRectF(0, 0, 1, box.height()), AppTheme::inkHairline(this));
    }

private:
    Edge edge_;
};

// The narrow layout's sheet over the body: the upper 12 parts undock on a tap, the lower 88 hold the
// thread; a downward fling on the sheet undocks too.
class StudioPhoneSheet : public QWidget {
public:
    StudioPhoneSheet(std::function<void()> onUndock, Clock* clock, QWidget* parent = nullptr)
        : QWidget(parent)
        , onUndock_(std::move(onUndock))
        , clock_(clock)
    {
        setObjectName(QStringLiteral("studioOrloSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        scrim_ = new QWidget;
        scrim_->setObjectName(QStringLiteral("studioOrloSheetScrim"));
        scrim_->installEventFilter(this);
        column->addWidget(scrim_, 12);
        sheet_ = new StudioSurface(StudioSurface::Edge::roundedTop);
        sheet_->setObjectName(QStringLiteral("studioOrloSheetBody"));
        sheet_->installEventFilter(this);
        column->addWidget(sheet_, 88);
    }
    QWidget* sheet() const { return sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == scrim_ && event->type() == QEvent::MouseButtonRelease) {
            if (onUndock_)
                onUndock_();
            return true;
        }
        if (watched == sheet_) {
            if (event->type() == QEvent::MouseButtonPress) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                dragStartY_ = mouse->globalPosition().y();
                dragStartMs_ = clock_->elapsedMs();
            } else if (event->type() == QEvent::MouseButtonRelease && dragStartMs_ >= 0) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const qreal moved = mouse->globalPosition().y() - dragStartY_;
                const qint64 ms = qMax<qint64>(1, clock_->elapsedMs() - dragStartMs_);
                dragStartMs_ = -1;
                if (moved > 0 && moved * 1000.0 / ms > kStudioSheetFlingSpeed && onUndock_)
                    onUndock_();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    std::function<void()> onUndock_;
    Clock* clock_;
    QWidget* scrim_ = nullptr;
    QWidget* sheet_ = nullptr;
    qreal dragStartY_ = 0;
    qint64 dragStartMs_ = -1;
};

// Runs a task whose answer nobody waits for.
QCoro::Task<> studioDetached(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

} // namespace

struct StudioScaffold::ChatWaiter {
    Completer<QPointer<ChatService>> done;
};

StudioScaffold::StudioScaffold(StudioScaffoldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("studioScaffold"));
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);

    bodyArea_ = new QWidget;
    bodyArea_->setObjectName(QStringLiteral("studioBodyArea"));
    bodyRow_ = new QHBoxLayout(bodyArea_);
    bodyRow_->setContentsMargins(0, 0, 0, 0);
    bodyRow_->setSpacing(0);
    root_->addWidget(bodyArea_, 1);

    auto* foot = new QWidget;
    foot->setObjectName(QStringLiteral("studioOrloFoot"));
    footLayout_ = new QVBoxLayout(foot);
    footLayout_->setContentsMargins(0, 0, 0, 0);
    footLayout_->setSpacing(0);
    foot->setMaximumHeight(0);
    foot_ = foot;
    root_->addWidget(foot);

    footAnimation_ = new QVariantAnimation(this);
    footAnimation_->setDuration(kFootAnimationMs);
    footAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(footAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (foot_)
            foot_->setMaximumHeight(value.toInt());
    });

    rebuildTopBar();
    bindSession(params_.session);
    bindCrashHandle();
    bindOrlo();
    relayout();
}

StudioScaffold::~StudioScaffold()
{
    // A send waiting for the thread's chat ends (false, without a message) instead of waiting forever.
    if (const std::shared_ptr<ChatWaiter> waiter = std::exchange(chatWaiter_, nullptr))
        waiter->done.complete(nullptr);
    QObject::disconnect(dirtyConnection_);
    if (boundHandle_)
        boundHandle_->unbind();
    unbindOrlo();
}

bool StudioScaffold::isExpanded() const
{
    if (params_.expanded)
        return *params_.expanded;
    const QWidget* top = window();
    return (top ? top->width() : width()) >= kExpandedFrom;
}

QAbstractButton* StudioScaffold::primaryButton() const { return primaryButton_; }
QAbstractButton* StudioScaffold::askButton() const { return askButton_; }
QAbstractButton* StudioScaffold::finishMenuButton() const { return finishButton_; }
FloatingComposerHost* StudioScaffold::composerHost() const { return composerHost_; }

void StudioScaffold::setParams(StudioScaffoldParams params)
{
    const QPointer<EditorSessionContract> oldSession = params_.session;
    const std::shared_ptr<StudioCrashRecoveryHandle> oldHandle = params_.crashHandle;
    const StudioOrloConfigPtr oldConfig = params_.orloConfig;
    const QPointer<StudioOrloController> oldController = params_.orloController;
    params_ = std::move(params);

    if (params_.session != oldSession)
        bindSession(params_.session);
    if (params_.crashHandle != oldHandle)
        bindCrashHandle();
    if (params_.orloConfig != oldConfig || params_.orloController != oldController) {
        if (params_.orloConfig && params_.orloController) {
            if (params_.orloController != orloController_) {
                QObject::disconnect(orloConnection_);
                orloController_ = params_.orloController;
                orloConnection_ = connect(orloController_, &ChangeNotifier::changed, this, [this] { onOrloChanged(); });
                dockedChat_ = nullptr;
                chatWaiter_.reset();
            }
            declareOrlo();
        } else {
            unbindOrlo();
        }
    }
    rebuildTopBar();
    relayout();
}

// --- dirty state, crash notice ---------------------------------------------------------------------

void StudioScaffold::bindSession(EditorSessionContract* session)
{
    QObject::disconnect(dirtyConnection_);
    dirty_ = session && session->isDirty();
    if (session)
        dirtyConnection_ = connect(session, &EditorSessionContract::dirtySignal, this, [this](bool dirty) { onDirtyChanged(dirty); });
}

void StudioScaffold::onDirtyChanged(bool dirty)
{
    if (dirty == dirty_)
        return;
    dirty_ = dirty;
    refreshChrome();
    emit relaidOut();
}

void StudioScaffold::bindCrashHandle()
{
    if (boundHandle_)
        boundHandle_->unbind();
    boundHandle_ = params_.crashHandle;
    if (boundHandle_) {
        const QPointer<StudioScaffold> self(this);
        boundHandle_->bind([self] {
            if (self)
                self->handleCrash();
        });
    }
}

void StudioScaffold::handleCrash()
{
    studioLog(QStringLiteral("the embedded editor restarted"));
    showError(this, QStringLiteral("The editor restarted"), QStringLiteral("Unsaved changes may have been lost."));
}

// --- saving and leaving ----------------------------------------------------------------------------

QCoro::Task<bool> StudioScaffold::performSave()
{
    if (saving_)
        co_return false;
    if (!dirty_)
        co_return true;
    const QPointer<EditorSessionContract> session = params_.session;
    if (!session)
        co_return false;
    const QPointer<StudioScaffold> self(this);
    saving_ = true;
    refreshChrome();

    std::exception_ptr failure;
    try {
        co_await session->save();
    } catch (...) {
        failure = std::current_exception();
    }

    if (!failure) {
        if (!self)
            co_return true;
        showSuccess(this, QStringLiteral("Saved"));
        saving_ = false;
        refreshChrome();
        co_return true;
    }

    std::optional<QString> staleMessage;
    std::optional<QString> errorMessage;
    try {
        std::rethrow_exception(failure);
    } catch (const StaleDocumentException& stale) {
        staleMessage = stale.message();
    } catch (const StudioSaveRejected& rejected) {
        errorMessage = rejected.message();
    } catch (const std::exception& error) {
        errorMessage = friendlyErrorMessage(error);
    } catch (...) {
        errorMessage = friendlyErrorMessage(failure);
    }
    if (!self)
        co_return false;

    if (staleMessage) {
        studioLog(QStringLiteral("save met a newer copy"));
        ElegantConfirmOptions options;
        options.body = *staleMessage;
        options.cancelLabel = QStringLiteral("Not now");
        const QString confirmLabel = QStringLiteral("Reload");
        const QString title = QStringLiteral("This changed elsewhere");
        const std::optional<bool> answer = co_await showElegantConfirm(confirmLabel, this, title, options);
        if (self && answer.value_or(false) && params_.reloadAction) {
            const auto reload = params_.reloadAction;
            try {
                co_await reload();
            } catch (const std::exception& error) {
                if (self)
                    showError(this, QStringLiteral("Could not reload"), friendlyErrorMessage(error));
            }
        }
    } else {
        studioLog(QStringLiteral("save failed: ") + errorMessage.value_or(QString()));
        showError(this, QStringLiteral("Could not save"), errorMessage);
    }
    if (self) {
        saving_ = false;
        refreshChrome();
    }
    co_return false;
}

QCoro::Task<void> StudioScaffold::handleBackPress()
{
    const QPointer<StudioScaffold> self(this);
    if (!dirty_) {
        popPage();
        co_return;
    }
    const QString message = QStringLiteral("Save your changes to \"%1\" before leaving?").arg(params_.title);
    const std::optional<UnsavedChangesChoice> choice = co_await showElegantUnsavedChanges(message, this);
    if (!self)
        co_return;
    switch (choice.value_or(UnsavedChangesChoice::cancel)) {
    case UnsavedChangesChoice::save: {
        const bool saved = co_await performSave();
        if (saved && self)
            popPage();
        co_return;
    }
    case UnsavedChangesChoice::discard: {
        const QPointer<EditorSessionContract> session = params_.session;
        if (session) {
            try {
                co_await session->discard();
            } catch (const std::exception& error) {
                if (self)
                    showError(this, QStringLiteral("Could not discard"), friendlyErrorMessage(error));
                co_return;
            }
        }
        if (self)
            popPage();
        co_return;
    }
    case UnsavedChangesChoice::cancel:
        co_return;
    }
}

void StudioScaffold::popPage()
{
    if (params_.popPage) {
        params_.popPage();
        return;
    }
    if (Router* router = Router::of(this))
        router->pop();
}

void StudioScaffold::openPrimaryMenu()
{
    if (!finishButton_ || params_.finishMenu.isEmpty())
        return;
    QList<ElegantPopupItem<int>> items;
    for (int i = 0; i < params_.finishMenu.size(); ++i) {
        const StudioMenuItem& item = params_.finishMenu.at(i);
        ElegantPopupItem<int> row;
        row.value = i;
        row.label = item.label;
        row.icon = item.icon;
        row.enabled = item.enabled;
        row.destructive = item.destructive;
        items.append(row);
    }
    const QPointer<StudioScaffold> self(this);
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    showElegantPopup<int>(finishButton_, this, items, [self](const int& index) {
        if (!self || index < 0 || index >= self->params_.finishMenu.size())
            return;
        const StudioMenuItem item = self->params_.finishMenu.at(index);
        if (item.enabled && item.action)
            item.action();
    }, options);
}

// --- top bar ----------------------------------------------------------------------------------------

void StudioScaffold::rebuildTopBar()
{
    // The editor's actions outlive a rebuild: park them before the old bar goes.
    for (const QPointer<QWidget>& action : params_.actions) {
        if (action) {
            action->hide();
            action->setParent(this);
        }
    }
    if (topBar_) {
        topBar_->hide();
        topBar_->deleteLater();
        topBar_ = nullptr;
    }

    QList<QPointer<QWidget>> actions;
    for (const QPointer<QWidget>& action : params_.actions) {
        if (action) {
            action->show();
            actions.append(action);
        }
    }
    const QPointer<StudioScaffold> self(this);
    askButton_ = nullptr;
    if (params_.orloConfig && params_.orloConfig->showAskButton) {
        ElegantIconButtonParams ask;
        ask.icon = kStudioAssistantGlyph;
        ask.tooltip = QStringLiteral("Ask Orlo");
        ask.color = QColor::fromRgba(kStudioAssistantColor);
        ask.onPressed = [self] {
            if (self && self->params_.orloController)
                self->params_.orloController->toggle();
        };
        auto* button = new ElegantIconButton(ask);
        button->setObjectName(QStringLiteral("studioAskOrlo"));
        askButton_ = button;
        actions.append(button);
    }
    primaryButton_ = nullptr;
    savingContent_ = nullptr;
    if (params_.primaryLabel) {
        actions.append(studioGap(12));
        auto* primary = new PrimaryButton(PrimaryButton::topBar(*params_.primaryLabel, {}));
        primary->setObjectName(QStringLiteral("studioPrimary"));
        primaryButton_ = primary;
        actions.append(primary);
    }
    finishButton_ = nullptr;
    if (!params_.finishMenu.isEmpty()) {
        actions.append(studioGap(4));
        ElegantIconButtonParams more;
        more.icon = kStudioMoreGlyph;
        more.tooltip = QStringLiteral("More ways to finish");
        more.onPressed = [self] {
            if (self)
                self->openPrimaryMenu();
        };
        auto* button = new ElegantIconButton(more);
        button->setObjectName(QStringLiteral("studioFinishMenu"));
        finishButton_ = button;
        actions.append(button);
    }

    PageTopBarParams bar;
    bar.title = params_.title;
    bar.showBack = true;
    bar.onBack = [self] {
        if (self)
            ErrorHooks::guardDetached(self->handleBackPress());
    };
    bar.backFallback = QStringLiteral("/dashboard");
    bar.actions = actions;
    topBar_ = new PageTopBar(bar);
    root_->insertWidget(0, topBar_);
}

void StudioScaffold::refreshChrome()
{
    if (auto* primary = qobject_cast<PrimaryButton*>(primaryButton_.data())) {
        PrimaryButtonParams look = PrimaryButton::topBar(params_.primaryLabel.value_or(QString()), {});
        if (dirty_ && !saving_) {
            const QPointer<StudioScaffold> self(this);
            look.onPressed = [self] {
                if (self)
                    ErrorHooks::guardDetached(studioDetached(self->performSave()));
            };
        }
        primary->setParams(look);
        if (saving_ && !savingContent_) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("studioSaving"));
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(8);
            CircularLoaderParams spinner;
            spinner.size = 14;
            spinner.strokeWidth = 1.5;
            spinner.color = QColor(255, 255, 255, 204);
            spinner.trackColor = QColor(Qt::transparent);
            layout->addWidget(new CircularLoader(spinner));
            layout->addWidget(new QLabel(QStringLiteral("Saving")));
            savingContent_ = row;
            primary->setChild(row);
        } else if (!saving_ && savingContent_) {
            primary->setChild(nullptr);
            savingContent_ = nullptr;
        }
    }
    if (auto* ask = qobject_cast<ElegantIconButton*>(askButton_.data())) {
        ElegantIconButtonParams look = ask->params();
        look.active = params_.orloController && params_.orloController->raised();
        ask->setParams(look);
    }
}

// --- layout -----------------------------------------------------------------------------------------

void StudioScaffold::relayout()
{
    const bool hasOrlo = params_.orloConfig && params_.orloController;
    const bool raised = hasOrlo && params_.orloController->raised();
    const bool docked = hasOrlo && params_.orloController->docked();
    const bool expanded = isExpanded();

    // Body row: the body, the side rail unless the thread is docked wide, the docked column.
    while (bodyRow_->count() > 0)
        bodyRow_->takeAt(0);
    if (params_.body) {
        params_.body->setParent(bodyArea_);
        bodyRow_->addWidget(params_.body, 1);
        params_.body->show();
    }
    if (params_.sideRail) {
        params_.sideRail->setParent(bodyArea_);
        const bool showRail = !(docked && expanded);
        if (showRail)
            bodyRow_->addWidget(params_.sideRail);
        params_.sideRail->setVisible(showRail);
    }
    placeThread(docked, expanded);
    if (dockedColumn_ && docked && expanded)
        bodyRow_->addWidget(dockedColumn_);

    // The foot: the composer while raised and not docked.
    if (foot_) {
        foot_->setVisible(hasOrlo && !docked);
        if (hasOrlo && !docked && raised)
            placeComposer(foot_, footLayout_);
        animateFoot(hasOrlo && !docked && raised);
    }
    refreshChrome();
    update();
    emit relaidOut();
}

void StudioScaffold::animateFoot(bool raised)
{
    if (!foot_)
        return;
    const int target = raised ? qMax(foot_->sizeHint().height(), composerHost_ ? composerHost_->sizeHint().height() : 0) : 0;
    if (raised == footRaised_ && footAnimation_->state() != QAbstractAnimation::Running) {
        foot_->setMaximumHeight(raised ? QWIDGETSIZE_MAX : 0);
        return;
    }
    footRaised_ = raised;
    footAnimation_->stop();
    footAnimation_->setStartValue(qMin(foot_->height(), target == 0 ? foot_->height() : target));
    footAnimation_->setEndValue(target);
    connect(footAnimation_, &QVariantAnimation::finished, this, [this] {
        if (foot_ && footRaised_)
            foot_->setMaximumHeight(QWIDGETSIZE_MAX);
    }, Qt::SingleShotConnection);
    footAnimation_->start();
}

void StudioScaffold::placeComposer(QWidget* holder, QBoxLayout* layout)
{
    if (!holder || !layout)
        return;
    if (!composerHost_) {
        FloatingComposerHostParams host;
        host.docked = true;
        host.session = composerSession_;
        auto* made = new FloatingComposerHost(host);
        hostSession_ = composerSession_;
        made->setObjectName(QStringLiteral("studio-orlo-host"));
        composerHost_ = made;
    }
    if (composerHost_->parentWidget() != holder) {
        composerHost_->setParent(holder);
        layout->addWidget(composerHost_);
    }
    composerHost_->show();
}

void StudioScaffold::placeThread(bool docked, bool expanded)
{
    if (!docked) {
        // Undocked: the thread and its frames go; a later docking starts a fresh view.
        if (composerHost_ && (composerHost_->parentWidget() == dockedColumn_ || composerHost_->parentWidget() == phoneSheet_
                              || (phoneSheet_ && composerHost_->parentWidget()
                                  && composerHost_->parentWidget()->parentWidget() == phoneSheet_))) {
            composerHost_->hide();
            composerHost_->setParent(this);
        }
        delete dockedColumn_.data();
        delete phoneSheet_.data();
        builtThreadKey_.clear();
        return;
    }
    const QString key = threadKeyFor(params_.orloController ? params_.orloController->dockGeneration() : 0);
    if (key != builtThreadKey_ || !thread_) {
        if (composerHost_) {
            composerHost_->hide();
            composerHost_->setParent(this);
        }
        delete dockedColumn_.data();
        delete phoneSheet_.data();
        dockedChat_ = nullptr;
        builtThreadKey_ = key;
        thread_ = buildThread();
        thread_->setObjectName(key);
    }
    if (expanded) {
        if (!dockedColumn_)
            dockedColumn_ = buildDockedColumn();
        else if (thread_->parentWidget() != dockedThreadHolder_)
            dockedThreadLayout_->insertWidget(0, thread_, 1);
        placeComposer(dockedColumn_, qobject_cast<QVBoxLayout*>(dockedColumn_->layout()));
        thread_->show();
        dockedColumn_->show();
        delete phoneSheet_.data();
    } else {
        if (thread_ && dockedColumn_ && thread_->parentWidget() == dockedThreadHolder_)
            thread_->setParent(this);
        if (composerHost_ && dockedColumn_ && composerHost_->parentWidget() == dockedColumn_) {
            composerHost_->hide();
            composerHost_->setParent(this);
        }
        delete dockedColumn_.data();
        if (!phoneSheet_)
            phoneSheet_ = buildPhoneSheet();
        phoneSheet_->setGeometry(bodyArea_->rect());
        phoneSheet_->raise();
        thread_->show();
        phoneSheet_->show();
    }
}

QWidget* StudioScaffold::buildThread()
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    const QPointer<StudioScaffold> self(this);
    StudioOrloScope::Callbacks callbacks;
    callbacks.useArtifact = [self](const BoundArtifact& artifact) {
        if (self)
            ErrorHooks::guardDetached(self->useArtifact(artifact));
    };
    callbacks.tryAgain = [self] {
        if (self)
            self->tryAgain();
    };
    callbacks.acceptsKind = [config](const QString& kind) { return config && config->accepts(kind); };
    auto* scope = new StudioOrloScope(callbacks, this);
    auto* layout = new QVBoxLayout(scope);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::optional<QString> conversationId = params_.orloController ? params_.orloController->conversationId() : std::nullopt;
    const QString placeholder = config ? config->composerPlaceholder : QString();
    auto onReady = [self](ChatService* chat) {
        if (self)
            self->onDockedChat(chat);
    };
    QWidget* view = nullptr;
    if (params_.threadFactory) {
        view = params_.threadFactory(conversationId, placeholder, onReady);
    } else {
        ChatWidgetConfig chat;
        chat.conversationId = conversationId;
        chat.hintText = placeholder;
        chat.primary = false;
        chat.onReady = onReady;
        chat.clock = params_.clock;
        chat.composerSession = composerSession_;
        view = new ChatWidget(chat);
    }
    if (view)
        layout->addWidget(view);
    return scope;
}

QWidget* StudioScaffold::buildDockedColumn()
{
    auto* column = new StudioSurface(StudioSurface::Edge::leftHairline, bodyArea_);
    column->setObjectName(QStringLiteral("studioOrloColumn"));
    column->setFixedWidth(kDockedWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 8);
    row->setSpacing(0);
    row->addWidget(studioGlyph(kStudioAssistantGlyph, 18, QColor::fromRgba(kStudioAssistantColor)));
    row->addSpacing(8);
    row->addWidget(studioLabel(QStringLiteral("Orlo"), 20, true, AppTheme::txtPrimary(this)), 1);
    const QPointer<StudioScaffold> self(this);
    ElegantIconButtonParams close;
    close.icon = AppIcons::kClose;
    close.tooltip = QStringLiteral("Close the conversation");
    close.compact = true;
    close.onPressed = [self] {
        if (self && self->params_.orloController)
            self->params_.orloController->lower();
    };
    auto* closeButton = new ElegantIconButton(close);
    closeButton->setObjectName(QStringLiteral("studioOrloClose"));
    row->addWidget(closeButton);
    layout->addWidget(header);

    dockedThreadHolder_ = column;
    dockedThreadLayout_ = layout;
    if (thread_)
        layout->addWidget(thread_, 1);
    return column;
}

QWidget* StudioScaffold::buildPhoneSheet()
{
    const QPointer<StudioScaffold> self(this);
    auto undock = [self] {
        if (self && self->params_.orloController)
            self->params_.orloController->undock();
    };
    auto* sheet = new StudioPhoneSheet(undock, params_.clock ? params_.clock : &Clock::system(), bodyArea_);
    auto* layout = new QVBoxLayout(sheet->sheet());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 8, 16, 4);
    row->setSpacing(0);
    ElegantIconButtonParams back;
    back.icon = kStudioBackGlyph;
    back.tooltip = QStringLiteral("Back to the picture");
    back.compact = true;
    back.size = 18;
    back.onPressed = undock;
    auto* backButton = new ElegantIconButton(back);
    backButton->setObjectName(QStringLiteral("studioOrloBack"));
    row->addWidget(backButton);
    row->addSpacing(4);
    row->addWidget(studioLabel(QStringLiteral("Back to the picture"), 16, false, AppTheme::txtSecondary(this)));
    row->addStretch(1);
    row->addWidget(studioGlyph(kStudioAssistantGlyph, 18, QColor::fromRgba(kStudioAssistantColor)));
    row->addSpacing(8);
    row->addWidget(studioLabel(QStringLiteral("Orlo"), 16, true, AppTheme::txtPrimary(this)));
    layout->addWidget(header);
    if (thread_)
        layout->addWidget(thread_, 1);
    placeComposer(sheet->sheet(), layout);
    return sheet;
}

QString StudioScaffold::threadKeyFor(int dockGeneration)
{
    const qint64 identity = qint64(qHash(reinterpret_cast<quintptr>(params_.orloController.data())) & 0x7FFFFFFF);
    const qint64 code = (identity << 8) ^ dockGeneration;
    if (!threadKey_.isEmpty() && code == threadKeyCode_)
        return threadKey_;
    threadKeyCode_ = code;
    threadKey_ = QStringLiteral("studio-orlo-thread-%1").arg(dockGeneration);
    return threadKey_;
}

void StudioScaffold::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && params_.orloConfig && params_.orloController && params_.orloController->raised()) {
        params_.orloController->lower();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudioScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (phoneSheet_)
        phoneSheet_->setGeometry(bodyArea_->rect());
    if (params_.orloController && params_.orloController->docked())
        relayout();
}

// --- the assistant ---------------------------------------------------------------------------------

void StudioScaffold::bindOrlo()
{
    if (!params_.orloConfig || !params_.orloController)
        return;
    orloController_ = params_.orloController;
    orloConnection_ = connect(orloController_, &ChangeNotifier::changed, this, [this] { onOrloChanged(); });
    const QPointer<StudioScaffold> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self && self->params_.orloConfig && self->params_.orloController)
            self->declareOrlo();
    });
}

void StudioScaffold::unbindOrlo()
{
    QObject::disconnect(orloConnection_);
    orloController_ = nullptr;
    if (declaredCapabilities_ && composerSession_)
        composerSession_->detach(declaredCapabilities_.get());
    declaredCapabilities_.reset();
    declaredConfig_.reset();
}

QString StudioScaffold::orloTargetKey() const
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    return LiteralSendBinding::pageOwned(QStringLiteral("Orlo"), config ? config->documentName : QString(),
                                         config ? config->backendArtifactId.value_or(QString()) : QString())
        .targetKey();
}

void StudioScaffold::declareOrlo()
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    if (!config)
        return;
    if (params_.composerSession) {
        composerSession_ = params_.composerSession;
    } else {
        AppScope* scope = AppScope::of(this);
        composerSession_ = scope ? scope->model<FloatingComposerSession>() : nullptr;
    }
    if (composerHost_ && hostSession_ != composerSession_) {
        // The host was made for another session: make it again for this one.
        delete composerHost_.data();
    }

    auto caps = std::make_shared<ComposerCapabilities>();
    caps->literalBinding = LiteralSendBinding::pageOwned(QStringLiteral("Orlo"), config->documentName,
                                                         config->backendArtifactId.value_or(QString()));
    caps->paPending = false;
    caps->youModeHint = QStringLiteral("Goes to Orlo as you wrote it");
    caps->aiModeHint = QStringLiteral("Orlo says what it would change");
    caps->showAddressee = false;
    caps->defaultModeOverride = ComposerMode::youPlusAiRefine;
    caps->modesOverride = QList<ComposerModeOption> {
        { ComposerMode::you, QStringLiteral("You") },
        { ComposerMode::youPlusAiRefine, QStringLiteral("You + AI") },
        { ComposerMode::aiRegen, QStringLiteral("AI") },
    };
    const QPointer<StudioScaffold> self(this);
    caps->onSend = [self](const QString& text) {
        if (self)
            self->sendFromComposer(self->composerSession_ ? self->composerSession_->mode() : ComposerMode::youPlusAiRefine, text);
    };
    caps->onModeChanged = [self](ComposerMode mode) {
        if (self)
            self->switchModeFromComposer(mode);
    };

    if (declaredCapabilities_ && composerSession_)
        composerSession_->detach(declaredCapabilities_.get());
    declaredCapabilities_ = caps;
    declaredConfig_ = config;
    if (composerSession_) {
        Router* router = Router::of(this);
        std::optional<QString> route;
        if (router)
            route = topPageRoute(*router);
        lastMode_ = ComposerMode::youPlusAiRefine;
        composerSession_->declareCapabilities(caps, route);
    }
    relayout();
}

// The composer's page-owned send: the composer has already taken the words; what the editor or the
// conversation does not take goes back into the draft.
void StudioScaffold::sendFromComposer(ComposerMode mode, const QString& text)
{
    const QPointer<FloatingComposerSession> session = composerSession_;
    const QString key = orloTargetKey();
    const QList<Attachment> staged = session ? session->stagedFor(key) : QList<Attachment>();
    const QPointer<StudioScaffold> self(this);
    auto run = [](QPointer<StudioScaffold> self, QPointer<FloatingComposerSession> session, QString key, ComposerMode mode,
                  QString text, QList<Attachment> staged) -> QCoro::Task<> {
        bool sent = false;
        std::exception_ptr failure;
        try {
            sent = co_await self->handleOrloSend(mode, text, staged);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && self)
            showError(self, QStringLiteral("Couldn't do that"), friendlyErrorMessage(failure));
        if (!sent && session && session->draftFor(key).trimmed().isEmpty()) {
            session->setDraftFor(key, text);
            if (!staged.isEmpty())
                session->setStagedFor(key, staged);
        }
    };
    ErrorHooks::guardDetached(run(self, session, key, mode, text, staged));
}

void StudioScaffold::switchModeFromComposer(ComposerMode mode)
{
    const ComposerMode previous = lastMode_;
    lastMode_ = mode;
    const QPointer<StudioScaffold> self(this);
    const QPointer<FloatingComposerSession> session = composerSession_;
    const QString key = orloTargetKey();
    auto run = [](QPointer<StudioScaffold> self, QPointer<FloatingComposerSession> session, QString key, ComposerMode mode,
                  ComposerMode previous) -> QCoro::Task<> {
        const bool accepted = co_await self->handleOrloMode(mode);
        if (!accepted && self) {
            self->lastMode_ = previous;
            if (session)
                session->revertModeFor(key, previous);
        }
    };
    ErrorHooks::guardDetached(run(self, session, key, mode, previous));
}

void StudioScaffold::onOrloChanged()
{
    StudioOrloController* controller = params_.orloController;
    if (!controller)
        return;
    if (!controller->docked()) {
        dockedChat_ = nullptr;
        if (const std::shared_ptr<ChatWaiter> waiter = std::exchange(chatWaiter_, nullptr))
            waiter->done.complete(nullptr);
    }
    const std::optional<QString> prefill = controller->takePrefill();
    if (prefill && !prefill->isEmpty() && composerSession_ && declaredCapabilities_)
        composerSession_->setDraftFor(orloTargetKey(), *prefill);
    relayout();
    if (controller->raised()) {
        const QPointer<StudioScaffold> self(this);
        FrameScheduler::afterFrame(this, [self] {
            FrameScheduler::afterFrame(self, [self] {
                if (self && self->params_.orloController && self->params_.orloController->raised() && self->composerSession_)
                    self->composerSession_->focus();
            });
        });
    }
}

QCoro::Task<bool> StudioScaffold::handleOrloMode(ComposerMode mode)
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    if (mode == ComposerMode::aiRegen && config && config->defaultInstruction && !config->defaultInstruction->isEmpty()) {
        const bool sent = co_await sendToConversation(*config->defaultInstruction, {});
        co_return sent;
    }
    co_return true;
}

QCoro::Task<bool> StudioScaffold::handleOrloSend(ComposerMode mode, QString text, QList<Attachment> attachments)
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    if (!config)
        co_return false;
    const QPointer<StudioScaffold> self(this);
    StudioOrloOutcome outcome = StudioOrloOutcome::toConversation;
    if (config->onSend) {
        const auto handler = config->onSend;
        outcome = co_await handler(mode, text, attachments);
    }
    if (!self)
        co_return false;
    switch (outcome) {
    case StudioOrloOutcome::handledLocally:
        co_return true;
    case StudioOrloOutcome::refused:
        co_return false;
    case StudioOrloOutcome::toConversation:
        break;
    }
    const bool sent = co_await sendToConversation(text, attachments);
    co_return sent;
}

QCoro::Task<bool> StudioScaffold::sendToConversation(QString text, QList<Attachment> attachments)
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    const QPointer<StudioOrloController> controller = params_.orloController;
    if (!config || !controller)
        co_return false;
    const QPointer<StudioScaffold> self(this);

    if (!controller->docked()) {
        std::optional<StudioOrloTarget> target;
        if (params_.resolveTarget) {
            const auto resolve = params_.resolveTarget;
            target = co_await resolve(config);
        } else {
            const QString artifactId = config->backendArtifactId.value_or(QString());
            HandoffConversationLookup lookup = [artifactId]() -> QCoro::Task<QStringList> {
                if (artifactId.isEmpty())
                    co_return QStringList();
                const QStringList ids = co_await ConversationArtifactService::conversationsForDocument(artifactId);
                co_return ids;
            };
            const std::optional<HandoffTarget> found = co_await resolveHandoffTarget(lookup, config->openedFromConversationId);
            if (found)
                target = StudioOrloTarget { found->conversationId };
        }
        if (!self)
            co_return false;
        if (!target) {
            showError(this, QStringLiteral("Couldn't open a conversation for this"), QStringLiteral("Try again in a moment."));
            co_return false;
        }
        if (!controller)
            co_return false;
        controller->dock(target->conversationId);
    }

    const QPointer<ChatService> chat = co_await dockedChatService();
    if (!self || !controller || !controller->docked())
        co_return false;
    if (!chat) {
        showError(this, QStringLiteral("Couldn't open the conversation"), QStringLiteral("Try again in a moment."));
        co_return false;
    }
    lastInstruction_ = text;
    ChatSendOptions options;
    options.attachments = attachments;
    options.activeArtifactId = config->backendArtifactId;
    if (config->fingerprint)
        options.activeArtifactFingerprint = config->fingerprint();
    const bool sent = co_await chat->sendMessage(text, options);
    if (controller && chat) {
        if (chat->conversationId()) {
            controller->noteConversationId(chat->conversationId());
        } else {
            // A new conversation learns its id from the turn's stream: note it when it arrives.
            auto connection = std::make_shared<QMetaObject::Connection>();
            const QPointer<ChatService> watched = chat;
            *connection = connect(chat.data(), &ChangeNotifier::changed, controller.data(), [watched, controller, connection] {
                if (!watched || !watched->conversationId())
                    return;
                QObject::disconnect(*connection);
                if (controller)
                    controller->noteConversationId(watched->conversationId());
            });
        }
    }
    co_return sent;
}

QCoro::Task<ChatService*> StudioScaffold::dockedChatService()
{
    if (dockedChat_)
        co_return dockedChat_.data();
    std::shared_ptr<ChatWaiter> waiter = chatWaiter_;
    if (!waiter) {
        waiter = std::make_shared<ChatWaiter>();
        chatWaiter_ = waiter;
    }
    const QPointer<StudioScaffold> self(this);
    Clock* clock = params_.clock ? params_.clock : &Clock::system();
    const std::weak_ptr<ChatWaiter> weak = waiter;
    clock->callAfter(kDockedChatTimeoutMs, this, [self, weak] {
        const std::shared_ptr<ChatWaiter> timedOut = weak.lock();
        if (!timedOut)
            return;
        if (self && self->chatWaiter_ == timedOut)
            self->chatWaiter_.reset();
        if (timedOut->done.complete(nullptr))
            studioLog(QStringLiteral("the docked chat was not ready in time"));
    });
    const QPointer<ChatService> chat = co_await waiter->done.wait();
    co_return chat.data();
}

void StudioScaffold::onDockedChat(ChatService* chat)
{
    dockedChat_ = chat;
    if (const std::shared_ptr<ChatWaiter> waiter = std::exchange(chatWaiter_, nullptr))
        waiter->done.complete(QPointer<ChatService>(chat));
}

void StudioScaffold::tryAgain()
{
    if (!lastInstruction_ || lastInstruction_->isEmpty())
        return;
    ErrorHooks::guardDetached([](QPointer<StudioScaffold> self, QString text) -> QCoro::Task<> {
        if (self)
            co_await self->sendToConversation(text, {});
    }(QPointer<StudioScaffold>(this), *lastInstruction_));
}

QCoro::Task<void> StudioScaffold::useArtifact(BoundArtifact artifact)
{
    const StudioOrloConfigPtr config = params_.orloConfig;
    if (!config || !config->onUseArtifact || applying_)
        co_return;
    const QPointer<StudioScaffold> self(this);
    applying_ = true;
    bool used = false;
    std::exception_ptr failure;
    try {
        const auto handler = config->onUseArtifact;
        used = co_await handler(artifact);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        applying_ = false;
    if (failure)
        std::rethrow_exception(failure);
    if (!self || !used)
        co_return;
    if (!isExpanded() && params_.orloController)
        params_.orloController->undock();
}
