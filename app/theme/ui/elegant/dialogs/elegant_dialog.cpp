#include "theme/ui/elegant/dialogs/elegant_dialog.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/modal_presence.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/widgets/overlay_host.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace elegant_dialog {

TextStyle bodyText() { return AppTheme::bodyMedium(); }

TextStyle buttonText() { return AppTheme::labelMedium().withWeight(600); }

TextStyle heading(const QWidget* context) { return AppTheme::headingSmallOf(context).withWeight(600); }

TextActionButton* quietButton(const QString& label, std::function<void()> onPressed, const QString& objectName)
{
    TextActionButtonParams params;
    params.onPressed = std::move(onPressed);
    params.borderRadius = OrloRadius::kXs;
    auto* button = new TextActionButton(params);
    button->setObjectName(objectName);
    auto* text = new ThemedLabel(label, [](const QWidget*) { return buttonText(); }, AppTheme::txtSecondary);
    text->setObjectName(objectName + QStringLiteral("Label"));
    button->setChild(text);
    return button;
}

PrimaryButton* primaryButton(const QString& label, std::function<void()> onPressed, bool destructive,
                             const QString& objectName)
{
    PrimaryButtonParams params;
    params.text = label;
    params.onPressed = std::move(onPressed);
    params.destructive = destructive;
    params.borderRadius = OrloRadius::kMd;
    params.height = 44;
    auto* button = new PrimaryButton(params);
    button->setObjectName(objectName);
    return button;
}

} // namespace elegant_dialog

namespace {

DialogOptions dialogKitOptions(bool dismissible)
{
    DialogOptions options;
    options.barrierDismissible = dismissible;
    options.escapeDismissible = dismissible;
    return options;
}

// The heading, a gap, the message and the 16 before the action row.
QVBoxLayout* dialogColumn(QWidget* content, const QString& title, const QString& message, int gap)
{
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = new ThemedLabel(title, elegant_dialog::heading, AppTheme::txtPrimary, content);
    heading->setObjectName(QStringLiteral("ElegantDialogTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(gap);
    auto* body = new ThemedLabel(message, [](const QWidget*) { return elegant_dialog::bodyText(); }, AppTheme::txtSecondary,
                                 content);
    body->setObjectName(QStringLiteral("ElegantDialogMessage"));
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(OrloSpacing::kLg);
    return column;
}

QHBoxLayout* dialogActionRow(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

// The dialogs' frames take the keyboard focus themselves, so that no button does.
ElegantDialogFrame* dialogFramed(int maxWidth, QWidget* content, const QString& objectName)
{
    auto* frame = new ElegantDialogFrame(maxWidth, content);
    frame->setObjectName(objectName);
    return frame;
}

// The loading dialog's line: the spinner and the controller's message.
class ElegantLoadingContent : public QWidget {
public:
    explicit ElegantLoadingContent(ValueNotifier<QString>& message)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kLg);
        CircularLoaderParams spinner;
        spinner.size = 22;
        spinner.strokeWidth = 2;
        spinner.color = AppTheme::accent();
        spinner.cycleMs = 1200;
        auto* loader = new CircularLoader(spinner, this);
        loader->setObjectName(QStringLiteral("ElegantLoadingSpinner"));
        row->addWidget(loader, 0, Qt::AlignVCenter);
        label_ = new ThemedLabel(message.value(), [](const QWidget*) { return elegant_dialog::bodyText(); },
                                 AppTheme::txtPrimary, this);
        label_->setObjectName(QStringLiteral("ElegantLoadingMessage"));
        label_->setWordWrap(true);
        row->addWidget(label_, 1);
        follow(message);
    }

    void follow(ValueNotifier<QString>& message)
    {
        QObject::connect(&message, &ChangeNotifier::changed, label_, [this, notifier = &message] {
            label_->setText(notifier->value());
        });
    }

    void stopFollowing(ValueNotifier<QString>& message) { QObject::disconnect(&message, nullptr, label_, nullptr); }

private:
    ThemedLabel* label_;
};

} // namespace

ElegantDialogFrame::ElegantDialogFrame(int maxWidth, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , maxWidth_(maxWidth)
{
    setFocusPolicy(Qt::StrongFocus);
    setMaximumWidth(maxWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    ElegantCardParams params;
    params.padding = QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    params.bordered = false;
    params.radius = OrloRadius::kSm;
    params.elevation = ElegantElevation::lifted;
    card_ = new ElegantCard(params);
    card_->setObjectName(QStringLiteral("ElegantDialogCard"));
    card_->setChild(content);
    area_ = new ModalSelectionArea(card_, this);
    outer->addWidget(area_);
}

QSize ElegantDialogFrame::sizeHint() const
{
    int width = maxWidth_;
    if (parentWidget())
        width = std::min(width, std::max(1, parentWidget()->width() - 2 * kWindowInset));
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    return QSize(width, height);
}

QSize ElegantDialogFrame::minimumSizeHint() const { return QSize(1, 1); }

bool closeElegantDialog(QWidget* inside, const QVariant& result) { return OverlayHost::close(inside, result); }

namespace {

QWidget* infoDialogFrame(const QString& message, const QString& title, const QString& dismissLabel)
{
    auto* content = new QWidget;
    QVBoxLayout* column = dialogColumn(content, title, message, 8);
    QHBoxLayout* row = dialogActionRow(column);
    row->addWidget(elegant_dialog::primaryButton(
        dismissLabel, [content] { OverlayHost::close(content); }, false, QStringLiteral("ElegantInfoDismiss")));
    return dialogFramed(ElegantDialogFrame::kMaxWidth, content, QStringLiteral("ElegantInfoDialog"));
}

QWidget* unsavedDialogFrame(const QString& message, const QString& title)
{
    auto* content = new QWidget;
    QVBoxLayout* column = dialogColumn(content, title, message, 8);
    QHBoxLayout* row = dialogActionRow(column);
    const auto closeWith = [content](UnsavedChangesChoice choice) {
        return [content, choice] { OverlayHost::close(content, static_cast<int>(choice)); };
    };
    row->addWidget(elegant_dialog::quietButton(QStringLiteral("Discard"), closeWith(UnsavedChangesChoice::discard),
                                               QStringLiteral("ElegantUnsavedDiscard")));
    row->addSpacing(OrloSpacing::kSm);
    row->addWidget(elegant_dialog::quietButton(QStringLiteral("Cancel"), closeWith(UnsavedChangesChoice::cancel),
                                               QStringLiteral("ElegantUnsavedCancel")));
    row->addSpacing(OrloSpacing::kSm);
    row->addWidget(elegant_dialog::primaryButton(QStringLiteral("Save"), closeWith(UnsavedChangesChoice::save), false,
                                                 QStringLiteral("ElegantUnsavedSave")));
    return dialogFramed(ElegantDialogFrame::kMaxWidth, content, QStringLiteral("ElegantUnsavedChangesDialog"));
}

QWidget* loadingDialogFrame(ValueNotifier<QString>& message)
{
    return dialogFramed(ElegantDialogFrame::kLoadingMaxWidth, new ElegantLoadingContent(message),
                        QStringLiteral("ElegantLoadingDialog"));
}

void loadingStopFollowing(QWidget* dialog, ValueNotifier<QString>& message)
{
    auto* frame = static_cast<ElegantDialogFrame*>(dialog);
    if (auto* content = dynamic_cast<ElegantLoadingContent*>(frame->card()->child()))
        content->stopFollowing(message);
}

} // namespace

QCoro::Task<void> showElegantInfoDialog(QString message, QWidget* context, QString title, QString dismissLabel)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return;
    QWidget* frame = infoDialogFrame(message, title, dismissLabel);
    ModalPresence::instance().enter();
    const std::optional<QVariant> answer
        = co_await host->showDialog(frame, dialogKitOptions(true), ElegantDialogFrame::kWindowInset);
    ModalPresence::instance().exit();
    Q_UNUSED(answer);
}

QCoro::Task<std::optional<UnsavedChangesChoice>> showElegantUnsavedChanges(QString message, QWidget* context,
                                                                           QString title)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    QWidget* frame = unsavedDialogFrame(message, title);
    const std::optional<QVariant> answer
        = co_await host->showDialog(frame, dialogKitOptions(true), ElegantDialogFrame::kWindowInset);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return static_cast<UnsavedChangesChoice>(answer->toInt());
}

QCoro::Task<std::optional<QVariant>> showElegantProgressDialog(std::function<QWidget*()> builder, QWidget* context)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    ModalPresence::instance().enter();
    QWidget* content = nullptr;
    try {
        content = builder ? builder() : nullptr;
    } catch (...) {
        ModalPresence::instance().exit();
        throw;
    }
    const std::optional<QVariant> answer = co_await host->showDialog(content, dialogKitOptions(false));
    ModalPresence::instance().exit();
    co_return answer;
}

ElegantLoadingController::ElegantLoadingController(QWidget* context, const QString& message, QObject* parent)
    : QObject(parent)
    , context_(context)
    , message_(message)
{
}

ElegantLoadingController::~ElegantLoadingController()
{
    // The open dialog must not outlive the message it follows.
    if (dialog_)
        OverlayHost::close(dialog_);
}

QCoro::Task<void> ElegantLoadingController::show()
{
    if (showing_ || disposed_)
        co_return;
    OverlayHost* host = OverlayHost::of(context_);
    if (!host)
        co_return;
    showing_ = true;
    ModalPresence::instance().enter();

    QWidget* frame = loadingDialogFrame(message_);
    dialog_ = frame;
    auto opened = host->showDialog(frame, dialogKitOptions(false), ElegantDialogFrame::kWindowInset);
    if (pendingDismiss_) {
        // A dismiss that came while the dialog was being built closes it after its first frame.
        pendingDismiss_ = false;
        QTimer::singleShot(0, frame, [frame] { OverlayHost::close(frame); });
    }
    const QPointer<ElegantLoadingController> self(this);
    const std::optional<QVariant> closed = co_await std::move(opened);
    Q_UNUSED(closed);
    ModalPresence::instance().exit();
    if (!self)
        co_return;
    showing_ = false;
    dialog_ = nullptr;
}

void ElegantLoadingController::dismiss()
{
    if (!showing_)
        return;
    if (!dialog_) {
        pendingDismiss_ = true;
        return;
    }
    // Closes the loading dialog itself, even when something else was opened over it since.
    OverlayHost::close(dialog_);
}

void ElegantLoadingController::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    if (dialog_)
        loadingStopFollowing(dialog_, message_);
}

template <>
QCoro::Task<void> withElegantLoading<void>(QWidget* context, QString message, std::function<QCoro::Task<void>()> task)
{
    auto* controller = new ElegantLoadingController(context, message);
    controller->show();
    std::exception_ptr failure;
    try {
        co_await task();
    } catch (...) {
        failure = std::current_exception();
    }
    controller->dismiss();
    controller->dispose();
    controller->deleteLater();
    if (failure)
        std::rethrow_exception(failure);
}
