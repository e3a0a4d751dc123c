// Demo proposals of the chat demo: "Propose a goal", "Make a poster image", "Plan the projects", "Set up
// check-ins", "Connect my mailbox" or "Draft a deck" ends the turn with a pending interrupt of a
// proposal or prerequisite kind, with a payload like the assistant's.
#include "seed_chat_demo_proposals.h"
#include "seed_ask_demo.h"

#include "seed_av_proposals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray demoProposalSse(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

struct DemoProposal {
    const char* word;
    const char* kind;
    const char* text;
    QJsonValue payload;
};

// The directions of the demo poster: each brings its own typeset lines.
QJsonArray demoImageConcepts()
{
    return QJsonArray { QJsonObject { { "conceptId", "spring-bold" }, { "title", "Bold and bright" }, { "concept", "One huge headline over the window display." },
                                      { "visualDirection", "Saturated tulip colours, big type." }, { "expandedPrompt", "A shop window full of tulips, shot straight on, with the sale headline set large across the top." },
                                      { "copySlots", QJsonArray { QJsonObject { { "id", "h1" }, { "role", "headline" }, { "text", "Spring sale" } },
                                                                  QJsonObject { { "id", "c1" }, { "role", "cta" }, { "text", "This weekend only" } } } } },
                        QJsonObject { { "conceptId", "spring-soft" }, { "title", "Soft and airy" }, { "concept", "Pastel tones and a quiet headline." },
                                      { "visualDirection", "Pale pinks, lots of white space." },
                                      { "copySlots", QJsonArray { QJsonObject { { "id", "h1" }, { "role", "headline" }, { "text", "Fresh for spring" } },
                                                                  QJsonObject { { "id", "c1" }, { "role", "cta" }, { "text", "Come in and see" } } } } },
                        QJsonObject { { "conceptId", "spring-film" }, { "title", "Film photo" }, { "feasible", false },
                                      { "unavailableReason", "I need a photo of the shop for this one." } } };
}

QJsonArray demoImageEffortOptions()
{
    return QJsonArray { QJsonObject { { "id", "low" }, { "label", "Quick" }, { "costLine", "About 1 credit" } },
                        QJsonObject { { "id", "medium" }, { "label", "Medium effort" }, { "costLine", "About 3 credits" } },
                        QJsonObject { { "id", "high" }, { "label", "Full design" }, { "costLine", "About 8 credits" } } };
}

QJsonObject demoPosterFrameChoice()
{
    return QJsonObject { { "picked", "frame-1" }, { "suggested", "frame-1" },
                         { "options", QJsonArray { QJsonObject { { "id", "frame-1" }, { "line", "The gold border from your kit" }, { "shape", "square" }, { "shapeLabel", "square" }, { "shapeFits", true } },
                                                   QJsonObject { { "id", "frame-2" }, { "line", "Leafy corners" }, { "shape", "tall" }, { "shapeLabel", "tall" }, { "shapeFits", false } } } },
                         { "unframed", QJsonArray { "wide" } } };
}

QJsonObject demoPosterPictureChoice()
{
    return QJsonObject { { "source", "library" }, { "picked", "pic-2" },
                         { "options", QJsonArray { QJsonObject { { "id", "pic-1" }, { "line", "A shop front at dusk" } },
                                                   QJsonObject { { "id", "pic-2" }, { "line", "Tulips in the window" } },
                                                   QJsonObject { { "id", "pic-3" }, { "line", "The team at the counter" } } } } };
}

QJsonArray demoPosterFacts()
{
    return QJsonArray { QJsonObject { { "kind", "date" }, { "value", "Sat 21 – Sun 22 March" } }, QJsonObject { { "kind", "amount" }, { "value", "20% off" } } };
}

QList<DemoProposal> demoProposals()
{
    const QJsonObject poster { { "family", "announcement" }, { "composition", "centred" }, { "mood", "bright" }, { "treatment", "photo" },
                               { "delivered", false }, { "frameChoice", demoPosterFrameChoice() }, { "pictureChoice", demoPosterPictureChoice() }, { "facts", demoPosterFacts() }, { "notes", QJsonArray { "The prices stay exactly as you wrote them." } }, { "why", "A sale reads best with one big headline over a bright photo." },
                               { "copySlots", QJsonArray { QJsonObject { { "id", "h1" }, { "role", "headline" }, { "text", "Spring sale" } },
                                                           QJsonObject { { "id", "c1" }, { "role", "cta" }, { "text", "This weekend only" } } } } };
    return {
        { "goal", "goal-proposal-v1", "Shall I track these two goals?",
          QJsonArray { QJsonObject { { "spec", QJsonObject { { "name", "Grow weekly sales" }, { "anchorSubjectId", "self" },
                                                             { "metricName", "Sales" }, { "targetValue", 12000 } } } },
                       QJsonObject { { "spec", QJsonObject { { "name", "Answer reviews within a day" }, { "anchorSubjectId", "self" } } },
                                     { "existingGoalName", "Reply to reviews" } } } },
        { "image", "image-proposal-v1", "Here's the poster I'd make.",
          QJsonObject { { "proposalId", "img-demo-1" }, { "creativeBrief", "A bright spring sale poster" }, { "subject", "Flowers in the shop window" },
                        { "concepts", demoImageConcepts() }, { "selectedConceptId", "spring-bold" }, { "effortOptions", demoImageEffortOptions() }, { "effort", "medium" }, { "brandState", QJsonObject { { "kitFound", true }, { "kitName", "Bloom & Co" }, { "colorsAvailable", true }, { "logoAsset", "logo.png" } } },
                        { "creativeDepth", "branded" }, { "poster", poster } } },
        { "projects", "project-proposal-v1", "Two projects to start?",
          QJsonArray { QJsonObject { { "proposalIndexId", "p1" }, { "spec", QJsonObject { { "name", "Web shop" }, { "brief", "Sell the spring range online." } } } },
                       QJsonObject { { "proposalIndexId", "p2" }, { "spec", QJsonObject { { "name", "Loyalty card" }, { "brief", "A stamp card for regulars." } } } } } },
        { "check-in", "routine-proposal-v1", "Shall I keep an eye on these dates?",
          QJsonArray { QJsonObject { { "proposalIndexId", "r1" }, { "spec", QJsonObject { { "name", "Lease renewal" }, { "clockCron", "0 0 1 1 *" }, { "cadenceLabel", "Every year" } } } },
                       QJsonObject { { "proposalIndexId", "r2" }, { "disposition", "adjust-existing" }, { "existingRoutineName", "Stock count" },
                                     { "adjustmentNote", "Move it to Friday" }, { "spec", QJsonObject { { "name", "Stock count" }, { "clockCron", "0 9 * * 5" } } } } } },
        { "connect", "connection-prerequisite-v1", "I need your mailbox first.",
          QJsonObject { { "provider", "gmail" }, { "channelLabel", "Mail" } } },
        { "deck", "presentation-proposal-v1", "Here's the deck I drafted.",
          QJsonObject { { "proposalIndexId", "deck-1" }, { "spec", QJsonObject { { "title", "Spring plan" }, { "placementPreset", "meeting-screen" }, { "slides", QJsonArray { QJsonObject { { "heading", "Where we stand" }, { "bullets", QJsonArray { "Sales up 12% on last spring", "Two new regulars a week" } } }, QJsonObject { { "heading", "What we try next" }, { "subheading", "Three small bets for April" } } } } } }, { "slideCount", 8 }, { "looks", QJsonArray { QJsonObject { { "id", "brand" }, { "name", "Your brand" }, { "line", "Your colours and fonts" } }, QJsonObject { { "id", "editorial" }, { "name", "Editorial" }, { "line", "Calm serif headings, lots of air" } }, QJsonObject { { "id", "bold" }, { "name", "Bold" } } } }, { "looksRefresh", QJsonObject { { "kitId", "kit-spring" }, { "looks", "brand,editorial,bold" } } }, { "effort", "medium" }, { "effortOptions", QJsonArray { QJsonObject { { "id", "low" }, { "label", "Quick" }, { "costLine", "About 2 credits" } }, QJsonObject { { "id", "medium" }, { "label", "Balanced" }, { "costLine", "About 5 credits" } }, QJsonObject { { "id", "high" }, { "label", "Polished" }, { "costLine", "About 12 credits" } } } }, { "deliver", "pptx" }, { "costLine", "About 5 credits at balanced effort" } } },
        { "slide edit", "presentation-edit-proposal-v1", "Here's the change to your deck.", QJsonObject { { "artifactId", "deck-art-1" }, { "operation", "add" }, { "proposalIndexId", "slide-edit-1" }, { "after", QJsonObject { { "heading", "Our April offer" }, { "bulletCount", 3 } } } } },
        { "document", "document-proposal-v1", "Here's the document I'd write.", QJsonObject { { "proposalId", "doc-demo-1" }, { "brief", "A one-page welcome letter for new members of the garden club." }, { "summary", "A warm **welcome letter**: what the club does, when it meets and who to ask." }, { "title", "Welcome to the club" }, { "documentKind", "letter" }, { "quality", "good" }, { "register", "creative" }, { "targetWords", 400 }, { "why", QJsonObject { { "title", "Short and friendly" } } } } },
        { "manuscript", "manuscript-edit-proposal-v1", "Shall I update the chapters?", QJsonObject { { "proposalId", "ms-demo-1" }, { "artifactId", "art-ms-1" }, { "documentTitle", "The Lighthouse Keeper" }, { "summary", "Tighten the opening and move the storm earlier." }, { "changes", QJsonArray { QJsonObject { { "operation", "add" }, { "summary", "Add a short prologue on the night of the storm" }, { "slug", "prologue" }, { "body", "## Prologue\n\nThe lamp went dark at ten past two." } }, QJsonObject { { "operation", "retitle" }, { "summary", "Rename chapter 2 to \"Salt\"" }, { "slug", "chapter-2" }, { "chapterTitle", "The Harbour" }, { "newTitle", "Salt" } }, QJsonObject { { "operation", "reorder" }, { "summary", "Move the storm chapter before the wedding" }, { "slug", "storm" }, { "toIndex", 2 } } } } } },
        { "story", "story-project-proposal-v1", "Here's what I'd start for you.", QJsonObject { { "proposalId", "story-demo-1" }, { "workKind", "comic" }, { "title", "Tomato Town" }, { "premise", "A greenhouse where the vegetables run the market." }, { "characters", "Pip the tomato, Mayor Leek" }, { "setting", "A glass town at the edge of an allotment" }, { "visualStyle", "Bright watercolour panels" }, { "chapterPlan", QJsonArray { "Market day", "The frost", "The harvest fair" } }, { "cadence", "One page every week" }, { "targetDate", "2027-05-01" } } },
        { "ask", "ask-v2", "A few questions before I plan the sale.", askDemoPlan() },
        { "survey", "ask-v2", "Some quick ones about next week.", askDemoSurvey() },
        { "review", "ask-v2", "Here's the reply I'd send.", askDemoReview() },
        { "question multi", "question-card-v1", "One question.", askDemoQuestion("multi_select") },
        { "question prose", "question-card-v1", "One question.", askDemoQuestion("prose") },
        { "question confirm", "question-card-v1", "One question.", askDemoQuestion("confirmation") },
        { "question date", "question-card-v1", "One question.", askDemoQuestion("datetime") },
        { "question", "question-card-v1", "One question.", askDemoQuestion("radio") },
        { "audio", "audio-proposal-v1", "Here's the clip I'd record.", avDemoAudioProposal() },
        { "video", "video-proposal-v1", "Here's the video I'd make, in two parts.", avDemoVideoProposal() },
        { "one project", "project-proposal-v1", "Shall I start this project?", QJsonObject { { "proposalIndexId", "p-one" }, { "reasoning", "You mentioned the shop needs a fresh look before summer." }, { "ambiguities", QJsonArray { QJsonObject { { "field", "targetDate" }, { "question", "Should it be live before the summer sale?" } } } }, { "spec", QJsonObject { { "name", "  Shop refresh " }, { "brief", "New window display and signage." }, { "targetDate", "2027-06-01" }, { "initialMemberLinks", QJsonArray { QJsonObject { { "memberKind", "task" }, { "memberId", "t-1" }, { "memberName", "Order new signs" } }, QJsonObject { { "memberKind", "note" }, { "memberId", "n-1" }, { "memberName", "Window ideas" }, { "role", "inspiration" } } } } } } } },
        { "watch a rival", "subject-proposal-v1", "Shall I keep an eye on them?", QJsonObject { { "disposition", "create" }, { "watchOn", QJsonArray { QJsonObject { { "platform", "Instagram" } } } }, { "spec", QJsonObject { { "name", "Harbour Bakery" }, { "aliases", QJsonArray { "@harbourbakes" } }, { "category", "organization" }, { "metadata", QJsonObject { { "city", "Cork" } } }, { "canonicalId", "Q-harbour" } } } } },
        { "dashboard tile", "widget-proposal-v1", "Shall I add these to your dashboard?", QJsonArray { QJsonObject { { "headline", "Harbour Bakery" }, { "spec", QJsonObject { { "shapeId", "common.competitors" }, { "subjectId", "subj-1" }, { "synthesisFocus", "Their prices and new products." }, { "actionPolicy", "Suggest price responses only." } } } }, QJsonObject { { "disposition", "update" }, { "existingWidgetName", "Bookings" }, { "spec", QJsonObject { { "shapeId", "common.bookings" }, { "synthesisFocus", "Weekend gaps" }, { "actionPolicy", "" }, { "order", 2 }, { "updatesWidgetId", "w-9" } } } } } },
        { "house rule", "playbook-proposal-v1", "Shall I note this rule?", QJsonObject { { "disposition", "conflicts-with-existing" }, { "conflictsWith", QJsonArray { QJsonObject { { "noteId", "n-4" }, { "content", "Meetings any time after 8 AM" }, { "reason", "Earlier start time" } }, "not a map" } }, { "spec", QJsonObject { { "content", "Never schedule meetings before 10 AM" }, { "scope", "temporary" }, { "subjectId", "" }, { "validity", QJsonObject { { "until", "2027-04-30T00:00:00.000Z" }, { "from", "soon" } } } } } } },
        { "morning round-up", "routine-proposal-v1", "Shall I schedule this check-in?", QJsonObject { { "proposalIndexId", "r-one" }, { "reasoning", "You read the news every morning." }, { "spec", QJsonObject { { "name", "Morning round-up" }, { "intent", "Start the day informed" }, { "action", "Send me the overnight mentions" }, { "clockCron", "0 7 * * 1-5" }, { "timezone", "Europe/Dublin" }, { "cadenceLabel", "Weekdays at 7:00" } } } } },
        { "new form", "form-proposal-v1", "Here's a sign-up form.", QJsonObject { { "proposalId", "form-demo-1" }, { "mode", "create" }, { "spec", QJsonObject { { "title", "Class sign-up" }, { "intro", "Parents sign up for the spring classes." }, { "fields", QJsonArray { QJsonObject { { "id", "q1" }, { "label", "Child's name" }, { "type", "text" }, { "required", true } }, QJsonObject { { "id", "q2" }, { "label", "Which class?" }, { "type", "single_choice" }, { "options", QJsonArray { "Pottery", "Painting" } } } } } } }, { "kind", "classes" }, { "kindOptions", QJsonArray { QJsonObject { { "kind", "classes" }, { "label", "Classes" } }, QJsonObject { { "kind", "events" }, { "label", "Events" } } } }, { "access", "ANYONE" } } },
        { "standing rule", "mandate-proposal-v1", "Shall I keep this rule?", QJsonArray { QJsonObject { { "disposition", "extend" }, { "extendsMandateName", "Watch competitors" }, { "boundToAddenda", QJsonArray { "linkedin", "news.layer3" } }, { "spec", QJsonObject { { "name", "Alert me on competitor launches" }, { "condition", "A competitor announces a new product" }, { "action", "Draft a short note for me, then wait" }, { "boundTo", QJsonArray { "twitter.layer2" } }, { "actionType", "draft" }, { "priority", "high" } } } } } },
        { "watch source", "input-stream-proposal-v1", "Shall I watch this for you?", QJsonArray { QJsonObject { { "spec", QJsonObject { { "name", "Rival launches on X" }, { "provider", "twitter" }, { "source", "@rival_bakery" }, { "kind", "poll" }, { "cadenceMinutes", 60 }, { "tags", QJsonArray { "competitors" } } } } } } },
        { "default mailbox", "connection-prerequisite-v1", "New e-mails need a mailbox to send from.", QJsonObject { { "provider", "email" }, { "action", "choose_default" }, { "oauthInitiateUrl", "/settings/defaults" } } },
        { "sales feed", "source-adapter-prerequisite-v1", "Which of these holds your sales?", QJsonObject { { "adapterKind", "erp_query" }, { "sourceIntent", "Track weekly sales by shop" }, { "candidates", QJsonArray { QJsonObject { { "id", "src-orders" }, { "label", "Orders table" }, { "confidence", 0.4 } }, QJsonObject { { "id", "src-till" }, { "label", "Till exports" }, { "confidence", 0.9 } }, QJsonObject { { "id", "src-sheet" }, { "label", "Sales sheet" } } } } } },
        { "new subject", "subject-create-prerequisite-v1", "I'd add them to your subjects first.", QJsonObject { { "proposedName", "Harbour Bakery" }, { "category", "organization" }, { "reason", "Your goal compares your prices with theirs." }, { "hintFields", QJsonObject { { "city", "Cork" }, { "website", QJsonValue() } } } } },
    };
}

} // namespace

std::optional<QByteArray> chatDemoProposalTurn(const QString& conversationId, const QString& userMessageId, const QString& command,
                                               int turn)
{
    const QString words = command.toLower();
    for (const DemoProposal& proposal : demoProposals()) {
        if (!words.contains(QLatin1String(proposal.word)))
            continue;
        const QString interruptId = QStringLiteral("demo-proposal-%1-%2").arg(turn).arg(QLatin1String(proposal.word));
        QByteArray body;
        body += demoProposalSse({ { "type", "meta" }, { "conversationId", conversationId }, { "userMessageId", userMessageId } });
        body += demoProposalSse({ { "text", QString::fromUtf8(proposal.text) },
                                  { "metadata", QJsonObject { { "type", "interrupt" }, { "interruptStatus", "PENDING" },
                                                              { "interruptId", interruptId }, { "payloadKind", proposal.kind },
                                                              { "payload", proposal.payload } } } });
        body += "data: [DONE]\n\n";
        return body;
    }
    return std::nullopt;
}
