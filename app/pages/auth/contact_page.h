// The contact form: an e-mail (required), a name, a phone and a message, sent as a lead through
// LeadService or handed to the support WhatsApp number as a pre-filled message. `ContactFormContent` is
// the reusable form; `ContactUsPage` is the page at "/contact", open to everyone.
//
//     auto* form = new ContactFormContent([] { /* after a successful submission */ });
//
// `ContactFormContent(onSubmitted)` and `ContactUsPage` at "/contact": the lead goes through
// `LeadService::submitContact`; `isLikelyEmail`, `submitFailureText`, `whatsAppText`, `whatsAppUrl` (click-to-chat
// of `BrandConfig::supportWhatsAppNumber()`). The form can be embedded elsewhere (settings, help hub) with or
// without a callback.
#pragma once

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class AuthLayout;
class ContactOutlineButton;
class ElegantTextField;
class PrimaryButton;
class QBoxLayout;
class SignInErrorBox;

class ContactFormContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStackBelowWidth = 340;
    static constexpr const char* kThanksText = "Thanks — we'll get back to you shortly";

    explicit ContactFormContent(std::function<void()> onSubmitted = {}, QWidget* parent = nullptr);

    // ---- pure rules --------------------------------------------------------------------------------------
    // Trimmed, not empty, something@something.something with no blank or "@" in the parts.
    static bool isLikelyEmail(const QString& email);
    // The error box text for a failed submission.
    static QString submitFailureText(std::exception_ptr failure);
    // "From: <name>", "Email: <e-mail>", the message: each only when not blank, one empty line between.
    static QString whatsAppText(const QString& email, const QString& name, const QString& message);
    // The click-to-chat address of `number` carrying `text`.
    static QUrl whatsAppUrl(const QString& number, const QString& text);

    // ---- operations --------------------------------------------------------------------------------------
    QCoro::Task<> handleSubmit();
    void handleSendWhatsApp();

    // ---- state -------------------------------------------------------------------------------------------
    bool isSubmitting() const { return submitting_; }
    std::optional<QString> error() const { return error_; }
    bool buttonsStacked() const { return stacked_; }
    bool buttonsEnabled() const;
    TextEditingController* emailController() const { return email_; }
    TextEditingController* nameController() const { return name_; }
    TextEditingController* phoneController() const { return phone_; }
    TextEditingController* messageController() const { return message_; }

signals:
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    std::function<void()> onSubmitted_;
    TextEditingController* email_;
    TextEditingController* name_;
    TextEditingController* phone_;
    TextEditingController* message_;
    bool submitting_ = false;
    std::optional<QString> error_;
    bool stacked_ = false;

    SignInErrorBox* errorBox_ = nullptr;
    QWidget* errorGap_ = nullptr;
    QBoxLayout* buttons_ = nullptr;
    ContactOutlineButton* whatsAppButton_ = nullptr;
    PrimaryButton* submitButton_ = nullptr;
};

class ContactUsPage : public QWidget {
    Q_OBJECT
public:
    explicit ContactUsPage(QWidget* parent = nullptr);

    // A back request of the platform: back when the router can go back, else home (signed in when the
    // page was built) or "/login".
    void handleBackRequest();

    ContactFormContent* form() const { return form_; }
    AuthLayout* layoutView() const { return layout_; }

private:
    bool signedInAtBuild_ = false;
    ContactFormContent* form_ = nullptr;
    AuthLayout* layout_ = nullptr;
};
