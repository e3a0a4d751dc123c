// The notice banners under the artifact panel's header: the lease-locked banner (another editor holds the
// write lease), the read-only source banner (edits here cannot go back to the source), and the error banner
// (a message cut at one or two lines, the whole message in a tooltip after 500 ms, an optional dismiss "x").
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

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
    QWidget* dismissButton() const { return dismiss_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QString message_;
    QLabel* label_ = nullptr;
    QWidget* dismiss_ = nullptr;
};
