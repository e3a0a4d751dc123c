#include "widgets/chat/screen_snapshot_accordion.h"

#include "models/bound_artifact.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "utils/json_writer.h"
#include "utils/operator_zone.h"
#include "widgets/chat/context_accordion_parts.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr char16_t kSnapshotGlyph = 0xE11D; // a screen
constexpr int kSnapshotSectionGap = OrloSpacing::kSm;
constexpr int kSnapshotBulletGap = OrloSpacing::kXs;
constexpr int kSnapshotDotSize = 4;

const QHash<QString, QString>& snapshotSourceLabels()
{
    static const QHash<QString, QString> labels {
        { "dashboard", "dashboard snapshot" },
        { "page", "the page you were on" },
        { "tasks.list", "tasks snapshot" },
        { "goals.list", "goals snapshot" },
        { "decisions.list", "decisions snapshot" },
        { "subjects.list", "subjects snapshot" },
        { "input_streams.list", "sources snapshot" },
        { "inputStreams.list", "sources snapshot" },
        { "notes.list", "notes snapshot" },
        { "messaging.list", "messaging snapshot" },
        { "updates.list", "updates snapshot" },
        { "reviews.list", "reviews snapshot" },
        { "ads.list", "ads snapshot" },
        { "mentions.list", "mentions snapshot" },
        { "strategies.list", "strategies snapshot" },
        { "reports.list", "reports snapshot" },
        { "calendar.events", "calendar snapshot" },
        { "analytics.dashboard", "analytics snapshot" },
        { "audit.dashboard", "audit snapshot" },
        { "tasks.detail", "this task" },
        { "goals.detail", "this goal" },
        { "subjects.detail", "this subject" },
        { "decisions.detail", "this decision" },
        { "notes.detail", "this note" },
        { "strategies.detail", "this strategy" },
        { "reports.detail", "this report" },
        { "reviews.detail", "this review" },
        { "updates.detail", "this update" },
        { "digests.detail", "this digest" },
        { "contacts.detail", "this contact" },
        { "contact_lists.detail", "this contact list" },
        { "audit.detail", "this audit" },
        { "competitors.detail", "this competitor" },
        { "tracked_pages.detail", "this tracked page" },
        { "pending_actions.detail", "this approval" },
        { "broadcasts.detail", "this broadcast" },
        { "team.detail", "this team member" },
        { "restaurant_floor.detail", "this floor zone" },
        { "retail_floor.detail", "this floor zone" },
    };
    return labels;
}

// The text of a plain envelope value: strings as they are, numbers in JSON's layout.
QString snapshotValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return QString::fromUtf8(json::formatNumber(value.toDouble()));
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();
    }
}

// A small round dot and a wrapping text.
class SnapshotBullet : public QWidget {
public:
    explicit SnapshotBullet(const QString& text, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        dot_ = new QWidget;
        dot_->setFixedSize(kSnapshotDotSize + 2, 18);
        dot_->installEventFilter(this);
        label_ = new ContextText(text, AppTheme::bodyMedium().withSize(12.5).withHeight(1.35),
            [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        row->addWidget(dot_, 0, Qt::AlignTop);
        row->addWidget(label_, 1);
    }
    QString text() const { return label_->text(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dot_ && event->type() == QEvent::Paint) {
            QPainter p(dot_);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::txtSecondary(dot_));
            const QFontMetricsF fm(label_->font());
            const qreal centre = fm.ascent() - fm.capHeight() / 2.0 + 1;
            p.drawEllipse(QPointF(dot_->width() / 2.0, centre), kSnapshotDotSize / 2.0, kSnapshotDotSize / 2.0);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* dot_;
    ContextText* label_;
};

// "Show N more" / "Hide N more" with a chevron facing the other way while more are shown.
class SnapshotMoreToggle : public PressableWidget {
public:
    SnapshotMoreToggle(int hidden, bool shown, std::function<void()> onToggle, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , onToggle_(std::move(onToggle))
    {
        setObjectName(QStringLiteral("snapshotMoreToggle"));
        setCursor(Qt::PointingHandCursor);
        const QString text = (shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + QString::number(hidden)
            + QStringLiteral(" more");
        setAccessibleName(text);
        setText(text);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, OrloSpacing::kXs, 2);
        row->setSpacing(OrloSpacing::kXs);
        row->addWidget(new ContextText(text, AppTheme::bodyMedium().withSize(12).withWeight(500),
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        row->addWidget(new ContextChevron(shown, 14, ContextAccordionHeader::kChevronMs,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void trigger() override
    {
        auto toggle = onToggle_;
        if (toggle)
            toggle();
    }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            paintPressWash(p, OrloRadius::kXs);
        }
        PressableWidget::paintEvent(event);
    }
    qreal focusRingRadius() const override { return OrloRadius::kXs; }

private:
    std::function<void()> onToggle_;
};

QWidget* snapshotLayoutHolder(QLayout* layout)
{
    auto* holder = new QWidget;
    holder->setLayout(layout);
    return holder;
}

} // namespace

namespace ScreenSnapshotText {

QString sourceLabel(const QString& source)
{
    const auto& table = snapshotSourceLabels();
    if (const auto it = table.constFind(source); it != table.constEnd())
        return it.value();
    QString text = source;
    if (text.endsWith(QLatin1String(".detail"))) {
        text.chop(7);
        if (text.endsWith(QLatin1Char('s')))
            text.chop(1);
        text.replace(QLatin1Char('_'), QLatin1Char(' '));
        return QStringLiteral("this ") + text;
    }
    for (const QLatin1String ending : { QLatin1String(".list"), QLatin1String(".dashboard"), QLatin1String(".events") }) {
        if (text.endsWith(ending)) {
            text.chop(ending.size());
            break;
        }
    }
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text + QStringLiteral(" snapshot");
}

QString originLabel(const ScreenSnapshot& snapshot)
{
    if (snapshot.page) {
        const QString title = snapshot.page->title.trimmed();
        if (!title.isEmpty())
            return title;
    }
    return sourceLabel(snapshot.source);
}

QString formatTimestamp(const QString& capturedAt, OperatorZone& zone)
{
    if (capturedAt.isEmpty())
        return QStringLiteral("just now");
    const std::optional<QDateTime> instant = BoundArtifact::parseTime(capturedAt);
    if (!instant)
        return capturedAt;
    const QDateTime local = zone.local(*instant);
    const QDateTime now = zone.now();
    const QString clock = local.toString(QStringLiteral("HH:mm"));
    if (local.date() == now.date())
        return QStringLiteral("today, ") + clock;
    if (local.date() == now.addSecs(-24 * 60 * 60).date())
        return QStringLiteral("yesterday, ") + clock;
    static const std::array<const char*, 12> months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
        "Oct", "Nov", "Dec" };
    return QStringLiteral("%1 %2 %3")
        .arg(local.date().day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months.at(local.date().month() - 1)), clock);
}

QStringList previewItemTitles(const QJsonObject& envelope)
{
    QStringList titles;
    const QJsonValue rows = envelope.value(QStringLiteral("previewItems"));
    if (rows.isArray()) {
        for (const QJsonValue& row : rows.toArray()) {
            if (!row.isObject())
                continue;
            // Only the texts matter here: a row reads when its title is text (an envelope may come from a
            // module whose rows carry no ids).
            const QJsonObject object = row.toObject();
            const QJsonValue titleValue = object.value(QStringLiteral("title"));
            const QJsonValue subtitleValue = object.value(QStringLiteral("subtitle"));
            if (!titleValue.isString() || !(subtitleValue.isString() || subtitleValue.isUndefined() || subtitleValue.isNull()))
                continue;
            const QString title = titleValue.toString().trimmed();
            if (title.isEmpty())
                continue;
            const QString subtitle = subtitleValue.toString().trimmed();
            titles.append(subtitle.isEmpty() ? title : title + QStringLiteral(" \u2014 ") + subtitle);
        }
        if (!titles.isEmpty())
            return titles;
    }
    for (auto it = envelope.constBegin(); it != envelope.constEnd(); ++it) {
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("previewItems"))
            continue;
        const QJsonValue value = it.value();
        if (value.isNull() || value.isUndefined() || value.isArray() || value.isObject())
            continue;
        const QString text = snapshotValueText(value);
        if (text.trimmed().isEmpty())
            continue;
        titles.append(titles.isEmpty() ? text : it.key() + QStringLiteral(": ") + text);
    }
    return titles;
}

QString startedFrom(const ScreenSnapshot& snapshot, OperatorZone& zone)
{
    return QStringLiteral("Started from ") + originLabel(snapshot) + QStringLiteral(" at ")
        + formatTimestamp(snapshot.capturedAt, zone);
}

QString itemCount(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

} // namespace ScreenSnapshotText

ScreenSnapshotModuleSection::ScreenSnapshotModuleSection(ScreenSnapshotModule module, QWidget* parent)
    : QWidget(parent)
    , module_(std::move(module))
    , candidates_(ScreenSnapshotText::previewItemTitles(module_.envelope))
{
    setObjectName(QStringLiteral("snapshotModuleSection"));
    new QVBoxLayout(this);
    rebuild();
}

void ScreenSnapshotModuleSection::toggleMore()
{
    moreShown_ = !moreShown_;
    // The toggle that was pressed goes away with the rebuild: hand the keyboard focus to its successor.
    const bool hadFocus = toggle_ && toggle_->hasFocus();
    rebuild();
    if (hadFocus && toggle_)
        toggle_->setFocus(Qt::TabFocusReason);
}

QStringList ScreenSnapshotModuleSection::bulletTexts() const
{
    QStringList texts;
    if (module_.summary && !module_.summary->trimmed().isEmpty())
        texts.append(*module_.summary);
    texts.append(candidates_.mid(0, kShownCandidates));
    if (moreShown_)
        texts.append(candidates_.mid(kShownCandidates));
    return texts;
}

void ScreenSnapshotModuleSection::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The toggle being pressed is among them: delete after its handler has returned.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    toggle_ = nullptr;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSnapshotBulletGap);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    auto* title = new ContextText(module_.title, AppTheme::bodyMedium().withSize(13).withWeight(700),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setWordWrap(false);
    auto* count = new ContextText(QStringLiteral("  \u00B7  ") + ScreenSnapshotText::itemCount(module_.itemCount),
        AppTheme::bodyMedium().withSize(12), [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    count->setWordWrap(false);
    titleRow->addWidget(title, 0, Qt::AlignBaseline);
    titleRow->addWidget(count, 1, Qt::AlignBaseline);
    column->addWidget(snapshotLayoutHolder(titleRow));

    const bool hasSummary = module_.summary && !module_.summary->trimmed().isEmpty();
    if (hasSummary)
        column->addWidget(new SnapshotBullet(*module_.summary));
    for (const QString& text : candidates_.mid(0, kShownCandidates))
        column->addWidget(new SnapshotBullet(text));
    const qsizetype hidden = candidates_.size() - kShownCandidates;
    if (hidden > 0) {
        toggle_ = new SnapshotMoreToggle(int(hidden), moreShown_, [this] { toggleMore(); });
        column->addWidget(toggle_, 0, Qt::AlignLeft);
        if (moreShown_) {
            for (const QString& text : candidates_.mid(kShownCandidates))
                column->addWidget(new SnapshotBullet(text));
        }
    }
}

ScreenSnapshotAccordion::ScreenSnapshotAccordion(ScreenSnapshot snapshot, QWidget* parent, OperatorZone* zone)
    : QWidget(parent)
    , snapshot_(std::move(snapshot))
    , zone_(zone ? zone : &OperatorZone::instance())
{
    setObjectName(QStringLiteral("screenSnapshotAccordion"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kSm);
    outer->setSpacing(0);
    rebuild();
    // The capture time is told in the operator zone: tell it again when the zone changes.
    connect(zone_, &ChangeNotifier::changed, this, [this] {
        if (header_)
            header_->textLabel()->setText(startedFromText());
        else if (auto* line = findChild<ContextText*>(QStringLiteral("snapshotPageLineText")))
            line->setText(startedFromText());
    });
}

bool ScreenSnapshotAccordion::isPageLineOnly() const
{
    return snapshot_.modules.isEmpty() && snapshot_.page.has_value();
}

QString ScreenSnapshotAccordion::startedFromText() const
{
    return ScreenSnapshotText::startedFrom(snapshot_, *zone_);
}

QList<ScreenSnapshotModuleSection*> ScreenSnapshotAccordion::sections() const
{
    return findChildren<ScreenSnapshotModuleSection*>();
}

void ScreenSnapshotAccordion::toggle()
{
    if (!header_)
        return;
    expanded_ = !expanded_;
    header_->setOpen(expanded_);
    body_->setVisible(expanded_);
}

void ScreenSnapshotAccordion::rebuild()
{
    QLayout* outer = layout();
    if (isPageLineOnly()) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("snapshotPageLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        row->addWidget(new ContextGlyph(QChar(kSnapshotGlyph), 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
            0, Qt::AlignVCenter);
        auto* text = new ContextText(startedFromText(), AppTheme::bodyMedium().withSize(12.5),
            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        text->setObjectName(QStringLiteral("snapshotPageLineText"));
        row->addWidget(text, 1, Qt::AlignVCenter);
        outer->addWidget(line);
        content_ = line;
        return;
    }

    ElegantCardParams params;
    params.padding = QMargins();
    auto* card = new ElegantCard(params);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new ContextAccordionHeader(QChar(kSnapshotGlyph), 16, startedFromText(),
        AppTheme::bodyMedium().withSize(13).withWeight(500), [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        [this] { toggle(); });
    header_->setObjectName(QStringLiteral("snapshotHeader"));
    column->addWidget(header_);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("snapshotBody"));
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(new ElegantDivider);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kMd);
    innerColumn->setSpacing(kSnapshotSectionGap);
    if (snapshot_.modules.isEmpty()) {
        auto* empty = new ContextText(QStringLiteral("No widgets were on screen when this conversation started."),
            AppTheme::bodyMedium().withSize(12.5), [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        empty->setObjectName(QStringLiteral("snapshotEmptyText"));
        innerColumn->addWidget(empty);
    } else {
        for (const ScreenSnapshotModule& module : snapshot_.modules)
            innerColumn->addWidget(new ScreenSnapshotModuleSection(module));
    }
    bodyColumn->addWidget(inner);
    column->addWidget(body_);
    body_->setVisible(expanded_);
    header_->setOpen(expanded_, false);
    card->setChild(content);
    outer->addWidget(card);
    content_ = card;
}
