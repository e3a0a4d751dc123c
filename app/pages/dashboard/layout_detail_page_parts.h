// The drill-down page's own views.
//
// `LayoutCollapsibleSection`: one layout entry drawn as a card whose header (the entry's title, when closed
// its summary in at most two lines, a chevron turning half a turn over 180 ms) opens and closes the body;
// the body grows and shrinks over 200 ms (ease-out cubic). The header is a button (keyboard, focus ring,
// named by the title).
//
// `LayoutMessageCard`: the page's message card (icon, title, body, optional text button).
#pragma once

#include "theme/pressable_widget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class DisclosureChevron;
class QLabel;
class TextActionButton;

class LayoutSectionHeader : public PressableWidget {
    Q_OBJECT
public:
    LayoutSectionHeader(QString title, std::optional<QString> summary, bool open, QWidget* parent = nullptr);
    void setOpen(bool open);
    QLabel* summaryLabel() const { return summary_; }
    DisclosureChevron* chevron() const { return chevron_; }

signals:
    void toggled();

protected:
    void trigger() override { emit toggled(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* summary_ = nullptr;
    DisclosureChevron* chevron_ = nullptr;
};

class LayoutCollapsibleSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBodyMs = 200;

    LayoutCollapsibleSection(QString key, QString title, std::optional<QString> summary, bool initiallyOpen,
                             QWidget* child, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    LayoutSectionHeader* header() const { return header_; }
    QWidget* child() const { return child_; }
    // The summary line shows while the section is closed.
    bool showsSummary() const;

signals:
    void openChanged(bool open);

private:
    void applyReveal();

    QString key_;
    bool open_;
    LayoutSectionHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
    QPointer<QWidget> child_;
    AnimatedValue* reveal_ = nullptr;
};

class LayoutMessageCard : public QWidget {
    Q_OBJECT
public:
    LayoutMessageCard(char16_t icon, QString title, QString body, std::optional<QString> actionLabel = std::nullopt,
                      std::function<void()> action = {}, QWidget* parent = nullptr);
    TextActionButton* actionButton() const { return button_; }

private:
    TextActionButton* button_ = nullptr;
};
