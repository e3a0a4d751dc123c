#include "widgets/pending_action/approval_card_d_slots.h"

#include "models/pending_action/card_edits.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/approval_card_state.h"
#include "view_models/pending_action/approval_edit_hint.h"
#include "view_models/pending_action/approval_time_words.h"
#include "view_models/pending_action/template_pick.h"
#include "widgets/pending_action/approval_card_d_parts.h"
#include "widgets/pending_action/approval_card_parts.h"
#include "widgets/pending_action/card_editor_hooks.h"
#include "widgets/pending_action/outcome_media_strip.h"
#include "widgets/pending_action/template_picker.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDSlotsWideWindow = 700;
constexpr int kDSlotsLongClip = 150;
constexpr int kDSlotsWorkingsLabel = 84;
const QColor kDSlotsOverLimit = QColor::fromRgba(0xFFD9534F);

using DSlotsColor = std::function<QColor(const QWidget*)>;

ThemedLabel* dSlotsText(const QString& text, TextStyle style, DSlotsColor color, const QString& name = {})
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

TextStyle dSlotsSmall()
{
    return AppTheme::bodySmall();
}

TextStyle dSlotsLetter(bool wide)
{
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = wide ? 19 : 17;
    style.height = 1.65;
    return style;
}

QWidget* dSlotsColumn(QVBoxLayout** layout, int spacing = 0)
{
    auto* box = new QWidget;
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return box;
}

QString dSlotsCleanHeadline(QString text)
{
    text.remove(QStringLiteral("**"));
    text.remove(QStringLiteral("__"));
    text.remove(QLatin1Char('`'));
    return text.trimmed();
}

// The text cut to `limit` UTF-16 units without splitting a surrogate pair.
QString dSlotsCapped(const QString& text, qint64 limit)
{
    if (limit < 0 || text.size() <= limit)
        return text;
    qsizetype cut = qsizetype(limit);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

QString dSlotsFieldSig(const CardFieldV1& field)
{
    QString sig = field.key + QLatin1Char('\x1f') + field.value.value_or(QStringLiteral("\x01")) + QLatin1Char('\x1f')
        + field.values.join(QLatin1Char('\x1e')) + QLatin1Char('\x1f') + field.display + QLatin1Char('\x1f')
        + QString::number(int(field.kind)) + (field.readOnly ? QLatin1Char('r') : QLatin1Char('w'))
        + (field.required ? QLatin1Char('q') : QLatin1Char('-')) + field.label + QLatin1Char('\x1f')
        + field.hint.value_or(QString()) + QLatin1Char('\x1f') + field.why.value_or(QString()) + QLatin1Char('\x1f')
        + (field.maxLength ? QString::number(*field.maxLength) : QString()) + QLatin1Char('\x1f')
        + field.slot.value_or(QString()) + QLatin1Char('\x1f') + QString::number(field.options.size());
    for (const CardOptionV1& option : field.options)
        sig += option.value + QLatin1Char('\x1e') + option.label + QLatin1Char('\x1e') + option.hint.value_or(QString());
    return sig;
}

// `prefix` (trusted) followed by the id as exactly one encoded segment; none for a blank or dot id.
std::optional<QString> dSlotsIdRoute(const QString& prefix, const QString& id)
{
    if (id.trimmed().isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    return prefix + url::pathSegment(id);
}

QString dSlotsPtr(const void* pointer)
{
    return QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

} // namespace

struct ApprovalCardDSlots::Impl {
    struct Section {
        QWidget* box = nullptr;
        QVBoxLayout* layout = nullptr;
        QPointer<QWidget> child;
        QString signature;
        bool built = false;
        int gap = 0;
    };
    enum SectionId { Head, Retry, Source, Envelope, Notices, Body, Picker, Rest, Workings, Footer, SectionCount };

    ApprovalCardDSlots* q = nullptr;
    ApprovalCardDSlotsInputs in;
    QString rowId;
    QVBoxLayout* layout = nullptr;
    Section sections[SectionCount];

    bool editing = false;
    bool envelopeOpen = false;
    bool envelopeAutoOpened = false;
    bool sourceOpen = false;
    std::optional<bool> workingsOpen;

    // The body while it is edited.
    TextEditingController* bodyText = nullptr;
    FocusNode* bodyFocus = nullptr;
    QPointer<ElegantTextField> bodyEditor;
    QPointer<QWidget> bodyStatus;
    QPointer<TemplatePicker> picker;
    QPointer<QWidget> watchedWindow;
    bool lastWide = false;
    bool lastWideKnown = false;
    bool refreshQueued = false;
    QString flipped; // the fold the user just flipped: its chevron turns

    // ---- derived values ----
    ApprovalCardState* state() const { return in.state; }
    bool wide() const
    {
        const QWidget* top = q->window();
        // Out of a shown window for a moment (a host rebuilding around it): the last answer holds.
        if (lastWideKnown && (!top || !top->isVisible()))
            return lastWide;
        return (top && top != q ? top->width() : q->width()) >= kDSlotsWideWindow;
    }
    bool busy() const { return state() && state()->busy(); }
    bool editable() const { return state() && state()->open() && !state()->busy() && !state()->writing(); }
    EditsMap edits() const { return state() ? state()->cardEdits() : EditsMap(); }
    std::optional<CardFieldV1> bodyField() const
    {
        for (const CardFieldV1& field : in.card.fields)
            if (field.slot == QLatin1String("body"))
                return field;
        return std::nullopt;
    }
    QList<CardFieldV1> envelope() const
    {
        QList<CardFieldV1> out;
        for (const CardFieldV1& field : in.card.fields)
            if (field.slot == QLatin1String("envelope"))
                out.append(field);
        return out;
    }
    QString kind() const { return in.card.bodyKind.value_or(QStringLiteral("words")); }
    QList<CardFieldV1> rest() const
    {
        QSet<QString> blankKeys;
        if ((kind() == QLatin1String("template") || in.card.templatePick) && in.card.blanks)
            for (const CardBlanksV1::Value& value : in.card.blanks->values)
                blankKeys.insert(value.key);
        QList<CardFieldV1> out;
        for (const CardFieldV1& field : in.card.fields) {
            if (field.slot == QLatin1String("body") || field.slot == QLatin1String("envelope"))
                continue;
            if (blankKeys.contains(field.key))
                continue;
            if (field.readOnly && in.host.hideFieldKeys.contains(field.key))
                continue;
            out.append(field);
        }
        return out;
    }
    QString shown(const CardFieldV1& field) const
    {
        const EditsMap map = edits();
        if (map.contains(field.key))
            return map.value(field.key).value_or(QString());
        return field.value ? *field.value : field.display;
    }
    bool changed(const CardFieldV1& field) const
    {
        const EditsMap map = edits();
        return map.contains(field.key) && map.value(field.key).value_or(QString()) != field.value.value_or(QString());
    }
    QString rowIdText() const
    {
        if (!state())
            return {};
        const QJsonValue id = state()->row().value(u"id");
        if (id.isString())
            return id.toString();
        if (id.isDouble())
            return QString::number(id.toDouble(), 'g', 17);
        return {};
    }

    // ---- writing edits ----
    void writeEdit(const QString& key, const std::optional<QString>& value)
    {
        if (!state())
            return;
        state()->setCardEdit(key, value);
        changedLater();
    }
    void removeEdit(const QString& key)
    {
        if (!state())
            return;
        state()->removeCardEdit(key);
        changedLater();
    }
    // Rebuilds after the current event (a control may be the sender) and tells the host.
    void changedLater()
    {
        if (refreshQueued)
            return;
        refreshQueued = true;
        QTimer::singleShot(0, q, [this] {
            refreshQueued = false;
            refresh();
            if (in.onChanged)
                in.onChanged();
        });
    }
    void push(const QString& location)
    {
        Router* router = Router::of(q);
        if (!router) {
            qCDebug(lcHitl).noquote() << QStringLiteral("[APPROVAL_CARD] no router to open ") + location;
            return;
        }
        router->push(location);
    }
    // Routes given by the server go only where approvalSafeRoute allows.
    void follow(const QString& route)
    {
        if (const std::optional<ApprovalRouteTarget> target = approvalSafeRoute(route))
            followApprovalRoute(q, *target);
        else
            qCWarning(lcHitl) << "a card route that is not followed was left alone";
    }

    // ---- sections ----
    void place(SectionId id, const QString& signature, const std::function<QWidget*()>& build)
    {
        Section& section = sections[id];
        if (section.built && section.signature == signature)
            return;
        QWidget* next = build();
        QPointer<QWidget> old = section.child;
        if (next)
            section.layout->addWidget(next);
        section.child = next;
        section.signature = signature;
        section.built = true;
        if (old && old != next)
            delete old;
        section.box->setVisible(next != nullptr);
    }

    void refresh();
    QWidget* buildHead();
    QWidget* buildSource();
    QWidget* buildEnvelope();
    QWidget* buildNotices();
    QWidget* buildBody();
    QWidget* buildBodyCore(bool withPick);
    QWidget* buildTemplateText();
    QWidget* buildChanges();
    QWidget* buildTicks(const CardFieldV1& field);
    QWidget* buildEditableBody(const CardFieldV1& field);
    void refreshBodyStatus();
    QWidget* buildMedia();
    QWidget* buildRest();
    QWidget* buildWorkings();
    QWidget* buildFooter();
    void startEdit();
    void endEdit();
    void syncPicker();
    CardEditChanged fieldChange()
    {
        return [this](const QString& key, const std::optional<QString>& value) { writeEdit(key, value); };
    }
};

ApprovalCardDSlots::ApprovalCardDSlots(ApprovalCardDSlotsInputs inputs, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->q = this;
    d->in = std::move(inputs);
    d->rowId = d->rowIdText();
    setObjectName(QStringLiteral("card-d-") + d->rowId);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->setSpacing(0);
    static const char* const names[] = { "dSlotsHead", "dSlotsRetry", "dSlotsSource", "dSlotsEnvelope", "dSlotsNotices",
                                         "dSlotsBody", "dSlotsPicker", "dSlotsRest", "dSlotsWorkings", "dSlotsFooter" };
    static const int gaps[] = { 0, 12, 12, 12, 12, 20, 16, 16, 16, 12 };
    for (int i = 0; i < Impl::SectionCount; ++i) {
        Impl::Section& section = d->sections[i];
        section.box = new QWidget(this);
        section.box->setObjectName(QString::fromLatin1(names[i]));
        section.layout = new QVBoxLayout(section.box);
        section.layout->setSpacing(0);
        section.gap = gaps[i];
        section.box->setVisible(false);
        d->layout->addWidget(section.box);
    }
    d->bodyText = new TextEditingController(QString(), this);
    d->bodyFocus = new FocusNode(this);
    connect(d->bodyFocus, &FocusNode::focusChanged, this, [this](bool focused) {
        if (!focused && d->editing)
            QTimer::singleShot(0, this, [this] {
                if (d->editing && !d->bodyFocus->hasFocus())
                    d->endEdit();
            });
    });
    d->lastWide = d->wide();
    d->refresh();
}

ApprovalCardDSlots::~ApprovalCardDSlots()
{
    // The children outlive the view state for a moment: nothing may call back into it now.
    QObject::disconnect(d->bodyFocus, nullptr, this, nullptr);
    if (d->watchedWindow)
        d->watchedWindow->removeEventFilter(this);
    d->editing = false;
    delete d->picker;
    for (Impl::Section& section : d->sections)
        delete section.box;
}

void ApprovalCardDSlots::setInputs(ApprovalCardDSlotsInputs inputs)
{
    const std::optional<CardFieldV1> before = d->bodyField();
    d->in = std::move(inputs);
    const std::optional<CardFieldV1> after = d->bodyField();
    // A re-read that changed the body's server value ends the edit; the typed text stays in the edits.
    if (d->editing && (before ? before->value : std::nullopt) != (after ? after->value : std::nullopt)) {
        d->editing = false;
        d->bodyFocus->unfocus();
    }
    d->refresh();
}

const ApprovalCardDSlotsInputs& ApprovalCardDSlots::inputs() const { return d->in; }
QString ApprovalCardDSlots::rowId() const { return d->rowId; }
bool ApprovalCardDSlots::editingBody() const { return d->editing; }
bool ApprovalCardDSlots::envelopeOpen() const { return d->envelopeOpen; }
bool ApprovalCardDSlots::sourceOpen() const { return d->sourceOpen; }
bool ApprovalCardDSlots::workingsOpen() const { return d->workingsOpen.value_or(d->in.host.workingsOpenAtFirst); }

bool ApprovalCardDSlots::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
        QWidget* top = window();
        if (top != d->watchedWindow) {
            if (d->watchedWindow)
                d->watchedWindow->removeEventFilter(this);
            d->watchedWindow = top;
            if (top && top != this)
                top->installEventFilter(this);
        }
        if (d->wide() != d->lastWide)
            d->refresh();
    }
    return QWidget::event(event);
}

bool ApprovalCardDSlots::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d->watchedWindow && event->type() == QEvent::Resize && d->wide() != d->lastWide)
        QTimer::singleShot(0, this, [this] {
            if (d->wide() != d->lastWide)
                d->refresh();
        });
    return QWidget::eventFilter(watched, event);
}

void ApprovalCardDSlots::Impl::refresh()
{
    const bool isWide = wide();
    lastWide = isWide;
    lastWideKnown = true;
    if (!workingsOpen)
        workingsOpen = in.host.workingsOpenAtFirst;
    for (Section& section : sections)
        section.layout->setContentsMargins(in.inset, section.gap, in.inset, &section == &sections[Footer] ? in.inset : 0);
    const QString w = isWide ? QStringLiteral("W") : QStringLiteral("n");
    const std::optional<ApprovalTimeWords> time = approvalTimeWords(state() ? std::optional(state()->row()) : std::nullopt);

    place(Head, w + dSlotsPtr(in.statusChip) + in.headline + (in.host.showHeadline ? "h" : "-") + (sourceOpen ? "o" : "c")
              + (time ? time->words + (time->expiring ? "!" : "") : QString()) + (in.host.showSource ? "s" : "-")
              + (in.card.sourceItem ? in.card.sourceItem->label : QString()),
          [this] { return buildHead(); });
    place(Retry, dSlotsPtr(in.retryNotice), [this]() -> QWidget* { return in.retryNotice; });
    QString sourceSig = QString::number(sourceOpen && in.host.showSource && in.card.sourceItem);
    if (const std::optional<CardSourceV1>& source = in.card.sourceItem)
        sourceSig += QStringList { source->label, source->who.value_or(QString()), source->at ? source->at->toString(Qt::ISODate) : QString(),
                                   source->excerpt.value_or(QString()), source->route.value_or(QString()),
                                   source->count ? QString::number(*source->count) : QString() }
                         .join(QLatin1Char('\x1f'));
    place(Source, sourceSig,
          [this]() -> QWidget* { return sourceOpen && in.host.showSource && in.card.sourceItem ? buildSource() : nullptr; });

    // The envelope opens by itself, once, when one of its fields carries an edit.
    if (!envelopeAutoOpened) {
        const EditsMap map = edits();
        for (const CardFieldV1& field : envelope())
            if (map.contains(field.key)) {
                envelopeAutoOpened = true;
                envelopeOpen = true;
                break;
            }
    }
    QString envelopeSig = QString::number(envelopeOpen) + QString::number(editable()) + in.card.envelopeLine.value_or(QString());
    for (const CardFieldV1& field : envelope())
        envelopeSig += dSlotsFieldSig(field);
    place(Envelope, envelopeSig, [this] { return buildEnvelope(); });

    QString noticesSig;
    for (QWidget* notice : in.notices)
        noticesSig += dSlotsPtr(notice) + QLatin1Char(',');
    place(Notices, noticesSig, [this] { return buildNotices(); });

    // The body: its text fields are left standing while the user types; what the edits change around
    // them (the status row) is refreshed in place.
    const std::optional<CardFieldV1> body = bodyField();
    const EditsMap map = edits();
    QString bodySig = w + kind() + QString::number(editable()) + QString::number(busy()) + QString::number(editing)
        + QString::number(in.host.fullLetter) + QString::number(in.host.open) + rowIdText();
    for (const CardFieldV1& field : in.card.fields)
        if (field.slot == QLatin1String("body") || (in.card.blanks && kind() == QLatin1String("template")))
            bodySig += dSlotsFieldSig(field);
    for (const CardV1::Change& change : in.card.changes)
        bodySig += change.label + QLatin1Char('\x1e') + change.from.value_or(QString()) + QLatin1Char('\x1e') + change.to;
    for (const CardV1::Media& media : in.card.media)
        bodySig += media.url + QLatin1Char('\x1e') + media.kind + media.alt.value_or(QString());
    if (in.card.blanks) {
        bodySig += in.card.blanks->text;
        for (const CardBlanksV1::Value& value : in.card.blanks->values)
            bodySig += value.key + QLatin1Char('\x1e') + value.label + QString::number(value.position) + value.value;
    }
    bodySig += QString::number(in.card.blanks.has_value()) + (in.card.templatePick ? QStringLiteral("p") : QString())
        + (map.contains(QLatin1String(template_pick::kTemplateKey)) ? QStringLiteral("T") : QString());
    if (in.card.templatePick)
        bodySig += in.card.templatePick->name.value_or(QStringLiteral("-")) + QString::number(in.card.templatePick->proposal);
    if (body && kind() == QLatin1String("items"))
        bodySig += map.contains(body->key) ? QStringLiteral("=") + map.value(body->key).value_or(QStringLiteral("\x01")) : QString();
    if (body && !editing && map.contains(body->key) && kind() != QLatin1String("items"))
        bodySig += QStringLiteral("=") + map.value(body->key).value_or(QStringLiteral("\x01"));
    place(Body, bodySig, [this] { return buildBody(); });
    refreshBodyStatus();
    syncPicker();

    QString restSig = QString::number(editable());
    const QList<CardFieldV1> restFields = rest();
    for (const CardFieldV1& field : restFields)
        restSig += dSlotsFieldSig(field);
    place(Rest, restSig, [this, restFields]() -> QWidget* {
        if (restFields.isEmpty())
            return nullptr;
        return CardEditorHooks::buildCardFields(CardFieldsBlockInputs { editable(), restFields, fieldChange(), edits() });
    });
    QString workingsSig = QString::number(workingsOpen.value_or(false) && in.card.workings.has_value());
    if (const std::optional<CardWorkingsV1>& workings = in.card.workings) {
        workingsSig += workings->why.value_or(QString()) + QLatin1Char('\x1e') + workings->read.join(QLatin1Char('\x1e'));
        for (const QList<CardLinkV1>* links : { &workings->decisions, &workings->voice }) {
            workingsSig += QLatin1Char('\x1d');
            for (const CardLinkV1& link : *links)
                workingsSig += link.id + QLatin1Char('\x1e') + link.label + QLatin1Char('\x1e');
        }
    }
    place(Workings, workingsSig,
          [this]() -> QWidget* { return *workingsOpen && in.card.workings ? buildWorkings() : nullptr; });
    place(Footer, dSlotsPtr(in.decisionArea) + QString::number(*workingsOpen) + QString::number(in.card.workings.has_value()),
          [this] { return buildFooter(); });
    flipped.clear();
}

QWidget* ApprovalCardDSlots::Impl::buildHead()
{
    QVBoxLayout* column = nullptr;
    QWidget* head = dSlotsColumn(&column);
    auto* meta = new QWidget;
    auto* row = new ElegantWrapLayout(meta, OrloSpacing::kLg, OrloSpacing::kXs);
    row->setCentredLines(false);
    if (const auto time = approvalTimeWords(state() ? std::optional(state()->row()) : std::nullopt)) {
        const TextStyle style = time->expiring ? dSlotsSmall().withWeight(600) : dSlotsSmall();
        auto* words = dSlotsText(time->words, style, time->expiring ? DSlotsColor(AppTheme::warningClr) : DSlotsColor(AppTheme::txtSecondary),
                                 QStringLiteral("dSlotsTimeWords"));
        words->setWordWrap(false);
        row->addWidget(words);
    }
    if (in.host.showSource && in.card.sourceItem) {
        auto* toggle = new DSlotsFoldToggle(in.card.sourceItem->label, sourceOpen, true, false, [this] {
            sourceOpen = !sourceOpen;
            flipped = QStringLiteral("source");
            QTimer::singleShot(0, q, [this] { refresh(); });
        }, flipped == QLatin1String("source"));
        toggle->setObjectName(QStringLiteral("dSlotsSourceToggle"));
        row->addWidget(toggle);
    }
    if (in.statusChip)
        row->addWidget(in.statusChip);
    const bool hasMeta = row->count() > 0;
    if (!in.host.showHeadline) {
        if (!hasMeta) {
            delete head;
            delete meta;
            return nullptr;
        }
        column->addWidget(meta);
        return head;
    }
    TextStyle headlineStyle;
    headlineStyle.family = AppFonts::serifFamily();
    headlineStyle.size = 19;
    headlineStyle.weight = 600;
    headlineStyle.height = 1.3;
    auto* headline = dSlotsText(dSlotsCleanHeadline(in.headline), headlineStyle, AppTheme::txtPrimary, QStringLiteral("dSlotsHeadline"));
    if (wide()) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(headline, 1);
        if (hasMeta)
            line->addWidget(meta, 0, Qt::AlignTop);
        else
            delete meta;
        column->addLayout(line);
    } else {
        column->addWidget(headline);
        if (hasMeta) {
            column->addSpacing(4);
            column->addWidget(meta);
        } else {
            delete meta;
        }
    }
    return head;
}

QWidget* ApprovalCardDSlots::Impl::buildSource()
{
    const CardSourceV1& source = *in.card.sourceItem;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("dSlotsSourcePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    QStringList meta;
    if (source.who)
        meta.append(*source.who);
    if (source.at)
        meta.append(QStringLiteral("wrote at ") + approvalClock(*source.at));
    if (!meta.isEmpty())
        column->addWidget(dSlotsText(meta.join(QLatin1Char(' ')), dSlotsSmall(), AppTheme::txtSecondary, QStringLiteral("dSlotsSourceMeta")));
    if (source.excerpt) {
        if (!meta.isEmpty())
            column->addSpacing(6);
        column->addWidget(dSlotsText(*source.excerpt, AppTheme::bodyMedium(), AppTheme::txtBody, QStringLiteral("dSlotsSourceExcerpt")));
    }
    if (source.route) {
        column->addSpacing(8);
        const QString words = !source.count || *source.count <= 1 ? QStringLiteral("Open it ↗")
                                                                   : QStringLiteral("See all %1 messages ↗").arg(*source.count);
        const QString route = *source.route;
        const bool followable = approvalSafeRoute(route).has_value();
        auto* link = dSlotsLink(words, QStringLiteral("dSlotsSourceLink"), followable ? std::function<void()>([this, route] { follow(route); }) : std::function<void()>());
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    auto* framed = new DSlotsBox(AppTheme::bgSecondary, OrloRadius::kSm);
    framed->setObjectName(QStringLiteral("dSlotsSource"));
    auto* frame = new QVBoxLayout(framed);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(panel);
    return framed;
}

QWidget* ApprovalCardDSlots::Impl::buildEnvelope()
{
    const QList<CardFieldV1> fields = envelope();
    if (fields.isEmpty() && !in.card.envelopeLine)
        return nullptr;
    QString line;
    if (in.card.envelopeLine) {
        line = *in.card.envelopeLine;
    } else {
        QStringList parts;
        for (const CardFieldV1& field : fields)
            parts.append(field.label + QLatin1Char(' ') + field.display);
        line = parts.join(QStringLiteral(" · "));
    }
    QVBoxLayout* column = nullptr;
    QWidget* block = dSlotsColumn(&column);
    if (fields.isEmpty()) {
        column->addWidget(dSlotsText(line, dSlotsSmall(), AppTheme::txtSecondary, QStringLiteral("dSlotsEnvelopeLine")));
        return block;
    }
    auto* toggle = new DSlotsFoldToggle(line, envelopeOpen, false, true, [this] {
        envelopeOpen = !envelopeOpen;
        flipped = QStringLiteral("envelope");
        QTimer::singleShot(0, q, [this] { refresh(); });
    }, flipped == QLatin1String("envelope"));
    toggle->setObjectName(QStringLiteral("dSlotsEnvelopeToggle"));
    column->addWidget(toggle);
    if (envelopeOpen) {
        column->addSpacing(8);
        if (QWidget* editors = CardEditorHooks::buildCardFields(CardFieldsBlockInputs { editable(), fields, fieldChange(), edits() }))
            column->addWidget(editors);
    }
    return block;
}

QWidget* ApprovalCardDSlots::Impl::buildNotices()
{
    if (in.notices.isEmpty())
        return nullptr;
    QVBoxLayout* column = nullptr;
    QWidget* block = dSlotsColumn(&column, 12);
    for (QWidget* notice : in.notices)
        if (notice)
            column->addWidget(notice);
    return block;
}

QWidget* ApprovalCardDSlots::Impl::buildMedia()
{
    // No artifact id is known for a card's media: the tiles open their address in the browser.
    QList<OutcomeMedia> media;
    for (const CardV1::Media& medium : in.card.media)
        media.append(OutcomeMedia { medium.url, medium.kind, medium.alt, std::nullopt });
    auto* strip = new OutcomeMediaStrip(media, 0);
    strip->setObjectName(QStringLiteral("dSlotsMedia"));
    return strip;
}

QWidget* ApprovalCardDSlots::Impl::buildBody()
{
    bodyStatus = nullptr;
    QWidget* core = kind() == QLatin1String("media") && !in.card.media.isEmpty() ? nullptr : buildBodyCore(true);
    if (in.card.media.isEmpty())
        return core;
    QVBoxLayout* column = nullptr;
    QWidget* block = dSlotsColumn(&column);
    column->addWidget(buildMedia());
    if (kind() == QLatin1String("media")) {
        const std::optional<CardFieldV1> body = bodyField();
        const QString display = body ? body->display.trimmed() : QString();
        if (!display.isEmpty()) {
            column->addSpacing(12);
            column->addWidget(dSlotsText(display, AppTheme::bodyMedium().withHeight(1.5), AppTheme::txtSecondary, QStringLiteral("dSlotsMediaCaption")));
        }
    } else if (core) {
        column->addSpacing(16);
        column->addWidget(core);
    }
    return block;
}

QWidget* ApprovalCardDSlots::Impl::buildBodyCore(bool withPick)
{
    const std::optional<CardV1::TemplatePick> pick = withPick ? in.card.templatePick : std::nullopt;
    const QString id = rowIdText();
    const std::optional<CardFieldV1> body = bodyField();
    const TextStyle letter = dSlotsLetter(wide());
    if (pick && !id.isEmpty()) {
        QVBoxLayout* column = nullptr;
        QWidget* block = dSlotsColumn(&column);
        if (pick->proposal && !pick->name) {
            QWidget* plain = buildBodyCore(false);
            if (plain && edits().contains(QLatin1String(template_pick::kTemplateKey))) {
                auto* faded = new QGraphicsOpacityEffect(plain);
                faded->setOpacity(0.4);
                plain->setGraphicsEffect(faded);
                plain->setAttribute(Qt::WA_TransparentForMouseEvents);
                plain->setEnabled(false);
                column->addWidget(plain);
                column->addSpacing(8);
                column->addWidget(dSlotsLink(QStringLiteral("Send my words instead"), QStringLiteral("dSlotsOwnWords"),
                                             busy() ? std::function<void()>() : std::function<void()>([this] { QTimer::singleShot(0, q, [this] {
                                                 const EditsMap map = edits();
                                                 for (auto it = map.cbegin(); it != map.cend(); ++it)
                                                     if (it.key() == QLatin1String(template_pick::kTemplateKey) || template_pick::isSlotKey(it.key()))
                                                         state()->removeCardEdit(it.key());
                                                 changedLater();
                                             }); }), {}, 13),
                                  0, Qt::AlignLeft);
            } else if (plain) {
                column->addWidget(plain);
            }
        } else if (!pick->name && body && !body->display.trimmed().isEmpty()) {
            column->addWidget(dSlotsText(body->display.trimmed(), AppTheme::bodyMedium().withHeight(1.5), AppTheme::txtSecondary,
                                         QStringLiteral("dSlotsTemplateDraft")));
        }
        if (column->count() == 0) {
            delete block;
            return nullptr;
        }
        return block;
    }

    const QString k = kind();
    if (k == QLatin1String("template") && in.card.blanks)
        return buildTemplateText();
    if (k == QLatin1String("change") && !in.card.changes.isEmpty())
        return buildChanges();
    if (!body)
        return nullptr;
    if (k == QLatin1String("long")) {
        auto* letterText = dSlotsText(shown(*body), letter, AppTheme::txtPrimary, QStringLiteral("dSlotsLetter"));
        if (in.host.fullLetter)
            return letterText;
        QVBoxLayout* column = nullptr;
        QWidget* block = dSlotsColumn(&column);
        auto* clip = new DSlotsFadeClip(letterText, kDSlotsLongClip, AppTheme::bgCard);
        clip->setObjectName(QStringLiteral("dSlotsLongClip"));
        column->addWidget(clip);
        if (!id.isEmpty()) {
            column->addSpacing(8);
            column->addWidget(dSlotsLink(QStringLiteral("Read all on its page ↗"), QStringLiteral("dSlotsReadAll"), [this, id] {
                if (const std::optional<QString> route = dSlotsIdRoute(QStringLiteral("/pending-action/"), id))
                    push(*route);
            }), 0, Qt::AlignLeft);
        }
        return block;
    }
    if (k == QLatin1String("answers") || k == QLatin1String("door")) {
        const QString text = (body->value ? *body->value : body->display).trimmed();
        return text.isEmpty() ? nullptr : dSlotsText(text, letter, AppTheme::txtPrimary, QStringLiteral("dSlotsLetter"));
    }
    if (k == QLatin1String("prepare")) {
        const QString text = body->display.isEmpty() ? QStringLiteral("Orlo will prepare this when you press the button below.") : body->display;
        return dSlotsText(text, letter, AppTheme::txtSecondary, QStringLiteral("dSlotsPrepare"));
    }
    if (k == QLatin1String("items") && body->kind == CardFieldKind::choice && body->multiple && !body->options.isEmpty())
        return buildTicks(*body);
    if (k == QLatin1String("media")) {
        const QString text = body->display.trimmed();
        return text.isEmpty() ? nullptr : dSlotsText(text, letter, AppTheme::txtSecondary, QStringLiteral("dSlotsMediaCaption"));
    }
    if (k == QLatin1String("words") || k == QLatin1String("limited"))
        return buildEditableBody(*body);
    return CardEditorHooks::buildCardFields(CardFieldsBlockInputs { editable(), { *body }, fieldChange(), edits() });
}

QWidget* ApprovalCardDSlots::Impl::buildChanges()
{
    QVBoxLayout* column = nullptr;
    QWidget* block = dSlotsColumn(&column, 6);
    block->setObjectName(QStringLiteral("dSlotsChanges"));
    TextStyle to = dSlotsLetter(wide()).withWeight(600);
    to.height = std::nullopt;
    for (const CardV1::Change& change : in.card.changes) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QString lead = change.label + QStringLiteral("  ");
        if (change.from && !change.from->isEmpty())
            lead += *change.from + QStringLiteral("  →  ");
        auto* leadLabel = dSlotsText(lead, AppTheme::bodyMedium(), AppTheme::txtSecondary);
        leadLabel->setWordWrap(false);
        row->addWidget(leadLabel, 0, Qt::AlignBaseline);
        auto* toLabel = dSlotsText(change.to, to, AppTheme::txtPrimary);
        toLabel->setObjectName(QStringLiteral("dSlotsChangeTo"));
        row->addWidget(toLabel, 1, Qt::AlignBaseline);
        column->addWidget(line);
    }
    return block;
}

QWidget* ApprovalCardDSlots::Impl::buildTemplateText()
{
    const CardBlanksV1& blanks = *in.card.blanks;
    QHash<qint64, CardBlanksV1::Value> byPosition;
    for (const CardBlanksV1::Value& value : blanks.values)
        if (!byPosition.contains(value.position))
            byPosition.insert(value.position, value);
    QHash<QString, CardFieldV1> byKey;
    for (const CardFieldV1& field : in.card.fields)
        byKey.insert(field.key, field);

    auto* paragraph = new QWidget;
    paragraph->setObjectName(QStringLiteral("dSlotsTemplateText"));
    auto* flow = new ElegantWrapLayout(paragraph, 0, 2);
    flow->setCentredLines(false);
    flow->setBottomAligned(true);
    const TextStyle letter = dSlotsLetter(wide());
    const auto addText = [&](const QString& text) {
        // One label per word so that the paragraph wraps between words; the space stays with the word.
        static const QRegularExpression words(QStringLiteral("\\S*\\s*"));
        for (auto it = words.globalMatch(text); it.hasNext();) {
            const QString word = it.next().captured(0);
            if (word.isEmpty())
                continue;
            auto* label = dSlotsText(word, letter, AppTheme::txtPrimary);
            label->setWordWrap(false);
            flow->addWidget(label);
        }
    };
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(\\d+)\\}\\}"));
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(blanks.text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        addText(blanks.text.mid(last, match.capturedStart() - last));
        last = match.capturedEnd();
        const qint64 position = match.captured(1).toLongLong();
        if (!byPosition.contains(position)) {
            addText(match.captured(0));
            continue;
        }
        const CardBlanksV1::Value blank = byPosition.value(position);
        const auto field = byKey.constFind(blank.key);
        if (field == byKey.constEnd() || field->readOnly || !editable()) {
            auto* fixed = dSlotsText(field == byKey.constEnd() ? blank.value : shown(*field), letter.withWeight(600), AppTheme::txtPrimary,
                                     QStringLiteral("blank-") + blank.key);
            fixed->setWordWrap(false);
            flow->addWidget(fixed);
            continue;
        }
        const CardFieldV1 target = *field;
        ElegantTextFieldParams params;
        params.initialValue = shown(target);
        params.hint = blank.label;
        params.dense = true;
        if (target.maxLength)
            params.inputFormatters.append([limit = *target.maxLength](const TextEditingValue&, const TextEditingValue& next) {
                TextEditingValue kept = next;
                kept.text = dSlotsCapped(next.text, limit);
                kept.selectionStart = std::min<int>(kept.selectionStart, int(kept.text.size()));
                kept.selectionEnd = std::min<int>(kept.selectionEnd, int(kept.text.size()));
                return kept;
            });
        params.restyle = [letter](ElegantTextFieldLook& look, bool focused, bool, const QWidget* context) {
            QColor line = AppTheme::accent();
            if (!focused)
                line.setAlphaF(0.6);
            look.textStyle = letter.withWeight(600).withHeight(1.0).withColor(AppTheme::txtPrimary(context));
            look.fill = std::nullopt;
            look.showsCounter = false;
            look.underline = true;
            look.borderColor = line;
            look.borderWidth = focused ? 1.5 : 1.0;
            look.padding = QMargins(2, 0, 2, 2);
        };
        auto* input = new ElegantTextField(params);
        // As wide as its content needs, between 40 and 260.
        const QFontMetricsF metrics(letter.withWeight(600).font());
        const QString hint = blank.label;
        const auto fit = [input, metrics, hint](const QString& text) {
            const qreal need = metrics.horizontalAdvance(text.isEmpty() ? hint : text) + 12;
            input->setFixedWidth(int(std::clamp<qreal>(need, 40, 260)));
        };
        fit(shown(target));
        input->setParams([&] {
            ElegantTextFieldParams next = input->params();
            next.onChanged = [this, target, fit](const QString& text) {
                fit(text);
                writeEdit(target.key, target.required && text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text));
            };
            return next;
        }());
        input->setObjectName(QStringLiteral("blank-") + target.key + QLatin1Char('-') + target.value.value_or(QString()));
        flow->addWidget(input);
    }
    addText(blanks.text.mid(last));
    return paragraph;
}

QWidget* ApprovalCardDSlots::Impl::buildTicks(const CardFieldV1& field)
{
    const EditsMap map = edits();
    const QStringList ticked = map.contains(field.key) ? card_edits::decodeList(map.value(field.key).value_or(QString())) : field.values;
    int count = 0;
    for (const CardOptionV1& option : field.options)
        if (ticked.contains(option.value))
            ++count;
    QVBoxLayout* column = nullptr;
    QWidget* block = dSlotsColumn(&column);
    block->setObjectName(QStringLiteral("dSlotsTicks"));
    column->addWidget(dSlotsText(QStringLiteral("%1 · %2 of %3 ticked").arg(field.label).arg(count).arg(field.options.size()),
                                 dSlotsSmall(), AppTheme::txtSecondary, QStringLiteral("dSlotsTicksHeader")));
    column->addSpacing(4);
    const bool canToggle = editable() && !field.readOnly && !busy();
    for (int i = 0; i < field.options.size(); ++i) {
        const CardOptionV1& option = field.options.at(i);
        if (i > 0)
            column->addWidget(new ElegantRidge(44));
        ElegantRadioRowParams params;
        params.label = option.label;
        params.checkbox = true;
        params.selected = ticked.contains(option.value);
        if (option.hint && !option.hint->trimmed().isEmpty())
            params.description = *option.hint;
        params.enabled = canToggle;
        const QString value = option.value;
        params.onTap = [this, field, value, i] { QTimer::singleShot(0, q, [this, field, value, i] {
            const EditsMap now = edits();
            const QStringList was = now.contains(field.key) ? card_edits::decodeList(now.value(field.key).value_or(QString())) : field.values;
            QStringList next;
            for (const CardOptionV1& candidate : field.options) {
                const bool on = candidate.value == value ? !was.contains(value) : was.contains(candidate.value);
                if (on)
                    next.append(candidate.value);
            }
            for (const QString& old : was) {
                const bool known = std::any_of(field.options.cbegin(), field.options.cend(), [&old](const CardOptionV1& o) { return o.value == old; });
                if (!known && !next.contains(old))
                    next.append(old);
            }
            const bool backToServer = next.size() == field.values.size()
                && std::all_of(next.cbegin(), next.cend(), [&field](const QString& v) { return field.values.contains(v); });
            if (backToServer) {
                removeEdit(field.key);
            } else if (next.isEmpty() && field.required) {
                writeEdit(field.key, std::nullopt);
            } else {
                QJsonArray list;
                for (const QString& v : next)
                    list.append(v);
                writeEdit(field.key, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
            }
            // Keep the keyboard on the same row once it is rebuilt.
            QTimer::singleShot(0, q, [this, i] {
                if (QWidget* row = q->findChild<QWidget*>(QStringLiteral("dSlotsTick-%1").arg(i)))
                    row->setFocus(Qt::OtherFocusReason);
            });
        }); };
        auto* row = new ElegantRadioRow(params);
        row->setObjectName(QStringLiteral("dSlotsTick-%1").arg(i));
        column->addWidget(row);
    }
    return block;
}

QWidget* ApprovalCardDSlots::Impl::buildEditableBody(const CardFieldV1& field)
{
    QVBoxLayout* column = nullptr;
    QWidget* block = dSlotsColumn(&column);
    block->setObjectName(QStringLiteral("dSlotsEditableBody"));
    const TextStyle letter = dSlotsLetter(wide());
    if (editing) {
        ElegantTextFieldParams params;
        params.controller = bodyText;
        params.focusNode = bodyFocus;
        params.maxLines = std::nullopt;
        params.minLines = 3;
        params.dense = true;
        params.enabled = editable();
        params.keyboardType = ElegantKeyboardType::multiline;
        if (field.maxLength)
            params.inputFormatters.append([limit = *field.maxLength](const TextEditingValue&, const TextEditingValue& next) {
                TextEditingValue kept = next;
                kept.text = dSlotsCapped(next.text, limit);
                kept.selectionStart = std::min<int>(kept.selectionStart, int(kept.text.size()));
                kept.selectionEnd = std::min<int>(kept.selectionEnd, int(kept.text.size()));
                return kept;
            });
        params.restyle = [letter](ElegantTextFieldLook& look, bool focused, bool, const QWidget* context) {
            look.textStyle = letter.withColor(AppTheme::txtPrimary(context));
            look.fill = AppTheme::bgCard(context);
            look.borderColor = AppTheme::accent();
            look.borderWidth = focused ? 1.2 : 1.0;
            look.padding = QMargins(12, 12, 12, 12);
        };
        params.onChanged = [this, field](const QString& text) {
            writeEdit(field.key, field.required && text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text));
            refreshBodyStatus();
        };
        bodyEditor = new ElegantTextField(params);
        bodyEditor->setObjectName(QStringLiteral("dSlotsBodyEditor"));
        column->addWidget(bodyEditor);
    } else {
        auto* words = dSlotsText(shown(field), letter, AppTheme::txtPrimary, QStringLiteral("dSlotsBodyText"));
        words->setTextInteractionFlags(Qt::NoTextInteraction);
        if (field.readOnly) {
            column->addWidget(words);
        } else {
            TextActionButtonParams params;
            params.padding = QMargins(0, 0, 0, 0);
            if (editable())
                params.onPressed = [this] { QTimer::singleShot(0, q, [this] { startEdit(); }); };
            auto* tap = new TextActionButton(params);
            tap->setObjectName(QStringLiteral("dSlotsBodyTap"));
            tap->setAccessibleName(QStringLiteral("Change the draft"));
            tap->setCursor(Qt::IBeamCursor);
            tap->setChild(words);
            tap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            column->addWidget(tap);
        }
    }
    column->addSpacing(8);
    auto* status = new QWidget;
    status->setObjectName(QStringLiteral("dSlotsBodyStatus"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(0);
    column->addWidget(status);
    bodyStatus = status;
    return block;
}

void ApprovalCardDSlots::Impl::refreshBodyStatus()
{
    if (!bodyStatus)
        return;
    const std::optional<CardFieldV1> maybeField = bodyField();
    if (!maybeField)
        return;
    const CardFieldV1 field = *maybeField;
    auto* row = static_cast<QHBoxLayout*>(bodyStatus->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const EditsMap map = edits();
    const auto undo = [this, field]() -> QWidget* {
        return dSlotsLink(QStringLiteral("Undo"), QStringLiteral("dSlotsUndo"),
                          editable() ? std::function<void()>([this, field] { QTimer::singleShot(0, q, [this, field] { removeEdit(field.key); }); })
                                     : std::function<void()>(), {}, 13);
    };
    if (editing) {
        row->addWidget(dSlotsText(QStringLiteral("Changing it · what you write here is what goes out"), dSlotsSmall(), AppTheme::txtSecondary,
                                  QStringLiteral("dSlotsStatusLine")));
        row->addSpacing(8);
        TextActionButtonParams params;
        params.padding = QMargins(4, 2, 4, 2);
        params.onPressed = [this] { QTimer::singleShot(0, q, [this] { endEdit(); }); };
        auto* done = new TextActionButton(params);
        done->setObjectName(QStringLiteral("dSlotsDone"));
        done->setAccessibleName(QStringLiteral("Done"));
        done->setChild(dSlotsText(QStringLiteral("Done"), dSlotsSmall().withWeight(600), AppTheme::txtPrimary));
        row->addWidget(done);
        if (kind() == QLatin1String("limited") && field.maxLength) {
            const qint64 limit = *field.maxLength;
            const int count = ElegantTextField::characterCount(bodyText->text());
            const DSlotsColor color = count > limit ? DSlotsColor([](const QWidget*) { return kDSlotsOverLimit; })
                : count > limit - 20                 ? DSlotsColor(AppTheme::warningClr)
                                                     : DSlotsColor(AppTheme::txtSecondary);
            row->addSpacing(12);
            row->addWidget(dSlotsText(QStringLiteral("%1 / %2").arg(count).arg(limit), dSlotsSmall().withWeight(600), color,
                                      QStringLiteral("dSlotsCounter")));
        }
        row->addStretch(1);
    } else if (map.contains(field.key) && !map.value(field.key).has_value()) {
        row->addWidget(dSlotsText(QStringLiteral("Write something before sending · "), dSlotsSmall(), AppTheme::warningClr,
                                  QStringLiteral("dSlotsStatusLine")));
        row->addWidget(undo());
        row->addStretch(1);
    } else if (changed(field)) {
        row->addWidget(dSlotsText(QStringLiteral("You changed this · "), dSlotsSmall(), AppTheme::txtSecondary, QStringLiteral("dSlotsStatusLine")));
        row->addWidget(undo());
        row->addStretch(1);
    } else if (in.host.open && !ApprovalEditHint::done() && !field.readOnly) {
        auto* pencil = new ThemedLabel(QString(QChar(char16_t(0xE1F9))), [](const QWidget*) {
            TextStyle glyph;
            glyph.family = AppFonts::iconFamily();
            glyph.size = 13;
            return glyph;
        }, AppTheme::txtSecondary);
        row->addWidget(pencil);
        row->addSpacing(6);
        row->addWidget(dSlotsText(QStringLiteral("Tap the words to change them"), dSlotsSmall(), AppTheme::txtSecondary,
                                  QStringLiteral("dSlotsStatusLine")));
        row->addStretch(1);
    }
    for (QLabel* label : bodyStatus->findChildren<QLabel*>())
        label->setWordWrap(false);
    bodyStatus->setVisible(row->count() > 0);
}

void ApprovalCardDSlots::Impl::startEdit()
{
    const std::optional<CardFieldV1> field = bodyField();
    if (!field || field->readOnly || busy() || !editable() || editing)
        return;
    bodyText->setText(shown(*field));
    editing = true;
    refresh();
    QTimer::singleShot(0, q, [this] {
        if (editing)
            bodyFocus->requestFocus();
    });
}

void ApprovalCardDSlots::Impl::endEdit()
{
    if (!editing)
        return;
    editing = false;
    bodyFocus->unfocus();
    refresh();
}

void ApprovalCardDSlots::Impl::syncPicker()
{
    const std::optional<CardV1::TemplatePick> pick = in.card.templatePick;
    const QString id = rowIdText();
    Section& section = sections[Picker];
    if (!pick || id.isEmpty()) {
        if (picker)
            delete picker;
        section.box->setVisible(false);
        return;
    }
    TemplatePickerInputs inputs;
    inputs.pendingActionId = id;
    inputs.pick = pick;
    if (!pick->proposal || pick->name) {
        if (in.card.blanks) {
            QList<CardBlanksV1::Value> values = in.card.blanks->values;
            std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
            for (const CardBlanksV1::Value& value : values)
                inputs.heldValues.append(value.value);
        }
    }
    inputs.state = state();
    inputs.onChanged = [this] { changedLater(); };
    inputs.bodyStyle = dSlotsLetter(wide());
    inputs.enabled = editable() && !busy();
    if (!picker) {
        picker = new TemplatePicker(std::move(inputs));
        section.layout->addWidget(picker);
    } else {
        picker->setInputs(std::move(inputs));
    }
    section.box->setVisible(picker->phase() != TemplatePicker::Phase::hidden);
}

QWidget* ApprovalCardDSlots::Impl::buildWorkings()
{
    const CardWorkingsV1& workings = *in.card.workings;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("dSlotsWorkingsPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rule = new DSlotsBox(AppTheme::dividerClr, 0);
    rule->setObjectName(QStringLiteral("dSlotsHairline"));
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addSpacing(12);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, kDSlotsWorkingsLabel);
    grid->setColumnStretch(1, 1);
    int rowIndex = 0;
    const auto addRow = [&](const QString& label, QWidget* value) {
        auto* name = dSlotsText(label, dSlotsSmall(), AppTheme::txtTertiary);
        name->setFixedWidth(kDSlotsWorkingsLabel);
        grid->addWidget(name, rowIndex, 0, Qt::AlignTop);
        grid->addWidget(value, rowIndex, 1);
        ++rowIndex;
    };
    const auto links = [this](const QList<CardLinkV1>& list, const QString& prefix) {
        auto* box = new QWidget;
        auto* flow = new ElegantWrapLayout(box, 8, 4);
        flow->setCentredLines(false);
        for (const CardLinkV1& link : list) {
            const std::optional<QString> route = dSlotsIdRoute(prefix, link.id);
            flow->addWidget(dSlotsLink(link.label, QStringLiteral("dSlotsWorkingsLink"),
                                       route ? std::function<void()>([this, r = *route] { push(r); }) : std::function<void()>(), {}, 13));
        }
        return box;
    };
    if (workings.why && !workings.why->isEmpty())
        addRow(QStringLiteral("Why"), dSlotsText(*workings.why, AppTheme::bodyMedium().withHeight(1.55), AppTheme::txtSecondary, QStringLiteral("dSlotsWorkingsWhy")));
    if (!workings.decisions.isEmpty())
        addRow(workings.decisions.size() == 1 ? QStringLiteral("Decision") : QStringLiteral("Decisions"), links(workings.decisions, QStringLiteral("/decisions/")));
    if (!workings.voice.isEmpty())
        addRow(QStringLiteral("Voice"), links(workings.voice, QStringLiteral("/profile/playbooks/")));
    if (!workings.read.isEmpty())
        addRow(QStringLiteral("Read"), dSlotsText(workings.read.join(QStringLiteral(", ")), AppTheme::bodyMedium(), AppTheme::txtSecondary));
    column->addLayout(grid);
    return panel;
}

QWidget* ApprovalCardDSlots::Impl::buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (in.card.workings) {
        auto* toggle = new DSlotsFoldToggle(QStringLiteral("How I worked"), *workingsOpen, false, false, [this] {
            workingsOpen = !*workingsOpen;
            flipped = QStringLiteral("workings");
            QTimer::singleShot(0, q, [this] { refresh(); });
        }, flipped == QLatin1String("workings"));
        toggle->setObjectName(QStringLiteral("dSlotsWorkingsToggle"));
        row->addWidget(toggle, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    if (in.decisionArea)
        row->addWidget(in.decisionArea, 0, Qt::AlignVCenter);
    if (!in.card.workings && !in.decisionArea) {
        delete footer;
        return nullptr;
    }
    return footer;
}
