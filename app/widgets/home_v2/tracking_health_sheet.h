// "Tracker check-in": the sheet a tracking-health row opens for a tracker (input stream) that went quiet
// or keeps failing. It explains the situation and offers three answers: the silence is expected
// (acknowledged, nothing sent), pause the tracker (PATCH /orlo/input-streams/<id> {"status": "PAUSED"}) or
// report it broken (POST /orlo/input-streams/<id>/report-broken). The sheet closes with the decision once
// the server took it; a failure keeps it open with a message and the actions usable again. Every action is
// disabled while a request runs.
//
//     const std::optional<TrackingHealthDecision> decision = co_await showTrackingHealthSheet(this, request);
//
// Tests: tests/home_sheets/tracking_health_sheet_test.cpp.
#pragma once

#include "widgets/home_v2/memory_review_section.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class PressableWidget;
class ThemedLabel;

class TrackingHealthSheet : public QWidget {
    Q_OBJECT
public:
    explicit TrackingHealthSheet(TrackingHealthRequest request, QWidget* parent = nullptr);
    ~TrackingHealthSheet() override;

    bool isBroken() const;
    QString headline() const;
    bool isBusy() const { return busy_; }
    std::optional<QString> errorMessage() const { return error_; }
    // The actions top to bottom (their order depends on the severity).
    PressableWidget* primaryButton() const { return primary_; }
    PressableWidget* secondButton() const { return second_; }
    PressableWidget* thirdButton() const { return third_; }

    void acknowledge();
    QCoro::Task<> pause();
    QCoro::Task<> reportBroken();

private:
    // Sends the pause or the report; closes with `decision` once it went through, else shows the error.
    QCoro::Task<> send(TrackingHealthDecision decision);
    void refresh();

    TrackingHealthRequest request_;
    bool busy_ = false;
    std::optional<QString> error_;
    ThemedLabel* errorLabel_ = nullptr;
    PressableWidget* primary_ = nullptr;
    PressableWidget* second_ = nullptr;
    PressableWidget* third_ = nullptr;
};

// Opens the sheet; the decision it closed with, nothing when the user dismissed it.
QCoro::Task<std::optional<TrackingHealthDecision>> showTrackingHealthSheet(QWidget* context, TrackingHealthRequest request);
