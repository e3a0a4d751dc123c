#include "theme/ui/elegant/dialogs/elegant_confirm.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/modal_presence.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/widgets/overlay_host.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kConfirmBodyGap = OrloSpacing::kMd;
constexpr int kConfirmActionsGap = OrloSpacing::kLg;
constexpr int kConfirmButtonsGap = OrloSpacing::kMd;

QWidget* confirmContent(const QString& confirmLabel, const QString& title, ElegantConfirmOptions& options)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new ThemedLabel(title, elegant_dialog::heading, AppTheme::txtPrimary, content);
    heading->setObjectName(QStringLiteral("ElegantConfirmTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);

    if (options.bodyWidget) {
        column->addSpacing(kConfirmBodyGap);
        options.bodyWidget->setParent(content);
        column->addWidget(options.bodyWidget);
    } else if (!options.body.isEmpty()) {
        column->addSpacing(kConfirmBodyGap);
        auto* body = new ThemedLabel(options.body, [](const QWidget*) { return elegant_dialog::bodyText(); },
                                     AppTheme::txtSecondary, content);
        body->setObjectName(QStringLiteral("ElegantConfirmBody"));
        body->setWordWrap(true);
        column->addWidget(body);
    }
    column->addSpacing(kConfirmActionsGap);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    const QPointer<QWidget> self(content);
    buttons->addWidget(elegant_dialog::quietButton(
        options.cancelLabel,
        [self] {
            if (self)
                OverlayHost::close(self, false);
        },
        QStringLiteral("ElegantConfirmCancel")));
    buttons->addSpacing(kConfirmButtonsGap);
    buttons->addWidget(elegant_dialog::primaryButton(
        confirmLabel,
        [self] {
            if (self)
                OverlayHost::close(self, true);
        },
        options.destructive, QStringLiteral("ElegantConfirmButton")));
    column->addLayout(buttons);
    return content;
}

} // namespace

ElegantConfirmDialog::ElegantConfirmDialog(const QString& confirmLabel, const QString& title,
                                           ElegantConfirmOptions options, QWidget* parent)
    : ElegantDialogFrame(kMaxWidth, confirmContent(confirmLabel, title, options), parent)
{
    setObjectName(QStringLiteral("ElegantConfirmDialog"));
}

QCoro::Task<std::optional<bool>> showElegantConfirm(QString confirmLabel, QWidget* context, QString title,
                                                    ElegantConfirmOptions options)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host) {
        delete options.bodyWidget;
        co_return std::nullopt;
    }
    auto* dialog = new ElegantConfirmDialog(confirmLabel, title, std::move(options));
    ModalPresence::instance().enter();
    const std::optional<QVariant> answer = co_await host->showDialog(dialog, DialogOptions {}, ElegantDialogFrame::kWindowInset);
    ModalPresence::instance().exit();
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toBool();
}
