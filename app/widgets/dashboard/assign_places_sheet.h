// "Which place is each account for?": the sheet that lists the connected accounts (input streams) not yet
// filed under one of the business's places, one row each with a place picker, and saves every pick at
// once (PUT /orlo/source-places {"streamIds": [id], "placeId": place or null for "The whole business"}).
// A failed save puts the row's previous answer back and explains it in a toast, unless the row was picked
// again meanwhile. When the sheet closes after at least one answer, the opener waits for the saves still
// running and then has the scope model reload its picks (`refreshAfterCoverageChange`).
//
// `UnassignedAccountsLink` is the small underlined "3 accounts aren't assigned yet" link the scope chip and
// the mobile scope sheet show; a tap runs its action, or opens the sheet from the link itself.
//
//     co_await showAssignPlacesSheet(this);
//     row->addWidget(new UnassignedAccountsLink(scope->untaggedCount()));
//
// Tests: tests/home_sheets/assign_places_sheet_test.cpp.
#pragma once

#include "services/scope/source_places_service.h"
#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

template <typename T> class ElegantSelect;
class QVBoxLayout;

// One opening of the sheet: whether anything was answered, and the saves still running. Outlives the sheet.
class AssignAnswerTracker : public QObject {
    Q_OBJECT
public:
    bool answered() const { return answered_; }
    void markAnswered() { answered_ = true; }
    int pending() const { return pending_; }
    // Runs `save`, counted as pending until it ends; its outcome (an exception) passes through.
    QCoro::Task<> track(QCoro::Task<> save);
    // Completes once no save is pending.
    QCoro::Task<> settled();

signals:
    void drained();

private:
    bool answered_ = false;
    int pending_ = 0;
};

class AssignPlacesBody : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kWholeBusiness = "__whole_business__";

    // Starts loading at once.
    explicit AssignPlacesBody(std::shared_ptr<AssignAnswerTracker> tracker, QWidget* parent = nullptr);
    ~AssignPlacesBody() override;

    // Loads the unassigned accounts again (the retry does this).
    QCoro::Task<> load();
    // Saves `value` (a place's subject id or kWholeBusiness) for the account `streamId`.
    QCoro::Task<> answer(QString streamId, QString value);

    bool isLoading() const { return loading_; }
    // The failure of the last load; null unless it failed.
    std::exception_ptr loadError() const { return loadError_; }
    const UnassignedSources& data() const { return data_; }
    std::optional<QString> answerFor(const QString& streamId) const;
    bool isSaving(const QString& streamId) const { return saving_.value(streamId) > 0; }
    // The rows' stream ids in order, the select of a row (null when not shown) and the "And N more" line.
    QStringList rowIds() const;
    ElegantSelect<QString>* selectFor(const QString& streamId) const;
    QString moreLine() const;

signals:
    void loaded();

private:
    void rebuild();
    void refreshRow(const QString& streamId);

    std::shared_ptr<AssignAnswerTracker> tracker_;
    UnassignedSources data_;
    bool loading_ = true;
    std::exception_ptr loadError_;
    QHash<QString, QString> answers_;
    QHash<QString, int> saving_;      // saves running per row
    int loadGeneration_ = 0;
    QVBoxLayout* content_ = nullptr;
    QHash<QString, QWidget*> rows_;
    QHash<QString, ElegantSelect<QString>*> selects_;
    QString moreLine_;
};

class UnassignedAccountsLink : public PressableWidget {
    Q_OBJECT
public:
    explicit UnassignedAccountsLink(int count, std::function<void()> onTap = {}, QWidget* parent = nullptr);
    // "1 account isn't assigned yet", else "<n> accounts aren't assigned yet".
    static QString textFor(int count);
    int count() const { return count_; }
    void setCount(int count);
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    std::function<void()> onTap_;
};

// Opens the sheet over `context`'s window; completes when it closed and, after an answer, the scope picks
// were reloaded.
QCoro::Task<> showAssignPlacesSheet(QWidget* context);
