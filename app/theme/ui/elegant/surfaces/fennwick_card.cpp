#include "theme/ui/elegant/surfaces/fennwick_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr char16_t kFennwickOverflowGlyph = 0xE0B6;

TextStyle fennwickTitleStyle()
{
    // The title role of list cards: 16 at weight 600, line height 1.3.
    return AppTheme::bodyLarge().withSize(16).withWeight(600).withHeight(1.3);
}

} // namespace

FennwickCard::FennwickCard(FennwickCardParams params, QWidget* parent)
    : PressableWidget(parent)
    , onTap_(std::move(params.onTap))
{
    CleanContainerParams containerParams;
    containerParams.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    containerParams.radius = OrloRadius::kXl;
    auto* container = new CleanContainer(containerParams);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(OrloSpacing::kLg);
    if (params.leading)
        top->addWidget(params.leading, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ListRowText(params.title, fennwickTitleStyle(), &AppTheme::txtPrimary, 2));
    if (!params.subtitle.isEmpty()) {
        texts->addSpacing(OrloSpacing::kXs);
        texts->addWidget(new ListRowText(params.subtitle, AppTheme::bodySmall(), &AppTheme::txtSecondary, 1));
    }
    top->addLayout(texts, 1);
    column->addLayout(top);

    if (!params.description.isEmpty()) {
        column->addSpacing(OrloSpacing::kSm);
        column->addWidget(new ListRowText(params.description, AppTheme::bodyMedium(), &AppTheme::txtSecondary, 3));
    }
    if (params.extra) {
        column->addSpacing(OrloSpacing::kSm);
        column->addWidget(params.extra);
    }
    if (!params.actions.isEmpty()) {
        column->addSpacing(OrloSpacing::kLg);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        if (params.actions.size() <= 3) {
            shown_ = params.actions;
        } else {
            shown_ = params.actions.mid(0, 2);
            overflow_ = params.actions.mid(2);
        }
        for (QWidget* action : shown_) {
            row->addWidget(action);
            row->addSpacing(OrloSpacing::kSm);
        }
        if (!overflow_.isEmpty()) {
            // The folded actions stay with the card (hidden) so their presses can run from the menu.
            for (QWidget* action : overflow_) {
                action->setParent(this);
                action->hide();
            }
            ElegantIconButtonParams more;
            more.icon = kFennwickOverflowGlyph;
            more.tooltip = QStringLiteral("More");
            more.compact = true;
            more.size = 18;
            more.onPressed = [this] { openOverflow(); };
            auto* button = new ElegantIconButton(more);
            overflowButton_ = button;
            row->addWidget(button);
            row->addSpacing(OrloSpacing::kSm);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    container->setChild(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container);
    if (onTap_)
        setCursor(Qt::PointingHandCursor);
    setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(params.title);
}

QString FennwickCard::entryLabel(const QWidget* action)
{
    if (const auto* icon = qobject_cast<const ElegantIconButton*>(action))
        return icon->params().tooltip;
    if (const auto* button = qobject_cast<const QAbstractButton*>(action); button && !button->text().isEmpty())
        return button->text();
    if (const auto* label = action ? action->findChild<const QLabel*>() : nullptr)
        return label->text();
    return action ? action->accessibleName() : QString();
}

void FennwickCard::chooseOverflow(int index)
{
    if (index < 0 || index >= overflow_.size())
        return;
    QWidget* action = overflow_[index];
    if (auto* icon = qobject_cast<ElegantIconButton*>(action)) {
        if (icon->params().onPressed) {
            const auto run = icon->params().onPressed;
            run();
        }
    } else if (auto* text = qobject_cast<TextActionButton*>(action)) {
        if (text->params().onPressed) {
            const auto run = text->params().onPressed;
            run();
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(action)) {
        if (button->isEnabled())
            button->click();
    }
}

void FennwickCard::openOverflow()
{
    QList<ElegantPopupItem<int>> items;
    for (int i = 0; i < overflow_.size(); ++i) {
        ElegantPopupItem<int> item;
        item.value = i;
        item.label = entryLabel(overflow_[i]);
        items << item;
    }
    QPointer<FennwickCard> self(this);
    showElegantPopup<int>(overflowButton_, this, items, [self](const int& index) {
        if (self)
            self->chooseOverflow(index);
    });
}

void FennwickCard::trigger()
{
    const auto tap = onTap_;
    tap();
}
