#include "widgets/proposals/image_proposal_views.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_radio_row.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/router.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kImageViewsFactLabelWidth = 96;
// Text under a radio row's title starts where the title does.
constexpr int kImageViewsRowIndent = 36;

ThemedLabel* imageViewsText(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, const QString& name)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString imageViewsCapitalised(const QString& value)
{
    if (value.isEmpty())
        return value;
    return value.left(1).toUpper() + value.mid(1);
}

QWidget* imageViewsIndented(QWidget* child, int indent)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    layout->addWidget(child);
    return holder;
}

QWidget* imageViewsSection(const QString& identity, const QString& header, QWidget* body, image_proposal_views::SectionMemory* memory)
{
    ElegantAccordionParams params;
    params.initiallyExpanded = memory && memory->open.contains(identity);
    params.headerPadding = QMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    params.bodyPadding = QMargins(OrloSpacing::kMd, 0, OrloSpacing::kMd, OrloSpacing::kSm);
    if (memory)
        params.onToggle = [memory, identity](bool open) {
            if (open)
                memory->open.insert(identity);
            else
                memory->open.remove(identity);
        };
    auto* label = imageViewsText(header, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(500); },
                                 [](const QWidget* context) { return AppTheme::txtSecondary(context); }, QStringLiteral("sectionHeader"));
    auto* section = new ElegantAccordion(label, body, params);
    section->setObjectName(QStringLiteral("section_") + identity);
    if (params.initiallyExpanded)
        section->finishAnimation();
    return section;
}

QWidget* imageViewsConceptOption(const ImageConceptOptionV1& idea, bool selected, std::function<void()> onTap,
                                 image_proposal_views::SectionMemory* memory)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("concept_") + idea.conceptId);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    ElegantRadioRowParams row;
    row.label = idea.title;
    row.selected = selected;
    row.enabled = bool(onTap);
    row.onTap = std::move(onTap);
    auto* radio = new ElegantRadioRow(row);
    radio->setObjectName(QStringLiteral("conceptRow"));
    layout->addWidget(radio);
    const QString reason = idea.unavailableReason.value_or(QString());
    if (!row.enabled && !reason.isEmpty()) {
        auto* line = imageViewsText(reason, [](const QWidget*) { return AppTheme::bodySmall(); },
                                    [](const QWidget* context) { return AppTheme::txtTertiary(context); }, QStringLiteral("conceptReason"));
        // Italic through the text itself: the label's font follows its style token on every theme change.
        line->setTextFormat(Qt::RichText);
        line->setText(QStringLiteral("<i>") + reason.toHtmlEscaped() + QStringLiteral("</i>"));
        line->setAccessibleName(reason);
        layout->addWidget(imageViewsIndented(line, kImageViewsRowIndent));
    }
    if (!idea.conceptText.isEmpty())
        layout->addWidget(imageViewsIndented(
            imageViewsText(idea.conceptText, [](const QWidget*) { return AppTheme::bodySmall(); },
                           [](const QWidget* context) { return AppTheme::txtSecondary(context); }, QStringLiteral("conceptLine")),
            kImageViewsRowIndent));
    if (selected) {
        auto* more = new QWidget;
        auto* moreLayout = new QVBoxLayout(more);
        moreLayout->setContentsMargins(kImageViewsRowIndent, 0, 0, 0);
        moreLayout->setSpacing(OrloSpacing::kXs);
        if (!idea.visualDirection.isEmpty())
            moreLayout->addWidget(imageViewsText(idea.visualDirection, [](const QWidget*) { return AppTheme::bodySmall(); },
                                                 [](const QWidget* context) { return AppTheme::txtPrimary(context); },
                                                 QStringLiteral("conceptDirection")));
        if (!idea.expandedPrompt.isEmpty())
            moreLayout->addWidget(imageViewsSection(
                QStringLiteral("full-brief-") + idea.conceptId, QStringLiteral("Show the full brief"),
                imageViewsText(idea.expandedPrompt, [](const QWidget*) { return AppTheme::bodySmall(); },
                               [](const QWidget* context) { return AppTheme::txtSecondary(context); }, QStringLiteral("conceptPrompt")),
                memory));
        if (moreLayout->count() > 0)
            layout->addWidget(more);
        else
            delete more;
    }
    return box;
}

// The tinted box of the poster's notes.
class ImageViewsNotesBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::inkTint(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    }
};

} // namespace

namespace image_proposal_views {

std::optional<ImageConceptOptionV1> shownConcept(const QList<ImageConceptOptionV1>& concepts, const std::optional<QString>& selectedId)
{
    if (concepts.isEmpty())
        return std::nullopt;
    if (selectedId)
        for (const ImageConceptOptionV1& idea : concepts)
            if (idea.conceptId == *selectedId)
                return idea;
    return concepts.first();
}

QList<ImageConceptOptionV1> otherConcepts(const QList<ImageConceptOptionV1>& concepts, const QString& shownId)
{
    QList<ImageConceptOptionV1> out;
    for (const ImageConceptOptionV1& idea : concepts)
        if (idea.conceptId != shownId)
            out.append(idea);
    return out;
}

QString otherIdeasHeader(int count)
{
    return count == 1 ? QStringLiteral("One other idea") : QStringLiteral("Other ideas (%1)").arg(count);
}

QString posterLabel(const QHash<QString, QString>& table, const QString& value)
{
    const auto it = table.constFind(value);
    if (it != table.constEnd())
        return it.value();
    return imageViewsCapitalised(value);
}

QString posterFamilyLabel(const QString& family)
{
    static const QHash<QString, QString> table { { "greeting", "Greeting" }, { "notice", "Notice" },     { "story-card", "Story card" },
                                                 { "announcement", "Announcement" }, { "offer", "Offer" }, { "free", "Custom layout" } };
    return posterLabel(table, family);
}

QString posterCompositionLabel(const QString& composition)
{
    static const QHash<QString, QString> table { { "hero", "One big picture" },      { "backdrop", "Words over the picture" },
                                                 { "photo-led", "Photo first" },     { "stat-led", "Number first" },
                                                 { "quote-led", "Quote first" },     { "list-led", "A list" },
                                                 { "headline-led", "Headline first" }, { "product-right", "Product on the right" },
                                                 { "ticket-stub", "Like a ticket" } };
    return posterLabel(table, composition);
}

QString posterMoodLabel(const QString& mood)
{
    return imageViewsCapitalised(mood);
}

QString factLabel(const QString& kind)
{
    static const QHash<QString, QString> table { { "date", "Date" },   { "time", "Time" }, { "amount", "Amount" },   { "count", "Number" },
                                                 { "phone", "Phone" }, { "proper-noun", "Name" }, { "list", "List" } };
    return posterLabel(table, kind);
}

bool mentionsBrandKitSetup(const QString& reason)
{
    const QString lower = reason.toLower();
    return lower.contains(QLatin1String("brand kit")) && lower.contains(QLatin1String("set up"));
}

QWidget* conceptList(const QList<ImageConceptOptionV1>& concepts, const std::optional<QString>& selectedId,
                     std::function<void(const ImageConceptOptionV1&)> onPick, SectionMemory* memory)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("conceptList"));
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    const std::optional<ImageConceptOptionV1> shown = shownConcept(concepts, selectedId);
    if (!shown)
        return list;
    layout->addWidget(imageViewsConceptOption(*shown, true, [] { }, memory));
    const QList<ImageConceptOptionV1> others = otherConcepts(concepts, shown->conceptId);
    if (others.isEmpty())
        return list;
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(OrloSpacing::kSm);
    for (const ImageConceptOptionV1& idea : others) {
        std::function<void()> tap;
        if (idea.feasible && onPick)
            tap = [onPick, idea] { onPick(idea); };
        bodyLayout->addWidget(imageViewsConceptOption(idea, false, std::move(tap), memory));
    }
    QWidget* section = imageViewsSection(QStringLiteral("other-ideas-") + shown->conceptId, otherIdeasHeader(int(others.size())), body, memory);
    section->setObjectName(QStringLiteral("otherIdeas"));
    layout->addWidget(section);
    return list;
}

QWidget* posterPlanBlock(const PosterProposalV1& poster)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("posterPlan"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    auto* tags = new QWidget;
    auto* tagRow = new QHBoxLayout(tags);
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagRow->setSpacing(OrloSpacing::kXs);
    for (const QString& text : { posterFamilyLabel(poster.family), posterCompositionLabel(poster.composition), posterMoodLabel(poster.mood) }) {
        auto* tag = new ElegantTagChip(text);
        tag->setObjectName(QStringLiteral("posterTag"));
        tagRow->addWidget(tag);
    }
    tagRow->addStretch(1);
    layout->addWidget(tags);
    const QString why = poster.why.trimmed();
    if (!why.isEmpty())
        layout->addWidget(imageViewsText(why, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                         [](const QWidget* context) { return AppTheme::txtSecondary(context); }, QStringLiteral("posterWhy")));
    return block;
}

QWidget* factRows(const QList<PosterFact>& facts)
{
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("factRows"));
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kXs);
    for (const PosterFact& fact : facts) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(OrloSpacing::kSm);
        auto* label = imageViewsText(factLabel(fact.kind), [](const QWidget*) { return AppTheme::bodySmall(); },
                                     [](const QWidget* context) { return AppTheme::txtTertiary(context); }, QStringLiteral("factLabel"));
        label->setFixedWidth(kImageViewsFactLabelWidth);
        line->addWidget(label, 0, Qt::AlignTop);
        line->addWidget(imageViewsText(fact.value, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                       [](const QWidget* context) { return AppTheme::txtPrimary(context); }, QStringLiteral("factValue")),
                        1);
        layout->addWidget(row);
    }
    return rows;
}

QWidget* posterNotes(const QStringList& notes)
{
    auto* box = new ImageViewsNotesBox;
    box->setObjectName(QStringLiteral("posterNotes"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    layout->setSpacing(OrloSpacing::kXs);
    layout->addWidget(imageViewsText(QStringLiteral("A few things to know"), [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                     [](const QWidget* context) { return AppTheme::txtPrimary(context); }, QStringLiteral("notesHeading")));
    for (const QString& note : notes)
        layout->addWidget(imageViewsText(note, [](const QWidget*) { return AppTheme::bodySmall(); },
                                         [](const QWidget* context) { return AppTheme::txtSecondary(context); }, QStringLiteral("posterNote")));
    return box;
}

QWidget* brandReasonBanner(const QString& reason)
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("brandReason"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(new ElegantBanner(reason, ElegantBannerTone::info));
    if (mentionsBrandKitSetup(reason)) {
        const QString text = QStringLiteral("Set one up under Profile → Brand Kit and future images can use it.");
        auto* link = new TextActionButton({ .padding = QMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs) });
        const QPointer<TextActionButton> guard(link);
        link->setParams({ .onPressed =
                              [guard] {
                                  if (!guard)
                                      return;
                                  if (Router* router = Router::of(guard))
                                      ErrorHooks::guardDetached([](QPointer<Router> r) -> QCoro::Task<> {
                                          if (r)
                                              co_await r->push(QString::fromLatin1("/profile/brand-kit"));
                                      }(router));
                              },
                          .padding = QMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs) });
        link->setObjectName(QStringLiteral("brandKitLink"));
        auto* label = imageViewsText(text, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                     [](const QWidget* context) { return AppTheme::actionTextClr(context); }, QStringLiteral("brandKitLinkText"));
        // Underlined through the text itself: the label's font follows its style token on every theme change.
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<u>") + text.toHtmlEscaped() + QStringLiteral("</u>"));
        label->setAccessibleName(text);
        // One line: the quiet button sizes itself to its child's one-line hint.
        label->setWordWrap(false);
        link->setChild(label);
        link->setAccessibleName(text);
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    return column;
}

} // namespace image_proposal_views
