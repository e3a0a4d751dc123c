// "Where does this go?": the small sheet that shows the assistant's question about a feed that has no
// place in the business yet and sends the user's one-tap answer. The server words the question and its
// choices (FeedPlacementService); the sheet shows them as chips (with "something else" last) and/or a
// select of further choices, and sends a pick at once. A saved answer shows a success toast and closes the
// sheet with true; any other way of closing gives false.
//
//     if (co_await showFeedPlacementSheet(this, feedId, title)) markHandled();
//
// Tests: tests/home_sheets/feed_placement_sheet_test.cpp.
#pragma once

#include "services/dashboard/feed_placement_service.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

template <typename T> class ElegantChoiceChips;
template <typename T> class ElegantSelect;
class QVBoxLayout;

class FeedPlacementSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSomethingElse = "something_else";

    // Starts loading the question at once.
    FeedPlacementSheet(QString feedId, QString title, QWidget* parent = nullptr);
    ~FeedPlacementSheet() override;

    bool isLoading() const { return loading_; }
    const std::optional<FeedPlacementQuestion>& question() const { return question_; }
    std::optional<QString> message() const { return message_; }
    std::optional<QString> answering() const { return answering_; }

    // Sends `key` as the answer; ignored while an answer is being sent.
    QCoro::Task<> answer(QString key);

    // The controls shown (null when not shown).
    ElegantChoiceChips<QString>* chips() const { return chips_; }
    ElegantSelect<QString>* select() const { return select_; }

signals:
    void loaded();

private:
    QCoro::Task<> load();
    void rebuild();

    QString feedId_;
    QString title_;
    bool loading_ = true;
    std::optional<FeedPlacementQuestion> question_;
    std::optional<QString> message_;
    std::optional<QString> answering_;
    QVBoxLayout* body_ = nullptr;
    ElegantChoiceChips<QString>* chips_ = nullptr;
    ElegantSelect<QString>* select_ = nullptr;
};

// Opens the sheet; true exactly when it closed with a saved answer.
QCoro::Task<bool> showFeedPlacementSheet(QWidget* context, QString feedId, QString title);
