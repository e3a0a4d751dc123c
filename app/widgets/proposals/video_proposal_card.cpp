#include "widgets/proposals/video_proposal_card.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include "models/interrupts/media_proposal_items.h"
#include "shell/artifact_panel_calls.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/poster_frame_row.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/video_proposal_rules.h"
#include "widgets/proposals/voice_sample_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace rules = video_proposal_rules;

namespace {

constexpr int videoCardGap = 8;

QString videoText(const char* text)
{
    return QString::fromUtf8(text);
}

QWidget* videoReadOnlyText(const QString& text, QWidget* parent)
{
    QWidget* value = proposal_controls::readOnlyValue(text);
    value->setParent(parent);
    return value;
}

QString videoRoleBadge(const QString& role)
{
    if (role == QLatin1String("look"))
        return videoText("The look");
    if (role == QLatin1String("footage"))
        return videoText("Footage");
    return videoText("The subject");
}

ElegantSegmentedControl* videoSegmented(const QList<ElegantSegmentedOption>& options, const QString& value,
                                        std::function<void(const QString&)> onChanged, QWidget* parent)
{
    ElegantSegmentedControlParams params;
    params.options = options;
    params.value = value;
    params.onChanged = [onChanged = std::move(onChanged)](const QVariant& chosen) { onChanged(chosen.toString()); };
    return new ElegantSegmentedControl(params, parent);
}

} // namespace

VideoProposalCard::VideoProposalCard(VideoProposalPayloadV1 payload, QString heading, int partIndex, QWidget* parent)
    : QWidget(parent)
    , received_(payload)
    , edited_(std::move(payload))
    , heading_(std::move(heading))
    , partIndex_(partIndex)
    , sample_(new VoiceSampleButton(std::nullopt, QString(), this))
{
    setObjectName(QStringLiteral("videoProposalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    draw();
}

QJsonObject VideoProposalCard::editedJson() const
{
    return edited_.toJsonObject();
}

bool VideoProposalCard::isMultiPart() const
{
    return heading_.startsWith(QStringLiteral("Part "));
}

void VideoProposalCard::apply(VideoProposalPayloadV1 edited)
{
    edited_ = std::move(edited);
    draw();
    emit editedChanged();
}

void VideoProposalCard::edit(const VideoProposalPayloadV1::Changes& changes)
{
    apply(edited_.copyWith(changes));
}

void VideoProposalCard::choosePurpose(const QString& key)
{
    apply(rules::choosePurpose(edited_, key));
}

void VideoProposalCard::setMaterials(const QStringList& tickedIds)
{
    QList<ArtifactPickV1> picks;
    for (const ArtifactPickV1& pick : received_.materials)
        if (tickedIds.contains(pick.artifactId))
            picks.append(pick);
    edit({ .materials = picks });
}

QList<ProposalFieldSchema> VideoProposalCard::fields()
{
    const QPointer<VideoProposalCard> self(this);
    // Controls call back through a guard: a redraw from their own handler replaces them.
    const auto later = [self](auto step) {
        return [self, step](auto&&... args) {
            if (self)
                step(self.data(), args...);
        };
    };
    const bool first = partIndex_ == 0;
    const bool multi = isMultiPart();
    const std::optional<QString> spoken = rules::spokenWords(edited_);
    const VideoProposalPayloadV1& e = edited_;
    QList<ProposalFieldSchema> fields;

    if (e.hasScriptDocument()) {
        fields.append({ QStringLiteral("scriptArtifactId"), videoText("Script"), e.scriptHint,
                        [title = e.scriptTitle, artifact = e.scriptArtifact](QWidget* parent) -> QWidget* {
                            return new VideoScriptRow(title, artifact, parent);
                        } });
    } else {
        if (spoken)
            fields.append({ QStringLiteral("narrationText"), videoText("What it says"), videoText("These exact words will be spoken."),
                            [words = *spoken](QWidget* parent) { return videoReadOnlyText(words, parent); } });
        std::optional<QString> coversHint;
        if (!spoken && e.narration)
            coversHint = videoText("The voice-over is written from this.");
        fields.append({ QStringLiteral("script"), spoken ? videoText("What it shows") : videoText("What it covers"), coversHint,
                        [text = spoken ? e.covers : e.script](QWidget* parent) { return videoReadOnlyText(text, parent); } });
    }

    if (e.purpose && first) {
        const auto choices = rules::purposeChoices(e, multi, received_.purpose);
        const QString hint = rules::purposeHint(e, multi);
        fields.append({ QStringLiteral("purpose"), videoText("What kind of film"), hint.isEmpty() ? std::nullopt : std::optional(hint),
                        [choices, current = *e.purpose, later](QWidget* parent) -> QWidget* {
                            ElegantChoiceChipsParams<QString> params;
                            for (const auto& [key, label] : choices)
                                params.options.append({ .value = key, .label = label });
                            params.value = current;
                            params.placeholder = videoText("Choose");
                            params.searchHint = videoText("Search");
                            params.onChanged = later([](VideoProposalCard* card, const QString& key) { card->choosePurpose(key); });
                            auto* chips = new ElegantChoiceChips<QString>(params, parent);
                            chips->setObjectName(QStringLiteral("videoField_purpose"));
                            return chips;
                        } });
    }

    if (!received_.materials.isEmpty() && first) {
        fields.append({ QStringLiteral("materials"), videoText("Pictures and clips to use"),
                        multi ? videoText("Applies to the whole video. Untick one to leave it out.") : videoText("Untick one to leave it out."),
                        [picks = received_.materials, ticked = e.materials, later](QWidget* parent) -> QWidget* {
                            ElegantImageTileChoiceParams params;
                            for (const ArtifactPickV1& pick : picks) {
                                ElegantImageTile tile;
                                tile.value = pick.artifactId;
                                tile.label = pick.label.isEmpty() ? videoText("Picture") : pick.label;
                                if (pick.thumbnailUrl)
                                    tile.image = QUrl(*pick.thumbnailUrl);
                                tile.badge = videoRoleBadge(pick.role);
                                params.tiles.append(tile);
                            }
                            for (const ArtifactPickV1& pick : ticked)
                                params.selected.append(pick.artifactId);
                            params.multiple = true;
                            params.onChanged = later([](VideoProposalCard* card, const QVariantList& values) {
                                QStringList ids;
                                for (const QVariant& value : values)
                                    ids.append(value.toString());
                                card->setMaterials(ids);
                            });
                            auto* tiles = new ElegantImageTileChoice(params, parent);
                            tiles->setObjectName(QStringLiteral("videoField_materials"));
                            return tiles;
                        } });
    }

    const bool showVoice = e.voiceOptions && !e.voiceOptions->isEmpty() && e.voice && e.narration
                           && e.presenter != QLatin1String("full") && first;
    const AudioVoiceOptionV1* voiceOption = nullptr;
    if (showVoice) {
        for (const AudioVoiceOptionV1& option : *e.voiceOptions)
            if (option.id == *e.voice) {
                voiceOption = &option;
                break;
            }
        QStringList hint;
        if (multi)
            hint << videoText("Applies to the whole video.");
        for (const AudioVoiceOptionV1& option : *e.voiceOptions)
            if (option.id == *e.voice && !option.description.trimmed().isEmpty())
                hint << option.description.trimmed();
        ElegantSelectParams<QString> params;
        for (const AudioVoiceOptionV1& option : *e.voiceOptions)
            params.options.append({ option.id, option.label });
        if (!voiceOption)
            params.options.append({ *e.voice, videoText("The voice chosen for this video") });
        params.value = *e.voice;
        params.onChanged = later([](VideoProposalCard* card, const QString& voice) { card->edit({ .voice = voice }); });
        sample_->setSample(voiceOption ? voiceOption->sampleUrl : std::nullopt, voiceOption ? voiceOption->label : QString());
        fields.append({ QStringLiteral("voice"), videoText("Voice"),
                        hint.isEmpty() ? std::nullopt : std::optional(hint.join(QLatin1Char(' '))),
                        [params, sample = QPointer<VoiceSampleButton>(sample_)](QWidget* parent) -> QWidget* {
                            auto* row = new QWidget(parent);
                            auto* layout = new QHBoxLayout(row);
                            layout->setContentsMargins(0, 0, 0, 0);
                            layout->setSpacing(videoCardGap);
                            auto* select = new ElegantSelect<QString>(params, row);
                            select->setObjectName(QStringLiteral("videoField_voice"));
                            layout->addWidget(select);
                            if (sample)
                                layout->addWidget(sample, 0, Qt::AlignVCenter);
                            layout->addStretch(1);
                            return row;
                        } });
    } else {
        sample_->setSample(std::nullopt, QString());
        sample_->setParent(this);
    }

    if (!e.purpose) {
        fields.append({ QStringLiteral("presenter"), videoText("On screen"), rules::onScreenHint(e),
                        [presenter = e.presenter, later](QWidget* parent) -> QWidget* {
                            auto* control = videoSegmented({ { QStringLiteral("none"), videoText("Animated") },
                                                             { QStringLiteral("full"), videoText("Presenter") } },
                                                           presenter == QLatin1String("full") ? QStringLiteral("full") : QStringLiteral("none"),
                                                           later([](VideoProposalCard* card, const QString& value) { card->edit({ .presenter = value }); }),
                                                           parent);
                            control->setObjectName(QStringLiteral("videoField_presenter"));
                            return control;
                        } });
    }

    fields.append({ QStringLiteral("quality"), videoText("Quality"), rules::qualityHint(e.quality),
                    [quality = e.quality, later](QWidget* parent) -> QWidget* {
                        auto* control = videoSegmented({ { QStringLiteral("regular"), videoText("Regular") },
                                                         { QStringLiteral("good"), videoText("Good") },
                                                         { QStringLiteral("best"), videoText("Best") } },
                                                       quality,
                                                       later([](VideoProposalCard* card, const QString& value) { card->edit({ .quality = value }); }),
                                                       parent);
                        control->setObjectName(QStringLiteral("videoField_quality"));
                        return control;
                    } });

    if (e.kind != QStringLiteral("cinematic")) {
        fields.append({ QStringLiteral("visualStyle"), videoText("Look"), rules::lookHint(e.visualStyle),
                        [style = e.visualStyle, later](QWidget* parent) -> QWidget* {
                            auto* control = videoSegmented({ { QStringLiteral("restrained"), videoText("Restrained") },
                                                             { QStringLiteral("expressive"), videoText("Expressive") },
                                                             { QStringLiteral("bold"), videoText("Bold") } },
                                                           style,
                                                           later([](VideoProposalCard* card, const QString& value) { card->edit({ .visualStyle = value }); }),
                                                           parent);
                            control->setObjectName(QStringLiteral("videoField_visualStyle"));
                            return control;
                        } });
    }

    const rules::LengthChoices lengths = rules::lengthChoices(e);
    fields.append({ QStringLiteral("durationSec"), videoText("Length"), rules::lengthHint(e),
                    [lengths, current = e.durationSec, later](QWidget* parent) -> QWidget* {
                        const auto choose = later([](VideoProposalCard* card, int seconds) { card->edit({ .durationSec = seconds }); });
                        QWidget* control = nullptr;
                        switch (lengths.control) {
                        case rules::LengthControl::none:
                            control = new QWidget(parent);
                            control->setFixedHeight(0);
                            break;
                        case rules::LengthControl::chips: {
                            ElegantChoiceChipsParams<int> params;
                            params.inlineChips = true;
                            for (int seconds : lengths.seconds)
                                params.options.append({ .value = seconds, .label = QString::number(seconds) + QLatin1Char('s') });
                            params.value = current;
                            params.onChanged = choose;
                            control = new ElegantChoiceChips<int>(params, parent);
                            break;
                        }
                        case rules::LengthControl::select: {
                            ElegantSelectParams<int> params;
                            for (int seconds : lengths.seconds)
                                params.options.append({ seconds, QString::number(seconds) + videoText(" seconds") });
                            params.value = current;
                            params.onChanged = choose;
                            control = new ElegantSelect<int>(params, parent);
                            break;
                        }
                        case rules::LengthControl::segmented: {
                            QList<ElegantSegmentedOption> options;
                            for (int seconds : lengths.seconds)
                                options.append({ seconds, QString::number(seconds) + QLatin1Char('s') });
                            ElegantSegmentedControlParams params;
                            params.options = options;
                            params.value = current;
                            params.onChanged = [choose](const QVariant& value) { choose(value.toInt()); };
                            control = new ElegantSegmentedControl(params, parent);
                            break;
                        }
                        }
                        control->setObjectName(QStringLiteral("videoField_durationSec"));
                        return control;
                    } });

    const bool cinematic = e.kind == QStringLiteral("cinematic");
    fields.append({ QStringLiteral("aspect"), videoText("Shape"), rules::shapeHint(e.aspect),
                    [aspect = e.aspect, cinematic, later](QWidget* parent) -> QWidget* {
                        QList<ElegantSegmentedOption> options { { QStringLiteral("16:9"), videoText("Wide") },
                                                                { QStringLiteral("9:16"), videoText("Tall") } };
                        if (!cinematic)
                            options.append({ QStringLiteral("1:1"), videoText("Square") });
                        auto* control = videoSegmented(options, aspect,
                                                       later([](VideoProposalCard* card, const QString& value) { card->edit({ .aspect = value }); }),
                                                       parent);
                        control->setObjectName(QStringLiteral("videoField_aspect"));
                        return control;
                    } });

    if (cinematic && e.presenter != QLatin1String("full") && e.frameChoice && first) {
        fields.append({ QStringLiteral("frameOverrideId"), videoText("Frame"),
                        multi ? std::optional(videoText("Applies to the whole film.")) : std::nullopt,
                        [choice = *e.frameChoice, picked = e.frameOverrideId, aspect = e.aspect, later](QWidget* parent) -> QWidget* {
                            PosterFrameRowParams params;
                            params.options = choice.options;
                            params.pickedId = picked;
                            params.suggestedId = choice.suggested;
                            params.shape = aspect;
                            params.shapeLabel = rules::shapeLabel(aspect);
                            params.onChanged = later([](VideoProposalCard* card, const std::optional<QString>& id) {
                                if (id)
                                    card->edit({ .frameOverrideId = *id });
                                else
                                    card->edit({ .clearFrameOverride = true });
                            });
                            auto* row = new PosterFrameRow(params, parent);
                            row->setObjectName(QStringLiteral("videoField_frameOverrideId"));
                            return row;
                        } });
    }

    const bool silent = rules::isSilent(e);
    fields.append({ QStringLiteral("audio"), videoText("Sound"), rules::soundHint(e),
                    [narration = e.narration, music = e.backgroundMusic, voiceEnabled = e.presenter != QLatin1String("full") && !silent,
                     silent, later](QWidget* parent) -> QWidget* {
                        auto* box = new QWidget(parent);
                        box->setObjectName(QStringLiteral("videoField_audio"));
                        auto* layout = new QVBoxLayout(box);
                        layout->setContentsMargins(0, 0, 0, 0);
                        layout->setSpacing(videoCardGap);
                        auto* voiceOver = new ElegantSwitch({ .value = narration,
                                                              .onChanged = later([](VideoProposalCard* card, bool on) { card->edit({ .narration = on }); }),
                                                              .label = videoText("Voice-over"),
                                                              .enabled = voiceEnabled },
                                                            box);
                        voiceOver->setObjectName(QStringLiteral("videoVoiceOver"));
                        auto* background = new ElegantSwitch({ .value = music,
                                                               .onChanged = later([](VideoProposalCard* card, bool on) { card->edit({ .backgroundMusic = on }); }),
                                                               .label = videoText("Background music"),
                                                               .enabled = !silent },
                                                             box);
                        background->setObjectName(QStringLiteral("videoBackgroundMusic"));
                        layout->addWidget(voiceOver);
                        layout->addWidget(background);
                        return box;
                    } });
    return fields;
}

void VideoProposalCard::draw()
{
    // A choice redraws the card; keyboard focus goes back to the same place of the same field, so a
    // keyboard user keeps their place.
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);

    InteractiveProposalCardParams params;
    params.fields = fields();
    params.heading = heading_;
    if (!edited_.summary.isEmpty())
        params.heroTitle = edited_.summary;
    auto* frame = new InteractiveProposalCard(params, this);
    if (frame_) {
        layout()->replaceWidget(frame_, frame);
        frame_->hide();
        frame_->deleteLater();
    } else {
        layout()->addWidget(frame);
    }
    frame_ = frame;
    proposal_redraw_focus::restore(frame_, focusPlace);
}

QWidget* VideoProposalCard::forItem(const MediaProposalItem& item, int partIndex, const QString& heading, const ProposalCardKeyPtr& key)
{
    if (key) {
        if (auto* live = key->live<VideoProposalCard>())
            return live;
    }
    QString error;
    const auto payload = VideoProposalPayloadV1::fromJson(item.payload, &error);
    if (!payload) {
        qCInfo(lcHitl).noquote() << QStringLiteral("[VideoProposalCard] the payload does not read: ") + error;
        return proposal_kind_views::apologyParagraph(videoText("I planned a video but couldn't load its details here. Please try again."));
    }
    auto* card = new VideoProposalCard(*payload, heading, partIndex);
    if (key)
        key->attach(card);
    return card;
}

VideoScriptRow::VideoScriptRow(std::optional<QString> scriptTitle, std::optional<BoundArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
{
    setObjectName(QStringLiteral("videoScriptRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(videoCardGap / 2);
    auto* title = new ThemedLabel(titleOf(scriptTitle, artifact_), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
    title->setObjectName(QStringLiteral("videoScriptTitle"));
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    layout->addWidget(title);
    if (artifact_ && artifact_->downloadUrl && !artifact_->downloadUrl->isEmpty()) {
        auto* open = new TextActionButton({ .onPressed = [this] { this->open(); } }, this);
        open->setObjectName(QStringLiteral("videoScriptOpen"));
        open->setAccessibleName(videoText("Open the script"));
        open->setChild(new ThemedLabel(videoText("Open the script"), [](const QWidget*) { return AppTheme::labelLarge(); },
                                       [](const QWidget*) { return AppTheme::accent(); }));
        layout->addWidget(open, 0, Qt::AlignLeft);
    }
}

QString VideoScriptRow::titleOf(const std::optional<QString>& scriptTitle, const std::optional<BoundArtifact>& artifact)
{
    if (scriptTitle)
        return scriptTitle->trimmed();
    if (artifact)
        return artifact->fileName.trimmed();
    return videoText("The script");
}

void VideoScriptRow::open()
{
    if (!artifact_)
        return;
    ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
    if (!calls.openFromBoundArtifact)
        return;
    BoundArtifact artifact = *artifact_;
    const std::optional<QString> conversation = calls.conversationId ? calls.conversationId() : std::nullopt;
    QList<BoundArtifact> bound;
    if (conversation && calls.boundFor)
        bound = calls.boundFor(*conversation);
    // The payload names the document; only the conversation's own binding lets the panel write to it.
    if (!rules::scriptSaveAddress(artifact, bound))
        artifact.role = BoundArtifactRole::referenced;
    ErrorHooks::guardDetached(calls.openFromBoundArtifact(this, artifact, conversation));
}
