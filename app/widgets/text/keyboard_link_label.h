// A rich-text label whose links the keyboard reaches as one stop: Tab into the label selects its first
// link (Backtab its last), Tab moves from link to link and then on out of the label, and Enter opens the
// selected link (linkActivated). The caller sets the interaction flags; without
// Qt::LinksAccessibleByKeyboard the label behaves as a plain QLabel.
#pragma once

#include <QLabel>

class KeyboardLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit KeyboardLinkLabel(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
