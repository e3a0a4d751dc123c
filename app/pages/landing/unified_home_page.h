// The page of "/unified-home". Narrower than 840 logical pixels it hosts the mobile home (`MobileHomePage`)
// inside the session's `HomeContextBridge`; from 840 on, until the wide home exists, it shows a plain note
// that the wide home is on its way and a link to the dashboard ("/dashboard"). Crossing the width rebuilds
// the side that is shown; the narrow side keeps its page while the window stays narrow.
//
// Query: `conversationId` (conversation mode) and `from`.
//
// Tests: tests/home_mobile/mobile_home_page_test.cpp.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class HomeContextBridge;
class MobileHomePage;

class UnifiedHomePage : public QWidget {
    Q_OBJECT
public:
    UnifiedHomePage(std::optional<QString> conversationId, std::optional<QString> from, QWidget* parent = nullptr);

    MobileHomePage* mobileHome() const;
    bool showsWide() const { return wide_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sync();

    std::optional<QString> conversationId_;
    std::optional<QString> from_;
    QPointer<HomeContextBridge> bridge_;
    QPointer<QWidget> mobile_; // the MobileHomePage
    QPointer<QWidget> wide_;
};
