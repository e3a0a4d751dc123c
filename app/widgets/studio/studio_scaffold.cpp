#include "widgets/studio/studio_scaffold.h"

#include "services/studio/editor_session_contract.h"
#include "services/studio/studio_crash_recovery_handle.h"
#include "services/studio/studio_orlo_controller.h"
#include "state/floating_composer_session.h"
#include "widgets/chat/floating_composer_host.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QVBoxLayout>

struct StudioScaffold::ChatWaiter {};

StudioScaffold::StudioScaffold(StudioScaffoldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
}

StudioScaffold::~StudioScaffold() = default;

void StudioScaffold::setParams(StudioScaffoldParams params) { params_ = std::move(params); }
bool StudioScaffold::isExpanded() const { return params_.expanded.value_or(width() >= kExpandedFrom); }
QCoro::Task<bool> StudioScaffold::performSave() { co_return false; }
QCoro::Task<void> StudioScaffold::handleBackPress() { co_return; }
void StudioScaffold::openPrimaryMenu() { }
QCoro::Task<bool> StudioScaffold::handleOrloSend(ComposerMode, QString, QList<Attachment>) { co_return false; }
QCoro::Task<bool> StudioScaffold::handleOrloMode(ComposerMode) { co_return true; }
QCoro::Task<bool> StudioScaffold::sendToConversation(QString, QList<Attachment>) { co_return false; }
void StudioScaffold::tryAgain() { }
QCoro::Task<void> StudioScaffold::useArtifact(BoundArtifact) { co_return; }
QAbstractButton* StudioScaffold::primaryButton() const { return primaryButton_; }
QAbstractButton* StudioScaffold::askButton() const { return askButton_; }
QAbstractButton* StudioScaffold::finishMenuButton() const { return finishButton_; }
void StudioScaffold::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }
void StudioScaffold::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
