#include "utils/step_summary.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>

namespace {

struct StepToolRow {
    const char* key;
    const char* label;
    const char* noun;
    std::initializer_list<const char*> tools;
};

const QHash<QString, StepCategory>& stepToolTable()
{
    static const StepToolRow rows[] = {
    { "searched", "Searched", "place",
        { "content_search", "deep_research", "find_campaigns", "find_social_account", "find_twitter_handle",
          "google_search", "news_search", "public_search", "quenby_search", "research_audience",
          "research_discovery_pool", "research_target_audience", "research_topic_keywords",
          "research_vendor_connection", "find_files", "search_artifacts", "search_emails", "search_gmail",
          "search_google_contacts", "search_outlook_contacts", "search_outlook_mail", "social_search" } },
    { "read", "Read", "item",
        { "extract_url", "filter_document", "get_email_message", "get_email_thread", "get_subject_briefs",
          "list_anchored_artifacts", "list_files", "load_project_context", "query_document",
          "query_screen_module", "query_screen_modules", "internal_read_screen", "internal_read_screens",
          "read_artifact", "read_document", "read_observations" } },
    { "checked", "Checked", "update",
        { "manage_accounts", "get_accounts", "get_analytics", "get_broadcast_status", "get_calendar_events",
          "get_campaigns", "get_connection_details", "get_contact_lists", "get_contacts", "get_conversations",
          "get_decisions", "get_document_metadata", "get_email_info", "get_notes", "get_numbers", "get_profile",
          "get_recent_activity", "get_recent_events", "get_schedules", "get_sms_info", "get_supporters",
          "get_tasks", "get_tracking", "get_user_feed", "get_user_profile", "get_weather", "get_whatsapp_info",
          "list_gcal_events", "list_gmail_recent", "list_outlook_events", "list_outlook_mail_recent",
          "prepare_authoring_context", "query_desktop_context", "read_social_media", "read_vendor_data" } },
    { "drafted", "Drafted", "document",
        { "compile_decision_proposal", "compile_engine_manifest_proposal", "compile_goal_proposal",
          "compile_important_dates_proposal", "compile_input_stream_proposal", "compile_magazine_issue",
          "compile_playbook_proposal", "compile_project_proposal", "compile_routine_proposal",
          "compile_sequence_proposal", "compile_story_project", "compile_subject_proposal",
          "compile_widget_proposal", "compose_document", "create_blog_post", "create_branded_document",
          "create_magazine", "create_presentation", "generate_tweet_content", "propose_decision",
          "propose_playbook_attachment", "propose_routine", "propose_subject" } },
    { "created", "Created", "item",
        { "create_artifact", "create_audio", "create_image", "create_meme", "create_poster", "create_video",
          "create_widget", "create_workflow", "generate_heygen_video", "join_videos" } },
    { "updated", "Updated", "record",
        { "adjust_budget", "apply_authoring_persona", "attach_artifact", "bulk_campaign_ops", "change_schedule",
          "commit_strategy", "create_calendar_event", "create_gcal_event", "create_outlook_event",
          "create_zoho_books_contact", "create_zoho_books_invoice", "deduplicate_document", "edit_image",
          "edit_magazine", "edit_manuscript", "edit_presentation", "enroll_contacts", "manage_comments",
          "manage_contact_lists", "manage_contacts", "manage_crm", "manage_expenses", "manage_invoicing",
          "manage_tracking", "manage_cms", "manage_wordpress_page", "manage_wordpress_post",
          "manage_wordpress_taxonomy", "manage_workforce", "manage_zoho_crm_admin",
          "manage_zoho_crm_associations", "manage_zoho_crm_record", "publish_artifact", "restyle_presentation",
          "set_dayparting", "unlink_artifact", "update_artifact", "update_gcal_event", "update_outlook_event",
          "update_wordpress_media" } },
    { "sent", "Sent", "message",
        { "broadcast_post", "execute_comment_replies", "manage_sms", "manage_voice", "manage_whatsapp",
          "run_voice_campaign", "send_gmail", "send_outlook_mail" } },
    { "handled", "Handled", "item",
        { "manage_ads", "manage_calendar", "manage_email", "manage_decisions", "manage_notes", "manage_profile",
          "manage_prompts", "manage_schedules", "manage_social_messaging", "manage_supporters", "manage_tasks",
          "manage_team", "manage_zoho_books_invoice" } },
    { "asked", "Asked", "question",
        { "ask_clarifying_question", "ask_operator" } },
    { "delegated", "Delegated", "task",
        { "delegate" } },
    { "ran", "Ran", "calculation",
        { "execute_python" } },
    { "logged", "Logged", "note",
        { "record_observation" } },
    };
    static const QHash<QString, StepCategory> table = [] {
        QHash<QString, StepCategory> byTool;
        for (const StepToolRow& row : rows) {
            const StepCategory category { QLatin1String(row.key), QLatin1String(row.label), QLatin1String(row.noun) };
            for (const char* tool : row.tools) {
                if (!byTool.contains(QLatin1String(tool)))
                    byTool.insert(QLatin1String(tool), category);
            }
        }
        return byTool;
    }();
    return table;
}

} // namespace

StepCategory stepCategoryOf(const std::optional<QString>& toolName)
{
    static const StepCategory fallback { QStringLiteral("generic"), QStringLiteral("Handled"), QStringLiteral("other step") };
    if (!toolName)
        return fallback;
    return stepToolTable().value(*toolName, fallback);
}

std::optional<QString> composeStepCategorySummary(const QList<SummaryStep>& steps)
{
    QList<StepCategory> order;
    QHash<QString, int> counts;
    for (const SummaryStep& step : steps) {
        if (step.type != QLatin1String("tool_execution") || !step.status
            || (*step.status != QLatin1String("ok") && *step.status != QLatin1String("error")))
            continue;
        const StepCategory category = stepCategoryOf(step.toolName);
        if (!counts.contains(category.key))
            order.append(category);
        ++counts[category.key];
    }
    if (order.isEmpty())
        return std::nullopt;
    QStringList parts;
    for (const StepCategory& category : order) {
        const int count = counts.value(category.key);
        const QString label = parts.isEmpty() ? category.label : category.label.toLower();
        parts.append(QStringLiteral("%1 %2 %3%4").arg(label).arg(count).arg(category.noun, count == 1 ? QString() : QStringLiteral("s")));
    }
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> composeReceiptSummary(const std::optional<QList<SummaryReceiptStatus>>& receipts)
{
    if (!receipts || receipts->isEmpty())
        return std::nullopt;
    int done = 0;
    int declined = 0;
    int failed = 0;
    for (const SummaryReceiptStatus status : *receipts) {
        if (status == SummaryReceiptStatus::executed)
            ++done;
        else if (status == SummaryReceiptStatus::declined)
            ++declined;
        else
            ++failed;
    }
    QStringList parts;
    if (done > 0)
        parts.append(QStringLiteral("%1 done").arg(done));
    if (declined > 0)
        parts.append(QStringLiteral("%1 declined").arg(declined));
    if (failed > 0)
        parts.append(QStringLiteral("%1 failed").arg(failed));
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> composeStepSummaryLine(const std::optional<QList<SummaryReceiptStatus>>& receipts,
    const QList<SummaryStep>& steps, const std::optional<QString>& trailing)
{
    const std::optional<QString> categories = composeStepCategorySummary(steps);
    if (!categories)
        return std::nullopt;
    QStringList parts { *categories };
    if (const std::optional<QString> receiptLine = composeReceiptSummary(receipts))
        parts.append(*receiptLine);
    if (trailing)
        parts.append(*trailing);
    return parts.join(QStringLiteral(" \u00b7 "));
}
