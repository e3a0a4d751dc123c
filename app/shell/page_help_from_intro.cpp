#include "shell/page_help_from_intro.h"

#include "theme/ui/elegant/surfaces/page_intro_card.h"

std::optional<QString> pageHelpFromIntro(const QWidget* introCard)
{
    const auto* card = qobject_cast<const PageIntroCard*>(introCard);
    if (!card)
        return std::nullopt;
    const QString shortHelp = card->params().shortDescription.value_or(QString()).trimmed();
    if (!shortHelp.isEmpty())
        return shortHelp;
    const QString body = card->params().description.trimmed();
    if (!body.isEmpty())
        return body;
    return std::nullopt;
}
