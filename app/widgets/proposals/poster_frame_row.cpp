#include "widgets/proposals/poster_frame_row.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QVBoxLayout>

namespace {

bool posterFrameEndsSentence(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'));
}

QString posterFrameTrimmedLine(const PosterFrameOptionV1& frame)
{
    return frame.line.value_or(QString()).trimmed();
}

} // namespace

std::optional<PosterFrameOptionV1> PosterFrameRow::optionFor(const PosterFrameRowParams& params, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const PosterFrameOptionV1& frame : params.options)
        if (frame.id == *id)
            return frame;
    return std::nullopt;
}

bool PosterFrameRow::fits(const PosterFrameRowParams& params, const PosterFrameOptionV1& frame)
{
    if (params.shape)
        return frame.shape == *params.shape;
    return frame.shapeFits;
}

std::optional<PosterFrameOptionV1> PosterFrameRow::suggested(const PosterFrameRowParams& params)
{
    const std::optional<PosterFrameOptionV1> frame = optionFor(params, params.suggestedId);
    if (frame && fits(params, *frame))
        return frame;
    return std::nullopt;
}

QList<PictureStripOption> PosterFrameRow::stripOptions(const PosterFrameRowParams& params)
{
    const std::optional<PosterFrameOptionV1> mark = suggested(params);
    QList<PictureStripOption> out;
    for (const PosterFrameOptionV1& frame : params.options) {
        const bool fit = fits(params, frame);
        const QString line = posterFrameTrimmedLine(frame);
        PictureStripOption option;
        option.id = frame.id;
        option.thumbnailUrl = frame.thumbnailUrl;
        option.line = line.isEmpty() ? QStringLiteral("A frame of yours") : line;
        option.transparent = true;
        option.enabled = fit || (params.pickedId && *params.pickedId == frame.id);
        if (!fit)
            option.note = frame.shapeLabel;
        if (mark && mark->id == frame.id)
            option.badge = QStringLiteral("Suggested");
        out.append(option);
    }
    return out;
}

QString PosterFrameRow::readingLine(const PosterFrameRowParams& params)
{
    const std::optional<PosterFrameOptionV1> picked = optionFor(params, params.pickedId);
    if (!picked) {
        const std::optional<PosterFrameOptionV1> mark = suggested(params);
        if (!mark)
            return QStringLiteral("No frame.");
        QString line = posterFrameTrimmedLine(*mark);
        if (posterFrameEndsSentence(line))
            line.chop(1);
        const QString lead = line.isEmpty() ? QStringLiteral("Orlo suggests the frame marked.")
                                            : QStringLiteral("Orlo suggests the frame marked: %1.").arg(line);
        return lead + QStringLiteral(" Tap it to add it.");
    }
    const QString line = posterFrameTrimmedLine(*picked);
    if (line.isEmpty())
        return QStringLiteral("Your frame from the kit.");
    return posterFrameEndsSentence(line) ? line : line + QLatin1Char('.');
}

QStringList PosterFrameRow::smallLines(const PosterFrameRowParams& params)
{
    QStringList lines;
    const std::optional<PosterFrameOptionV1> picked = optionFor(params, params.pickedId);
    if (picked && !fits(params, *picked) && params.shapeLabel)
        lines.append(QStringLiteral("This frame is %1. Orlo will use a frame from the same set in the %2 shape, if you have one.")
                         .arg(picked->shapeLabel, *params.shapeLabel));
    if (!params.unframedShapeLabels.isEmpty())
        lines.append(QStringLiteral("Your frames don't come in this shape: %1.").arg(params.unframedShapeLabels.join(QStringLiteral(", "))));
    return lines;
}

PosterFrameRow::PosterFrameRow(PosterFrameRowParams params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posterFrameRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    PictureStripParams strip;
    strip.options = stripOptions(params);
    strip.selectedId = params.pickedId;
    const auto changed = params.onChanged;
    if (!params.readOnly && changed) {
        strip.onPick = [changed](const QString& id) { changed(id); };
        strip.onBlank = [changed] { changed(std::nullopt); };
    }
    strip.blankLabel = QStringLiteral("No frame");
    strip_ = new PictureStrip(std::move(strip));
    layout->addWidget(strip_);
    auto* reading = new ThemedLabel(readingLine(params), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    reading->setObjectName(QStringLiteral("frameReadingLine"));
    reading->setWordWrap(true);
    reading->setTextFormat(Qt::PlainText);
    layout->addWidget(reading);
    for (const QString& line : smallLines(params)) {
        auto* small = new ThemedLabel(line, [](const QWidget*) { return AppTheme::bodySmall(); },
                                      [](const QWidget* context) { return AppTheme::txtTertiary(context); });
        small->setObjectName(QStringLiteral("frameSmallLine"));
        small->setWordWrap(true);
        small->setTextFormat(Qt::PlainText);
        layout->addWidget(small);
    }
}
