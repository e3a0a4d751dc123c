// Route page /decisions/:id/scope: reads the rule and holds its scope form; a save writes the rule's
// `boundTo` (and `everywhere`) once and closes the page with true. Cancel, a save that changes nothing,
// "This decision" and going back close it with false. Without the right to manage decisions the form has
// no Save. Answers that arrive after the page is gone are dropped.
// Tests: `tests/decision_pages/decision_scope_page_test.cpp`.
#pragma once

#include "models/decision.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include <QCoroTask>

class DecisionRepository;
class DecisionScopeForm;
class QVBoxLayout;
struct ScopeSave;

class DecisionScopePage : public QWidget {
    Q_OBJECT
public:
    explicit DecisionScopePage(QString id, QWidget* parent = nullptr);
    ~DecisionScopePage() override;

    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    const std::optional<Decision>& decision() const { return decision_; }
    DecisionScopeForm* form() const;

    QCoro::Task<> load();
    QCoro::Task<> save(ScopeSave save);

signals:
    void closed(bool saved);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void close(bool saved);

    QString id_;
    std::unique_ptr<DecisionRepository> repository_;
    std::optional<Decision> decision_;
    bool loading_ = true;
    bool saving_ = false;
    QVBoxLayout* body_ = nullptr;
    QWidget* content_ = nullptr;
    QPointer<DecisionScopeForm> form_;
};

// Opens the scope page of rule `id` over the current page and waits for it to close: true only when a
// save went through.
QCoro::Task<bool> showDecisionScopeEditor(QWidget* context, QString id);
