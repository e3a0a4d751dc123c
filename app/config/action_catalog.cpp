#include "config/action_catalog.h"

#include <QHash>

namespace {

using M = ActionMode;

// Marks: 'T' reaches them, 'E' external, 'O' offered.
ActionPairDef actionCatalogPair(const char* verb, const char* label, const char* marks = "", const char* description = "")
{
    ActionPairDef p;
    p.verb = QString::fromUtf8(verb);
    p.label = QString::fromUtf8(label);
    p.description = QString::fromUtf8(description);
    const QByteArray m(marks);
    p.reach = m.contains('T') ? ActionReach::Them : ActionReach::You;
    p.visibility = m.contains('E') ? ActionVisibility::External : ActionVisibility::Internal;
    p.offered = m.contains('O');
    return p;
}

ActionThingDef actionCatalogThing(const char* key, const char* label, const char* plural, const char* icon,
                                  const char* description, QList<ActionPairDef> pairs)
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(plural), QString::fromUtf8(icon),
            QString::fromUtf8(description), std::move(pairs)};
}

QList<ActionVerbDef> actionCatalogVerbs()
{
    auto v = [](const char* key, const char* label, const char* icon, M mode, const char* group) {
        return ActionVerbDef{QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(icon), mode,
                             QString::fromUtf8(group)};
    };
    return {
        v("open", "Open", "open", M::Navigate, "look"),
        v("ask", "Ask", "ask", M::Navigate, "look"),
        v("look-into", "Look into", "search", M::Compose, "look"),
        v("play", "Play", "play", M::Toggle, "look"),
        v("approve", "Approve", "check", M::Execute, "decide"),
        v("mark-done", "Mark done", "done", M::Execute, "decide"),
        v("reject", "Decline", "close", M::Execute, "decide"),
        v("snooze", "Snooze", "snooze", M::Execute, "decide"),
        v("reschedule", "Reschedule", "reschedule", M::Execute, "decide"),
        v("unschedule", "Cancel schedule", "unschedule", M::Execute, "decide"),
        v("dismiss", "Dismiss", "dismiss", M::Execute, "decide"),
        v("assign", "Assign", "assign", M::Compose, "decide"),
        v("draft", "Draft", "draft", M::Compose, "make"),
        v("create", "Create", "add", M::Compose, "make"),
        v("edit", "Edit", "edit", M::Navigate, "make"),
        v("remove", "Remove", "remove", M::Execute, "make"),
        v("delete", "Delete", "remove", M::Execute, "make"),
        v("send", "Send", "send", M::Execute, "reach"),
        v("post", "Post", "post", M::Execute, "reach"),
        v("call", "Call", "call", M::Execute, "reach"),
        v("react", "React", "react", M::Execute, "reach"),
        v("connect", "Connect", "connect", M::Navigate, "setup"),
        v("watch", "Watch", "watch", M::Execute, "setup"),
        v("toggle", "Switch", "toggle", M::Toggle, "setup"),
        v("reply", "Reply", "reply", M::Execute, "reach"),
        v("accept", "Accept", "accept", M::Execute, "reach"),
        v("decline", "Decline", "decline", M::Execute, "reach"),
        v("tentative", "Maybe", "propose", M::Execute, "reach"),
        v("propose", "Propose a time", "propose", M::Execute, "reach"),
        v("pause", "Pause", "pause", M::Execute, "make"),
        v("resume", "Resume", "resume", M::Execute, "make"),
        v("archive", "Archive", "archive", M::Execute, "make"),
        v("adjust", "Adjust", "adjust", M::Execute, "make"),
        v("change", "Change", "edit", M::Execute, "make"),
        v("go-live", "Go live", "play", M::Execute, "make"),
        v("convert", "Convert", "convert", M::Execute, "make"),
        v("stop", "Stop", "stop", M::Execute, "make"),
        v("mark-sent", "Mark sent", "mark-sent", M::Execute, "make"),
        v("compile", "Write up", "draft", M::Execute, "make"),
        v("notify", "Tell me", "notify", M::Execute, "reach"),
        v("ignore", "Ignore it", "dismiss", M::Execute, "decide"),
        v("add", "Add", "add", M::Execute, "make"),
        v("sort", "Sort", "adjust", M::Execute, "make"),
        v("mark-read", "Mark read", "mark-read", M::Execute, "make"),
        v("mark-unread", "Mark unread", "mark-unread", M::Execute, "make"),
        v("trash", "Trash", "trash", M::Execute, "make"),
        v("untrash", "Restore", "untrash", M::Execute, "make"),
        v("junk", "Mark junk", "junk", M::Execute, "make"),
        v("not-junk", "Not junk", "not-junk", M::Execute, "make"),
        v("start", "Start", "play", M::Execute, "make"),
        v("jump", "Jump", "resume", M::Execute, "make"),
        v("end", "End", "stop", M::Execute, "make"),
    };
}

QList<ActionThingDef> actionCatalogThings()
{
    auto t = actionCatalogThing;
    auto p = [](const char* v, const char* l, const char* m = "", const char* d = "") { return actionCatalogPair(v, l, m, d); };
    return {
        t("operator", "You", "", "contact", "You. Orlo tells you something by push or on your list.",
          {p("notify", "Tell me", "O"), p("edit", "Update your profile"), p("create", "Save your prompts"),
           p("remove", "Delete your account")}),
        t("item", "Item", "", "message", "The message, mention or record that just arrived and set the rule off.",
          {p("ignore", "Ignore it", "O", "Drops it quietly: nothing done, no one told."), p("reply", "Reply", "TO"),
           p("pause", "Pause item"), p("resume", "Resume item"), p("edit", "Edit item")}),
        t("alert", "Alert", "", "notify", "An alert Orlo raised for you.", {p("snooze", "Snooze alerts", "O")}),
        t("whatsapp-message", "WhatsApp", "", "whatsapp", "A WhatsApp message to a customer or contact.",
          {p("send", "Send WhatsApp", "TEO")}),
        t("whatsapp-template", "Template", "", "template", "A WhatsApp message template approved for sending.",
          {p("create", "Register template", "TEO"), p("send", "Send template", "TEO"), p("edit", "Edit template"),
           p("remove", "Remove template")}),
        t("sms", "SMS", "", "sms", "A text message to a phone number.", {p("send", "Send SMS", "TEO")}),
        t("email", "Email", "", "email", "An email in one of your connected mailboxes.",
          {p("send", "Send email", "TEO"), p("mark-read", "Mark as read"), p("mark-unread", "Mark as unread"),
           p("trash", "Move to trash"), p("untrash", "Restore from trash"), p("junk", "Mark as junk"),
           p("not-junk", "Not junk")}),
        t("dm", "Message", "", "message", "A direct message on one of your social accounts.", {p("send", "Reply", "TE")}),
        t("comment-reply", "Comment", "", "comment", "A comment on one of your posts.", {p("send", "Reply", "TE")}),
        t("review-reply", "Review", "", "review", "A review a customer left for your business.", {p("send", "Reply", "TE")}),
        t("call", "Call notes", "", "call", "A phone call and the notes taken from it.", {p("call", "Call", "TEO")}),
        t("voice-campaign", "Call campaign", "", "call", "A run of phone calls to a list of people.",
          {p("call", "Start calling", "TEO")}),
        t("post", "Post", "", "post", "A post on one of your social accounts.", {p("post", "Post", "TEO")}),
        t("image", "Image", "", "poster", "A picture made for your business.",
          {p("create", "Create image", "TEO"), p("edit", "Edit image")}),
        t("poster", "Poster", "", "poster", "A poster made for your business.", {p("create", "Create poster", "TEO")}),
        t("meme", "Meme", "", "meme", "A light-hearted picture for social posts.", {p("create", "Create meme", "TEO")}),
        t("video", "Reel", "", "reel", "A short video for your social accounts.",
          {p("create", "Create reel", "TEO"), p("edit", "Edit reel")}),
        t("avatar-video", "Avatar video", "", "reel", "A video in which a presenter speaks your words.",
          {p("create", "Create avatar video", "TEO")}),
        t("audio", "Audio", "", "audio", "A voice or sound recording made for your business.",
          {p("create", "Create audio", "TEO")}),
        t("blog-post", "Blog post", "", "document", "An article for your blog.", {p("create", "Create blog post", "O")}),
        t("document", "Document", "", "document", "A written document in your workspace.",
          {p("create", "Create document", "O"), p("edit", "Edit document")}),
        t("deck", "Deck", "", "deck", "A slide deck in your workspace.", {p("create", "Create deck", "O"), p("edit", "Edit deck")}),
        t("magazine", "Magazine", "", "magazine", "A magazine-style publication for your readers.",
          {p("create", "Create magazine", "O"), p("edit", "Edit magazine")}),
        t("file", "File", "", "file", "A file stored in your workspace.", {}),
        t("cash", "Cash", "", "payment", "The cash position of your business.", {p("edit", "Edit cash")}),
        t("ad", "Ad", "", "ad", "One paid advertisement.", {p("create", "Create ad", "TE")}),
        t("ad-set", "Ad set", "", "ad", "A group of ads that share a budget and audience.",
          {p("create", "Create ad set", "TE"), p("edit", "Edit ad set", "TE"), p("pause", "Pause ad set", "TE")}),
        t("campaign", "Campaign", "", "campaign", "A paid advertising campaign.",
          {p("create", "Launch", "TE"), p("edit", "Edit campaign", "TE"), p("pause", "Pause campaign", "TE"),
           p("resume", "Resume campaign", "TE")}),
        t("budget", "Budget", "", "budget", "The money set aside for your ads.", {p("adjust", "Adjust budget", "TE")}),
        t("paid-ads", "Paid ads", "", "campaign", "Your paid advertising as a whole.",
          {p("change", "Change my ads", "TEO"), p("go-live", "Turn on my campaign", "TE"), p("edit", "Edit paid ads")}),
        t("ad-schedule", "Ad schedule", "", "clock", "When your ads run.",
          {p("edit", "Change dates", "TE"), p("adjust", "Set hours", "TE")}),
        t("audience", "Audience", "", "audience", "The people your ads are shown to.", {}),
        t("lead-form", "Lead form", "", "form", "A form that collects details from interested people.", {}),
        t("broadcast", "Broadcast", "", "broadcast", "A message sent to many contacts at once.",
          {p("stop", "Stop broadcast")}),
        t("deal", "Deal", "Deals", "deal", "A sales opportunity in your pipeline.",
          {p("edit", "Edit deal", "O"), p("assign", "Change the team", "O"), p("create", "Create deal", "O"),
           p("remove", "Delete deal"), p("adjust", "Change stage")}),
        t("lead", "Lead", "Leads", "lead", "A person or company that may become a customer.",
          {p("edit", "Edit lead", "O"), p("assign", "Change the team", "O"), p("create", "Create lead", "O"),
           p("convert", "Convert to deal", "O"), p("remove", "Delete lead"), p("adjust", "Change status")}),
        t("ticket", "Ticket", "Tickets", "message", "A customer's support request.",
          {p("reply", "Reply to the customer", "TEO"), p("edit", "Edit ticket", "O"), p("assign", "Hand to someone", "O"),
           p("mark-done", "Close ticket", "O"), p("create", "Create ticket", "O")}),
        t("kb-article", "Help article", "Help articles", "document", "An article in your help centre for customers.",
          {p("create", "Write a help article", "TEO")}),
        t("contact", "Contact", "", "contact", "A customer or contact in your CRM.",
          {p("remove", "Delete customer"), p("create", "Create contact", "O"), p("edit", "Change CRM contact", "O"),
           p("look-into", "Look them up", "O")}),
        t("company", "Company", "", "company", "A company in your CRM.",
          {p("create", "Create company", "O"), p("remove", "Remove company")}),
        t("invoice", "Invoice", "Invoices", "invoice", "A bill you send to a customer.",
          {p("remove", "Void invoice", "TEO"), p("create", "Create invoice", "TEO"), p("edit", "Edit invoice", "TEO"),
           p("send", "Send invoice", "TEO"), p("mark-sent", "Mark sent", "TEO"), p("delete", "Delete invoice", "O")}),
        t("payment", "Payment", "Payments", "payment", "Money received or paid out.", {p("create", "Create payment", "TEO")}),
        t("expense", "Expense", "", "expense", "Money your business spent.",
          {p("create", "Create expense", "TEO"), p("edit", "Edit expense", "TEO")}),
        t("stock-item", "Stock item", "", "stock", "A product you keep in stock.",
          {p("create", "Create stock item", "O"), p("edit", "Edit stock item", "O")}),
        t("sales-order", "Sales order", "", "stock", "An order a customer placed with you.",
          {p("create", "Create draft order", "O")}),
        t("payroll-record", "Payroll", "", "payroll", "What your team is paid.",
          {p("create", "Create payroll", "TEO"), p("edit", "Edit payroll", "TEO")}),
        t("task", "Task", "", "task", "A to-do for you or your team.",
          {p("create", "Create task", "O"), p("assign", "Assign task", "O"), p("edit", "Edit task", "O"),
           p("mark-done", "Mark task done", "O")}),
        t("event", "Event", "", "event", "An event in your calendar.",
          {p("create", "Create event", "TEO"), p("edit", "Edit event", "TEO"), p("propose", "Propose new time", "TEO"),
           p("remove", "Remove event")}),
        t("invite", "Invite", "", "event", "A calendar invitation someone sent you.",
          {p("accept", "Accept invite", "TEO"), p("decline", "Decline invite", "TEO"), p("tentative", "Maybe", "TE"),
           p("propose", "Propose new time", "TEO")}),
        t("note", "Note", "", "note", "A note in your workspace.", {p("create", "Create note", "O"), p("edit", "Edit note", "O")}),
        t("running-doc", "Running notes", "", "note", "A document Orlo keeps up to date as things happen.",
          {p("add", "Add an update", "O"), p("edit", "Change a section", "O")}),
        t("research", "Research", "", "note", "Findings Orlo gathers on a question.", {p("look-into", "Research this", "O")}),
        t("web-post", "Web post", "", "document", "A post on your website.",
          {p("post", "Post to website", "TE"), p("edit", "Edit web post", "TE")}),
        t("web-page", "Web page", "", "page", "A page of your website.",
          {p("create", "Create web page", "TE"), p("edit", "Edit web page", "TE")}),
        t("rule", "Decision", "", "rule", "One of the standing decisions Orlo follows for you.",
          {p("create", "Create decision", "O"), p("edit", "Edit decision", "O"), p("pause", "Pause decision", "O"),
           p("resume", "Resume decision", "O"), p("archive", "Archive decision", "O")}),
        t("goal", "Goal", "", "goal", "Something your business is working towards.",
          {p("create", "Create goal", "O"), p("edit", "Edit goal"), p("remove", "Remove goal")}),
        t("reminder", "Reminder", "", "reminder", "A reminder set for a time.",
          {p("create", "Create reminder", "O"), p("edit", "Edit reminder", "O"), p("pause", "Pause reminder", "O"),
           p("resume", "Resume reminder", "O")}),
        t("routine", "Recurring task", "", "routine", "A task Orlo does again on a schedule.",
          {p("create", "Create recurring task", "O"), p("edit", "Edit recurring task", "O"),
           p("pause", "Pause recurring task", "O"), p("resume", "Resume recurring task", "O")}),
        t("tracker", "Tracker", "", "watch", "Something Orlo keeps an eye on for you.",
          {p("create", "Create tracker", "O"), p("edit", "Edit tracker"), p("pause", "Pause tracker"),
           p("resume", "Resume tracker")}),
        t("mentions-dossier", "Mentions report", "", "document", "A report of where you were mentioned.",
          {p("compile", "Write the mentions report")}),
        t("sm-audit", "Social media audit", "", "document", "A review of how your social accounts are doing.",
          {p("compile", "Write the social media audit")}),
        t("tracked-topic", "Person or topic", "", "watch", "A person or topic Orlo follows for you.",
          {p("create", "Watch person or topic", "O")}),
        t("playbook", "Playbook", "", "playbook", "A written way of handling a kind of situation.",
          {p("create", "Create playbook", "O"), p("edit", "Edit playbook", "O")}),
        t("widget", "Widget", "", "widget", "A tile on your home dashboard.",
          {p("create", "Create widget", "O"), p("edit", "Edit widget", "O"), p("remove", "Remove widget")}),
        t("account-link", "Account", "", "connect", "An outside account connected to your workspace.",
          {p("create", "Create account"), p("edit", "Edit account"), p("stop", "Stop account")}),
        t("learned-fact", "Memory", "", "note", "Something Orlo remembers about your business.",
          {p("create", "Remember this", "O"), p("edit", "Edit memory", "O")}),
        t("project", "Project", "", "project", "A piece of work with its own files and tasks.",
          {p("create", "Create project", "O"), p("edit", "Edit project"), p("archive", "Archive project"),
           p("remove", "Remove project")}),
        t("contact-list", "Contact list", "", "contact", "A named list of contacts.",
          {p("create", "Create contact list", "O"), p("edit", "Edit contact list", "O"),
           p("add", "Add to a contact list", "O"), p("remove", "Remove contact list")}),
        t("sensor", "Sensor", "", "sensor", "A device that reports readings to your workspace.", {}),
        t("person", "Address book entry", "", "contact", "A person in your address book.",
          {p("create", "Add to address book", "O"), p("edit", "Change address book entry", "O"),
           p("look-into", "Look them up", "O"), p("sort", "Put in a group", "O")}),
        t("teammate", "Team member", "", "contact", "Someone on your team.",
          {p("create", "Invite a team member", "TEO"), p("edit", "Change a team member's details", "O"),
           p("remove", "Remove a team member", "O")}),
        t("supporter", "Supporter", "", "contact", "Someone who supports your cause.",
          {p("edit", "Change a supporter's status", "O")}),
        t("flow", "Flow", "Flows", "sequence", "A set of steps people go through one after another.",
          {p("create", "New Flow", "O"), p("edit", "Change a Flow", "O"), p("start", "Start a Flow", "O"),
           p("pause", "Stop new starts"), p("resume", "Allow new starts"), p("remove", "Remove flow")}),
        t("flow-run", "Flow in progress", "Flows in progress", "sequence", "One person's way through a Flow.",
          {p("pause", "Pause this Flow", "O"), p("resume", "Carry on with this Flow", "O"), p("end", "End this Flow", "O"),
           p("jump", "Go to a step", "O")}),
        t("brand-kit", "Brand kit", "Brand kits", "template", "Your logos, colours and fonts.",
          {p("create", "Create brand kit"), p("edit", "Edit brand kit"), p("remove", "Remove brand kit")}),
        t("skill", "Skill", "Skills", "toggle", "Something Orlo knows how to do for you.", {p("edit", "Edit skill")}),
        t("ongoing-item", "Ongoing item", "Ongoing items", "page", "Something Orlo is keeping going for you.",
          {p("end", "End ongoing item")}),
        t("report", "Report", "Reports", "page", "A report Orlo wrote for you.", {p("remove", "Remove report")}),
        t("place", "Place", "Places", "company", "A place of your business, such as a shop or an office.",
          {p("create", "Create place"), p("edit", "Edit place"), p("remove", "Remove place")}),
        t("store-rule", "Store rule", "Store rules", "adjust", "A rule your online store follows.",
          {p("edit", "Edit store rule")}),
        t("form", "Form", "", "form", "A form people fill in.", {p("create", "Create form")}),
    };
}

struct ActionCatalogTables {
    QList<ActionVerbDef> verbs = actionCatalogVerbs();
    QList<ActionThingDef> things = actionCatalogThings();
    QHash<QString, qsizetype> verbIndex;
    QHash<QString, qsizetype> thingIndex;

    ActionCatalogTables()
    {
        for (qsizetype i = 0; i < verbs.size(); ++i)
            verbIndex.insert(verbs.at(i).key, i);
        for (qsizetype i = 0; i < things.size(); ++i)
            thingIndex.insert(things.at(i).key, i);
    }
};

const ActionCatalogTables& actionCatalogTables()
{
    static const ActionCatalogTables tables;
    return tables;
}

} // namespace

QStringList ActionThingDef::verbs() const
{
    QStringList keys;
    for (const ActionPairDef& p : pairs)
        keys.append(p.verb);
    return keys;
}

const ActionPairDef* ActionThingDef::pair(const QString& verb) const
{
    for (const ActionPairDef& p : pairs) {
        if (p.verb == verb)
            return &p;
    }
    return nullptr;
}

namespace ActionCatalog {

const QList<ActionVerbDef>& verbs() { return actionCatalogTables().verbs; }
const QList<ActionThingDef>& things() { return actionCatalogTables().things; }

const ActionVerbDef* verb(const QString& key)
{
    const ActionCatalogTables& tables = actionCatalogTables();
    const auto it = tables.verbIndex.constFind(key);
    return it == tables.verbIndex.cend() ? nullptr : &tables.verbs.at(*it);
}

const ActionThingDef* thing(const QString& key)
{
    const ActionCatalogTables& tables = actionCatalogTables();
    const auto it = tables.thingIndex.constFind(key);
    return it == tables.thingIndex.cend() ? nullptr : &tables.things.at(*it);
}

const ActionPairDef* pair(const QString& thingKey, const QString& verbKey)
{
    const ActionThingDef* t = thing(thingKey);
    return t ? t->pair(verbKey) : nullptr;
}

} // namespace ActionCatalog
