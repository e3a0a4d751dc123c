#include "theme/ui/elegant/elegant_confirm.h"

#include "pages/common/themed_label.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/elegant_card.h"
#include "theme/ui/elegant/text_action_button.h"
#include "toolkit/overlay_host.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kConfirmGap = 12;
constexpr int kConfirmButtonsGap = 8;
constexpr int kConfirmSectionGap = 24;

} // namespace

ElegantConfirmDialog::ElegantConfirmDialog(const QString& confirmLabel, const QString& title,
                                           ElegantConfirmOptions options, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ElegantConfirmDialog"));
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    ElegantCardParams cardParams;
    cardParams.padding = QMargins(24, 22, 24, 18);
    cardParams.bordered = true;
    cardParams.radius = 16;
    cardParams.elevation = ElegantElevation::lifted;
    auto* card = new ElegantCard(cardParams, this);
    outer->addWidget(card);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kConfirmGap);

    auto* heading = new ThemedLabel(title, AppTheme::headingSmallOf, AppTheme::txtPrimary, content);
    heading->setObjectName(QStringLiteral("ElegantConfirmTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);

    if (options.bodyWidget) {
        options.bodyWidget->setParent(content);
        column->addWidget(options.bodyWidget);
    } else if (!options.body.isEmpty()) {
        auto* body = new ThemedLabel(options.body, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                     AppTheme::txtSecondary, content);
        body->setObjectName(QStringLiteral("ElegantConfirmBody"));
        body->setWordWrap(true);
        column->addWidget(body);
    }
    column->addSpacing(kConfirmSectionGap - kConfirmGap);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kConfirmButtonsGap);
    buttons->addStretch(1);

    QPointer<ElegantConfirmDialog> self(this);
    TextActionButtonParams cancelParams;
    cancelParams.onPressed = [self] {
        if (self)
            OverlayHost::close(self, false);
    };
    auto* cancel = new TextActionButton(cancelParams, content);
    cancel->setObjectName(QStringLiteral("ElegantConfirmCancel"));
    cancel->setChild(new ThemedLabel(options.cancelLabel, [](const QWidget*) { return AppTheme::labelLarge(); },
                                     AppTheme::txtSecondary));
    buttons->addWidget(cancel);

    PrimaryButtonParams confirmParams;
    confirmParams.text = confirmLabel;
    confirmParams.destructive = options.destructive;
    confirmParams.height = 40;
    confirmParams.padding = QMargins(20, 10, 20, 10);
    confirmParams.onPressed = [self] {
        if (self)
            OverlayHost::close(self, true);
    };
    auto* confirm = new PrimaryButton(confirmParams, content);
    confirm->setObjectName(QStringLiteral("ElegantConfirmButton"));
    buttons->addWidget(confirm);
    column->addLayout(buttons);

    card->setChild(content);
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
    const std::optional<QVariant> answer = co_await host->showDialog(dialog, DialogOptions {});
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toBool();
}
