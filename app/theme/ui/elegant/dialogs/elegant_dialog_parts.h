// Pieces shared by the kit's dialog files: the text styles and the buttons of the dialogs' action rows.
#pragma once

#include "theme/text_style.h"

#include <QString>
#include <QWidget>

#include <functional>

class PrimaryButton;
class TextActionButton;

namespace elegant_dialog {

// Body text: 16, weight 400, letter spacing 0.2, line height 1.55.
TextStyle bodyText();
// Button text: 14, weight 600, letter spacing 0.2, line height 1.4.
TextStyle buttonText();
// The dialog heading: the small heading at weight 600.
TextStyle heading(const QWidget* context);

// A quiet text button (radius 4) with `label` in button text in txtSecondary.
TextActionButton* quietButton(const QString& label, std::function<void()> onPressed, const QString& objectName);
// A primary button with radius 8 and height 44.
PrimaryButton* primaryButton(const QString& label, std::function<void()> onPressed, bool destructive,
                             const QString& objectName);

} // namespace elegant_dialog
