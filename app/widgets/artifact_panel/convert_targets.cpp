#include "widgets/artifact_panel/convert_targets.h"

#include <QRegularExpression>

QList<ConvertTargetText> convertTargetRows()
{
    return {{ConvertTarget::illustration, QStringLiteral("Illustration"), QStringLiteral("One image for this piece, or a chapter of it.")},
            {ConvertTarget::narration, QStringLiteral("Narration"), QStringLiteral("An audio read-through, start to finish.")},
            {ConvertTarget::slides, QStringLiteral("Slides"), QStringLiteral("A slide deck built from the writing.")}};
}

QString composeConvertInstruction(ConvertTarget target, const std::optional<QString>& chapter)
{
    const auto chapterForm = [&](const char* first, const char* second) {
        return QLatin1String(first) + QLatin1Char('"') + *chapter + QLatin1Char('"') + QLatin1String(second);
    };
    switch (target) {
    case ConvertTarget::illustration:
        return chapter ? chapterForm("Create an illustration for the chapter ", " of this document.")
                       : QStringLiteral("Create an illustration for this document.");
    case ConvertTarget::narration:
        return chapter ? chapterForm("Narrate the chapter ", " of this document as audio.")
                       : QStringLiteral("Narrate this document as audio.");
    case ConvertTarget::slides:
        return chapter ? chapterForm("Turn the chapter ", " of this document into a slide deck.")
                       : QStringLiteral("Turn this document into a slide deck.");
    }
    return {};
}
