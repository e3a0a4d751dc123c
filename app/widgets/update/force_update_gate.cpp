#include "widgets/update/force_update_gate.h"

#include "services/update/update_service.h"
#include "toolkit/error_hooks.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/centred_scroll_page.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "view_models/update/desktop_update_cta_state.h"
#include "widgets/update/update_view_parts.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBlockerTile = 64;
constexpr qreal kBlockerTileRadius = OrloRadius::kXl;
constexpr qreal kBlockerTileIcon = 32;
constexpr int kBlockerColumnWidth = 440;
constexpr int kBlockerMargin = OrloSpacing::kXxxl;
constexpr int kBlockerGap = OrloSpacing::kLg;
constexpr int kBlockerWideGap = OrloSpacing::kXxl;
constexpr int kCtaLineGap = OrloSpacing::kSm;
constexpr int kCtaButtonWidth = 240;

// The 64 px tile in the accent gradient with the version icon in white.
class ForceUpdateTile : public QWidget {
public:
    explicit ForceUpdateTile(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(kBlockerTile, kBlockerTile);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::accentGradient(box));
        painter.drawRoundedRect(box, kBlockerTileRadius, kBlockerTileRadius);
        const QRectF icon(box.center().x() - kBlockerTileIcon / 2, box.center().y() - kBlockerTileIcon / 2,
                          kBlockerTileIcon, kBlockerTileIcon);
        paintTintedAsset(painter, icon, QStringLiteral("assets/icons/version.svg"), AppTheme::color(this, OrloColor::inkOnAccent));
    }
};

// Centres its one child at most kBlockerColumnWidth wide; its height follows the child's wrapped height.
class ForceUpdateColumn : public QWidget {
public:
    explicit ForceUpdateColumn(QWidget* inner)
        : inner_(inner)
    {
        inner_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return inner_->heightForWidth(innerWidth(width)); }
    QSize sizeHint() const override { return {kBlockerColumnWidth, heightForWidth(kBlockerColumnWidth)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int w = innerWidth(width());
        inner_->setGeometry((width() - w) / 2, 0, w, inner_->heightForWidth(w));
        if (height() != heightForWidth(width()))
            updateGeometry();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            const int w = innerWidth(width());
            inner_->setGeometry((width() - w) / 2, 0, w, inner_->heightForWidth(w));
        }
        return QWidget::event(event);
    }

private:
    static int innerWidth(int width) { return std::max(1, std::min(width, kBlockerColumnWidth)); }

    QWidget* inner_;
};

} // namespace

ForceUpdateGate::ForceUpdateGate(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
    , child_(child)
{
    setObjectName(QStringLiteral("ForceUpdateGate"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout_->addWidget(child_);
    connect(&UpdateService::instance().forceUpdate(), &ChangeNotifier::changed, this, &ForceUpdateGate::refresh);
    refresh();
}

void ForceUpdateGate::refresh()
{
    if (!UpdateService::instance().forceUpdate().value() || blocker_)
        return;
    if (child_) {
        // The screens leave the tree at once and are deleted from the event loop.
        layout_->removeWidget(child_);
        child_->hide();
        child_->setParent(nullptr);
        child_->deleteLater();
        child_ = nullptr;
    }
    blocker_ = new ForceUpdateBlocker(UpdateService::instance().available().value().get(), this);
    layout_->addWidget(blocker_);
    blocker_->show();
}

DesktopUpdateCta::DesktopUpdateCta(QString label, std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , onAction_(std::move(onAction))
{
    setObjectName(QStringLiteral("DesktopUpdateCta"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCtaLineGap);
    line_ = new UpdateLabel(AppTheme::labelSmall(), &AppTheme::txtSecondary, Qt::AlignHCenter);
    line_->setObjectName(QStringLiteral("DesktopUpdateCtaLine"));
    column->addWidget(line_);
    PrimaryButtonParams params;
    params.width = kCtaButtonWidth;
    params.onPressed = onAction_; // the idle look at once; refresh() sets the phase's own
    button_ = new PrimaryButton(params);
    button_->setObjectName(QStringLiteral("DesktopUpdateCtaButton"));
    column->addWidget(button_, 0, Qt::AlignHCenter);
    connect(&UpdateService::instance().progress(), &ChangeNotifier::changed, this, &DesktopUpdateCta::refresh);
    refresh();
}

void DesktopUpdateCta::refresh()
{
    const DesktopUpdateCtaState state = DesktopUpdateCtaState::from(UpdateService::instance().progress().value(), label_);
    line_->setVisible(state.line.has_value());
    line_->setText(state.line.value_or(QString()));
    PrimaryButtonParams params = button_->params();
    params.text = state.buttonLabel;
    switch (state.action) {
    case UpdateCtaAction::None:
        params.onPressed = nullptr;
        break;
    case UpdateCtaAction::RunAction:
        params.onPressed = onAction_;
        break;
    case UpdateCtaAction::RestartToUpdate:
        params.onPressed = [] { ErrorHooks::guardDetached(UpdateService::instance().restartToUpdate()); };
        break;
    }
    button_->setParams(params);
}

ForceUpdateBlocker::ForceUpdateBlocker(const UpdateInfo* update, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ForceUpdateBlocker"));
    const ForceUpdateBlockerTexts texts = ForceUpdateBlockerTexts::from(update);

    QVBoxLayout* centring = addCentredScrollPage(this, kBlockerMargin);
    auto* column = new QWidget;
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(kBlockerGap);

    items->addWidget(new ForceUpdateTile, 0, Qt::AlignHCenter);
    items->addSpacing(kBlockerGap / 2);
    auto* heading = new UpdateLabel(AppTheme::headingLarge(), &AppTheme::txtPrimary, Qt::AlignHCenter);
    heading->setObjectName(QStringLiteral("ForceUpdateHeading"));
    heading->setText(texts.heading);
    items->addWidget(heading);
    auto* explanation = new UpdateLabel(AppTheme::bodyMedium(), &AppTheme::txtSecondary, Qt::AlignHCenter);
    explanation->setObjectName(QStringLiteral("ForceUpdateExplanation"));
    explanation->setText(texts.explanation);
    items->addWidget(explanation);
    if (texts.notes) {
        ElegantCardParams cardParams;
        cardParams.bordered = true;
        cardParams.elevation = ElegantElevation::flat;
        auto* card = new ElegantCard(cardParams);
        card->setObjectName(QStringLiteral("ForceUpdateNotesCard"));
        auto* notes = new UpdateLabel(AppTheme::bodySmall(), &AppTheme::txtBody, Qt::AlignHCenter);
        notes->setObjectName(QStringLiteral("ForceUpdateNotes"));
        notes->setText(*texts.notes);
        card->setChild(notes);
        items->addWidget(card);
    }
    items->addSpacing(kBlockerWideGap - kBlockerGap);
    cta_ = new DesktopUpdateCta(texts.ctaLabel,
                                [] { ErrorHooks::guardDetached(UpdateService::instance().triggerDesktopUpdate()); });
    items->addWidget(cta_);

    centring->addStretch(1);
    centring->addWidget(new ForceUpdateColumn(column));
    centring->addStretch(1);
}

void ForceUpdateBlocker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
