#include "widgets/composer/voice_dictation_waveform.h"

#include "theme/app_theme.h"

#include <QPainter>

#include <cmath>

VoiceDictationWaveform::VoiceDictationWaveform(int height, QWidget* parent)
    : VoiceDictationWaveform(height, TranscriptionService::instance(), parent)
{
}

VoiceDictationWaveform::VoiceDictationWaveform(int height, TranscriptionService& service, QWidget* parent)
    : QWidget(parent)
    , service_(&service)
    , barAreaHeight_(std::max(2, height))
{
    setFixedHeight(barAreaHeight_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Dictation level"));
    connect(&service.levels(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

QList<qreal> VoiceDictationWaveform::barHeights(const QList<double>& levels, qreal height)
{
    QList<double> recent = levels.mid(std::max<qsizetype>(0, levels.size() - kBars));
    while (recent.size() < kBars)
        recent.prepend(0);
    QList<qreal> heights;
    for (const double level : recent) {
        const qreal value = std::clamp(level / kFullScale, 0.0, 1.0);
        heights << std::clamp(std::sqrt(value) * height, 2.0, std::max(2.0, height));
    }
    return heights;
}

QSize VoiceDictationWaveform::sizeHint() const
{
    return {(kBars - 1) * 6 + 3, barAreaHeight_};
}

void VoiceDictationWaveform::paintEvent(QPaintEvent*)
{
    if (!service_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::txtPrimary(this));
    const QList<qreal> heights = barHeights(service_->levels().value(), height());
    const qreal left = firstBarLeft(width());
    for (int i = 0; i < kBars; ++i) {
        const qreal h = heights[i];
        painter.drawRoundedRect(QRectF(left + i * 6, (height() - h) / 2, 3, h), 1.5, 1.5);
    }
}
