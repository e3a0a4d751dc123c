#include "widgets/shell/scope_menus.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "view_models/shell/scope_context_view_model.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kScopeMenusAddLocation = QStringLiteral("/profile/operates-subjects");

TextStyle scopeMenusText(int weight)
{
    return AppTheme::bodyMedium().withSize(14).withWeight(weight).withLetterSpacing(0).withHeight(1.3);
}

// The glyph and the label inside a row's card.
class ScopeMenuRowContent : public QWidget {
public:
    explicit ScopeMenuRowContent(const ScopeMenuRow* row, QWidget* parent)
        : QWidget(parent)
        , row_(row)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const TextStyle style = scopeMenusText(row_->labelWeight());
        return QSize(16 + 12 + int(QFontMetricsF(style.font()).horizontalAdvance(row_->label())) + 1,
                     qMax(16, int(std::ceil(style.lineHeight()))));
    }
    QSize minimumSizeHint() const override { return QSize(16 + 12, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF glyph(0, (height() - 16) / 2.0, 16, 16);
        const QColor primary = AppTheme::txtPrimary(this);
        if (row_->iconAsset()) {
            paintTintedAsset(painter, glyph, *row_->iconAsset(),
                             row_->isSelected() ? primary : AppTheme::txtSecondary(this));
        } else if (row_->isSelected()) {
            AppIcons::paintGlyph(painter, glyph, QChar(AppIcons::kCheck), 16, primary);
        }
        const TextStyle style = scopeMenusText(row_->labelWeight());
        const QFont font = style.font();
        const QRectF box(16 + 12, 0, width() - 16 - 12, height());
        painter.setFont(font);
        painter.setPen(primary);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(row_->label(), Qt::ElideRight, box.width()));
    }

private:
    const ScopeMenuRow* row_;
};

// A section label inside the given insets.
QWidget* scopeMenusBandLabel(const QString& text, const QMargins& inset)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("scopeBandLabel"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(inset);
    layout->addWidget(new ElegantSectionLabel(text));
    return holder;
}

QString scopeMenusAddText(const QList<Subject>& subjects)
{
    return QStringLiteral("+ ") + ScopeSwitcherRows::addAnotherLabel(subjects);
}

} // namespace

// ---- ScopeMenuRow ---------------------------------------------------------------------------------------

ScopeMenuRow::ScopeMenuRow(Kind kind, QString label, bool selected, std::function<void()> onTap,
                           std::optional<QString> iconAsset, QWidget* parent)
    : PressableWidget(parent)
    , kind_(kind)
    , label_(std::move(label))
    , selected_(selected)
    , onTap_(std::move(onTap))
    , iconAsset_(std::move(iconAsset))
{
    setObjectName(QStringLiteral("scopeMenuRow"));
    setAccessibleName(label_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kXxs, OrloSpacing::kMd, OrloSpacing::kXxs);
    ElegantCardParams params;
    params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    params.radius = OrloRadius::kSm;
    params.elevation = ElegantElevation::standard;
    params.bordered = false;
    QPointer<ScopeMenuRow> self(this);
    params.onTap = [self] {
        if (self)
            self->tap();
    };
    auto* card = new ElegantCard(params, this);
    card_ = card;
    card->setChild(new ScopeMenuRowContent(this, card));
    layout->addWidget(card);
    // The selected row's tone follows the theme's primary text colour. The row, not its card, is the
    // keyboard's stop.
    const auto restyle = [card, this] {
        ElegantCardParams next = card->params();
        next.toneColor = selected_ ? std::optional<QColor>(AppTheme::txtPrimary(this)) : std::nullopt;
        card->setParams(next);
        card->setFocusPolicy(Qt::NoFocus);
        card->setAccessibleName(label_);
    };
    restyle();
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, card, restyle);
}

int ScopeMenuRow::labelWeight() const
{
    if (selected_)
        return 600;
    return kind_ == Kind::pick ? 400 : 500;
}

void ScopeMenuRow::tap() const
{
    if (onTap_)
        onTap_();
}

// The card takes the pointer itself; a press on the row's inset around it is not a tap.
bool ScopeMenuRow::hitButton(const QPoint&) const
{
    return false;
}

QRectF ScopeMenuRow::focusRingRect() const
{
    const qreal band = FocusRing::kWidth;
    return QRectF(card_->geometry()).adjusted(-band, -band, band, band);
}

qreal ScopeMenuRow::focusRingRadius() const
{
    return 6 + FocusRing::kWidth;
}

// ---- ScopeMenuAddRow ------------------------------------------------------------------------------------

ScopeMenuAddRow::ScopeMenuAddRow(QString text, std::function<void()> onTap, QMargins inset, QWidget* parent)
    : PressableWidget(parent)
    , text_(std::move(text))
    , onTap_(std::move(onTap))
    , inset_(inset)
{
    setObjectName(QStringLiteral("scopeAddRow"));
    setAccessibleName(text_);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF ScopeMenuAddRow::textRect() const
{
    const TextStyle style = scopeMenusText(500);
    const qreal available = qMax<qreal>(0, width() - inset_.left() - inset_.right());
    const qreal textWidth = qMin(available, QFontMetricsF(style.font()).horizontalAdvance(text_));
    return QRectF(inset_.left(), inset_.top(), textWidth, style.lineHeight());
}

QSize ScopeMenuAddRow::sizeHint() const
{
    const TextStyle style = scopeMenusText(500);
    return QSize(inset_.left() + inset_.right() + int(QFontMetricsF(style.font()).horizontalAdvance(text_)) + 1,
                 inset_.top() + inset_.bottom() + int(std::ceil(style.lineHeight())));
}

void ScopeMenuAddRow::tap() const
{
    if (onTap_)
        onTap_();
}

void ScopeMenuAddRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont font = scopeMenusText(500).font();
    painter.setFont(font);
    painter.setPen(AppTheme::txtSecondary(this));
    const QRectF box = textRect();
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text_, Qt::ElideRight, box.width() + 1));
}

// Only the text takes presses.
bool ScopeMenuAddRow::hitButton(const QPoint& pos) const
{
    return textRect().contains(QPointF(pos));
}

QRectF ScopeMenuAddRow::focusRingRect() const
{
    const qreal band = FocusRing::kWidth;
    return textRect().adjusted(-4 * band, -2 * band, 4 * band, 2 * band).intersected(QRectF(rect()));
}

void ScopeMenuAddRow::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(textRect().contains(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    PressableWidget::mouseMoveEvent(event);
}

// ---- ScopeMenuColumn ------------------------------------------------------------------------------------

ScopeMenuColumn::ScopeMenuColumn(ScopeContextViewModel* model, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScopeMenuColumn"));
    setFixedWidth(kWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0); // the right border
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    list_ = new QVBoxLayout(content_);
    list_->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kXl);
    list_->setSpacing(0);
    scroll->setWidget(content_);
    outer->addWidget(scroll);
    if (model)
        attach(model);
    else
        rebuild();
}

QString ScopeMenuColumn::categorySingular(const QString& category)
{
    const QString key = category.toUpper();
    if (key == QLatin1String("REGION"))
        return QStringLiteral("constituency");
    if (key == QLatin1String("ORGANIZATION"))
        return QStringLiteral("branch");
    if (key == QLatin1String("PLACE"))
        return QStringLiteral("site");
    if (key == QLatin1String("FARM"))
        return QStringLiteral("farm");
    return QStringLiteral("place");
}

QString ScopeMenuColumn::headerLabel(const QList<DashboardPickGroup>& bands, const QList<Subject>& subjects)
{
    if (bands.size() >= 2)
        return QStringLiteral("What you run");
    QStringList categories;
    for (const Subject& subject : subjects) {
        if (!subject.unitKind && !categories.contains(subject.category))
            categories.append(subject.category);
    }
    if (categories.isEmpty())
        return QStringLiteral("What you run");
    if (categories.size() == 1)
        return QStringLiteral("Pick a ") + categorySingular(categories.first());
    return QStringLiteral("Pick a place you run");
}

QString ScopeMenuColumn::pickLabel(const DashboardPick& pick)
{
    if (pick.insideLabel)
        return pick.label + QStringLiteral(" \u00B7 ") + *pick.insideLabel;
    return pick.label;
}

QString ScopeMenuColumn::headerText() const
{
    return model_ ? headerLabel(model_->bands(), model_->operatesSubjects()) : headerLabel({}, {});
}

bool ScopeMenuColumn::event(QEvent* event)
{
    // Placed in a tree without a model of its own: the tree's scope context.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && !model_) {
        if (AppScope* scope = AppScope::of(this)) {
            if (auto* found = scope->model<ScopeContextViewModel>())
                attach(found);
        }
    }
    return QWidget::event(event);
}

void ScopeMenuColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::sidebarBackground(this));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
}

void ScopeMenuColumn::attach(ScopeContextViewModel* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    connect(model, &ChangeNotifier::changed, this, &ScopeMenuColumn::rebuild);
    rebuild();
}

void ScopeMenuColumn::go(const QString& location)
{
    if (navigate_) {
        navigate_(location);
        return;
    }
    if (Router* router = Router::of(this))
        router->go(location);
}

void ScopeMenuColumn::rebuild()
{
    while (QLayoutItem* item = list_->takeAt(0)) {
        // A row may be rebuilt away from inside its own tap: it leaves the tree now and is deleted later.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const QList<DashboardPickGroup> bands = model_ ? model_->bands() : QList<DashboardPickGroup>();
    const QList<Subject> subjects = model_ ? model_->operatesSubjects() : QList<Subject>();
    const std::optional<QString> current = model_ ? model_->currentToken() : std::nullopt;
    QPointer<ScopeMenuColumn> self(this);
    const auto choose = [self](std::optional<QString> token) {
        if (self && self->model_)
            ErrorHooks::guardDetached(self->model_->setCurrentToken(std::move(token)));
    };

    auto* header = new ThemedLabel(
        headerLabel(bands, subjects), [](const QWidget*) { return scopeMenusText(600); },
        [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    header->setObjectName(QStringLiteral("scopeHeader"));
    header->setContentsMargins(OrloSpacing::kXl, OrloSpacing::kSm, OrloSpacing::kXl, OrloSpacing::kXs);
    list_->addWidget(header);
    list_->addSpacing(OrloSpacing::kSm);

    list_->addWidget(new ScopeMenuRow(ScopeMenuRow::Kind::all, QStringLiteral("Everything you run"), !current,
                                      [choose] { choose(std::nullopt); }, QString::fromLatin1(ScopeMenuRow::kTargetIcon)));
    list_->addSpacing(OrloSpacing::kMd);

    const bool bandLabels = ScopeSwitcherRows::showBandLabels(bands);
    for (const DashboardPickGroup& band : bands) {
        if (bandLabels)
            list_->addWidget(scopeMenusBandLabel(band.label, QMargins(OrloSpacing::kXl, OrloSpacing::kMd, OrloSpacing::kXl, OrloSpacing::kSm)));
        for (const DashboardPick& pick : band.items) {
            const QString token = pick.token;
            list_->addWidget(new ScopeMenuRow(ScopeMenuRow::Kind::pick, pickLabel(pick), current == token,
                                              [choose, token] { choose(token); }));
        }
        if (band.kind == QLatin1String("location")) {
            list_->addWidget(new ScopeMenuAddRow(scopeMenusAddText(subjects), [self] {
                if (self)
                    self->go(kScopeMenusAddLocation);
            }, QMargins(OrloSpacing::kXl, OrloSpacing::kSm, OrloSpacing::kXl, OrloSpacing::kXs)));
        }
        list_->addSpacing(OrloSpacing::kMd);
    }
    list_->addStretch(1);
    // The rows form one group: the arrow keys move the focus up and down the list.
    delete content_->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    auto* group = new QButtonGroup(content_);
    group->setExclusive(false);
    for (PressableWidget* row : content_->findChildren<PressableWidget*>(QString(), Qt::FindDirectChildrenOnly))
        group->addButton(row);
}

// ---- ScopeSwitcherRows ----------------------------------------------------------------------------------

ScopeSwitcherRows::ScopeSwitcherRows(ScopeSwitcherRowsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("ScopeSwitcherRows"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto everything = params_.onEverything;
    column->addWidget(new ScopeMenuRow(ScopeMenuRow::Kind::switcher, QStringLiteral("Everything you run"),
                                       !params_.currentToken, [everything] {
                                           if (everything)
                                               everything();
                                       },
                                       QString::fromLatin1(ScopeMenuRow::kTargetIcon)));
    const bool bandLabels = showBandLabels(params_.bands);
    const auto onPick = params_.onPick;
    for (const DashboardPickGroup& band : params_.bands) {
        if (bandLabels)
            column->addWidget(scopeMenusBandLabel(band.label, QMargins(OrloSpacing::kXl, OrloSpacing::kMd, OrloSpacing::kXl, OrloSpacing::kXs)));
        for (const DashboardPick& pick : band.items) {
            column->addWidget(new ScopeMenuRow(ScopeMenuRow::Kind::switcher, ScopeMenuColumn::pickLabel(pick),
                                               params_.currentToken == pick.token, [onPick, pick] {
                                                   if (onPick)
                                                       onPick(pick);
                                               }));
        }
    }
    column->addWidget(new ElegantDivider(QMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm), 0.04));
    const auto addAnother = params_.onAddAnother;
    column->addWidget(new ScopeMenuAddRow(scopeMenusAddText(params_.subjects), [addAnother] {
        if (addAnother)
            addAnother();
    }, QMargins(20, 4, 20, 4)));
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (PressableWidget* row : findChildren<PressableWidget*>(QString(), Qt::FindDirectChildrenOnly))
        group->addButton(row);
}

bool ScopeSwitcherRows::showBandLabels(const QList<DashboardPickGroup>& bands)
{
    return bands.size() >= 2;
}

QString ScopeSwitcherRows::addAnotherLabel(const QList<Subject>& subjects)
{
    QStringList categories;
    for (const Subject& subject : subjects) {
        const QString category = subject.category.toUpper();
        if (!subject.unitKind && !categories.contains(category))
            categories.append(category);
    }
    if (categories.size() > 1)
        return QStringLiteral("Add another place you run");
    return QStringLiteral("Add another ") + ScopeMenuColumn::categorySingular(categories.value(0));
}
