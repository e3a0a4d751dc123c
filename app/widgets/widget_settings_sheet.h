// "Tune this widget": the sheet in which the user says, in their own words, what one dashboard widget
// instance should watch for and how the assistant should help, and can stop it following its subject.
// A tile opens it from its settings control when the card's metadata names a widget instance.
//
//     co_await WidgetSettingsSheet::show(this, {.widgetInstanceId = id, .synthesisFocus = focus,
//                                               .actionPolicy = policy, .subject = subject});
//
// Save sends only what changed, as one PATCH /dashboard/widget-instance/<id> (the id one encoded path
// segment) holding `synthesisFocus`, `actionPolicy`, `subjectId`: a field changed only in surrounding
// white space is not sent, a field emptied by the user is sent as null, a cleared subject as null. Nothing
// changed closes the sheet without a request. Any 2xx answer saves: the sheet closes with the toast
// "Saved."; a failure keeps the user's edits and words the server's `message`/`error` under the fields.
// Save is ignored while a save runs, so a double click sends one request; Cancel is ignored then too.
//
// Tests: tests/home_sheets/widget_settings_sheet_test.cpp; shots tests/screens/home_sheets_gallery.cpp.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

class ElegantIconButton;
class ElegantTextField;
class TextEditingController;
class ThemedLabel;

struct WidgetSettingsSubject {
    QString id;
    QString name;
    bool operator==(const WidgetSettingsSubject&) const = default;
};

struct WidgetSettingsParams {
    QString widgetInstanceId;                      // required, non-empty
    std::optional<QString> synthesisFocus;         // what the widget looks out for
    std::optional<QString> actionPolicy;           // what the assistant does about it
    std::optional<WidgetSettingsSubject> subject;  // the subject the widget follows
};

class WidgetSettingsSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 500;

    explicit WidgetSettingsSheet(WidgetSettingsParams params, QWidget* parent = nullptr);
    ~WidgetSettingsSheet() override;

    // Opens the sheet over `context`'s window; completes when it closes.
    using QWidget::show;
    static QCoro::Task<> show(QWidget* context, WidgetSettingsParams params);

    // Trimmed text; blank gives nothing.
    static std::optional<QString> normalized(const QString& text);

    const WidgetSettingsParams& params() const { return params_; }
    // The changed keys only (see the top of this file).
    QJsonObject buildPatch() const;
    // Save: nothing changed closes; otherwise one PATCH. Ignored while saving.
    QCoro::Task<> save();
    // Closes the sheet unless a save runs.
    void cancel();
    // Stops following the subject (sent on Save).
    void clearSubject();

    bool isSaving() const { return saving_; }
    std::optional<QString> errorText() const { return error_; }
    const std::optional<WidgetSettingsSubject>& chosenSubject() const { return subject_; }

    // The watching-for and how-to-help fields and their texts.
    ElegantTextField* focusField() const { return focusField_; }
    ElegantTextField* policyField() const { return policyField_; }
    TextEditingController* focusText() const { return focusText_; }
    TextEditingController* policyText() const { return policyText_; }
    // The read-only subject box and its "Stop watching this" button (null without a subject).
    ElegantTextField* subjectBox() const { return subjectBox_; }
    ElegantIconButton* clearSubjectButton() const { return clearButton_; }

private:
    void refresh();

    WidgetSettingsParams params_;
    std::optional<WidgetSettingsSubject> subject_;
    bool saving_ = false;
    std::optional<QString> error_;
    TextEditingController* focusText_ = nullptr;
    TextEditingController* policyText_ = nullptr;
    TextEditingController* subjectText_ = nullptr;
    ElegantTextField* subjectBox_ = nullptr;
    ElegantIconButton* clearButton_ = nullptr;
    ElegantTextField* focusField_ = nullptr;
    ElegantTextField* policyField_ = nullptr;
    ThemedLabel* errorLabel_ = nullptr;
    ThemedLabel* savingLabel_ = nullptr;
};
