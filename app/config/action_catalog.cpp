#include "config/action_catalog.h"

#include <QHash>

namespace {

using M = ActionMode;

// Marks: 'T' reaches them, 'E' external, 'O' offered, 'C' the thing's custom label for the verb.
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
    p.customLabel = m.contains('C');
    return p;
}

ActionThingDef actionCatalogThing(const char* key, const char* label, const char* plural, const char* icon,
                                  const char* description, QList<ActionPairDef> pairs, ActionThingExtras extras = {})
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(plural), QString::fromUtf8(icon),
            QString::fromUtf8(description), std::move(pairs), std::move(extras.moments), std::move(extras.furtherKeys),
            extras.flag};
}

QList<ActionVerbDef> actionCatalogVerbs()
{
    auto v = [](const char* key, const char* label, const char* icon, M mode, bool flag, const char* group) {
        return ActionVerbDef{QString::fromUtf8(key), QString::fromUtf8(label), QString::fromUtf8(icon), mode, flag,
                             QString::fromUtf8(group)};
    };
    return {
        // key, label, icon, mode, flag, group
        v("open", "Open", "open", M::Navigate, false, "look"),
        v("ask", "Ask", "ask", M::Navigate, false, "look"),
        v("look-into", "Look into", "search", M::Compose, true, "look"),
        v("play", "Play", "play", M::Toggle, false, "look"),
        v("approve", "Approve", "check", M::Execute, false, "decide"),
        v("mark-done", "Mark done", "done", M::Execute, false, "decide"),
        v("reject", "Decline", "close", M::Execute, true, "decide"),
        v("snooze", "Snooze", "snooze", M::Execute, false, "decide"),
        v("reschedule", "Reschedule", "reschedule", M::Execute, false, "decide"),
        v("unschedule", "Cancel schedule", "unschedule", M::Execute, false, "decide"),
        v("dismiss", "Dismiss", "dismiss", M::Execute, false, "decide"),
        v("assign", "Assign", "assign", M::Compose, false, "decide"),
        v("draft", "Draft", "draft", M::Compose, false, "make"),
        v("create", "Create", "add", M::Compose, false, "make"),
        v("edit", "Edit", "edit", M::Navigate, false, "make"),
        v("remove", "Remove", "remove", M::Execute, true, "make"),
        v("delete", "Delete", "remove", M::Execute, true, "make"),
        v("send", "Send", "send", M::Execute, false, "reach"),
        v("post", "Post", "post", M::Execute, true, "reach"),
        v("call", "Call", "call", M::Execute, true, "reach"),
        v("react", "React", "react", M::Execute, false, "reach"),
        v("connect", "Connect", "connect", M::Navigate, false, "setup"),
        v("watch", "Watch", "watch", M::Execute, false, "setup"),
        v("toggle", "Switch", "toggle", M::Toggle, true, "setup"),
        v("reply", "Reply", "reply", M::Execute, false, "reach"),
        v("accept", "Accept", "accept", M::Execute, false, "reach"),
        v("decline", "Decline", "decline", M::Execute, true, "reach"),
        v("tentative", "Maybe", "propose", M::Execute, false, "reach"),
        v("propose", "Propose a time", "propose", M::Execute, false, "reach"),
        v("pause", "Pause", "pause", M::Execute, false, "make"),
        v("resume", "Resume", "resume", M::Execute, true, "make"),
        v("archive", "Archive", "archive", M::Execute, true, "make"),
        v("adjust", "Adjust", "adjust", M::Execute, true, "make"),
        v("change", "Change", "edit", M::Execute, true, "make"),
        v("go-live", "Go live", "play", M::Execute, true, "make"),
        v("convert", "Convert", "convert", M::Execute, true, "make"),
        v("stop", "Stop", "stop", M::Execute, true, "make"),
        v("mark-sent", "Mark sent", "mark-sent", M::Execute, false, "make"),
        v("compile", "Write up", "draft", M::Execute, false, "make"),
        v("notify", "Tell me", "notify", M::Execute, false, "reach"),
        v("ignore", "Ignore it", "dismiss", M::Execute, false, "decide"),
        v("add", "Add", "add", M::Execute, false, "make"),
        v("sort", "Sort", "adjust", M::Execute, false, "make"),
        v("mark-read", "Mark read", "mark-read", M::Execute, false, "make"),
        v("mark-unread", "Mark unread", "mark-unread", M::Execute, false, "make"),
        v("trash", "Trash", "trash", M::Execute, false, "make"),
        v("untrash", "Restore", "untrash", M::Execute, false, "make"),
        v("junk", "Mark junk", "junk", M::Execute, false, "make"),
        v("not-junk", "Not junk", "not-junk", M::Execute, false, "make"),
        v("start", "Start", "play", M::Execute, false, "make"),
        v("jump", "Jump", "resume", M::Execute, true, "make"),
        v("end", "End", "stop", M::Execute, true, "make"),
    };
}

QList<ActionThingDef> actionCatalogThings()
{
    auto t = [](const char* key, const char* label, const char* plural, const char* icon, const char* description,
                QList<ActionPairDef> pairs, ActionThingExtras extras = {}) {
        return actionCatalogThing(key, label, plural, icon, description, std::move(pairs), std::move(extras));
    };
    auto p = [](const char* v, const char* l, const char* m = "", const char* d = "") { return actionCatalogPair(v, l, m, d); };
    return {
        t("operator", "You", "", "contact",
          "You. Orlo tells you something by push or on your list.",
          {p("notify", "Tell me", "OC"), p("edit", "Update your profile", "C"), p("create", "Save your prompts", "C"), p("remove", "Delete your account", "C")}),
        t("item", "Item", "", "message",
          "The message, mention or record that just arrived and set the rule off.",
          {p("ignore", "Ignore it", "OC", "Drops it quietly: nothing done, no one told."), p("reply", "Reply", "TOC"), p("pause", "Pause item"), p("resume", "Resume item"), p("edit", "Edit item")}),
        t("alert", "Alert", "", "notify",
          "A heads-up Orlo sends you about one sender and topic.",
          {p("snooze", "Snooze alerts", "OC")}),
        t("whatsapp-message", "WhatsApp", "", "whatsapp",
          "A WhatsApp message to a person.",
          {p("send", "Send WhatsApp", "TEO")}),
        t("whatsapp-template", "Template", "", "template",
          "A WhatsApp message layout registered for first contact with people who have not written to you.",
          {p("create", "Register template", "TEOC"), p("send", "Send template", "TEOC"), p("edit", "Edit template"), p("remove", "Remove template")}),
        t("sms", "SMS", "", "sms",
          "A text message to a phone number.",
          {p("send", "Send SMS", "TEO")}),
        t("email", "Email", "", "email",
          "An email sent from your own mailbox.",
          {p("send", "Send email", "TEO"), p("mark-read", "Mark as read", "C", "Mark this email as read in your mailbox."), p("mark-unread", "Mark as unread", "C", "Mark this email as unread in your mailbox."), p("trash", "Move to trash", "C", "Move this email to your mailbox's trash."), p("untrash", "Restore from trash", "C", "Move this email back to your inbox from the trash."), p("junk", "Mark as junk", "C", "Move this email to your mailbox's junk folder."), p("not-junk", "Not junk", "C", "Move this email back to your inbox from the junk folder.")},
          {.furtherKeys = {"email", "email-reply"}}),
        t("dm", "Message", "", "message",
          "A direct message on a social account.",
          {p("send", "Reply", "TEC")},
          {.furtherKeys = {"dm"}}),
        t("comment-reply", "Comment", "", "comment",
          "A reply to a comment on one of your social posts.",
          {p("send", "Reply", "TEC")}),
        t("review-reply", "Review", "", "review",
          "A reply to a customer review of your business.",
          {p("send", "Reply", "TEC")}),
        t("call", "Call notes", "", "call",
          "A phone call and its notes.",
          {p("call", "Call", "TEO")}),
        t("voice-campaign", "Call campaign", "", "call",
          "A batch of phone calls made one after another to a list of people.",
          {p("call", "Start calling", "TEOC")}),
        t("post", "Post", "", "post",
          "A post on your connected social accounts.",
          {p("post", "Post", "TEO")}),
        t("image", "Image", "", "poster",
          "A plain picture with no words on it, such as a photo, illustration or background.",
          {p("create", "Create image", "TEO"), p("edit", "Edit image")}),
        t("poster", "Poster", "", "poster",
          "A designed graphic with words on it, such as a greeting, poster, offer, announcement or invite.",
          {p("create", "Create poster", "TEO")}),
        t("meme", "Meme", "", "meme",
          "A meme made for you.",
          {p("create", "Create meme", "TEO")}),
        t("video", "Reel", "", "reel",
          "A short video (reel) made for you.",
          {p("create", "Create reel", "TEO"), p("edit", "Edit reel")}),
        t("avatar-video", "Avatar video", "", "reel",
          "A video where a presenter avatar speaks your script.",
          {p("create", "Create avatar video", "TEO")}),
        t("audio", "Audio", "", "audio",
          "A voice or audio clip made for you.",
          {p("create", "Create audio", "TEO")}),
        t("blog-post", "Blog post", "", "document",
          "A blog article written for you.",
          {p("create", "Create blog post", "O")}),
        t("document", "Document", "", "document",
          "A written document, kept in your documents.",
          {p("create", "Create document", "O"), p("edit", "Edit document")}),
        t("deck", "Deck", "", "deck",
          "A slide presentation.",
          {p("create", "Create deck", "O"), p("edit", "Edit deck")}),
        t("magazine", "Magazine", "", "magazine",
          "A magazine-style issue of pages.",
          {p("create", "Create magazine", "O"), p("edit", "Edit magazine")}),
        t("file", "File", "", "file",
          "A file stored in your documents.",
          {}),
        t("cash", "Cash", "", "payment",
          "The cash you told me you have, checked against the money I saw come in and go out.",
          {p("edit", "Edit cash")},
          {.moments = {{"gap", "Cash check"}}, .furtherKeys = {"cash"}}),
        t("ad", "Ad", "", "ad",
          "A single advert on an ad platform.",
          {p("create", "Create ad", "TE")},
          {.flag = true}),
        t("ad-set", "Ad set", "", "ad",
          "A group of adverts that share one audience and budget.",
          {p("create", "Create ad set", "TE"), p("edit", "Edit ad set", "TE"), p("pause", "Pause ad set", "TE")},
          {.flag = true}),
        t("campaign", "Campaign", "", "campaign",
          "An advertising campaign on an ad platform.",
          {p("create", "Launch", "TEC"), p("edit", "Edit campaign", "TE"), p("pause", "Pause campaign", "TE"), p("resume", "Resume campaign", "TE")},
          {.flag = true}),
        t("budget", "Budget", "", "budget",
          "How much an ad campaign may spend.",
          {p("adjust", "Adjust budget", "TE")},
          {.flag = true}),
        t("paid-ads", "Paid ads", "", "campaign",
          "Adverts you already have running on Meta or LinkedIn: one ad, one ad set or a whole campaign, with their budgets.",
          {p("change", "Change my ads", "TEOC", "Pause a tired or wasteful ad or ad set, or give a winning ad set more budget. It asks you first unless you said not to."), p("go-live", "Turn on my campaign", "TEC", "Turn on a campaign you launched and left paused. Anything you switched off inside it stays off. It starts spending."), p("edit", "Edit paid ads")},
          {.furtherKeys = {"ad-row"}, .flag = true}),
        t("ad-schedule", "Ad schedule", "", "clock",
          "The dates and hours when your adverts run.",
          {p("edit", "Change dates", "TEC"), p("adjust", "Set hours", "TEC")}),
        t("audience", "Audience", "", "audience",
          "A group of people your adverts are aimed at.",
          {}),
        t("lead-form", "Lead form", "", "form",
          "A sign-up form that collects leads from your adverts.",
          {}),
        t("broadcast", "Broadcast", "", "broadcast",
          "One message sent to many people at once.",
          {p("stop", "Stop broadcast")}),
        t("deal", "Deal", "Deals", "deal",
          "A sale in progress, kept in your sales records.",
          {p("edit", "Edit deal", "O"), p("assign", "Change the team", "OC", "Choose who is on this deal: saved groups of your staff and extra people."), p("create", "Create deal", "O"), p("remove", "Delete deal", "C", "Delete this deal where it is kept: your CRM or your deals sheet."), p("adjust", "Change stage", "C", "Move this deal to another stage where it is kept, won and lost included.")},
          {.furtherKeys = {"deal"}}),
        t("lead", "Lead", "Leads", "lead",
          "A possible customer who has shown interest, kept in your sales records.",
          {p("edit", "Edit lead", "O"), p("assign", "Change the team", "OC", "Choose who is on this lead: saved groups of your staff and extra people."), p("create", "Create lead", "O"), p("convert", "Convert to deal", "OC", "Turn a lead into a deal."), p("remove", "Delete lead", "C", "Delete this lead where it is kept: your CRM or your leads sheet. The person stays in your contacts."), p("adjust", "Change status", "C", "Change this lead's status where it is kept.")},
          {.furtherKeys = {"lead-batch", "lead-arrival", "lead"}}),
        t("ticket", "Ticket", "Tickets", "message",
          "A customer's request for help, kept in your support desk or your tickets sheet.",
          {p("reply", "Reply to the customer", "TEOC"), p("edit", "Edit ticket", "O"), p("assign", "Hand to someone", "OC"), p("mark-done", "Close ticket", "OC"), p("create", "Create ticket", "O")},
          {.furtherKeys = {"ticket"}}),
        t("kb-article", "Help article", "Help articles", "document",
          "A help article for your customers, kept in your support desk's knowledge base.",
          {p("create", "Write a help article", "TEOC")}),
        t("contact", "Contact", "", "contact",
          "A person in a connected CRM's sales records (such as Zoho CRM). Not your address book; that is an Address book entry.",
          {p("remove", "Delete customer", "C", "Delete this person as a customer from your books (Zoho Books) for good. They stay in your contacts here."), p("create", "Create contact", "O", "Add a person where your contacts are kept."), p("edit", "Change CRM contact", "OC", "Change a person's details in your CRM's sales records."), p("look-into", "Look them up", "OC", "Fill in the blanks about a person in your CRM from public information.")}),
        t("company", "Company", "", "company",
          "A business you sell to, kept in your sales records (CRM).",
          {p("create", "Create company", "O"), p("remove", "Remove company")}),
        t("invoice", "Invoice", "Invoices", "invoice",
          "A bill you send to a customer.",
          {p("remove", "Void invoice", "TEOC", "Void this invoice in your books. It stays on record, marked void, and can't be undone from here."), p("create", "Create invoice", "TEO"), p("edit", "Edit invoice", "TEO"), p("send", "Send invoice", "TEO", "Email the invoice to the customer."), p("mark-sent", "Mark sent", "TEOC", "Record that the invoice was sent, without emailing it."), p("delete", "Delete invoice", "OC", "Delete this invoice from your books (Zoho Books) for good. Voiding keeps a record; this does not.")},
          {.moments = {{"dueAt", "Due"}}, .furtherKeys = {"invoice"}, .flag = true}),
        t("payment", "Payment", "Payments", "payment",
          "Money received against an invoice.",
          {p("create", "Create payment", "TEO")},
          {.flag = true}),
        t("expense", "Expense", "", "expense",
          "Money your business spent.",
          {p("create", "Create expense", "TEO"), p("edit", "Edit expense", "TEO")},
          {.flag = true}),
        t("stock-item", "Stock item", "", "stock",
          "A product you keep in stock.",
          {p("create", "Create stock item", "O"), p("edit", "Edit stock item", "O")}),
        t("sales-order", "Sales order", "", "stock",
          "An order for a customer in your online store or stock-and-orders app (a draft order in Shopify). Nothing is invoiced or completed.",
          {p("create", "Create draft order", "OC")}),
        t("payroll-record", "Payroll", "", "payroll",
          "A staff member's pay record.",
          {p("create", "Create payroll", "TEO"), p("edit", "Edit payroll", "TEO")},
          {.flag = true}),
        t("task", "Task", "", "task",
          "A to-do for you or someone on your team.",
          {p("create", "Create task", "O"), p("assign", "Assign task", "O"), p("edit", "Edit task", "O"), p("mark-done", "Mark task done", "OC", "Mark a task as finished.")},
          {.moments = {{"dueAt", "Due"}}, .furtherKeys = {"task"}}),
        t("event", "Event", "", "event",
          "A meeting or event on your calendar.",
          {p("create", "Create event", "TEO"), p("edit", "Edit event", "TEO"), p("propose", "Propose new time", "TEOC"), p("remove", "Remove event")},
          {.moments = {{"startsAt", "Starts"}, {"endsAt", "Ends"}}}),
        t("invite", "Invite", "", "event",
          "A calendar invitation someone sent you.",
          {p("accept", "Accept invite", "TEO"), p("decline", "Decline invite", "TEO"), p("tentative", "Maybe", "TEC"), p("propose", "Propose new time", "TEOC")}),
        t("note", "Note", "", "note",
          "A note kept in your notes.",
          {p("create", "Create note", "O"), p("edit", "Edit note", "O")}),
        t("running-doc", "Running notes", "", "note",
          "The running notes on a deal, lead or order: one document, newest dated update first, changed one section at a time.",
          {p("add", "Add an update", "OC", "Add a dated update to the running notes on this deal or lead; Orlo signs and dates it."), p("edit", "Change a section", "OC", "Change one section of the running notes on this deal or lead; everything else stays as it was.")}),
        t("research", "Research", "", "note",
          "Orlo looks into something for you and writes up what it found.",
          {p("look-into", "Research this", "OC", "Prepare, research, brief or look into an item that is arriving, or suggest what to do about it (a meeting brief, ideas for an occasion, which posters, reels or campaigns to consider). Orlo reads what it already knows first, then the web, and gives you a write-up to read in a conversation you open. Not for making the poster, reel or campaign itself, and not for filling in a contact's details.")}),
        t("web-post", "Web post", "", "document",
          "A post on your website blog.",
          {p("post", "Post to website", "TEC"), p("edit", "Edit web post", "TE")}),
        t("web-page", "Web page", "", "page",
          "A page on your website.",
          {p("create", "Create web page", "TE"), p("edit", "Edit web page", "TE")}),
        t("rule", "Decision", "", "rule",
          "A standing instruction: when something happens, Orlo does something.",
          {p("create", "Create decision", "O"), p("edit", "Edit decision", "O"), p("pause", "Pause decision", "O"), p("resume", "Resume decision", "O"), p("archive", "Archive decision", "O")}),
        t("goal", "Goal", "", "goal",
          "Something you want to achieve, with a measure and a date.",
          {p("create", "Create goal", "O"), p("edit", "Edit goal"), p("remove", "Remove goal")}),
        t("reminder", "Reminder", "", "reminder",
          "A one-time nudge Orlo gives you at a set time.",
          {p("create", "Create reminder", "O"), p("edit", "Edit reminder", "O"), p("pause", "Pause reminder", "O"), p("resume", "Resume reminder", "O")},
          {.moments = {{"fireAt", "When"}}}),
        t("routine", "Recurring task", "", "routine",
          "A job Orlo repeats on a schedule.",
          {p("create", "Create recurring task", "O"), p("edit", "Edit recurring task", "O"), p("pause", "Pause recurring task", "O"), p("resume", "Resume recurring task", "O")},
          {.moments = {{"fireAt", "When"}}}),
        t("tracker", "Tracker", "", "watch",
          "A feed Orlo watches for new things, such as an inbox or a vendor account.",
          {p("create", "Create tracker", "O"), p("edit", "Edit tracker"), p("pause", "Pause tracker"), p("resume", "Resume tracker")}),
        t("mentions-dossier", "Mentions report", "", "document",
          "A written report of what the press and the web said about you or someone you watch, over a period.",
          {p("compile", "Write the mentions report", "C", "Orlo reads what it already collected about you or someone you watch and writes the mentions report. Shows up in your reports.")}),
        t("sm-audit", "Social media audit", "", "document",
          "A written audit of how your social accounts, and your competitors' accounts, are doing over a period.",
          {p("compile", "Write the social media audit", "C", "Orlo reads what it already collected about your accounts and writes the audit. Shows up in your reports.")}),
        t("tracked-topic", "Person or topic", "", "watch",
          "Someone or something Orlo watches for you.",
          {p("create", "Watch person or topic", "OC", "Orlo starts watching a person or topic and tells you what turns up.")}),
        t("playbook", "Playbook", "", "playbook",
          "Your written way of doing something, which Orlo follows.",
          {p("create", "Create playbook", "O"), p("edit", "Edit playbook", "O")}),
        t("widget", "Widget", "", "widget",
          "A card on your dashboard.",
          {p("create", "Create widget", "O"), p("edit", "Edit widget", "O"), p("remove", "Remove widget")}),
        t("account-link", "Account", "", "connect",
          "A connection to one of your accounts.",
          {p("create", "Create account"), p("edit", "Edit account"), p("stop", "Stop account")}),
        t("learned-fact", "Memory", "", "note",
          "Something Orlo remembers about you or your business, kept in your memory.",
          {p("create", "Remember this", "OC", "Save something to remember about you or your business."), p("edit", "Edit memory", "O")}),
        t("project", "Project", "", "project",
          "A piece of work with a start and an end, grouping related tasks.",
          {p("create", "Create project", "O"), p("edit", "Edit project"), p("archive", "Archive project"), p("remove", "Remove project")}),
        t("contact-list", "Contact list", "", "contact",
          "A named group of contacts you can message or add people to.",
          {p("create", "Create contact list", "O"), p("edit", "Edit contact list", "O"), p("add", "Add to a contact list", "OC", "Put a person you already have into one of your contact lists."), p("remove", "Remove contact list")}),
        t("sensor", "Sensor", "", "sensor",
          "A camera or sensor Orlo reads signals from.",
          {}),
        t("person", "Address book entry", "", "contact",
          "A person in your address book: Orlo's own, or an entry in the Google Contacts you connected (Orlo keeps the link, so a change to the company or job title goes back to Google). Not a CRM record; that is a Contact.",
          {p("create", "Add to address book", "OC", "Save a person in your address book."), p("edit", "Change address book entry", "OC", "Change a person's details in your address book."), p("look-into", "Look them up", "OC", "Fill in the blanks about a person in your address book (company, job title) from public information; what the address book cannot hold is kept as a note."), p("sort", "Put in a group", "OC", "Put people from your address book into a group such as customer or supplier.")},
          {.furtherKeys = {"contact"}}),
        t("teammate", "Team member", "", "contact",
          "Someone on your team, or a person you invite to join it.",
          {p("create", "Invite a team member", "TEOC", "Send an email invitation to join your team."), p("edit", "Change a team member's details", "OC", "Change a team member's role or what they look after. A role change always asks you first."), p("remove", "Remove a team member", "OC", "Take a person off your team.")}),
        t("supporter", "Supporter", "", "contact",
          "A person who has pledged to support you.",
          {p("edit", "Change a supporter's status", "OC", "Confirm, decline, put on hold or end a person's support.")}),
        t("flow", "Flow", "Flows", "sequence",
          "Your own step-by-step process for an item or a request: each step, what it needs, what it does and where it goes next.",
          {p("create", "New Flow", "OC", "Write down a new Flow from your description, for you to read and confirm step by step."), p("edit", "Change a Flow", "OC", "Change a Flow you already have. Every changed step is shown to you to confirm."), p("start", "Start a Flow", "OC", "Start one of your Flows for an item, or on its own. Starting sends nothing by itself: each step follows its own approval setting."), p("pause", "Stop new starts", "C"), p("resume", "Allow new starts", "C"), p("remove", "Remove flow")}),
        t("flow-run", "Flow in progress", "Flows in progress", "sequence",
          "One item going through one of your Flows, with its own case history.",
          {p("pause", "Pause this Flow", "OC"), p("resume", "Carry on with this Flow", "OC"), p("end", "End this Flow", "OC"), p("jump", "Go to a step", "OC")}),
        t("brand-kit", "Brand kit", "Brand kits", "template",
          "Your logos, colours and type, kept for everything Orlo makes for you.",
          {p("create", "Create brand kit"), p("edit", "Edit brand kit"), p("remove", "Remove brand kit")}),
        t("skill", "Skill", "Skills", "toggle",
          "Something Orlo knows how to do, which you can turn on or off.",
          {p("edit", "Edit skill")}),
        t("ongoing-item", "Ongoing item", "Ongoing items", "page",
          "Something Orlo is keeping an eye on for you, on the What's ongoing page.",
          {p("end", "End ongoing item")}),
        t("report", "Report", "Reports", "page",
          "A report Orlo compiled for you, kept under Reports.",
          {p("remove", "Remove report")}),
        t("place", "Place", "Places", "company",
          "A branch, department, shop or site you run.",
          {p("create", "Create place"), p("edit", "Edit place"), p("remove", "Remove place")}),
        t("store-rule", "Store rule", "Store rules", "adjust",
          "How Orlo files a kind of record: which store it goes to, how it is numbered, in which currency.",
          {p("edit", "Edit store rule")}),
        t("form", "Form", "", "form",
          "A form people fill in on a link: a checklist, a report of something wrong, a request, feedback, an enquiry. Answers land in a sheet in Orlo.",
          {p("create", "Create form")}),
    };
}

QStringList actionCatalogIconKeys()
{
    return {
        "open", "ask", "search", "play", "check", "done", "close", "snooze", "reschedule", "unschedule", "dismiss", "assign", "draft", "add", "edit", "remove", "send", "post", "call", "react", "connect", "watch", "toggle", "reply", "accept", "decline", "propose", "pause", "resume", "archive", "adjust", "convert", "enroll", "stop", "mark-sent", "notify", "whatsapp", "template", "sms", "email", "message", "comment", "review", "broadcast", "audience", "poster", "reel", "meme", "audio", "deck", "magazine", "document", "page", "file", "form", "widget", "contact", "company", "lead", "deal", "task", "project", "goal", "note", "reminder", "event", "clock", "rule", "routine", "sequence", "playbook", "campaign", "ad", "invoice", "payment", "expense", "budget", "payroll", "stock", "sensor",
    };
}

struct ActionCatalogTables {
    QList<ActionVerbDef> verbs = actionCatalogVerbs();
    QList<ActionThingDef> things = actionCatalogThings();
    QStringList iconKeys = actionCatalogIconKeys();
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

std::optional<QString> ActionThingDef::customLabel(const QString& verb) const
{
    const ActionPairDef* p = pair(verb);
    if (!p || !p->customLabel)
        return std::nullopt;
    return p->label;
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

const QStringList& iconKeys() { return actionCatalogTables().iconKeys; }

bool hasIcon(const QString& key) { return actionCatalogTables().iconKeys.contains(key); }

} // namespace ActionCatalog
