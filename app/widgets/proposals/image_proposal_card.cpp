#include "widgets/proposals/image_proposal_card.h"
#include "widgets/proposals/proposal_redraw_focus.h"
#include "widgets/proposals/image_proposal_cards_install.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widgets/proposals/effort_picker.h"
#include "widgets/proposals/poster_frame_row.h"
#include "widgets/proposals/poster_picture_row.h"
#include "widgets/proposals/proposal_field_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

ThemedLabel* imageCardText(const QString& text, ThemedLabel::ColorToken color, const QString& name)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, std::move(color));
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString imageCardShapeLabel(const QString& shape)
{
    if (shape == QLatin1String("square"))
        return QStringLiteral("Square");
    if (shape == QLatin1String("wide"))
        return QStringLiteral("Wide");
    if (shape == QLatin1String("tall"))
        return QStringLiteral("Tall");
    return shape;
}

ElegantSegmentedControl* imageCardSegments(const QList<std::pair<QString, QString>>& segments, const QString& value,
                                           std::function<void(const QString&)> onChanged, const QString& name)
{
    ElegantSegmentedControlParams params;
    for (const auto& [id, label] : segments)
        params.options.append(ElegantSegmentedOption { id, label, true });
    params.value = value;
    params.onChanged = [onChanged](const QVariant& picked) { onChanged(picked.toString()); };
    auto* control = new ElegantSegmentedControl(params);
    control->setObjectName(name);
    return control;
}

ElegantSwitch* imageCardSwitch(const QString& label, bool value, bool enabled, std::function<void(bool)> onChanged, const QString& name)
{
    auto* toggle = new ElegantSwitch({ .value = value, .onChanged = std::move(onChanged), .label = label, .enabled = enabled });
    toggle->setObjectName(name);
    return toggle;
}

} // namespace

ImageProposalCard::ImageProposalCard(ImageProposalPayloadV1 payload, QString heading, const ProposalCardKeyPtr& key, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , heading_(std::move(heading))
{
    setObjectName(QStringLiteral("imageProposalCard"));
    if (key)
        key->attach(this);
    ImageProposalPayloadV1 seeded = payload_;
    if (!seeded.logoAvailable() && seeded.includeLogo)
        seeded.includeLogo = false;
    if (seeded.poster)
        seeded.effort = EffortPicker::defaultEffort(seeded.effort, seeded.effortOptions);
    edited_ = seeded;

    noteController_ = new TextEditingController(edited_.promptNote, this);
    connect(noteController_, &TextEditingController::changed, this, [this] { edited_.promptNote = noteController_->text(); });
    syncCopyControllers();

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    redraw();
}

ImageProposalCard::~ImageProposalCard() = default;

QString ImageProposalCard::copySlotLabel(const PosterCopySlot& slot)
{
    const QString role = slot.role.trimmed();
    if (role.isEmpty())
        return slot.id;
    static const QRegularExpression separators(QStringLiteral("[_-]+"));
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    QString label = role;
    label.replace(separators, QStringLiteral(" "));
    label.replace(camel, QStringLiteral("\\1 \\2"));
    if (label.isEmpty())
        return label;
    return label.left(1).toUpper() + label.mid(1).toLower();
}

QString ImageProposalCard::designerHint(const PosterProposalV1& poster)
{
    if (!poster.designer)
        return {};
    const std::optional<PosterDesignerOption> picked = poster.designer->pickedOption();
    if (!picked)
        return {};
    QStringList parts;
    QString note = picked->note.trimmed();
    if (!note.isEmpty()) {
        if (!note.endsWith(QLatin1Char('.')))
            note += QLatin1Char('.');
        parts.append(note);
    }
    std::optional<int> credits;
    if (!picked->setCreditsOwnPicture && !picked->setCreditsPainted)
        credits = picked->setCredits;
    else
        credits = poster.photoOverrideArtifactId ? picked->setCreditsOwnPicture : picked->setCreditsPainted;
    if (credits)
        parts.append(QStringLiteral("About %1 credits for this poster.").arg(*credits));
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> ImageProposalCard::aspectHint(const QString& aspectRatio)
{
    if (aspectRatio == QLatin1String("square"))
        return QStringLiteral("A feed post.");
    if (aspectRatio == QLatin1String("wide"))
        return QStringLiteral("A website header, a slide, a banner.");
    if (aspectRatio == QLatin1String("tall"))
        return QStringLiteral("A story or reel frame.");
    return std::nullopt;
}

std::optional<QString> ImageProposalCard::pictureWhy() const
{
    const std::optional<QString> now = edited_.poster ? edited_.poster->photoOverrideArtifactId : std::nullopt;
    const std::optional<QString> proposed = payload_.poster ? payload_.poster->photoOverrideArtifactId : std::nullopt;
    if (now != proposed || !payload_.why)
        return std::nullopt;
    const auto it = payload_.why->constFind(QStringLiteral("photoOverrideArtifactId"));
    if (it == payload_.why->constEnd())
        return std::nullopt;
    return it.value();
}

void ImageProposalCard::replace(ImageProposalPayloadV1 edited)
{
    edited_ = std::move(edited);
    redraw();
}

void ImageProposalCard::setPoster(const PosterProposalV1& poster)
{
    ImageProposalPayloadV1 next = edited_;
    next.poster = poster;
    replace(std::move(next));
}

void ImageProposalCard::pickConcept(const ImageConceptOptionV1& idea)
{
    if (edited_.selectedConceptId && idea.conceptId == *edited_.selectedConceptId)
        return;
    ImageProposalPayloadV1 next = edited_;
    if (next.poster && next.selectedConceptId)
        copyByConcept_.insert(*next.selectedConceptId, next.poster->copySlots);
    next.selectedConceptId = idea.conceptId;
    if (next.poster) {
        const QList<PosterCopySlot> lines = copyByConcept_.value(idea.conceptId, idea.copySlots);
        if (!lines.isEmpty())
            next.poster->copySlots = lines;
    }
    edited_ = std::move(next);
    syncCopyControllers();
    redraw();
}

void ImageProposalCard::syncCopyControllers()
{
    QList<PosterCopySlot> lines;
    if (edited_.poster && !edited_.poster->delivered)
        lines = edited_.poster->copySlots;
    QSet<QString> ids;
    for (const PosterCopySlot& line : lines)
        ids.insert(line.id);
    for (auto it = copyControllers_.begin(); it != copyControllers_.end();) {
        if (!ids.contains(it.key())) {
            it.value()->deleteLater();
            it = copyControllers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const PosterCopySlot& line : lines) {
        TextEditingController* controller = copyControllers_.value(line.id);
        if (!controller) {
            controller = new TextEditingController(line.text, this);
            const QString id = line.id;
            connect(controller, &TextEditingController::changed, this, [this, id, controller] {
                if (!edited_.poster)
                    return;
                for (PosterCopySlot& slot : edited_.poster->copySlots)
                    if (slot.id == id)
                        slot.text = controller->text();
            });
            copyControllers_.insert(line.id, controller);
        } else if (controller->text() != line.text) {
            controller->setText(line.text);
        }
    }
}

QWidget* ImageProposalCard::pictureField()
{
    const PosterProposalV1& poster = *edited_.poster;
    if (poster.pictureChoice) {
        const QPointer<ImageProposalCard> self(this);
        PosterPictureRowParams params { .choice = *poster.pictureChoice,
                                        .whyLine = pictureWhy(),
                                        .pickedId = poster.photoOverrideArtifactId,
                                        .readOnly = poster.delivered,
                                        .onChanged = [self](const std::optional<QString>& id) {
                                            if (!self || !self->edited_.poster)
                                                return;
                                            PosterProposalV1::Changes changes;
                                            if (id)
                                                changes.photoOverrideArtifactId = id;
                                            else
                                                changes.clearPhotoOverride = true;
                                            self->setPoster(self->edited_.poster->copyWith(changes));
                                        } };
        if (pictureRow_)
            pictureRow_->setParams(std::move(params));
        else
            pictureRow_ = new PosterPictureRow(std::move(params), this);
        pictureRow_->show();
        return pictureRow_;
    }
    if (!poster.photoOverrideArtifactId)
        return imageCardText(QStringLiteral("I will make the picture. Attach a photo to your message to use your own instead."),
                             [](const QWidget* context) { return AppTheme::txtSecondary(context); }, QStringLiteral("pictureMadeNew"));
    return imageCardSwitch(QStringLiteral("Use the photo you attached"), true, true,
                           [this](bool on) {
                               if (!on && edited_.poster)
                                   setPoster(edited_.poster->copyWith({ .clearPhotoOverride = true }));
                           },
                           QStringLiteral("useAttachedPhoto"));
}

QList<ProposalFieldSchema> ImageProposalCard::buildSchema()
{
    QList<ProposalFieldSchema> fields;
    const std::optional<PosterProposalV1>& poster = edited_.poster;
    const bool delivered = poster && poster->delivered;

    if (!edited_.concepts.isEmpty() && !delivered)
        fields.append({ QStringLiteral("selectedConceptId"), QStringLiteral("Pick a direction"), std::nullopt, [this](QWidget*) {
                           return image_proposal_views::conceptList(
                               edited_.concepts, edited_.selectedConceptId, [this](const ImageConceptOptionV1& idea) { pickConcept(idea); },
                               &sections_);
                       } });

    if (poster && !delivered && !poster->copySlots.isEmpty())
        fields.append({ QStringLiteral("poster.copySlots"), QStringLiteral("The words"),
                        QStringLiteral("Exactly what gets typeset. Change a line here before I make it."), [this](QWidget*) {
                            auto* column = new QWidget;
                            auto* layout = new QVBoxLayout(column);
                            layout->setContentsMargins(0, 0, 0, 0);
                            layout->setSpacing(OrloSpacing::kSm);
                            for (const PosterCopySlot& slot : edited_.poster->copySlots) {
                                ElegantTextField* field = proposal_controls::textField({ .controller = copyControllers_.value(slot.id),
                                                                                         .hint = QString(),
                                                                                         .maxLines = 3,
                                                                                         .sentenceCapitalisation = true,
                                                                                         .label = copySlotLabel(slot) });
                                field->setObjectName(QStringLiteral("copySlot_") + slot.id);
                                layout->addWidget(field);
                            }
                            return column;
                        } });

    std::optional<QString> noteHint;
    if (!edited_.concepts.isEmpty() && !delivered)
        noteHint = QStringLiteral("A note asks me to rethink the ideas; you get a fresh set to pick from.");
    fields.append({ QStringLiteral("promptNote"), QStringLiteral("Anything to add?"), noteHint, [this](QWidget*) {
                       ElegantTextField* field = proposal_controls::textField({ .controller = noteController_,
                                                                                .hint = QStringLiteral("e.g. warmer colours, add the year"),
                                                                                .maxLines = 4,
                                                                                .sentenceCapitalisation = true });
                       field->setObjectName(QStringLiteral("promptNoteField"));
                       return field;
                   } });

    fields.append({ QStringLiteral("aspectRatio"), QStringLiteral("Shape"), aspectHint(edited_.aspectRatio), [this](QWidget*) {
                       return imageCardSegments({ { "square", "Square" }, { "wide", "Wide" }, { "tall", "Tall" } }, edited_.aspectRatio,
                                                [this](const QString& value) { replace(edited_.copyWith({ .aspectRatio = value })); },
                                                QStringLiteral("aspectRatioControl"));
                   } });

    if (poster && !edited_.effortOptions.isEmpty())
        fields.append({ QStringLiteral("effort"), QStringLiteral("Effort"),
                        delivered ? QStringLiteral("The effort this poster was made at. A touch-up keeps it.")
                                  : QStringLiteral("How much design work goes in. Each row says what it costs."),
                        [this, delivered](QWidget*) -> QWidget* {
                            if (delivered) {
                                QString label = QStringLiteral("Medium effort");
                                for (const EffortOption& option : edited_.effortOptions)
                                    if (edited_.effort && option.id == *edited_.effort) {
                                        label = option.label;
                                        break;
                                    }
                                return imageCardText(label, [](const QWidget* context) { return AppTheme::txtPrimary(context); },
                                                     QStringLiteral("effortText"));
                            }
                            return new EffortPicker(edited_.effortOptions, edited_.effort,
                                                    [this](const QString& id) { replace(edited_.copyWith({ .effort = id })); });
                        } });

    if (poster && poster->designer && edited_.effortOptions.isEmpty()) {
        const QString hint = designerHint(*poster);
        fields.append({ QStringLiteral("poster.designer"), QStringLiteral("Who designs it"),
                        hint.isEmpty() ? std::nullopt : std::optional<QString>(hint), [this](QWidget*) {
                            QList<std::pair<QString, QString>> segments;
                            for (const PosterDesignerOption& option : edited_.poster->designer->options)
                                segments.append({ option.id, option.label });
                            return imageCardSegments(segments, edited_.poster->designer->picked,
                                                     [this](const QString& id) {
                                                         if (edited_.poster)
                                                             setPoster(edited_.poster->copyWith({ .designerPicked = id }));
                                                     },
                                                     QStringLiteral("designerControl"));
                        } });
    }

    if (poster) {
        fields.append({ QStringLiteral("poster"), QStringLiteral("What I will make"), std::nullopt,
                        [this](QWidget*) { return image_proposal_views::posterPlanBlock(*edited_.poster); } });
        if (!poster->facts.isEmpty())
            fields.append({ QStringLiteral("poster.facts"), QStringLiteral("Details I will print"),
                            QStringLiteral("These appear exactly as written. Change your message if one is wrong."),
                            [this](QWidget*) { return image_proposal_views::factRows(edited_.poster->facts); } });
        fields.append({ QStringLiteral("poster.photoOverrideArtifactId"), QStringLiteral("Picture"), std::nullopt,
                        [this](QWidget*) { return pictureField(); } });
        if (poster->frameChoice)
            fields.append({ QStringLiteral("poster.frameOverrideId"), QStringLiteral("Frame"), std::nullopt, [this](QWidget*) {
                               const PosterProposalV1& plan = *edited_.poster;
                               QStringList unframed;
                               for (const QString& shape : plan.frameChoice->unframed)
                                   unframed.append(imageCardShapeLabel(shape));
                               const QPointer<ImageProposalCard> self(this);
                               return new PosterFrameRow({ .options = plan.frameChoice->options,
                                                           .pickedId = plan.frameOverrideId,
                                                           .suggestedId = plan.frameChoice->suggested,
                                                           .readOnly = plan.delivered,
                                                           .onChanged =
                                                               [self](const std::optional<QString>& id) {
                                                                   if (!self || !self->edited_.poster)
                                                                       return;
                                                                   PosterProposalV1::Changes changes;
                                                                   if (id)
                                                                       changes.frameOverrideId = id;
                                                                   else
                                                                       changes.clearFrameOverride = true;
                                                                   self->setPoster(self->edited_.poster->copyWith(changes));
                                                               },
                                                           .unframedShapeLabels = unframed });
                           } });
        if (poster->peopleOnPoster)
            fields.append({ QStringLiteral("poster.peopleOnPoster"), QStringLiteral("People"), std::nullopt, [this](QWidget*) {
                               return imageCardSwitch(QStringLiteral("Include the people from my brand kit"), edited_.poster->peopleOnPoster.value_or(false),
                                                      true, [this](bool on) { setPoster(edited_.poster->copyWith({ .peopleOnPoster = on })); },
                                                      QStringLiteral("peopleSwitch"));
                           } });
        if (poster->followReference)
            fields.append({ QStringLiteral("poster.followReference"), QStringLiteral("Your reference"), poster->referenceSummary,
                            [this](QWidget*) {
                                return imageCardSwitch(QStringLiteral("Follow the layout and mood of my reference"),
                                                       edited_.poster->followReference.value_or(false), true,
                                                       [this](bool on) { setPoster(edited_.poster->copyWith({ .followReference = on })); },
                                                       QStringLiteral("referenceSwitch"));
                            } });
    } else {
        fields.append({ QStringLiteral("useBrandStyle"), QStringLiteral("Colours"), std::nullopt, [this](QWidget*) {
                           return imageCardSwitch(QStringLiteral("Use my brand colours"), edited_.useBrandStyle, true,
                                                  [this](bool on) { replace(edited_.copyWith({ .useBrandStyle = on })); },
                                                  QStringLiteral("brandColoursSwitch"));
                       } });
        const bool logo = edited_.logoAvailable();
        fields.append({ QStringLiteral("includeLogo"), QStringLiteral("Logo"),
                        logo ? std::nullopt : std::optional<QString>(QStringLiteral("No logo on file — the switch stays off until one is set up.")),
                        [this, logo](QWidget*) {
                            auto* column = new QWidget;
                            auto* layout = new QVBoxLayout(column);
                            layout->setContentsMargins(0, 0, 0, 0);
                            layout->setSpacing(OrloSpacing::kSm);
                            layout->addWidget(imageCardSwitch(QStringLiteral("Put my logo on it"), logo && edited_.includeLogo, logo,
                                                              [this](bool on) { replace(edited_.copyWith({ .includeLogo = on })); },
                                                              QStringLiteral("logoSwitch")));
                            if (logo && edited_.includeLogo)
                                layout->addWidget(imageCardSegments({ { "top-left", "Top left" },
                                                                      { "top-right", "Top right" },
                                                                      { "bottom-left", "Bottom left" },
                                                                      { "bottom-right", "Bottom right" } },
                                                                    edited_.logoCorner,
                                                                    [this](const QString& value) { replace(edited_.copyWith({ .logoCorner = value })); },
                                                                    QStringLiteral("logoCornerControl")),
                                                  0, Qt::AlignLeft);
                            return column;
                        } });
    }
    return fields;
}

QWidget* ImageProposalCard::afterFields()
{
    const QString reason = edited_.brandState.reason.value_or(QString());
    const QStringList notes = edited_.poster ? edited_.poster->notes : QStringList();
    if (reason.isEmpty() && notes.isEmpty())
        return nullptr;
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("imageAfterFields"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    if (!reason.isEmpty())
        layout->addWidget(image_proposal_views::brandReasonBanner(reason));
    if (!notes.isEmpty())
        layout->addWidget(image_proposal_views::posterNotes(notes));
    return column;
}

void ImageProposalCard::redraw()
{
    // A control that had the focus gets it back in the new frame, so that a keyboard user carries on where
    // they were.
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    // The picture row outlives the frame; everything else is built afresh.
    if (pictureRow_) {
        pictureRow_->hide();
        pictureRow_->setParent(this);
    }
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    InteractiveProposalCardParams params;
    params.heading = heading_;
    params.heroTitle = edited_.subject;
    params.header = imageCardText(edited_.creativeBrief, [](const QWidget* context) { return AppTheme::txtSecondary(context); },
                                  QStringLiteral("imageBrief"));
    params.fields = buildSchema();
    params.footer = afterFields();
    frame_ = new InteractiveProposalCard(std::move(params));
    layout_->addWidget(frame_);
    if (isVisible())
        frame_->show();
    if (pictureRow_ && !edited_.poster) {
        pictureRow_->deleteLater();
        pictureRow_.clear();
    }
    proposal_redraw_focus::restore(frame_, focusPlace);
    emit redrawn();
}

QString ImagePartsProposalCard::summary(int count)
{
    return QStringLiteral("%1 images, one creative direction.").arg(count);
}

ImagePartsProposalCard::ImagePartsProposalCard(QList<ImageProposalCard*> cards, QWidget* parent)
    : QWidget(parent)
    , cards_(std::move(cards))
{
    setObjectName(QStringLiteral("imagePartsProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(imageCardText(summary(int(cards_.size())), [](const QWidget* context) { return AppTheme::txtSecondary(context); },
                                    QStringLiteral("imagePartsSummary")));
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (int i = 0; i < cards_.size(); ++i) {
        auto* row = new TextActionButton({ .onPressed = [this, i] { select(i); },
                                           .padding = QMargins(OrloSpacing::kSm, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs) });
        row->setObjectName(QStringLiteral("imagePartRow_%1").arg(i));
        const QString text = QStringLiteral("%1. %2").arg(i + 1).arg(cards_.at(i)->payload().subject);
        row->setChild(new ThemedLabel(text, [this, i](const QWidget*) { return AppTheme::bodyMedium().withWeight(i == selected_ ? 700 : 400); },
                                      [](const QWidget* context) { return AppTheme::txtPrimary(context); }));
        row->setAccessibleName(text);
        group->addButton(row);
        layout->addWidget(row, 0, Qt::AlignLeft);
        rows_.append(row);
    }
    stack_ = new QStackedWidget;
    for (ImageProposalCard* card : cards_)
        stack_->addWidget(card);
    layout->addWidget(stack_);
    select(0);
}

void ImagePartsProposalCard::select(int index)
{
    if (cards_.isEmpty())
        return;
    selected_ = std::clamp(index, 0, int(cards_.size()) - 1);
    stack_->setCurrentIndex(selected_);
    refreshRows();
}

void ImagePartsProposalCard::refreshRows()
{
    for (QWidget* row : rows_)
        for (ThemedLabel* label : row->findChildren<ThemedLabel*>())
            label->refresh();
}

namespace image_proposal_cards {

namespace {

QWidget* imageCardsApology()
{
    return proposal_kind_views::apologyParagraph(QStringLiteral("I planned an image but couldn't load its details here. Please try again."));
}

} // namespace

QWidget* imageCard(const QJsonObject& entry, const QString& heading, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<ImageProposalCard>())
            return live;
    const std::optional<ImageProposalPayloadV1> payload = ImageProposalPayloadV1::fromEnvelope(entry);
    if (!payload)
        return imageCardsApology();
    return new ImageProposalCard(*payload, heading, key);
}

QWidget* imagePartsCard(const QList<QJsonObject>& entries, const QList<ProposalCardKeyPtr>& keys)
{
    // Every entry reads before any card is built, so that no card is made for nothing.
    QList<ImageProposalPayloadV1> payloads;
    for (const QJsonObject& entry : entries) {
        const std::optional<ImageProposalPayloadV1> payload = ImageProposalPayloadV1::fromEnvelope(entry);
        if (!payload)
            return imageCardsApology();
        payloads.append(*payload);
    }
    QList<ImageProposalCard*> cards;
    for (qsizetype i = 0; i < payloads.size(); ++i) {
        const ProposalCardKeyPtr key = keys.value(i);
        if (key)
            if (auto* live = key->live<ImageProposalCard>()) {
                cards.append(live);
                continue;
            }
        const std::optional<ImageProposalPayloadV1>& payload = payloads.at(i);
        cards.append(new ImageProposalCard(*payload, QStringLiteral("Image %1 of %2").arg(i + 1).arg(entries.size()), key));
    }
    return new ImagePartsProposalCard(cards);
}

} // namespace image_proposal_cards

void installImageProposalCards()
{
    auto& cards = MediaProposalCards::instance();
    cards.imageCard = [](const ImageProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key) {
        return image_proposal_cards::imageCard(item.payload, heading, key);
    };
    cards.imagePartsCard = [](const QList<ImageProposalItem>& items, const QList<ProposalCardKeyPtr>& keys) {
        QList<QJsonObject> entries;
        for (const ImageProposalItem& item : items)
            entries.append(item.payload);
        return image_proposal_cards::imagePartsCard(entries, keys);
    };
}
