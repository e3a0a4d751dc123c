// The narrow home's top bar in conversation mode: a 56-high row 8 in from the sides, 4 below the top, with a
// 0.5 rule under it. Leading: a back button. Middle: the conversation's title (16 px, semibold, one line,
// cut at 25 characters with "...") and a chevron that turns while the details panel is open; the title row
// toggles the panel. Trailing: the inbox button.
//
// The details panel below it grows from zero height over 300 ms: the full title, "Source: " + the source name
// (or "Direct message"), "Created: " + the creation time in words.
//
// Tests: tests/home_mobile/mobile_home_page_test.cpp.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class ElegantIconButton;
class PressableWidget;
class QLabel;

// The bar's title: `title` else "Chat"; longer than 25 characters: the first 25 and "...".
QString mobileTopBarTitle(const std::optional<QString>& title);
// "Unknown"; "Today at 9:05"; "Yesterday at 14:30"; "3 days ago"; "8/3/2026" (day/month/year); the hour is not
// padded.
QString mobileCreatedText(const std::optional<QDateTime>& created, const QDateTime& now);

struct MobileHomeTopBarParams {
    std::optional<QString> title;        // the full title; none: "Chat"
    std::optional<QString> sourceName;   // none: "Direct message"
    std::optional<QDateTime> created;
    std::function<void()> onBack;
    std::function<void()> onInbox;
};

class MobileHomeTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 56;
    static constexpr int kPanelMs = 300;

    explicit MobileHomeTopBar(MobileHomeTopBarParams params, QWidget* parent = nullptr);

    void setParams(MobileHomeTopBarParams params);
    void setTitle(std::optional<QString> title, std::optional<QString> sourceName, std::optional<QDateTime> created);
    bool detailsExpanded() const { return expanded_; }
    void toggleExpanded();
    // 0 closed .. 1 open.
    qreal panelOpenness() const;

    QString shownTitle() const;
    QString panelTitle() const;
    QString sourceLine() const;
    QString createdLine() const;
    PressableWidget* titleRow() const { return titleRow_; }
    ElegantIconButton* backButton() const { return back_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void refreshTexts();
    void place();

    MobileHomeTopBarParams params_;
    bool expanded_ = false;
    AnimatedValue* expand_;
    ElegantIconButton* back_;
    PressableWidget* titleRow_;
    ElegantIconButton* inbox_;
    QWidget* panel_;
    QLabel* panelTitle_;
    QLabel* source_;
    QLabel* created_;
};
