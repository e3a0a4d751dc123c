#include "widgets/calendar/calendar_row_actions.h"

#include "config/action_catalog.h"
#include "models/calendar_row_parts.h"
#include "shell/role_based_navigation.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "utils/calendar_wording.h"
#include "utils/conversation_handoff.h"
#include "utils/operator_zone.h"
#include "widgets/calendar/conversations_about_scope.h"
#include "widgets/home_v2/decision_row.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kCalendarChipMaxWidth = 240;
constexpr int kCalendarChipGap = 6;

void calendarOpenConversation(QWidget* context, const AboutConversation& conversation)
{
    openDashboardRoute(context, openConversationLink(conversation.id, conversation.madeDocument));
}

QWidget* calendarWrapRow(QWidget* parent, const QList<QWidget*>& items)
{
    auto* row = new QWidget(parent);
    auto* wrap = new ElegantWrapLayout(row, kCalendarChipGap, kCalendarChipGap);
    wrap->setCentredLines(false);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) {
        item->setParent(row);
        wrap->addWidget(item);
    }
    return row;
}

// The done list's chip for a stamp: "Done", or the open label of the thing when the stamp links a result.
QWidget* calendarDoneChip(const DoneStamp& stamp, const QString& thing, QWidget* context)
{
    ElegantRowActionParams params;
    params.label = stamp.open ? CalendarRowWords::openLabelFor(thing) : QStringLiteral("Done");
    params.tooltip = stamp.line + QStringLiteral(" · ") + QStringLiteral("by ") + stamp.by.word();
    if (stamp.open) {
        const QString target = stamp.open->target();
        QPointer<QWidget> guard(context);
        params.onPressed = [guard, target] {
            if (guard)
                openDashboardRoute(guard, target);
        };
    }
    auto* chip = ElegantRowAction::quiet(std::move(params));
    chip->setObjectName(QStringLiteral("calendarDoneChip"));
    chip->setMaximumWidth(kCalendarChipMaxWidth);
    return chip;
}

} // namespace

// ---- CalendarOpenChip ----

CalendarOpenChip::CalendarOpenChip(ThingChats chats, QWidget* parent)
    : QWidget(parent)
    , chats_(std::move(chats))
{
    setObjectName(QStringLiteral("open:") + chats_.thing);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    ElegantRowActionParams params;
    params.label = CalendarRowWords::openLabelFor(chats_.thing);
    params.onPressed = [this] { calendarOpenConversation(this, chats_.newest()); };
    auto* chip = ElegantRowAction::quiet(std::move(params), this);
    chip->setMaximumWidth(kCalendarChipMaxWidth);
    chip_ = chip;
    row->addWidget(chip);
    if (chats_.conversations.size() >= 2) {
        auto* button = new TextActionButton({ .onPressed = [this] { openVersions(); },
                                              .padding = QMargins(6, 4, 6, 4) },
                                            this);
        auto* label = new QLabel(CalendarRowWords::versionsLabel(int(chats_.conversations.size())), button);
        label->setFont(AppTheme::plainText(12, 500).font());
        label->setStyleSheet(QStringLiteral("color: %1").arg(AppTheme::txtSecondary(this).name()));
        button->setChild(label);
        button->setAccessibleName(label->text());
        versions_ = button;
        row->addWidget(button);
    }
}

void CalendarOpenChip::openVersions()
{
    if (!versions_)
        return;
    QList<ElegantPopupItem<QString>> items;
    for (const AboutConversation& conversation : chats_.conversations.mid(1)) {
        ElegantPopupItem<QString> item;
        item.value = conversation.id;
        item.label = CalendarRowWords::versionLabel(OperatorZone::instance().local(conversation.createdAt));
        if (conversation.madeDocument)
            item.icon = AppIcons::forActionIconKey(ActionCatalog::hasIcon(chats_.thing) ? chats_.thing : QStringLiteral("document"));
        else
            item.icon = AppIcons::forActionIconKey(QStringLiteral("message"));
        items.append(item);
    }
    QPointer<CalendarOpenChip> self(this);
    showElegantPopup<QString>(versions_, this, items, [self](const QString& id) {
        if (!self)
            return;
        for (const AboutConversation& conversation : self->chats_.conversations) {
            if (conversation.id == id) {
                calendarOpenConversation(self, conversation);
                return;
            }
        }
    });
}

// ---- CalendarFoldToggle ----

CalendarFoldToggle::CalendarFoldToggle(QString label, bool open, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , label_(std::move(label))
    , open_(open)
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("calendarFoldToggle"));
    setAccessibleName(label_);
    setAccessibleDescription(open_ ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    setCheckable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    auto* text = new QLabel(this);
    text->setFont(AppTheme::plainText(12.5, 500).font());
    text->setStyleSheet(QStringLiteral("color: %1").arg(AppTheme::txtSecondary(this).name()));
    text->setMinimumWidth(0);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->setText(label_);
    text->setToolTip(label_);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    auto* chevron = new DisclosureChevron(open_, this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
}

QSize CalendarFoldToggle::sizeHint() const
{
    return QSize(200, 30);
}

void CalendarFoldToggle::trigger()
{
    if (onTap_)
        onTap_();
}

void CalendarFoldToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, 6);
    if (hasVisibleFocus())
        FocusRing::paint(painter, this, QRectF(rect()), 6);
}

// ---- CalendarRowActions ----

CalendarRowActions::CalendarRowActions(CalendarRowActionsParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("calendarRowActions"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // The further decisions open and close from the top.
    foldAnimation_ = new AnimatedValue(0, kFoldMs, QEasingCurve::OutCubic, this);
    connect(foldAnimation_, &AnimatedValue::changed, this, &CalendarRowActions::applyFoldHeight);
    connect(foldAnimation_, &AnimatedValue::finished, this, [this] {
        if (!unfolded_)
            rebuild();
    });
    rebuild();
}

CalendarRowActions::~CalendarRowActions() = default;

bool CalendarRowActions::draws(const QWidget* context, const QList<ActionRef>& actions, int readyCount,
                               const QList<DecisionRef>& decisions, const std::optional<ItemRef>& row)
{
    return !actions.isEmpty() || readyCount >= 1 || !decisions.isEmpty()
        || !ConversationsAbout::opensFor(context, actions, row).isEmpty();
}

QString CalendarRowActions::labelOf(const ActionRef& action) { return CalendarRowWords::labelOf(action); }
QString CalendarRowActions::decisionButtonLabel(const ActionRef& action) { return CalendarRowWords::decisionButtonLabel(action); }
std::optional<QString> CalendarRowActions::linkFor(const ActionRef& action) { return CalendarRowWords::linkFor(action); }
QString CalendarRowActions::openLabelFor(const QString& thing) { return CalendarRowWords::openLabelFor(thing); }
QString CalendarRowActions::readyLine(int count) { return CalendarRowWords::readyLine(count); }
QString CalendarRowActions::versionsLabel(int count) { return CalendarRowWords::versionsLabel(count); }

QString CalendarRowActions::versionLabel(const QDateTime& instant)
{
    return CalendarRowWords::versionLabel(OperatorZone::instance().local(instant));
}

QWidget* CalendarRowActions::hairline(QWidget* parent)
{
    class Hairline : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter(this).fillRect(QRect(2, 0, 1, 20), AppTheme::bdrHairline(this));
        }
    };
    auto* line = new Hairline(parent);
    line->setObjectName(QStringLiteral("calendarHairline"));
    line->setFixedSize(5, 20);
    return line;
}

DecisionExpansionValue* CalendarRowActions::expansion() const
{
    if (DecisionExpansionValue* above = DecisionExpansionScope::readOf(this))
        return above;
    return ownExpansion_.get();
}

void CalendarRowActions::toggleFold()
{
    unfolded_ = !unfolded_;
    if (!unfolded_) {
        // No hidden row stays expanded.
        if (DecisionExpansionValue* value = expansion(); value && value->value()) {
            for (const DecisionRef& hidden : params_.decisions.mid(1)) {
                if (hidden.pendingActionId == *value->value())
                    value->setValue(std::nullopt);
            }
        }
    }
    if (unfolded_) {
        rebuild();
        foldAnimation_->animateTo(1);
    } else {
        foldAnimation_->animateTo(0); // the rows leave once the area has closed
        if (!foldAnimation_->isRunning())
            rebuild();
    }
}

void CalendarRowActions::applyFoldHeight()
{
    if (!further_)
        return;
    const qreal open = foldAnimation_->value();
    further_->setVisible(open > 0);
    further_->setMaximumHeight(open >= 1 ? QWIDGETSIZE_MAX : qRound(open * further_->sizeHint().height()));
}

void CalendarRowActions::openRoute(const QString& route)
{
    openDashboardRoute(this, route, params_.onChanged);
}

QWidget* CalendarRowActions::buttonChip(const ActionRef& action, int index)
{
    const std::optional<DoneStamp> stamp = doneByAction_.contains(index) ? std::optional(doneByAction_.value(index)) : action.done;
    if (stamp) {
        const std::optional<std::pair<QString, QString>> pair = action.pair;
        return calendarDoneChip(*stamp, pair ? pair->second : action.thing.value_or(QString()), this);
    }
    ElegantRowActionParams params;
    params.label = CalendarRowWords::labelOf(action);
    if (const std::optional<QString> route = CalendarRowWords::linkFor(action)) {
        QPointer<CalendarRowActions> self(this);
        const QString target = *route;
        params.onPressed = [self, target] {
            if (self)
                self->openRoute(target);
        };
    }
    auto* chip = ElegantRowAction::quiet(std::move(params));
    chip->setObjectName(QStringLiteral("calendarActionChip"));
    chip->setMaximumWidth(kCalendarChipMaxWidth);
    if (!params_.handledOutside || !CalendarRowWords::handledOutsideOffered(action))
        return chip;
    auto* pairBox = new QWidget;
    auto* row = new QHBoxLayout(pairBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    chip->setParent(pairBox);
    row->addWidget(chip);
    QPointer<CalendarRowActions> self(this);
    if (QWidget* button = params_.handledOutside(action, [self, index](const DoneStamp& done) {
            if (!self)
                return;
            self->doneByAction_.insert(index, done);
            QMetaObject::invokeMethod(self, [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
        }, pairBox))
        row->addWidget(button);
    return pairBox;
}

bool CalendarRowActions::event(QEvent* event)
{
    // Strips are often made before they are placed under their page's scope.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && ConversationsAboutScope::of(this) != watched_) {
        watchScope();
        rebuild();
    }
    return QWidget::event(event);
}

void CalendarRowActions::watchScope()
{
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = ConversationsAboutScope::of(this);
    if (watched_)
        ConversationsAbout::of(this, this, [this] { rebuild(); });
}

void CalendarRowActions::rebuild()
{
    if (!watched_ && ConversationsAboutScope::of(this))
        watchScope();
    if (content_)
        delete content_.data();
    parts_.clear();
    fold_ = nullptr;
    further_ = nullptr;

    // Catalogue entries: an open chip in place of the first action about a thing with conversations.
    const QList<ThingChats> open = ConversationsAbout::opensFor(this, params_.actions, params_.row);
    QHash<QString, ThingChats> byThing;
    for (const ThingChats& chats : open)
        byThing.insert(chats.thing, chats);
    struct Entry {
        int action = -1; // button entry, else open entry
        ThingChats chats;
    };
    QList<Entry> entries;
    QSet<QString> placed;
    for (int i = 0; i < params_.actions.size(); ++i) {
        const ActionRef& action = params_.actions.at(i);
        if (action.pair && byThing.contains(action.pair->second) && !placed.contains(action.pair->second)) {
            placed.insert(action.pair->second);
            entries.append(Entry { -1, byThing.value(action.pair->second) });
        } else {
            entries.append(Entry { i, {} });
        }
    }
    for (const ThingChats& chats : open) {
        if (!placed.contains(chats.thing)) {
            entries.append(Entry { -1, chats });
        }
    }
    QList<ThingChats> openEntries;
    for (const Entry& entry : entries) {
        if (entry.action < 0)
            openEntries.append(entry.chats);
    }

    const int ready = params_.decisions.isEmpty() ? params_.readyCount : int(params_.decisions.size());
    auto* content = new QWidget(this);
    content_ = content;
    layout_->addWidget(content);
    if (entries.isEmpty() && ready < 1) {
        content->setFixedSize(0, 0);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return;
    }
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (ready < 1) {
        QList<QWidget*> chips;
        for (const Entry& entry : entries)
            chips.append(entry.action >= 0 ? buttonChip(params_.actions.at(entry.action), entry.action) : new CalendarOpenChip(entry.chats));
        parts_ = chips;
        column->addWidget(calendarWrapRow(content, chips));
        return;
    }
    if (!params_.decisions.isEmpty()) {
        buildDecisions(column, openEntries);
        return;
    }
    // Only a count: the ready chip, then the open chips after a hairline.
    ElegantRowActionParams params;
    params.label = CalendarRowWords::readyLine(ready);
    const QString title = params_.title.value_or(QString()).trimmed();
    params.tooltip = title.isEmpty() ? params.label : params.label + QStringLiteral(" for ") + title;
    QPointer<CalendarRowActions> self(this);
    params.onPressed = [self] {
        if (self)
            self->openRoute(QString::fromUtf16(CalendarRowWords::kApprovalsRoute));
    };
    auto* readyChip = ElegantRowAction::primary(std::move(params));
    readyChip->setObjectName(QStringLiteral("calendarReadyChip"));
    readyChip->setMaximumWidth(kCalendarChipMaxWidth);
    QList<QWidget*> chips { readyChip };
    parts_.append(readyChip);
    if (!openEntries.isEmpty()) {
        chips.append(hairline());
        for (const ThingChats& chats : openEntries) {
            auto* chip = new CalendarOpenChip(chats);
            chips.append(chip);
            parts_.append(chip);
        }
    }
    column->addWidget(calendarWrapRow(content, chips));
}

void CalendarRowActions::buildDecisions(QVBoxLayout* column, const QList<ThingChats>& open)
{
    QWidget* host = column->parentWidget();
    QVBoxLayout* target = column;
    if (!DecisionExpansionScope::readOf(this)) {
        if (!ownExpansion_)
            ownExpansion_ = std::make_unique<DecisionExpansionValue>();
        auto* inner = new QWidget;
        auto* scope = new DecisionExpansionScope(ownExpansion_.get(), inner, host);
        column->addWidget(scope);
        target = new QVBoxLayout(inner);
        target->setContentsMargins(0, 0, 0, 0);
        target->setSpacing(0);
        host = inner;
    }
    QPointer<CalendarRowActions> self(this);
    auto decisionRow = [this, self, host](const DecisionRef& decision, bool lead) {
        DecisionRowParams params;
        params.decision = decision;
        params.lead = lead;
        params.onOpen = [self](const QString& route) {
            if (self)
                self->openRoute(route);
        };
        params.onDone = params_.onChanged;
        auto* row = new DecisionRow(std::move(params), host);
        row->setObjectName(QStringLiteral("decision:") + decision.pendingActionId);
        parts_.append(row);
        return row;
    };
    target->addWidget(decisionRow(params_.decisions.first(), true));
    if (params_.decisions.size() > 1) {
        const QList<DecisionRef> further = params_.decisions.mid(1);
        fold_ = new CalendarFoldToggle(calendarMoreReadyLine(int(further.size()), params_.title), unfolded_,
                                       [self] {
                                           if (self)
                                               QMetaObject::invokeMethod(self, [self] { if (self) self->toggleFold(); }, Qt::QueuedConnection);
                                       },
                                       host);
        target->addWidget(fold_);
        further_ = new QWidget(host);
        auto* rows = new QVBoxLayout(further_);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        if (unfolded_ || foldAnimation_->value() > 0) {
            for (const DecisionRef& decision : further)
                rows->addWidget(decisionRow(decision, false));
        }
        target->addWidget(further_);
        applyFoldHeight();
    }
    if (!open.isEmpty()) {
        QList<QWidget*> chips;
        for (const ThingChats& chats : open) {
            auto* chip = new CalendarOpenChip(chats);
            chips.append(chip);
            parts_.append(chip);
        }
        QWidget* row = calendarWrapRow(host, chips);
        row->setContentsMargins(0, 4, 0, 4);
        target->addWidget(row);
    }
}
