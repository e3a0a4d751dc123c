#include "widgets/artifact_panel/previous_versions.h"

#include "services/artifact_panel/artifact_io.h"
#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/log_categories.h"
#include "utils/friendly_error.h"
#include "widgets/artifact_panel/panel_chrome.h"

#include <QHBoxLayout>

PreviousVersionsButton::PreviousVersionsButton(ArtifactPanelController* controller, std::optional<QString> backendArtifactId,
                                               std::optional<QString> openedFromConversationId, qreal iconSize,
                                               QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , backendArtifactId_(std::move(backendArtifactId))
    , openedFromConversationId_(std::move(openedFromConversationId))
    , iconSize_(iconSize)
{
    setObjectName(QStringLiteral("PreviousVersionsButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<PreviousVersionsButton> self(this);
    button_ = new PanelIconButton({ QStringLiteral("Previous versions"), PanelGlyphs::kHistory,
                                    [self] {
                                        if (self)
                                            self->press();
                                    },
                                    std::nullopt, iconSize_ },
                                  this);
    row->addWidget(button_);
    if (controller)
        connect(controller, &ChangeNotifier::changed, this, &PreviousVersionsButton::onController);
    trackedPicture_ = shownPicture();
    refresh();
    load();
}

PreviousVersionsButton::~PreviousVersionsButton() { popup_.dismiss(); }

bool PreviousVersionsButton::isRenderHistory() const
{
    return std::any_of(versions_.begin(), versions_.end(), [](const BoundArtifact& v) { return v.renderPath.has_value(); });
}

QStringList PreviousVersionsButton::menuLabels() const
{
    QStringList labels;
    const std::optional<int> current = currentRow();
    const int count = int(versions_.size());
    for (int i = 0; i < count; ++i)
        labels.append(QStringLiteral("Version %1").arg(count - i) + (current == i ? QStringLiteral(" (current)") : QString()));
    return labels;
}

std::optional<int> PreviousVersionsButton::currentRow() const
{
    const bool renders = isRenderHistory();
    const int count = int(versions_.size());
    for (int i = 0; i < count; ++i) {
        const BoundArtifact& version = versions_.at(count - 1 - i);
        const bool current = renders ? version.isCurrent.value_or(false) : version.artifactId == backendArtifactId_;
        if (current)
            return i;
    }
    return std::nullopt;
}

void PreviousVersionsButton::refresh()
{
    const bool shown = versions_.size() > 1;
    button_->setVisible(shown);
    if (shown)
        setFixedSize(PanelIconButton::kBox, PanelIconButton::kBox);
    else
        setFixedSize(0, 0);
    if (!shown)
        popup_.dismiss();
    update();
}

Artifact* PreviousVersionsButton::shownPicture() const
{
    if (!controller_ || !controller_->current() || !backendArtifactId_)
        return nullptr;
    const OpenArtifact& current = *controller_->current();
    if (current.backendArtifactId != backendArtifactId_)
        return nullptr;
    return qobject_cast<ImageArtifact*>(current.artifact.get());
}

void PreviousVersionsButton::onController()
{
    Artifact* shown = shownPicture();
    if (shown == trackedPicture_.data())
        return;
    trackedPicture_ = shown;
    if (!restoring_)
        load();
}

void PreviousVersionsButton::load()
{
    if (!backendArtifactId_)
        return;
    QCoro::connect(loadNow(), this, [] { });
}

QCoro::Task<> PreviousVersionsButton::loadNow()
{
    QPointer<PreviousVersionsButton> self(this);
    const QString documentId = *backendArtifactId_;
    const int generation = ++generation_;
    QList<BoundArtifact> versions;
    try {
        versions = co_await ArtifactIO::fetchVersions(documentId);
    } catch (const std::exception& error) {
        qCDebug(lcDocuments).noquote() << QStringLiteral("[ArtifactPanel] versions failed: ") + QString::fromUtf8(error.what());
        versions.clear();
    }
    if (!self || self->backendArtifactId_ != documentId || self->generation_ != generation)
        co_return;
    self->versions_ = versions;
    self->refresh();
    emit self->versionsLoaded();
}

void PreviousVersionsButton::press()
{
    if (popup_.menu() && !popup_.isDismissed()) {
        popup_.dismiss();
        return;
    }
    if (versions_.size() < 2)
        return;
    const QStringList labels = menuLabels();
    const std::optional<int> current = currentRow();
    QList<ElegantPopupItem<int>> items;
    for (int i = 0; i < labels.size(); ++i) {
        ElegantPopupItem<int> item;
        item.value = i;
        item.label = labels.at(i);
        item.icon = QChar(PanelGlyphs::kHistory);
        item.selected = current == i;
        items.append(item);
    }
    QPointer<PreviousVersionsButton> self(this);
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    popup_ = showElegantPopup<int>(button_, this, items,
                                   [self](const int& row) {
                                       if (self)
                                           self->choose(row);
                                   },
                                   options);
}

ElegantPopupMenu* PreviousVersionsButton::menu() const
{
    return popup_.isDismissed() ? nullptr : popup_.menu();
}

void PreviousVersionsButton::choose(int row)
{
    popup_.dismiss();
    popup_ = {};
    const int count = int(versions_.size());
    if (row < 0 || row >= count)
        return;
    const BoundArtifact version = versions_.at(count - 1 - row);
    if (isRenderHistory()) {
        if (currentRow() == row)
            return;
        QCoro::connect(confirmRestore(version), this, [] { });
        return;
    }
    if (controller_)
        QCoro::connect(controller_->openFromBoundArtifact(version, openedFromConversationId_), controller_.data(), [] { });
}

QCoro::Task<> PreviousVersionsButton::confirmRestore(BoundArtifact version)
{
    if (!backendArtifactId_ || !version.renderPath || restoring_)
        co_return;
    QPointer<PreviousVersionsButton> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("The current version is kept, so you can come back to it.");
    const std::optional<bool> answer = co_await showElegantConfirm(QStringLiteral("Restore"), this,
                                                                   QStringLiteral("Restore this version?"), options);
    if (answer != true || !self || self->restoring_)
        co_return;
    const QString documentId = *self->backendArtifactId_;
    self->restoring_ = true;
    std::exception_ptr failure;
    bool rejected = false;
    QString rejection;
    try {
        const ImageDerivedVersionResult result = co_await ArtifactIO::restoreImageRender(documentId, *version.renderPath);
        if (self && self->controller_)
            self->controller_->applyImageDerivedVersion(result.boundArtifact, self->openedFromConversationId_.value_or(QString()),
                                                        documentId, false);
        if (self) {
            self->trackedPicture_ = self->shownPicture();
            co_await self->loadNow();
        }
    } catch (const ImageEditRejectedException& error) {
        rejected = true;
        rejection = QString::fromUtf8(error.what());
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showError(self, QStringLiteral("Could not restore"), rejected ? rejection : friendlyErrorMessage(failure));
    self->restoring_ = false;
    emit self->restoreFinished();
}
