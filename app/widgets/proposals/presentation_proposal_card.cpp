#include "widgets/proposals/presentation_proposal_card.h"

#include "services/chat/conversation_side_services.h"
#include "services/media/deck_looks_service.h"
#include "services/media/placement_catalog_service.h"
#include "shell/artifact_panel_calls.h"
#include "state/app_lifecycle.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/image_loader.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/kinds/proposal_kind_views.h"
#include "widgets/proposals/effort_picker.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/presentation_edit_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kDeckLookTileWidth = 168;
constexpr int kDeckLookGap = 12;
constexpr int kDeckLookNameGap = 6;
constexpr int kDeckLookBadge = 20;
constexpr qreal kDeckLookSelectedBorder = 2;

QString deckCardText(const char* text)
{
    return QString::fromUtf8(text);
}

ThemedLabel* deckCardLine(const QString& text, bool secondary, QWidget* parent)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  secondary ? ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtSecondary(c); })
                                            : ThemedLabel::ColorToken([](const QWidget* c) { return AppTheme::txtPrimary(c); }),
                                  parent);
    label->setWordWrap(true);
    return label;
}

// One look: a 16:9 preview (the thumbnail covering it, else the name plate) and the name under it.
class DeckLookTileButton : public PressableWidget {
public:
    DeckLookTileButton(const DeckLookTile& look, bool selected, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , look_(look)
        , selected_(selected)
        , onTap_(std::move(onTap))
    {
        setCheckable(true);
        setChecked(selected);
        setFixedSize(kDeckLookTileWidth, previewHeight() + kDeckLookNameGap + nameHeight());
        setAccessibleName(look.line ? look.name + QStringLiteral(". ") + *look.line : look.name);
        new ElegantDelayedTooltip(this, [this](QPoint) { return look_.line.value_or(look_.name); });
        if (look.thumbnailUrl && !look.thumbnailUrl->isEmpty()) {
            const QUrl url(*look.thumbnailUrl);
            if (const auto cached = ImageLoader::instance().cached(url)) {
                thumbnail_ = *cached;
            } else {
                QPointer<DeckLookTileButton> self(this);
                ImageLoader::instance().load(url, this, [self](const ImageLoadResult& result) {
                    if (!self || !result.ok())
                        return;
                    self->thumbnail_ = result.image;
                    self->update();
                });
            }
        }
    }

    bool showsThumbnail() const { return !thumbnail_.isNull(); }

    static int previewHeight() { return qRound(kDeckLookTileWidth * 9.0 / 16.0); }
    static int nameHeight() { return qCeil(AppTheme::labelMedium().lineHeight()); }

protected:
    void trigger() override
    {
        setChecked(selected_);
        if (onTap_)
            onTap_();
    }
    QRectF focusRingRect() const override { return previewRect(); }
    qreal focusRingRadius() const override { return OrloRadius::kMd; }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF preview = previewRect();
        QPainterPath clip;
        clip.addRoundedRect(preview, OrloRadius::kMd, OrloRadius::kMd);
        painter.save();
        painter.setClipPath(clip);
        if (!thumbnail_.isNull()) {
            const QSizeF scaled = QSizeF(thumbnail_.size()).scaled(preview.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(preview.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
            painter.drawImage(target, thumbnail_);
        } else {
            painter.fillRect(preview, AppTheme::bgSecondary(this));
            TextStyle plate = AppTheme::labelLarge().withWeight(600);
            painter.setFont(plate.font());
            painter.setPen(AppTheme::txtSecondary(this));
            painter.drawText(preview.adjusted(OrloSpacing::kSm, 0, -OrloSpacing::kSm, 0), Qt::AlignCenter | Qt::TextWordWrap, look_.name);
        }
        if (isHovered())
            painter.fillRect(preview, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
        painter.restore();
        const qreal border = selected_ ? kDeckLookSelectedBorder : 1;
        painter.setPen(QPen(selected_ ? AppTheme::accent() : AppTheme::bdrHairline(this), border));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(preview.adjusted(border / 2, border / 2, -border / 2, -border / 2), OrloRadius::kMd, OrloRadius::kMd);
        if (selected_) {
            const QRectF badge(preview.left() + OrloSpacing::kSm, preview.top() + OrloSpacing::kSm, kDeckLookBadge, kDeckLookBadge);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accent());
            painter.drawEllipse(badge);
            AppIcons::paintGlyph(painter, badge, QChar(AppIcons::kCheck), 14, AppTheme::accentOn());
        }
        TextStyle name = AppTheme::labelMedium();
        if (selected_)
            name = name.withWeight(600);
        painter.setFont(name.font());
        painter.setPen(selected_ ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
        const QRectF nameRect(0, preview.bottom() + kDeckLookNameGap, width(), nameHeight());
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(name.font()).elidedText(look_.name, Qt::ElideRight, nameRect.width()));
    }

private:
    QRectF previewRect() const { return QRectF(0, 0, kDeckLookTileWidth, previewHeight()); }

    DeckLookTile look_;
    bool selected_;
    std::function<void()> onTap_;
    QImage thumbnail_;
};

// A row of look tiles that scrolls sideways.
QWidget* deckLookPicker(const QList<DeckLookTile>& looks, const QString& selectedId, const std::function<void(const QString&)>& onPick,
                        QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("deckLookPicker"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kDeckLookGap);
    for (qsizetype i = 0; i < looks.size(); ++i) {
        const QString id = looks.at(i).id;
        auto* tile = new DeckLookTileButton(looks.at(i), id == selectedId, [onPick, id] { onPick(id); }, strip);
        tile->setObjectName(QStringLiteral("deckLook_%1").arg(i));
        row->addWidget(tile);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    const int height = DeckLookTileButton::previewHeight() + kDeckLookNameGap + DeckLookTileButton::nameHeight();
    scroll->setFixedHeight(height + scroll->horizontalScrollBar()->sizeHint().height());
    return scroll;
}

// The row that opens the script: a document icon, the hint and an arrow that says it opens elsewhere.
class DeckScriptRow : public PressableWidget {
public:
    DeckScriptRow(const QString& hint, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , hint_(hint.trimmed())
        , onTap_(std::move(onTap))
    {
        setAccessibleName(hint_.isEmpty() ? QStringLiteral("Open the script") : hint_);
        setMinimumHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {240, 40}; }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    qreal focusRingRadius() const override { return OrloRadius::kMd; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        paintPressWash(painter, OrloRadius::kMd);
        const qreal icon = 18;
        const QRectF iconBox(OrloSpacing::kMd, (height() - icon) / 2, icon, icon);
        AppIcons::paintGlyph(painter, iconBox, AppIcons::forActionIconKey(QStringLiteral("document")), icon, AppTheme::txtSecondary(this));
        const QRectF arrowBox(width() - OrloSpacing::kMd - icon, (height() - icon) / 2, icon, icon);
        AppIcons::paintGlyph(painter, arrowBox, AppIcons::forActionIconKey(QStringLiteral("open")), icon, AppTheme::accent());
        if (!hint_.isEmpty()) {
            const TextStyle style = AppTheme::bodyMedium();
            painter.setFont(style.font());
            painter.setPen(AppTheme::txtPrimary(this));
            const QRectF text(iconBox.right() + OrloSpacing::kSm, 0, arrowBox.left() - iconBox.right() - 2 * OrloSpacing::kSm, height());
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(style.font()).elidedText(hint_, Qt::ElideRight, text.width()));
        }
    }

private:
    QString hint_;
    std::function<void()> onTap_;
};

QList<ElegantSegmentedOption> deckThemeOptions()
{
    return {{int(PresentationTheme::light), label(PresentationTheme::light)}, {int(PresentationTheme::dark), label(PresentationTheme::dark)}};
}

QList<ElegantSegmentedOption> deckBrandMarkOptions()
{
    QList<ElegantSegmentedOption> options;
    for (const PresentationBrandMarks marks : {PresentationBrandMarks::full, PresentationBrandMarks::footer, PresentationBrandMarks::none})
        options.append({int(marks), label(marks)});
    return options;
}

// The edited bullets of a bullets text: one per line, trimmed, blank lines dropped.
QStringList deckBulletsOf(const QString& text)
{
    QStringList bullets;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            bullets.append(trimmed);
    }
    return bullets;
}

} // namespace

PresentationProposalCard::PresentationProposalCard(PresentationProposalPayloadV1 payload, std::optional<QString> conversationId, QString heading,
                                                   QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , conversationId_(conversationId && !conversationId->isEmpty() ? conversationId : std::nullopt)
    , heading_(std::move(heading))
    , editedSpec_(payload_.blueprint)
    , looks_(payload_.looks.value_or(QList<DeckLookTile> {}))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    const QList<EffortOption> options = EffortOption::listFromJson(payload_.effortOptions.value_or(QJsonArray {}));
    if (!options.isEmpty())
        effort_ = EffortPicker::defaultEffort(payload_.effort, options);
    for (qsizetype i = 0; i < payload_.blueprint.slides.size(); ++i) {
        const PresentationProposalSlideV1& slide = payload_.blueprint.slides.at(i);
        auto* headingController = new TextEditingController(slide.heading.value_or(QString()), this);
        auto* bulletsController = new TextEditingController(slide.bullets.join(QLatin1Char('\n')), this);
        const int index = int(i);
        connect(headingController, &TextEditingController::changed, this,
                [this, index, headingController] { foldSlide(index, headingController->text(), std::nullopt); });
        connect(bulletsController, &TextEditingController::changed, this,
                [this, index, bulletsController] { foldSlide(index, std::nullopt, bulletsController->text()); });
        headingControllers_.append(headingController);
        bulletsControllers_.append(bulletsController);
    }
    redraw();
    // Started once the card is whole: an answer already at hand (the kept placements) redraws at once.
    if (payload_.looksRefresh) {
        connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
            if (state == AppLifecycleState::resumed)
                ErrorHooks::guardDetached(refreshLooks());
        });
        ErrorHooks::guardDetached(refreshLooks());
    }
    if (editedSpec_.placementPreset && !isRestyle())
        ErrorHooks::guardDetached(loadPresets());
}

PresentationProposalCard::~PresentationProposalCard() = default;

bool PresentationProposalCard::scriptInPanel() const
{
    return payload_.blueprint.slides.isEmpty() && payload_.scriptArtifactId && !payload_.scriptArtifactId->isEmpty();
}

QString PresentationProposalCard::deliverWords(const QString& deliver)
{
    if (deliver == QLatin1String("pdf"))
        return QStringLiteral("A PDF, beside the deck");
    if (deliver == QLatin1String("pptx"))
        return QStringLiteral("A PowerPoint file, beside the deck");
    return QStringLiteral("An editable deck");
}

QJsonObject PresentationProposalCard::composeEditedPayload() const
{
    QJsonObject json = editedSpec_.toJson();
    if (effort_)
        json.insert(QStringLiteral("effort"), *effort_);
    return json;
}

QStringList PresentationProposalCard::fieldKeys() const
{
    return card_ ? card_->fieldKeys() : QStringList {};
}

void PresentationProposalCard::foldSlide(int index, const std::optional<QString>& heading, const std::optional<QString>& bulletsText)
{
    QList<PresentationProposalSlideV1> slides = editedSpec_.slides;
    if (index < 0 || index >= slides.size())
        return;
    std::optional<QStringList> bullets;
    if (bulletsText)
        bullets = deckBulletsOf(*bulletsText);
    slides[index] = slides.at(index).copyWith(heading, bullets);
    editedSpec_ = editedSpec_.copyWith({.slides = slides});
}

void PresentationProposalCard::setEditedSpec(const PresentationProposalSpecV1& blueprint)
{
    editedSpec_ = blueprint;
    redraw();
}

void PresentationProposalCard::redraw()
{
    // The control that had the focus gets it back in the new frame.
    QString focusedName;
    if (QWidget* focused = QApplication::focusWidget(); focused && card_ && card_->isAncestorOf(focused)) {
        for (QWidget* w = focused; w && w != card_; w = w->parentWidget())
            if (!w->objectName().isEmpty() && w->objectName().startsWith(QLatin1String("deck"))) {
                focusedName = w->objectName();
                break;
            }
    }
    InteractiveProposalCardParams params;
    params.heading = heading_;
    params.heroTitle = editedSpec_.title;
    params.fields = buildSchema();
    const QString cost = payload_.costLine.value_or(QString()).trimmed();
    if (!cost.isEmpty()) {
        auto* footer = new ThemedLabel(cost, [](const QWidget*) { return AppTheme::bodySmall(); },
                                       [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        footer->setObjectName(QStringLiteral("deckCostLine"));
        footer->setWordWrap(true);
        params.footer = footer;
    }
    auto* next = new InteractiveProposalCard(std::move(params), this);
    if (card_) {
        // A pick redraws from inside the old frame's own handler: it goes once that handler is done.
        layout_->replaceWidget(card_, next);
        card_->hide();
        card_->deleteLater();
    } else {
        layout_->addWidget(next);
    }
    card_ = next;
    if (!focusedName.isEmpty())
        if (auto* again = card_->findChild<QWidget*>(focusedName)) {
            QWidget* target = again->focusProxy() ? again->focusProxy() : again;
            target->setFocus(Qt::OtherFocusReason);
        }
    emit redrawn();
}

QList<ProposalFieldSchema> PresentationProposalCard::buildSchema()
{
    QList<ProposalFieldSchema> fields;
    if (!looks_.isEmpty()) {
        const QString selected = editedSpec_.lookChoice.value_or(looks_.first().id);
        fields.append({QStringLiteral("lookChoice"), QStringLiteral("Look"),
                       deckCardText("Tap the look you want. Your brand look is the default; the slides follow it."),
                       [this, selected](QWidget* context) -> QWidget* {
                           return deckLookPicker(looks_, selected, [this](const QString& id) { setEditedSpec(editedSpec_.copyWith({.lookChoice = id})); },
                                                 context);
                       }});
    }
    const QList<EffortOption> options = EffortOption::listFromJson(payload_.effortOptions.value_or(QJsonArray {}));
    if (!options.isEmpty()) {
        fields.append({QStringLiteral("effort"), QStringLiteral("Effort"), deckCardText("How much design work goes in. Each row says what it costs."),
                       [this, options](QWidget* context) -> QWidget* {
                           auto* picker = new EffortPicker(options, effort_,
                                                           [this](const QString& id) {
                                                               effort_ = id;
                                                               redraw();
                                                           },
                                                           context);
                           picker->setObjectName(QStringLiteral("deckEffort"));
                           return picker;
                       }});
    }
    if (scriptInPanel()) {
        fields.append({QStringLiteral("script"), QStringLiteral("Script"), std::nullopt, [this](QWidget* context) -> QWidget* {
                           auto* row = new DeckScriptRow(payload_.scriptHint.value_or(QString()),
                                                         [this] { ErrorHooks::guardDetached(openScript()); }, context);
                           row->setObjectName(QStringLiteral("deckScriptRow"));
                           return row;
                       }});
    } else if (!editedSpec_.slides.isEmpty()) {
        fields.append({QStringLiteral("slides"), QStringLiteral("Slides"),
                       deckCardText("Change a heading or a line here before I build the deck. One bullet per line."),
                       [this](QWidget* context) -> QWidget* {
                           auto* list = new QWidget(context);
                           auto* column = new QVBoxLayout(list);
                           column->setContentsMargins(0, 0, 0, 0);
                           column->setSpacing(OrloSpacing::kSm);
                           for (qsizetype i = 0; i < payload_.blueprint.slides.size(); ++i) {
                               const PresentationProposalSlideV1& slide = payload_.blueprint.slides.at(i);
                               auto* number = new ThemedLabel(QStringLiteral("Slide %1").arg(i + 1),
                                                              [](const QWidget*) { return AppTheme::labelMedium().withWeight(600); },
                                                              [](const QWidget* c) { return AppTheme::txtSecondary(c); }, list);
                               column->addWidget(number);
                               ElegantTextField* heading = proposal_controls::textField(
                                   {.controller = headingControllers_.at(i), .hint = QStringLiteral("Heading"), .maxLines = 2, .sentenceCapitalisation = true});
                               heading->setObjectName(QStringLiteral("deckHeading_%1").arg(i));
                               heading->setAccessibleName(QStringLiteral("Slide %1 heading").arg(i + 1));
                               column->addWidget(heading);
                               if (slide.bullets.isEmpty()) {
                                   const QString subheading = slide.subheading.value_or(QString()).trimmed();
                                   if (!subheading.isEmpty())
                                       column->addWidget(deckCardLine(subheading, true, list));
                                   continue;
                               }
                               ElegantTextField* bullets = proposal_controls::textField({.controller = bulletsControllers_.at(i),
                                                                                         .hint = QStringLiteral("One point per line"),
                                                                                         .maxLines = 8,
                                                                                         .sentenceCapitalisation = true});
                               ElegantTextFieldParams bulletParams = bullets->params();
                               bulletParams.minLines = 2;
                               bullets->setParams(bulletParams);
                               bullets->setObjectName(QStringLiteral("deckBullets_%1").arg(i));
                               bullets->setAccessibleName(QStringLiteral("Slide %1 points").arg(i + 1));
                               column->addWidget(bullets);
                           }
                           return list;
                       }});
    }
    if (editedSpec_.slides.isEmpty() && payload_.slideCount) {
        fields.append({QStringLiteral("slideCount"), QStringLiteral("Slides"), std::nullopt, [this](QWidget* context) -> QWidget* {
                           return deckCardLine(QString::number(*payload_.slideCount), false, context);
                       }});
    }
    if (payload_.deliver) {
        fields.append({QStringLiteral("deliver"), QStringLiteral("You get"), std::nullopt, [this](QWidget* context) -> QWidget* {
                           return deckCardLine(deliverWords(*payload_.deliver), false, context);
                       }});
    }
    fields.append({QStringLiteral("theme"), QStringLiteral("Theme"), std::nullopt, [this](QWidget* context) -> QWidget* {
                       auto* picker = new ElegantSegmentedControl(
                           {.options = deckThemeOptions(), .value = int(editedSpec_.theme), .onChanged = [this](const QVariant& value) {
                                setEditedSpec(editedSpec_.copyWith({.theme = PresentationTheme(value.toInt())}));
                            }},
                           context);
                       picker->setObjectName(QStringLiteral("deckTheme"));
                       picker->setAccessibleName(QStringLiteral("Theme"));
                       return picker;
                   }});
    fields.append({QStringLiteral("brand"), QStringLiteral("Brand"), deckCardText("Which look the slides take. Ask in chat to change it."),
                   [this](QWidget* context) -> QWidget* { return deckCardLine(editedSpec_.brandLabel(), true, context); }});
    fields.append({QStringLiteral("chrome"), QStringLiteral("Brand marks"),
                   deckCardText("Full = logo, corner mark and footer. Footer only = name and page number. None = no marks."),
                   [this](QWidget* context) -> QWidget* {
                       auto* picker = new ElegantSegmentedControl(
                           {.options = deckBrandMarkOptions(), .value = int(editedSpec_.brandMarks), .onChanged = [this](const QVariant& value) {
                                setEditedSpec(editedSpec_.copyWith({.brandMarks = PresentationBrandMarks(value.toInt())}));
                            }},
                           context);
                       picker->setObjectName(QStringLiteral("deckBrandMarks"));
                       picker->setAccessibleName(QStringLiteral("Brand marks"));
                       return picker;
                   }});
    if (!isRestyle()) {
        if (editedSpec_.placementPreset && !presets_.isEmpty()) {
            fields.append({QStringLiteral("aspectRatio"), QStringLiteral("Shape"),
                           deckCardText("Where this deck is headed. Pick a different placement to change the shape."),
                           [this](QWidget* context) -> QWidget* {
                               ElegantSelectParams<QString> params;
                               for (const PlacementPreset& preset : presets_)
                                   params.options.append({preset.key, preset.label});
                               params.value = editedSpec_.placementPreset;
                               params.onChanged = [this](const QString& key) {
                                   for (const PlacementPreset& preset : presets_)
                                       if (preset.key == key) {
                                           setEditedSpec(editedSpec_.copyWithPreset(preset));
                                           return;
                                       }
                               };
                               auto* select = new ElegantSelect<QString>(std::move(params), context);
                               select->setObjectName(QStringLiteral("deckPreset"));
                               select->setAccessibleName(QStringLiteral("Shape"));
                               return select;
                           }});
        } else {
            fields.append({QStringLiteral("aspectRatio"), QStringLiteral("Shape"),
                           deckCardText("The slide proportions. Pick what fits where you'll show this."), [this](QWidget* context) -> QWidget* {
                               ElegantSelectParams<int> params;
                               for (const PresentationAspectRatio ratio : presentationAspectRatios())
                                   params.options.append({int(ratio), label(ratio)});
                               params.value = int(editedSpec_.aspectRatio);
                               params.onChanged = [this](const int& ratio) {
                                   setEditedSpec(editedSpec_.copyWith({.aspectRatio = PresentationAspectRatio(ratio), .clearPlacementPreset = true}));
                               };
                               auto* select = new ElegantSelect<int>(std::move(params), context);
                               select->setObjectName(QStringLiteral("deckShape"));
                               select->setAccessibleName(QStringLiteral("Shape"));
                               return select;
                           }});
        }
    }
    return fields;
}

QCoro::Task<> PresentationProposalCard::refreshLooks()
{
    if (!payload_.looksRefresh || !payload_.looks || payload_.looks->isEmpty())
        co_return;
    const QPointer<PresentationProposalCard> self(this);
    const DeckLooksService::Thumbnails thumbnails = co_await DeckLooksService::refreshTiles(*payload_.looksRefresh);
    if (!self || thumbnails.isEmpty())
        co_return;
    QList<DeckLookTile> looks = looks_;
    for (DeckLookTile& look : looks) {
        const auto found = thumbnails.constFind(look.id);
        if (found != thumbnails.constEnd() && found.value())
            look.thumbnailUrl = found.value();
    }
    looks_ = looks;
    redraw();
}

QCoro::Task<> PresentationProposalCard::loadPresets()
{
    const QPointer<PresentationProposalCard> self(this);
    const QList<PlacementPreset> presets = co_await PlacementCatalogService::instance().creationPresets();
    if (!self || presets.isEmpty())
        co_return;
    presets_ = presets;
    redraw();
}

QCoro::Task<> PresentationProposalCard::openScript()
{
    const QString scriptId = payload_.scriptArtifactId.value_or(QString());
    if (scriptId.isEmpty())
        co_return;
    const ArtifactPanelCalls& panel = ArtifactPanelCalls::instance();
    std::optional<QString> conversation = conversationId_;
    if (!conversation && panel.conversationId)
        conversation = panel.conversationId();
    if (panel.openBackendArtifactId && panel.openBackendArtifactId() == scriptId) {
        if (panel.setVisibility)
            panel.setVisibility(true);
        co_return;
    }
    const QPointer<PresentationProposalCard> self(this);
    std::optional<BoundArtifact> bound;
    if (conversation && !conversation->isEmpty()) {
        try {
            const QList<BoundArtifact> artifacts = co_await ConversationArtifactService::list(*conversation);
            for (const BoundArtifact& artifact : artifacts)
                if (artifact.artifactId == scriptId) {
                    bound = artifact;
                    break;
                }
        } catch (...) {
            qCDebug(lcHitl).noquote() << QStringLiteral("[PresentationProposalCard] script binding list failed: ")
                    + exceptionText(std::current_exception());
        }
    }
    if (!self)
        co_return;
    const ArtifactPanelCalls& current = ArtifactPanelCalls::instance();
    if (bound && bound->downloadUrl && !bound->downloadUrl->isEmpty()) {
        if (current.openFromBoundArtifact)
            co_await current.openFromBoundArtifact(this, *bound, conversation);
        co_return;
    }
    if (!current.refreshSignedUrl)
        co_return;
    const std::optional<QString> url = co_await current.refreshSignedUrl(scriptId, conversation);
    if (!url || !self)
        co_return;
    // The script is saved back only when it belongs to this conversation; the id is one path segment.
    std::optional<QString> saveAddress;
    if (bound)
        saveAddress = QStringLiteral("/documents/") + url::pathSegment(scriptId) + QStringLiteral("/content");
    const ArtifactPanelCalls& opener = ArtifactPanelCalls::instance();
    if (opener.openFromUrlWithSave)
        co_await opener.openFromUrlWithSave(*url, QStringLiteral("Script"), saveAddress, QStringLiteral("markdown"), scriptId, conversation);
    else if (opener.openFromUrl)
        co_await opener.openFromUrl(*url, QStringLiteral("Script"), QStringLiteral("markdown"), scriptId, conversation);
}

void installPresentationProposalCards()
{
    MediaProposalCards& cards = MediaProposalCards::instance();
    cards.presentationCard = [](const PresentationCardInput& input, const ProposalCardKeyPtr& key) -> QWidget* {
        if (auto* live = key->live<PresentationProposalCard>())
            return live;
        const auto payload = PresentationProposalPayloadV1::fromJson(input.item.payload);
        if (!payload)
            return proposal_kind_views::apologyParagraph(deckCardText("I drafted a deck but couldn't load its details here. Please try again."));
        auto* card = new PresentationProposalCard(*payload, input.conversationId, input.heading);
        key->attach(card);
        return card;
    };
    cards.presentationEditCard = [](const MediaProposalItem& item, const QString& heading, const ProposalCardKeyPtr& key) -> QWidget* {
        if (auto* live = key->live<PresentationEditProposalCard>())
            return live;
        const auto payload = PresentationEditProposalPayloadV1::fromJson(item.payload);
        if (!payload)
            return proposal_kind_views::apologyParagraph(
                deckCardText("I drafted a change to the deck but couldn't load its details here. Please try again."));
        auto* card = new PresentationEditProposalCard(*payload, heading);
        key->attach(card);
        return card;
    };
}
