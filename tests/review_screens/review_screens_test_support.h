// What the review screens' tests read off a drawn screen: its texts, chips and buttons.
#pragma once

#include "review_test_host.h"

#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QLabel>
#include <QStringList>

namespace review_test {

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
    for (Button* button : root->findChildren<Button*>())
        if (button->params().text == label)
            return button;
    return nullptr;
}

inline QPushButton* hostButton(QWidget* root, const char* name)
{
    return root ? root->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace review_test
