#include "widgets/pending_action/approval_overflow_button.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"

#include <QHBoxLayout>

namespace {
constexpr char16_t kApprovalOverflowEllipsis = 0xE0B6;
}

ApprovalOverflowButton::ApprovalOverflowButton(QList<ApprovalOverflowItem> items, bool enabled, QWidget* parent)
    : QWidget(parent)
    , items_(std::move(items))
{
    setObjectName(QStringLiteral("approvalOverflowButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (items_.isEmpty()) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedSize(0, 0);
        return;
    }
    ElegantIconButtonParams params;
    params.icon = kApprovalOverflowEllipsis;
    params.tooltip = QStringLiteral("More");
    params.filled = false;
    params.size = 18;
    if (enabled)
        params.onPressed = [this] { openMenu(); };
    button_ = new ElegantIconButton(std::move(params), this);
    layout->addWidget(button_);
}

void ApprovalOverflowButton::choose(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    const std::function<void()> action = items_.at(index).action;
    if (action)
        action();
}

void ApprovalOverflowButton::openMenu()
{
    QList<ElegantPopupItem<int>> entries;
    for (int i = 0; i < items_.size(); ++i)
        entries.append({ .value = i, .label = items_.at(i).label });
    QPointer<ApprovalOverflowButton> self(this);
    showElegantPopup<int>(button_, this, entries, [self](const int& index) {
        if (self)
            self->choose(index);
    }, { .align = PopupAlign::end });
}
