#include "widgets/home_v2/card_menu.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "toolkit/log_categories.h"
#include "widgets/home_v2/size_segmented_header.h"

#include <QHBoxLayout>
#include <QPointer>

#include <exception>

void TileAction::when(const Handlers& handlers) const
{
    switch (kind) {
    case TileActionKind::refresh:
        if (handlers.refresh)
            handlers.refresh();
        return;
    case TileActionKind::toggleSticky:
        if (handlers.toggleSticky)
            handlers.toggleSticky();
        return;
    case TileActionKind::openDigest:
        if (handlers.openDigest && window)
            handlers.openDigest(*window);
        return;
    case TileActionKind::dismissTemporary:
        if (handlers.dismissTemporary)
            handlers.dismissTemporary();
        return;
    case TileActionKind::dismissPersistent:
        if (handlers.dismissPersistent)
            handlers.dismissPersistent();
        return;
    }
}

QList<CardMenuEntry> cardMenuEntries(const CardMenuInputs& inputs)
{
    QList<CardMenuEntry> entries;
    const bool hasRefresh = static_cast<bool>(inputs.onRefresh);
    const bool hasDigest = static_cast<bool>(inputs.openDigest);
    const bool hasPin = static_cast<bool>(inputs.onPin);
    if (hasRefresh)
        entries.append({ { TileActionKind::refresh, std::nullopt }, QStringLiteral("Refresh widget"), 0xE145, false, false });
    if (hasDigest) {
        const BriefingTimeWindow windows[] = { BriefingTimeWindow::yesterday, BriefingTimeWindow::lastWeek,
            BriefingTimeWindow::lastMonth };
        for (BriefingTimeWindow window : windows) {
            const bool first = window == BriefingTimeWindow::yesterday;
            entries.append({ { TileActionKind::openDigest, window }, label(window), 0xE1F5, first && hasRefresh, false });
        }
    }
    if (hasPin) {
        entries.append({ { TileActionKind::toggleSticky, std::nullopt },
            inputs.pinned ? QStringLiteral("Unpin from dashboard") : QStringLiteral("Keep on dashboard"),
            char16_t(inputs.pinned ? 0xE2B6 : 0xE259), hasDigest, false });
    }
    if (inputs.onDismiss) {
        entries.append({ { TileActionKind::dismissTemporary, std::nullopt }, QStringLiteral("Dismiss for now"), 0xE0BB,
            hasDigest && !hasPin, false });
        entries.append({ { TileActionKind::dismissPersistent, std::nullopt }, QStringLiteral("Remove from dashboard"), 0xE18E,
            false, true });
    }
    return entries;
}

TileAction::Handlers cardMenuHandlers(const CardMenuInputs& inputs)
{
    TileAction::Handlers handlers;
    handlers.refresh = inputs.onRefresh;
    handlers.toggleSticky = inputs.onPin;
    handlers.openDigest = inputs.openDigest;
    if (inputs.onDismiss) {
        handlers.dismissTemporary = [dismiss = inputs.onDismiss] { dismiss(false); };
        handlers.dismissPersistent = [dismiss = inputs.onDismiss] { dismiss(true); };
    }
    return handlers;
}

bool CardMoreButton::wanted(const CardMenuInputs& inputs)
{
    return inputs.onSize || inputs.onRefresh || inputs.onPin || inputs.onDismiss || inputs.openDigest;
}

CardMoreButton::CardMoreButton(CardMenuInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("cardMoreButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new ElegantIconButton({ .icon = kGlyph, .tooltip = QStringLiteral("More options"), .onPressed = [this] { open(); },
                                        .size = 18, .filled = false },
        this);
    layout->addWidget(button_);
    setVisible(wanted(inputs_));
}

void CardMoreButton::setInputs(CardMenuInputs inputs)
{
    inputs_ = std::move(inputs);
    setVisible(wanted(inputs_));
}

QCoro::Task<bool> CardMoreButton::resize(QPointer<CardMoreButton> self, WidgetTileSize size)
{
    if (!self || !self->inputs_.onSize)
        co_return false;
    const CardResize onSize = self->inputs_.onSize;
    try {
        co_return co_await onSize(size);
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << "[CardMoreButton] resize failed:" << error.what();
    } catch (...) {
        qCWarning(lcUi).noquote() << "[CardMoreButton] resize failed with an unknown error";
    }
    co_return false;
}

void CardMoreButton::open()
{
    if (!menu_.isDismissed())
        menu_.dismiss();
    const QList<CardMenuEntry> entries = cardMenuEntries(inputs_);
    QList<ElegantPopupItem<int>> items;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        items.append({ .value = int(i), .label = entries[i].label, .icon = QChar(entries[i].glyph),
            .dividerAbove = entries[i].dividerAbove, .destructive = entries[i].destructive });
    }
    ElegantPopupOptions options;
    options.menuWidth = kMenuWidth;
    options.align = PopupAlign::end;
    if (inputs_.onSize) {
        // The picker reports to the callback the card has when the pick is made.
        QPointer<CardMoreButton> self(this);
        const CardResize onChanged = [self](WidgetTileSize size) { return resize(self, size); };
        options.header = inputs_.sizeHeader ? inputs_.sizeHeader(inputs_.size, onChanged)
                                            : new SizeSegmentedHeader({ .current = inputs_.size, .onChanged = onChanged });
    }
    const TileAction::Handlers handlers = cardMenuHandlers(inputs_);
    menu_ = showElegantPopup<int>(button_, this, items, [entries, handlers](const int& index) {
        if (index >= 0 && index < entries.size())
            entries[index].action.when(handlers);
    }, options);
}
