// The notice banners under the artifact panel's header, each full-width:
// - lease-locked (another editor holds the write lease): the given message, or the default sentence; warning
//   background with a 0.5 px bottom rule in the warning colour at 30 %;
// - read-only source (edits here cannot go back to the source): a neutral 4 % overlay;
// - error: the message cut with an ellipsis at one or two lines, the whole message in a tooltip after 500 ms,
//   and, when given a dismiss action, a 14 px close control with the tooltip "Dismiss".
// Each starts with a small icon (13 px, 14 px for errors).
#pragma once

#include <QWidget>

#include <functional>

class PanelIconButton;

class PanelNoticeBanner : public QWidget {
    Q_OBJECT
public:
    enum class Kind { leaseLocked, readOnlySource, error };
    static QString leaseLockedDefaultText();
    static QString readOnlySourceText();

    PanelNoticeBanner(Kind kind, QString message, int maxLines = 1, std::function<void()> onDismiss = {},
                      QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString message() const { return message_; }
    int maxLines() const { return maxLines_; }
    // The lines as drawn at the present width (the last cut with "…" when the message is longer).
    QStringList shownLines() const;
    PanelIconButton* dismissButton() const { return dismiss_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList linesFor(int textWidth) const;
    QRectF textBox(int width) const;
    QFont textFont() const;

    Kind kind_;
    QString message_;
    int maxLines_;
    PanelIconButton* dismiss_ = nullptr;
};
