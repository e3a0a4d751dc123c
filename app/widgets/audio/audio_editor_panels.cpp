#include "widgets/audio/audio_editor_panels.h"

#include "services/artifact_panel/editable_audio_artifact.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/audio_clip_player.h"
#include "toolkit/log_categories.h"
#include "widgets/audio/audio_clock.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kPanelsPlayGlyph = 0xE13C;
constexpr char16_t kPanelsMusicGlyph = 0xE122;  // music
constexpr char16_t kPanelsCheckGlyph = 0xE06C;  // check
constexpr char16_t kPanelsVolumeGlyph = 0xE55A; // audio-lines
constexpr char16_t kPanelsFadeGlyph = 0xE245;   // sliders
constexpr qint64 kPanelsMinCutMs = 100;
constexpr int kPanelsLabelWidth = 64;
constexpr int kPanelsValueWidth = 62;

ThemedLabel* panelsLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, [size, weight](const QWidget*) { return AppTheme::plainText(size, weight, 1.4); }, std::move(color));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

TextActionButton* panelsTextButton(const QString& text, std::function<void()> onPressed)
{
    auto* button = new TextActionButton({ .onPressed = std::move(onPressed) });
    auto* label = panelsLabel(text, 13, 500, &AppTheme::actionTextClr);
    label->setWordWrap(false);
    button->setChild(label);
    button->setAccessibleName(text);
    return button;
}

class PanelsAccentGlyph : public QWidget {
public:
    explicit PanelsAccentGlyph(char16_t glyph, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(glyph_), 18, AppTheme::accent());
    }

private:
    char16_t glyph_;
};

QString panelsSeconds(double ms)
{
    return QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

QCoro::Task<> panelsClearBed(QPointer<EditableAudioArtifact> artifact)
{
    if (!artifact)
        co_return;
    try {
        co_await artifact->clearMusicBed();
    } catch (const std::exception& error) {
        qCWarning(lcArtifacts).noquote() << QStringLiteral("[AudioMusicControls] taking the music off failed: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

QString audioJoinItems(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// ---- outlined button

AudioOutlinedButton::AudioOutlinedButton(QString text, char16_t glyph, std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , text_(std::move(text))
    , glyph_(glyph)
    , onPressed_(std::move(onPressed))
    , spinner_(new CircularLoader({ .size = 14, .strokeWidth = 1.5, .color = AppTheme::accent() }, this))
{
    setObjectName(QStringLiteral("audioOutlinedButton"));
    setAccessibleName(text_);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->hide();
    setFixedHeight(36);
}

void AudioOutlinedButton::setText(const QString& text)
{
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void AudioOutlinedButton::setGlyph(char16_t glyph)
{
    glyph_ = glyph;
    update();
}

void AudioOutlinedButton::setOnPressed(std::function<void()> onPressed)
{
    onPressed_ = std::move(onPressed);
    if (!acceptsPress())
        clearPointerState();
    update();
}

void AudioOutlinedButton::setBusy(bool busy)
{
    spinner_->setVisible(busy);
    update();
}

QSize AudioOutlinedButton::sizeHint() const
{
    const QFontMetricsF metrics(AppTheme::plainText(13, 500).font());
    return { int(std::ceil(metrics.horizontalAdvance(text_))) + 2 * OrloSpacing::kLg + (glyph_ ? 22 : 0), 36 };
}

void AudioOutlinedButton::trigger()
{
    if (onPressed_)
        onPressed_();
}

void AudioOutlinedButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (acceptsPress())
            paintPressWash(p, OrloRadius::kSm);
        const QColor ink = isEnabledButton() ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this);
        p.setPen(QPen(AppTheme::bdrMedium(this), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kSm, OrloRadius::kSm);
        const QFont font = AppTheme::plainText(13, 500).font();
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text_);
        const qreal iconRoom = glyph_ || spinner_->isVisible() ? 22 : 0;
        qreal x = (width() - textWidth - iconRoom) / 2;
        if (spinner_->isVisible()) {
            spinner_->move(int(x), (height() - 14) / 2);
        } else if (glyph_) {
            AppIcons::paintGlyph(p, QRectF(x, (height() - 16) / 2.0, 16, 16), QChar(glyph_), 16, ink);
        }
        x += iconRoom;
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
    PressableWidget::paintEvent(event);
}

// ---- clock field

AudioClockField::AudioClockField(const QString& label, std::function<void(const QString&)> onSubmit, QWidget* parent)
    : QWidget(parent)
    , onSubmit_(std::move(onSubmit))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    column->addWidget(panelsLabel(label, 12, 400, &AppTheme::txtSecondary));
    field_ = new QLineEdit;
    field_->setPlaceholderText(QStringLiteral("0:00.0"));
    field_->setAccessibleName(label);
    field_->setFixedHeight(40);
    field_->setFont(AppTheme::plainText(14, 400).font());
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(field_);
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (onSubmit_)
            onSubmit_(field_->text());
    });
    field_->installEventFilter(this);
}

void AudioClockField::fill(const QString& text)
{
    if (!field_->hasFocus())
        field_->setText(text);
}

bool AudioClockField::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field (a tap elsewhere, Tab) submits what it holds.
    if (watched == field_ && event->type() == QEvent::FocusOut && onSubmit_) {
        const QString text = field_->text();
        QMetaObject::invokeMethod(this, [this, text] {
            if (onSubmit_)
                onSubmit_(text);
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- labelled slider

AudioLevelSlider::AudioLevelSlider(char16_t glyph, QString label, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , label_(std::move(label))
{
    setObjectName(QStringLiteral("audioLevelSlider"));
    setAccessibleName(label_);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(32);
}

void AudioLevelSlider::setState(double value, double minimum, double maximum, QString valueText)
{
    min_ = minimum;
    max_ = std::max(maximum, minimum);
    value_ = std::clamp(value, min_, max_);
    valueText_ = std::move(valueText);
    setAccessibleDescription(valueText_);
    update();
}

QRectF AudioLevelSlider::track() const
{
    const qreal left = 20 + OrloSpacing::kSm + kPanelsLabelWidth + OrloSpacing::kSm + 8;
    const qreal right = width() - kPanelsValueWidth - OrloSpacing::kSm - 8;
    return QRectF(left, height() / 2.0 - 1.5, std::max<qreal>(0, right - left), 3);
}

double AudioLevelSlider::valueAt(qreal x) const
{
    const QRectF t = track();
    if (t.width() <= 0)
        return min_;
    return min_ + std::clamp((x - t.left()) / t.width(), 0.0, 1.0) * (max_ - min_);
}

void AudioLevelSlider::moveTo(double value)
{
    value = std::clamp(value, min_, max_);
    value_ = value;
    update();
    if (onChanged_)
        onChanged_(value);
}

void AudioLevelSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    AppIcons::paintGlyph(p, QRectF(0, (height() - 18) / 2.0, 18, 18), QChar(glyph_), 16, AppTheme::txtSecondary(this));
    const QFont font = AppTheme::plainText(13, 400).font();
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(AppTheme::txtPrimary(this));
    p.drawText(QRectF(20 + OrloSpacing::kSm, 0, kPanelsLabelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(label_, Qt::ElideRight, kPanelsLabelWidth));
    p.setPen(AppTheme::txtSecondary(this));
    p.drawText(QRectF(width() - kPanelsValueWidth, 0, kPanelsValueWidth, height()), Qt::AlignRight | Qt::AlignVCenter, valueText_);
    const QRectF t = track();
    const double fraction = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    QPainterPath whole;
    whole.addRoundedRect(t, 1.5, 1.5);
    p.fillPath(whole, AppTheme::subtleOverlay(this, 0.12));
    QPainterPath done;
    done.addRoundedRect(QRectF(t.left(), t.top(), t.width() * fraction, t.height()), 1.5, 1.5);
    p.fillPath(done, AppTheme::accent());
    const QPointF centre(t.left() + t.width() * fraction, t.center().y());
    if (hasFocus()) {
        QColor halo = AppTheme::accent();
        halo.setAlphaF(0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, 12, 12);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::accent());
    p.drawEllipse(centre, 7, 7);
}

void AudioLevelSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    moveTo(valueAt(event->position().x()));
}

void AudioLevelSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        moveTo(valueAt(event->position().x()));
}

void AudioLevelSlider::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void AudioLevelSlider::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const double step = (max_ - min_) / 20.0;
        moveTo(value_ + (event->key() == Qt::Key_Left ? -step : step));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- toggle

AudioToggle::AudioToggle(QString label, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , label_(std::move(label))
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("audioToggle"));
    setAccessibleName(label_);
    setCheckable(true);
    setFixedHeight(34);
}

void AudioToggle::setOn(bool on)
{
    on_ = on;
    setChecked(on);
    updateGeometry();
    update();
}

QSize AudioToggle::sizeHint() const
{
    const QFontMetricsF metrics(AppTheme::plainText(13, on_ ? 600 : 400).font());
    return { int(std::ceil(metrics.horizontalAdvance(label_))) + 2 * OrloSpacing::kLg + (on_ ? 20 : 0), 34 };
}

void AudioToggle::trigger()
{
    setChecked(on_);
    if (onTap_)
        onTap_();
}

void AudioToggle::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.fillPath(pill, on_ ? AppTheme::accentTint() : AppTheme::subtleOverlay(this, 0.06));
        const QFont font = AppTheme::plainText(13, on_ ? 600 : 400).font();
        qreal x = OrloSpacing::kLg;
        if (on_) {
            AppIcons::paintGlyph(p, QRectF(x, (height() - 16) / 2.0, 16, 16), QChar(kPanelsCheckGlyph), 16, AppTheme::accent());
            x += 20;
        }
        p.setFont(font);
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
    }
    PressableWidget::paintEvent(event);
}

// ---- trim

AudioTrimControls::AudioTrimControls(EditableAudioArtifact* artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
{
    setObjectName(QStringLiteral("audioTrimControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(OrloSpacing::kMd);
    start_ = new AudioClockField(QStringLiteral("Starts at"), [this](const QString& text) { submitStart(text); });
    end_ = new AudioClockField(QStringLiteral("Ends at"), [this](const QString& text) { submitEnd(text); });
    fields->addWidget(start_);
    fields->addWidget(end_);
    column->addLayout(fields);
    summary_ = panelsLabel(QString(), 13, 400, &AppTheme::txtSecondary);
    column->addWidget(summary_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(OrloSpacing::kSm);
    play_ = new AudioOutlinedButton(QStringLiteral("Play the cut"), kPanelsPlayGlyph, [this] {
        if (artifact_ && artifact_->player()) {
            artifact_->player()->seek(0);
            artifact_->player()->play();
        }
    });
    whole_ = panelsTextButton(QStringLiteral("Whole clip"), {});
    buttons->addWidget(play_);
    buttons->addWidget(whole_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    if (artifact)
        connect(artifact, &ChangeNotifier::changed, this, &AudioTrimControls::syncFields);
    syncFields();
}

QString AudioTrimControls::summaryText() const
{
    return summary_->text();
}

void AudioTrimControls::syncFields()
{
    if (!artifact_)
        return;
    const qint64 d = artifact_->durationMs();
    const AudioEditParams& params = artifact_->params();
    start_->fill(AudioClock::formatClock(params.trimStartMs(), true));
    end_->fill(AudioClock::formatClock(params.effectiveEndMs(d), true));
    summary_->setText(QStringLiteral("The cut is ") + AudioClock::formatClock(params.trimmedDurationMs(d), true) + QStringLiteral(" of ")
                      + AudioClock::formatClock(d, true) + QStringLiteral(". Drag the handles on the waveform, or type a time."));
    const bool whole = params.trimStartMs() == 0 && params.effectiveEndMs(d) == d;
    std::function<void()> wholeClip;
    if (!whole)
        wholeClip = [this] {
            if (artifact_)
                artifact_->update(artifact_->params().withoutTrim());
        };
    whole_->setParams({ .onPressed = std::move(wholeClip) });
}

void AudioTrimControls::submitStart(const QString& text)
{
    if (!artifact_)
        return;
    const std::optional<qint64> ms = AudioClock::parseClock(text);
    if (!ms) {
        syncFields();
        return;
    }
    const qint64 upper = std::max<qint64>(0, artifact_->params().effectiveEndMs(artifact_->durationMs()) - kPanelsMinCutMs);
    artifact_->setTrim(std::clamp<qint64>(*ms, 0, upper), std::nullopt);
    syncFields();
}

void AudioTrimControls::submitEnd(const QString& text)
{
    if (!artifact_)
        return;
    const std::optional<qint64> ms = AudioClock::parseClock(text);
    if (!ms) {
        syncFields();
        return;
    }
    const qint64 d = artifact_->durationMs();
    const qint64 lower = std::min(d, artifact_->params().trimStartMs() + kPanelsMinCutMs);
    artifact_->setTrim(std::nullopt, std::clamp<qint64>(*ms, lower, std::max(lower, d)));
    syncFields();
}

// ---- levels

AudioLevelsControls::AudioLevelsControls(EditableAudioArtifact* artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
{
    setObjectName(QStringLiteral("audioLevelsControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    volume_ = new AudioLevelSlider(kPanelsVolumeGlyph, QStringLiteral("Volume"));
    volume_->setOnChanged([this](double db) {
        if (artifact_)
            artifact_->setGainDb(db);
    });
    fadeIn_ = new AudioLevelSlider(kPanelsFadeGlyph, QStringLiteral("Fade in"));
    fadeIn_->setOnChanged([this](double ms) {
        if (artifact_)
            artifact_->setFadeIn(std::llround(ms));
    });
    fadeOut_ = new AudioLevelSlider(kPanelsFadeGlyph, QStringLiteral("Fade out"));
    fadeOut_->setOnChanged([this](double ms) {
        if (artifact_)
            artifact_->setFadeOut(std::llround(ms));
    });
    evenOut_ = new AudioToggle(QStringLiteral("Even out the volume"), [this] {
        if (artifact_)
            artifact_->toggleNormalize();
    });
    note_ = panelsLabel(QString(), 12, 400, &AppTheme::txtTertiary);
    column->addWidget(volume_);
    column->addWidget(fadeIn_);
    column->addWidget(fadeOut_);
    column->addWidget(evenOut_, 0, Qt::AlignLeft);
    column->addWidget(note_);
    column->addStretch(1);
    if (artifact)
        connect(artifact, &ChangeNotifier::changed, this, &AudioLevelsControls::rebuild);
    rebuild();
}

QString AudioLevelsControls::noteText() const
{
    return note_->text();
}

QString AudioLevelsControls::previewNote(bool fades, bool normalize, bool reverse)
{
    QStringList items;
    if (fades)
        items << QStringLiteral("the fades");
    if (normalize)
        items << QStringLiteral("the evened-out volume");
    if (reverse)
        items << QStringLiteral("the reverse");
    if (items.isEmpty())
        return QStringLiteral("Volume plays live here. Fades and evening out land when you save. Saves as .m4a.");
    return QStringLiteral("You'll hear ") + audioJoinItems(items) + QStringLiteral(" once you save. Saves as .m4a.");
}

void AudioLevelsControls::rebuild()
{
    if (!artifact_)
        return;
    const AudioEditParams& params = artifact_->params();
    const qint64 m = std::clamp<qint64>(params.trimmedDurationMs(artifact_->durationMs()) / 2, 0, 10000);
    const double top = m > 0 ? double(m) : 1.0;
    const double gain = params.gainDb();
    volume_->setState(gain, -20, 20, (gain >= 0 ? QStringLiteral("+") : QString()) + QString::number(gain, 'f', 1) + QStringLiteral(" dB"));
    const double in = double(std::clamp<qint64>(params.fadeInMs(), 0, m));
    const double out = double(std::clamp<qint64>(params.fadeOutMs(), 0, m));
    fadeIn_->setState(in, 0, top, panelsSeconds(in));
    fadeOut_->setState(out, 0, top, panelsSeconds(out));
    evenOut_->setOn(params.normalize());
    note_->setText(previewNote(params.fadeInMs() > 0 || params.fadeOutMs() > 0, params.normalize(), params.reverse()));
}

// ---- music

AudioMusicControls::AudioMusicControls(EditableAudioArtifact* artifact, std::function<void()> onChoose, bool busy, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
    , onChoose_(std::move(onChoose))
    , busy_(busy)
{
    setObjectName(QStringLiteral("audioMusicControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);

    empty_ = new QWidget;
    {
        auto* inner = new QVBoxLayout(empty_);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(OrloSpacing::kMd);
        inner->addWidget(panelsLabel(QStringLiteral("A bed of music under the voice, looped to the length of the cut and faded in and out. "
                                                    "Pick a sound from your files."),
                                     13, 400, &AppTheme::txtSecondary));
        choose_ = new AudioOutlinedButton(QStringLiteral("Choose from your files"), kPanelsMusicGlyph, {});
        inner->addWidget(choose_, 0, Qt::AlignLeft);
    }
    column->addWidget(empty_);

    bedRow_ = new QWidget;
    {
        auto* row = new QHBoxLayout(bedRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        row->addWidget(new PanelsAccentGlyph(kPanelsMusicGlyph), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        bedName_ = panelsLabel(QString(), 14, 600, &AppTheme::txtPrimary);
        bedName_->setWordWrap(false);
        bedLength_ = panelsLabel(QString(), 12, 400, &AppTheme::txtSecondary);
        texts->addWidget(bedName_);
        texts->addWidget(bedLength_);
        row->addLayout(texts, 1);
        change_ = panelsTextButton(QStringLiteral("Change"), {});
        row->addWidget(change_, 0, Qt::AlignTop);
        column->addWidget(bedRow_);
        level_ = new AudioLevelSlider(kPanelsVolumeGlyph, QStringLiteral("Level"));
        level_->setOnChanged([this](double db) {
            if (artifact_)
                artifact_->setMusicGainDb(db);
        });
        fade_ = new AudioLevelSlider(kPanelsFadeGlyph, QStringLiteral("Fade"));
        fade_->setOnChanged([this](double ms) {
            if (artifact_)
                artifact_->setMusicFade(std::llround(ms));
        });
        column->addWidget(level_);
        column->addWidget(fade_);
        column->addWidget(panelsLabel(QStringLiteral("The level plays live here; the fades and the mix land when you save."), 12, 400,
                                      &AppTheme::txtTertiary));
        takeOff_ = panelsTextButton(QStringLiteral("Take the music off"), [this] { panelsClearBed(artifact_); });
        column->addWidget(takeOff_, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    if (artifact)
        connect(artifact, &ChangeNotifier::changed, this, &AudioMusicControls::rebuild);
    rebuild();
}

void AudioMusicControls::setBusy(bool busy)
{
    busy_ = busy;
    rebuild();
}

QString AudioMusicControls::bedText() const
{
    return bedLength_->text();
}

void AudioMusicControls::rebuild()
{
    const bool hasBed = artifact_ && artifact_->bed().has_value();
    empty_->setVisible(!hasBed);
    bedRow_->setVisible(hasBed);
    level_->setVisible(hasBed);
    fade_->setVisible(hasBed);
    takeOff_->setVisible(hasBed);
    for (QWidget* w : findChildren<ThemedLabel*>())
        if (w->parentWidget() == this && w != bedName_ && w != bedLength_)
            w->setVisible(hasBed);
    std::function<void()> choose = busy_ ? std::function<void()>() : onChoose_;
    choose_->setText(busy_ ? QStringLiteral("Bringing it in…") : QStringLiteral("Choose from your files"));
    choose_->setBusy(busy_);
    choose_->setGlyph(busy_ ? 0 : kPanelsMusicGlyph);
    choose_->setOnPressed(choose);
    change_->setParams({ .onPressed = choose });
    if (!hasBed)
        return;
    const AudioBed& bed = *artifact_->bed();
    const AudioEditParams& params = artifact_->params();
    bedName_->setText(bed.fileName);
    QString length = AudioClock::formatClock(bed.durationMs);
    if (bed.durationMs < params.trimmedDurationMs(artifact_->durationMs()))
        length += QStringLiteral(" · loops under the cut");
    bedLength_->setText(length);
    level_->setState(params.musicGainDb(), -30, 0, QString::number(params.musicGainDb(), 'f', 0) + QStringLiteral(" dB"));
    fade_->setState(double(params.musicFadeMs()), 0, 5000, panelsSeconds(double(params.musicFadeMs())));
}
