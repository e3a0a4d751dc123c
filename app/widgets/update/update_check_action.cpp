#include "widgets/update/update_check_action.h"

#include "services/update/update_service.h"
#include "toolkit/error_hooks.h"
#include "theme/toast.h"
#include "view_models/update/update_notice_state.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<> runUserInitiatedUpdateCheck(QWidget* context)
{
    QPointer<QWidget> mounted(context);
    const UpdateCheckOutcome outcome = co_await UpdateService::instance().checkForUpdateUserInitiated();
    if (!mounted)
        co_return;
    const UpdateCheckAnswer answer = UpdateCheckAnswer::from(outcome);
    switch (answer.reaction) {
    case UpdateCheckReaction::StartDownload:
        ErrorHooks::guardDetached(UpdateService::instance().triggerDesktopUpdate());
        break;
    case UpdateCheckReaction::SuccessToast:
        showSuccess(mounted, answer.title);
        break;
    case UpdateCheckReaction::ErrorToast:
        showError(mounted, answer.title, answer.message);
        break;
    }
}
