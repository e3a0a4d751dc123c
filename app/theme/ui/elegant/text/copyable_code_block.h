// A framed block of code or configuration text with a copy button: the label above, the code in a
// monospace font scrolling inside at most 260 high, and "Copy" (then the copied label for 2 s).
#pragma once

#include "theme/pressable_widget.h"

#include <QString>
#include <QWidget>

class Clock;
class QScrollArea;
class CopyableCodeButton;

class CopyableCodeBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCodeHeight = 260;
    static constexpr int kCopiedMs = 2000;

    CopyableCodeBlock(QString code, QString label, QString copiedLabel = QStringLiteral("Copied"), QWidget* parent = nullptr);

    // Tests drive the 2 s with a fake clock (nullptr: the system clock).
    static void setClock(Clock* clock);

    QString code() const { return code_; }
    bool isCopied() const { return copied_; }
    QString buttonText() const;
    CopyableCodeButton* button() const { return button_; }
    QScrollArea* codeArea() const { return area_; }

    void copy();

private:
    QString code_;
    QString copiedLabel_;
    bool copied_ = false;
    QScrollArea* area_;
    CopyableCodeButton* button_;
};

class CopyableCodeButton : public PressableWidget {
    Q_OBJECT
public:
    explicit CopyableCodeButton(CopyableCodeBlock* owner);
    Q_INVOKABLE void activate();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    CopyableCodeBlock* owner_;
};
