#include "widgets/proposals/document_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "utils/json_writer.h"
#include "widgets/chat/chat_markdown.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The segmented control of a quality or register table; no segment is selected for a value outside it.
QWidget* documentChoiceSegments(const QList<DocumentWritingChoice>& choices, const QString& current, const char* name,
                                std::function<void(const QString&)> choose)
{
    ElegantSegmentedControlParams params;
    for (const DocumentWritingChoice& choice : choices)
        params.options.append({ choice.wire, choice.label });
    params.value = current;
    params.onChanged = [choose = std::move(choose)](const QVariant& value) { choose(value.toString()); };
    auto* control = new ElegantSegmentedControl(std::move(params));
    control->setObjectName(QLatin1String(name));
    return control;
}

std::optional<QString> documentChoiceHint(const QList<DocumentWritingChoice>& choices, const QString& current)
{
    if (const auto choice = DocumentProposalPayloadV1::choiceOf(choices, current))
        return choice->description;
    return std::nullopt;
}

} // namespace

DocumentProposalCard::DocumentProposalCard(DocumentProposalPayloadV1 payload, const ProposalCardKeyPtr& key, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , edited_(payload_)
    , titleController_(new TextEditingController(payload_.title, this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("documentProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (key)
        key->attach(this);
    rebuild();
}

DocumentProposalCard::~DocumentProposalCard() = default;

QString DocumentProposalCard::headingFor(const QString& documentKind)
{
    return QStringLiteral("Here's the %1 I'd write").arg(documentKind);
}

DocumentProposalPayloadV1 DocumentProposalCard::composeEdited() const
{
    const QString typed = titleController_->text().trimmed();
    return edited_.copyWith(typed.isEmpty() ? edited_.title : typed);
}

QJsonObject DocumentProposalCard::editedJson() const
{
    return QJsonDocument::fromJson(composeEdited().toJson().toJson()).object();
}

void DocumentProposalCard::chooseQuality(const QString& quality)
{
    edited_ = edited_.copyWith(std::nullopt, quality);
    rebuild();
}

void DocumentProposalCard::chooseRegister(const QString& writingRegister)
{
    edited_ = edited_.copyWith(std::nullopt, std::nullopt, writingRegister);
    rebuild();
}

void DocumentProposalCard::chooseLength(int words)
{
    edited_ = edited_.copyWith(std::nullopt, std::nullopt, std::nullopt, words);
    rebuild();
}

void DocumentProposalCard::rebuild()
{
    // A choice is made inside the old frame's controls: it goes once the event that made it is over.
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<DocumentProposalCard> self(this);
    const QString markdown = edited_.summary.isEmpty() ? edited_.brief : edited_.summary;

    InteractiveProposalCardParams params;
    params.heading = headingFor(payload_.documentKind);
    params.heroTitle = edited_.title;
    params.fields.append({ QStringLiteral("brief"), QStringLiteral("What it covers"),
                           QString::fromUtf8("My reading of what you asked for. Nothing has been written yet \u2014 if this is off, decline and tell me."),
                           [markdown](QWidget* context) -> QWidget* {
                               Q_UNUSED(context);
                               UnifiedMarkdownWidget* view = chatMarkdownView(markdown);
                               view->setObjectName(QStringLiteral("documentBrief"));
                               return view;
                           } });
    params.fields.append({ QStringLiteral("title"), QStringLiteral("Title"), std::nullopt, [this](QWidget*) -> QWidget* {
                              ProposalTextFieldParams field;
                              field.controller = titleController_;
                              field.maxLines = 1;
                              QWidget* input = proposal_controls::textField(field);
                              input->setObjectName(QStringLiteral("documentTitleField"));
                              return input;
                          } });
    params.fields.append({ QStringLiteral("quality"), QStringLiteral("Quality"),
                           documentChoiceHint(DocumentProposalPayloadV1::qualities(), edited_.quality), [this, self](QWidget*) {
                               return documentChoiceSegments(DocumentProposalPayloadV1::qualities(), edited_.quality, "documentQuality",
                                                             [self](const QString& value) {
                                                                 if (self)
                                                                     self->chooseQuality(value);
                                                             });
                           } });
    params.fields.append({ QStringLiteral("register"), QStringLiteral("Writing"),
                           documentChoiceHint(DocumentProposalPayloadV1::registers(), edited_.writingRegister), [this, self](QWidget*) {
                               return documentChoiceSegments(DocumentProposalPayloadV1::registers(), edited_.writingRegister,
                                                             "documentRegister", [self](const QString& value) {
                                                                 if (self)
                                                                     self->chooseRegister(value);
                                                             });
                           } });
    params.fields.append({ QStringLiteral("targetWords"), QStringLiteral("Length"),
                           DocumentProposalPayloadV1::lengthHint(edited_.targetWords, edited_.documentKind), [this, self](QWidget*) -> QWidget* {
                               const QList<int> lengths = DocumentProposalPayloadV1::lengthOptions(edited_.targetWords);
                               const auto choose = [self](int words) {
                                   if (self)
                                       self->chooseLength(words);
                               };
                               if (lengths.size() > DocumentProposalPayloadV1::standardLengths().size()) {
                                   ElegantSelectParams<int> select;
                                   for (int words : lengths)
                                       select.options.append({ words, QStringLiteral("%1 words").arg(words) });
                                   select.value = edited_.targetWords;
                                   select.onChanged = choose;
                                   auto* control = new ElegantSelect<int>(std::move(select));
                                   control->setObjectName(QStringLiteral("documentLengthSelect"));
                                   return control;
                               }
                               ElegantSegmentedControlParams segments;
                               for (int words : lengths)
                                   segments.options.append({ words, QString::number(words) });
                               segments.value = edited_.targetWords;
                               segments.onChanged = [choose](const QVariant& value) { choose(value.toInt()); };
                               auto* control = new ElegantSegmentedControl(std::move(segments));
                               control->setObjectName(QStringLiteral("documentLengthSegments"));
                               return control;
                           } });
    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
