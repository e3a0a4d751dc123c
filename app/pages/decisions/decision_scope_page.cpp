#include "pages/decisions/decision_scope_page.h"

#include "config/team_context_seam.h"
#include "services/decisions/decision_repository.h"
#include "shell/app_scaffold.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/shimmer_list_item.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/decision_scope_binding.h"
#include "utils/permission_utils.h"
#include "utils/url_helpers.h"
#include "widgets/decisions/decision_page_heading.h"
#include "widgets/decisions/decision_scope_form.h"

#include <QPainter>
#include <QVBoxLayout>

DecisionScopePage::DecisionScopePage(QString id, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(id))
    , repository_(std::make_unique<DecisionRepository>())
{
    setObjectName(QStringLiteral("decisionScopePage"));
    auto* body = new QWidget;
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    addDecisionSubpageHeading(body_, this, [this] { close(false); }, QStringLiteral("Where this applies"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({ .title = QStringLiteral("Where this applies"), .body = body }));
    rebuild();
    ErrorHooks::guardDetached(load());
}

DecisionScopePage::~DecisionScopePage() = default;

DecisionScopeForm* DecisionScopePage::form() const
{
    return form_;
}

void DecisionScopePage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void DecisionScopePage::close(bool saved)
{
    emit closed(saved);
    if (Router* router = Router::of(this))
        router->pop(saved);
}

QCoro::Task<> DecisionScopePage::load()
{
    const QPointer<DecisionScopePage> self(this);
    std::optional<Decision> decision;
    try {
        decision = co_await repository_->getDecision(id_);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionScopePage] Loading failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    decision_ = decision;
    loading_ = false;
    rebuild();
}

QCoro::Task<> DecisionScopePage::save(ScopeSave save)
{
    if (saving_)
        co_return;
    const QPointer<DecisionScopePage> self(this);
    saving_ = true;
    if (form_)
        form_->setSaving(true);
    std::optional<Decision> saved;
    // Built before the await: a braced temporary inside a co_await expression is not safe with every compiler.
    DecisionUpdate update;
    update.boundTo = save.boundTo;
    update.everywhere = save.everywhere;
    try {
        saved = co_await repository_->updateDecision(id_, std::move(update));
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionScopePage] Saving failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    saving_ = false;
    if (form_)
        form_->setSaving(false);
    if (!saved) {
        showError(this, QStringLiteral("Couldn't save"), QStringLiteral("Please try again."));
        co_return;
    }
    showSuccess(this, QStringLiteral("Saved"));
    close(true);
}

void DecisionScopePage::rebuild()
{
    if (content_) {
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
        content_ = nullptr;
    }
    form_ = nullptr;
    if (loading_) {
        content_ = new ShimmerListItem;
    } else if (!decision_) {
        auto* line = new ThemedLabel(QStringLiteral("I couldn't load this decision just now."),
                                     [](const QWidget*) { return AppTheme::bodyMedium(); },
                                     [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        line->setAlignment(Qt::AlignCenter);
        line->setObjectName(QStringLiteral("scopePageNotFound"));
        content_ = line;
    } else {
        auto* column = new QWidget;
        auto* inner = new QVBoxLayout(column);
        inner->setContentsMargins(0, OrloSpacing::kMd, 0, 32);
        inner->setSpacing(OrloSpacing::kLg);
        auto* condition = new ThemedLabel(decision_->condition, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                          [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        condition->setWordWrap(true);
        condition->setMaximumHeight(int(AppTheme::bodyMedium().lineHeight() * 3 + 2));
        inner->addWidget(condition);
        const QPointer<DecisionScopePage> self(this);
        const bool canManage = PermissionUtils::hasPermission(TeamContextSeam::currentTeam(), QStringLiteral("mandates_management"));
        form_ = new DecisionScopeForm({ .decisionId = id_, .boundTo = decision_->boundTo, .saving = saving_, .canManage = canManage,
                                        .onSave = [self](const ScopeSave& value) {
                                            if (self)
                                                ErrorHooks::guardDetached(self->save(value));
                                        } });
        connect(form_, &DecisionScopeForm::closeRequested, this, [this](bool saved) { close(saved); });
        inner->addWidget(form_);
        content_ = new WidthBand(column);
    }
    body_->addWidget(content_, 1);
}

QCoro::Task<bool> showDecisionScopeEditor(QWidget* context, QString id)
{
    Router* router = Router::of(context);
    if (!router || !DecisionRepository::isUsableId(id))
        co_return false;
    const QVariant result = co_await router->push(QStringLiteral("/decisions/") + url::pathSegment(id) + QStringLiteral("/scope"));
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
