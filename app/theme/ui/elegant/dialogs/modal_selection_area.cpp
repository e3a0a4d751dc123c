#include "theme/ui/elegant/dialogs/modal_selection_area.h"

#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr const char* kModalSelectionPressable = "quenbyPressable";

bool modalSelectionIsPressable(const QWidget* widget)
{
    // A card or row built without a tap (enabled, taking no presses and no focus) holds selectable text
    // like any container.
    if (const auto* pressable = qobject_cast<const PressableWidget*>(widget);
        pressable && pressable->isEnabled() && !pressable->canPress() && pressable->focusPolicy() == Qt::NoFocus)
        return widget->testAttribute(Qt::WA_TransparentForMouseEvents) || widget->property(kModalSelectionPressable).toBool();
    return widget->testAttribute(Qt::WA_TransparentForMouseEvents) || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const TextActionButton*>(widget) || qobject_cast<const PrimaryButton*>(widget)
        || widget->property(kModalSelectionPressable).toBool();
}

} // namespace

ModalSelectionArea::ModalSelectionArea(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ModalSelectionArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
}

void ModalSelectionArea::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    delete child_;
    child_ = child;
    if (child_)
        layout()->addWidget(child_);
    refreshSelection();
}

bool ModalSelectionArea::isSelectableText(const QLabel* label, const QWidget* area)
{
    for (const QWidget* current = label; current && current != area; current = current->parentWidget()) {
        if (modalSelectionIsPressable(current))
            return false;
    }
    return true;
}

void ModalSelectionArea::markPressable(QWidget* widget)
{
    widget->setProperty(kModalSelectionPressable, true);
}

void ModalSelectionArea::refreshSelection()
{
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (!isSelectableText(label, this))
            continue;
        const Qt::TextInteractionFlags flags = label->textInteractionFlags();
        if (!(flags & Qt::TextSelectableByMouse))
            label->setTextInteractionFlags(flags | Qt::TextSelectableByMouse);
    }
}

bool ModalSelectionArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
        refreshSelection();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
