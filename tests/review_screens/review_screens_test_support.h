// Opening a review screen inside the real detail page against the stand-in, and reading what it drew:
// its texts, chips and buttons.
#pragma once

#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "theme/clean_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QLabel>
#include <QStringList>
#include <QTest>

#include <memory>

namespace review_test {

// The page shown at `size` (inside `parent` when given) once its first load ended; nullptr otherwise.
inline PendingActionDetailPage* openPage(const QString& id, QWidget* holder = nullptr, QSize size = QSize(1000, 1100))
{
    auto* page = new PendingActionDetailPage(id);
    QWidget* shown = page;
    if (holder) {
        page->setParent(holder);
        shown = holder;
    }
    if (!testing_kit::showAt(shown, size) || !QTest::qWaitFor([&] { return !page->isLoading() && page->content(); }, 5000))
        return nullptr;
    return page;
}

inline QStringList textsOf(QWidget* root)
{
    QStringList out;
    if (!root)
        return out;
    for (QLabel* label : root->findChildren<QLabel*>())
        out << (label->toolTip().isEmpty() ? label->text() : label->toolTip());
    for (ElegantToneChip* chip : root->findChildren<ElegantToneChip*>())
        out << chip->label();
    for (ElegantTagChip* chip : root->findChildren<ElegantTagChip*>())
        out << chip->text();
    return out;
}

inline bool shows(QWidget* root, const QString& text)
{
    return textsOf(root).contains(text);
}

template <typename Button>
Button* buttonLabelled(QWidget* root, const QString& label)
{
    if (!root)
        return nullptr;
    for (Button* button : root->findChildren<Button*>())
        if (button->params().text == label)
            return button;
    return nullptr;
}

// The page's primary decision and its decline (none while the row is settled).
inline CleanButton* primaryOf(PendingActionDetailPage* page)
{
    return page->content() ? page->content()->findChild<CleanButton*>(QStringLiteral("approvalPrimary")) : nullptr;
}
inline ElegantRowAction* declineOf(PendingActionDetailPage* page)
{
    return page->content() ? page->content()->findChild<ElegantRowAction*>(QStringLiteral("approvalDecline")) : nullptr;
}
inline bool processed(PendingActionDetailPage* page)
{
    return page->content() && page->content()->findChild<QWidget*>(QStringLiteral("approvalProcessedLines"));
}
inline QString headerOf(PendingActionDetailPage* page)
{
    auto* title = page->content() ? page->content()->findChild<QLabel*>(QStringLiteral("pendingActionHeaderTitle")) : nullptr;
    return title ? title->text() : QString();
}

} // namespace review_test
