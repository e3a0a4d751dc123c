#include "widgets/proposals/project_proposal_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"
#include "widgets/proposals/proposal_shared_views.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QPainter>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace project_proposal {

namespace {

std::optional<QString> textOf(const QJsonObject& map, const char* key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

QList<MemberLink> memberLinks(const QJsonObject& blueprint)
{
    QList<MemberLink> links;
    for (const QJsonValue& value : blueprint.value(QStringLiteral("initialMemberLinks")).toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject map = value.toObject();
        const auto kind = textOf(map, "memberKind");
        const auto id = textOf(map, "memberId");
        const auto name = textOf(map, "memberName");
        if (!kind || !id || !name)
            continue;
        links.append({ *kind, *id, *name, textOf(map, "role") });
    }
    return links;
}

QString memberKindLabel(const QString& kind)
{
    if (kind == QLatin1String("note"))
        return QStringLiteral("Note");
    if (kind == QLatin1String("routine"))
        return QStringLiteral("Scheduled check-in");
    if (kind == QLatin1String("sequence"))
        return QStringLiteral("Follow-up plan");
    if (kind == QLatin1String("subject"))
        return QStringLiteral("Tracked topic");
    if (kind == QLatin1String("task"))
        return QStringLiteral("Task");
    return kind;
}

QChar memberKindGlyph(const QString& kind)
{
    if (kind == QLatin1String("note") || kind == QLatin1String("routine") || kind == QLatin1String("sequence")
        || kind == QLatin1String("task"))
        return AppIcons::forActionIconKey(kind);
    if (kind == QLatin1String("subject"))
        return QChar(0xE1A4); // users
    return QChar(0xE102);     // link
}

QStringList ambiguityQuestions(const QJsonArray& ambiguities)
{
    QStringList questions;
    for (const QJsonValue& value : ambiguities) {
        const QJsonObject map = value.toObject();
        if (!value.isObject() || !map.value(QStringLiteral("field")).isString() || !map.value(QStringLiteral("question")).isString())
            continue;
        questions.append(map.value(QStringLiteral("question")).toString());
    }
    return questions;
}

QString formatTargetDate(const QString& text)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid()) {
        // A date-time: the date as written, before any zone.
        const QDateTime when = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (when.isValid())
            date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    }
    if (!date.isValid())
        return text;
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(QLatin1String(months[date.month() - 1])).arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace project_proposal

namespace {

// One starting member: its kind's icon, its name and the kind's label.
class ProjectMemberChip : public QWidget {
public:
    explicit ProjectMemberChip(const project_proposal::MemberLink& link)
        : glyph_(project_proposal::memberKindGlyph(link.memberKind))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(OrloSpacing::kSm + 14 + OrloSpacing::kXs, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs);
        line->setSpacing(OrloSpacing::kXs);
        auto* name = new ThemedLabel(link.memberName, [](const QWidget*) { return AppTheme::bodySmall(); },
                                     [](const QWidget* context) { return AppTheme::txtPrimary(context); });
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name);
        auto* kind = new ThemedLabel(project_proposal::memberKindLabel(link.memberKind), [](const QWidget*) { return AppTheme::bodySmall().withSize(11); },
                                     [](const QWidget* context) { return AppTheme::txtTertiary(context); });
        kind->setTextFormat(Qt::PlainText);
        line->addWidget(kind);
        setAccessibleName(link.memberName + QStringLiteral(", ") + project_proposal::memberKindLabel(link.memberKind));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::inkTint(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
        AppIcons::paintGlyph(painter, QRectF(OrloSpacing::kSm, (height() - 14) / 2.0, 14, 14), glyph_, 13, AppTheme::txtSecondary(this));
    }

private:
    QChar glyph_;
};

} // namespace

ProjectProposalCard::ProjectProposalCard(ProjectProposalItem item, QString heading, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , heading_(std::move(heading))
    , name_(new TextEditingController(item_.name(), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("projectProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

ProjectProposalCard::~ProjectProposalCard() = default;

QWidget* ProjectProposalCard::forItem(const ProjectProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<ProjectProposalCard>())
            return live;
    auto* card = new ProjectProposalCard(item, heading);
    if (key)
        key->attach(card);
    return card;
}

QString ProjectProposalCard::nameText() const
{
    return name_->text();
}

void ProjectProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void ProjectProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<ProjectProposalCard> self(this);
    InteractiveProposalCardParams params;
    params.heading = heading_;
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("projectEditToggle"));
    const QString name = name_->text().trimmed();
    if (!editing_ && !name.isEmpty())
        params.heroTitle = name;
    if (editing_)
        params.heardText = item_.reasoning;

    if (editing_) {
        TextEditingController* controller = name_;
        params.fields.append({ QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("What to call this project."),
                               [controller](QWidget*) -> QWidget* {
                                   ProposalTextFieldParams field;
                                   field.controller = controller;
                                   field.hint = QStringLiteral("e.g. \"Q3 website refresh\"");
                                   QWidget* input = proposal_controls::textField(field);
                                   input->setObjectName(QStringLiteral("projectNameField"));
                                   return input;
                               } });
    }
    const auto brief = item_.brief();
    if (brief && !brief->trimmed().isEmpty())
        params.fields.append({ QStringLiteral("brief"), QStringLiteral("What it is"), std::nullopt,
                               [text = *brief](QWidget*) { return proposal_controls::supportingValue(text, false); } });
    const QJsonValue target = item_.blueprint.value(QStringLiteral("targetDate"));
    if (target.isString() && !target.toString().trimmed().isEmpty())
        params.fields.append({ QStringLiteral("targetDate"), QStringLiteral("Target date"), std::nullopt,
                               [text = project_proposal::formatTargetDate(target.toString())](QWidget*) {
                                   return proposal_controls::readOnlyValue(text);
                               } });
    const QList<project_proposal::MemberLink> links = project_proposal::memberLinks(item_.blueprint);
    if (!links.isEmpty())
        params.fields.append({ QStringLiteral("members"), QStringLiteral("Starting with"), std::nullopt, [links](QWidget*) -> QWidget* {
                                  QList<QWidget*> chips;
                                  for (int i = 0; i < links.size(); ++i) {
                                      auto* chip = new ProjectMemberChip(links.at(i));
                                      chip->setObjectName(QStringLiteral("projectMemberChip_%1").arg(i));
                                      chips.append(chip);
                                  }
                                  return proposal_shared_views::wrapRow(chips, 6);
                              } });
    params.footer = proposal_shared_views::clarifyBlock(project_proposal::ambiguityQuestions(item_.ambiguities), "projectClarify");

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
