// Where a rule applies: "Everywhere" or the places the user picks from the tree the server offers, each
// place optionally narrowed to some of its accounts. The form reads the offered places itself and hands
// the result to its host through `onSave`; it never writes to the server. An untouched save that would
// change nothing closes with false instead. Without the right to manage decisions there is no Save.
// Tests: `tests/decision_pages/decision_scope_page_test.cpp`.
#pragma once

#include "models/decision_scope_options.h"
#include "utils/decision_scope_binding.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

class DecisionRepository;
class QVBoxLayout;

struct DecisionScopeFormParams {
    QString decisionId;
    QStringList boundTo;
    bool saving = false;
    bool canManage = true;
    std::function<void(const ScopeSave&)> onSave;
};

class DecisionScopeForm : public QWidget {
    Q_OBJECT
public:
    explicit DecisionScopeForm(DecisionScopeFormParams params, QWidget* parent = nullptr);
    ~DecisionScopeForm() override;

    void setSaving(bool saving);

    bool isLoading() const { return loading_; }
    const std::optional<DecisionScopeOptions>& options() const { return options_; }
    // True: "Everywhere"; false: "Only the places I pick"; none: undecided.
    std::optional<bool> everywhere() const { return everywhere_; }
    const QStringList& nodes() const { return nodes_; }
    const QStringList& streams() const { return streams_; }
    const QStringList& older() const { return older_; }
    const QSet<QString>& openAreas() const { return openAreas_; }
    std::optional<ScopeSave> saveValue() const;
    QStringList keptUnoffered() const;

    QCoro::Task<> load();
    void chooseEverywhere(bool everywhere);
    void togglePlace(const QString& path);
    void setAccounts(const QString& placePath, const QSet<QString>& chosen);
    void toggleArea(const QString& area);
    void submit();

signals:
    // The form asks its page to close: true after a save, false when nothing needs writing or on Cancel.
    void closeRequested(bool saved);

private:
    void rebuild();
    QWidget* buildContent();
    QWidget* buildArea(const ScopeOptionNode& area);
    QWidget* buildKind(const ScopeOptionNode& kind, const QList<ScopeOptionNode>& areaNodes, int indent);
    QWidget* buildRow(const QList<std::pair<QString, QString>>& options, const QSet<QString>& connected);
    QWidget* buildAccounts(const ScopeOptionNode& place);
    QString labelOf(const QString& path) const;
    bool covered(const QString& path) const;

    DecisionScopeFormParams params_;
    std::unique_ptr<DecisionRepository> repository_;
    std::optional<DecisionScopeOptions> options_;
    bool loading_ = true;
    std::optional<bool> everywhere_;
    QStringList nodes_;
    QStringList streams_;
    QStringList anchors_;
    QStringList older_;
    QSet<QString> openAreas_;
    bool touched_ = false;
    QMap<QString, QString> labels_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
};
