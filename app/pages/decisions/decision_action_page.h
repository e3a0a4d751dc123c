// Route page /decisions/:id/action/:actionId: edits one action of a rule (its sentence, importance and
// whether Orlo asks first) or, for the action id "new", adds one. Saving writes the rule's whole action list
// in one request and closes the page with true; Cancel and "This decision" close it with false.
//
// A stale list (409) or a refusal (403) reloads the rule while keeping the user's edits; any other failure
// keeps the form as it was. Without the right to manage decisions the form is read-only and has no Save.
// Answers that arrive after the page is gone are dropped. Tests: `tests/decision_edit/decision_action_page_test.cpp`.
#pragma once

#include "models/decision.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include <QCoroTask>

class DecisionRepository;
class QSlider;
class QVBoxLayout;
class RuleAutonomyControls;
class TextEditingController;

class DecisionActionPage : public QWidget {
    Q_OBJECT
public:
    DecisionActionPage(QString id, QString actionId, QWidget* parent = nullptr);
    ~DecisionActionPage() override;

    bool isNew() const { return actionId_ == QLatin1String("new"); }
    bool isLoading() const { return loading_; }
    bool isSaving() const { return saving_; }
    bool canSave() const;
    bool canManage() const;
    TextEditingController* prose() const { return prose_; }
    double importance() const { return importance_; }
    void setImportance(double importance);
    bool asksFirst() const { return asksFirst_; }
    std::optional<int> bar() const { return bar_; }
    RuleAutonomyControls* autonomyControls() const { return autonomy_; }
    // The importance chip's word: "Critical" from 9, "Important" from 7, else "Routine".
    static QString importanceWord(double importance);
    // Asks first unless the action's requiresApproval is exactly false and its go-ahead stands.
    static bool asksFirstOf(const DecisionAction& action);

    QCoro::Task<> load(bool keepEdits);
    QCoro::Task<> save();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildForm();
    void close(bool saved);
    DecisionAction builtAction() const;

    QString id_;
    QString actionId_;
    std::unique_ptr<DecisionRepository> repository_;
    TextEditingController* prose_;
    std::optional<Decision> decision_;
    std::optional<DecisionAction> action_;
    bool loading_ = true;
    bool saving_ = false;
    double importance_ = 6;
    bool asksFirst_ = true;
    bool touched_ = false;
    std::optional<QString> autonomyError_;
    std::optional<int> bar_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    RuleAutonomyControls* autonomy_ = nullptr;
    QWidget* saveButton_ = nullptr;
    QWidget* proseField_ = nullptr;
};
