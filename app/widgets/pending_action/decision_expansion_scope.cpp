#include "widgets/pending_action/decision_expansion_scope.h"

#include "toolkit/widgets/find_ancestor.h"

#include <QVBoxLayout>

DecisionExpansionScope::DecisionExpansionScope(DecisionExpansionValue* value, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , value_(value)
{
    setObjectName(QStringLiteral("decisionExpansionScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

DecisionExpansionValue* DecisionExpansionScope::readOf(const QWidget* context)
{
    DecisionExpansionScope* scope = context ? findAncestor<DecisionExpansionScope>(context) : nullptr;
    return scope ? scope->value_.data() : nullptr;
}

DecisionExpansionValue* DecisionExpansionScope::maybeOf(QWidget* context, std::function<void()> onChange)
{
    DecisionExpansionValue* value = readOf(context);
    if (value && onChange)
        QObject::connect(value, &DecisionExpansionValue::changed, context, std::move(onChange));
    return value;
}

DecisionRowFold::DecisionRowFold(QWidget* row, QString pendingActionId, std::function<void()> onChanged)
    : QObject(row)
    , row_(row)
    , id_(std::move(pendingActionId))
    , onChanged_(std::move(onChanged))
{
}

DecisionExpansionValue* DecisionRowFold::bind()
{
    if (!bound_ && row_) {
        QPointer<DecisionRowFold> self(this);
        scope_ = DecisionExpansionScope::maybeOf(row_, [self] {
            if (!self)
                return;
            const bool now = self->unfolded();
            if (now == self->lastUnfolded_)
                return;
            self->lastUnfolded_ = now;
            if (self->onChanged_)
                self->onChanged_();
        });
        bound_ = scope_ != nullptr;
        if (scope_)
            lastUnfolded_ = scope_->value() == id_;
    }
    return scope_;
}

bool DecisionRowFold::unfolded()
{
    if (DecisionExpansionValue* scope = bind())
        return scope->value() == id_;
    return ownUnfolded_;
}

void DecisionRowFold::setUnfolded(bool unfolded)
{
    if (DecisionExpansionValue* scope = bind()) {
        if (unfolded)
            scope->setValue(id_);
        else if (scope->value() == id_)
            scope->setValue(std::nullopt);
        return;
    }
    if (ownUnfolded_ == unfolded)
        return;
    ownUnfolded_ = unfolded;
    lastUnfolded_ = unfolded;
    if (onChanged_)
        onChanged_();
}
