#include "test_registry.h"

#include "config/brand_config.h"
#include "pages/auth/contact_page.h"
#include "pages/auth/login_screen.h"
#include "services/auth/auth_service.h"
#include "services/http/http_failure.h"
#include "signin_pages_support.h"
#include "theme/primary_button.h"
#include "widget_helpers.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

// The contact form and the page at "/contact", against the local service.
class ContactPageTest : public QObject {
    Q_OBJECT
private slots:
    void likelyEmail_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no dot after @") << "a@b" << false;
        QTest::newRow("text around @ and dot") << "a@b.c" << true;
        QTest::newRow("spaces around") << "  a@b.c  " << true;
        QTest::newRow("space inside") << "a b@c.d" << false;
        QTest::newRow("two @") << "a@b@c.d" << false;
        QTest::newRow("blank") << "   " << false;
    }
    void likelyEmail()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(ContactFormContent::isLikelyEmail(email), valid);
    }

    void whatsAppMessage()
    {
        QCOMPARE(ContactFormContent::whatsAppText(QStringLiteral(" a@b.co "), QStringLiteral("  "), QString()), QStringLiteral("Email: a@b.co"));
        QCOMPARE(ContactFormContent::whatsAppText(QStringLiteral("a@b.co"), QStringLiteral(" Ann "), QStringLiteral(" Hi there \n")),
                 QStringLiteral("From: Ann\n\nEmail: a@b.co\n\nHi there"));
        const QUrl link = ContactFormContent::whatsAppUrl(QStringLiteral("+1 555-0100"), QStringLiteral("From: A&B\n\nx=1"));
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        QCOMPARE(link.path(), QStringLiteral("/15550100"));
        QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("From: A&B\n\nx=1"));
    }

    void submitSendsATrimmedLeadAndLeavesThePage()
    {
        SigninPagesWorld w;
        QVERIFY(signinPagesPress(w.page<LoginScreen>(), "HelpAction"));
        QTRY_COMPARE(w.location(), QStringLiteral("/contact"));
        auto* page = w.page<ContactUsPage>();
        QVERIFY(page);
        ContactFormContent* form = page->form();
        QVERIFY(!form->buttonsEnabled());
        form->emailController()->setText(QStringLiteral("a@b"));
        QVERIFY(!form->buttonsEnabled());
        form->emailController()->setText(QStringLiteral("  someone@example.com "));
        QVERIFY(form->buttonsEnabled());
        form->phoneController()->setText(QStringLiteral("   "));
        form->messageController()->setText(QStringLiteral("  Call me about pricing \n"));
        QVERIFY(signinPagesPress(form, "SubmitButton"));
        QTRY_COMPARE(w.location(), QStringLiteral("/login"));
        const QJsonObject sent = w.lastBody("POST", "/lead/submit");
        QCOMPARE(sent.value("kind").toString(), QStringLiteral("CONTACT"));
        const QJsonObject payload = sent.value("payload").toObject();
        QCOMPARE(payload.value("email").toString(), QStringLiteral("someone@example.com"));
        QCOMPARE(payload.value("message").toString(), QStringLiteral("Call me about pricing"));
        QVERIFY(!payload.contains("name"));
        QVERIFY(!payload.contains("phone"));
        QCOMPARE(w.toasts, QStringList {QString::fromUtf8(ContactFormContent::kThanksText)});
    }

    void failuresAreWordedAndKeepTheInput_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("422 with message") << 422 << QByteArray(R"({"message":"Email domain not accepted"})") << "Email domain not accepted";
        QTest::newRow("422 without") << 422 << QByteArray("{}") << "Please check your details and try again.";
        QTest::newRow("429") << 429 << QByteArray(R"({"message":"x"})") << "Too many submissions from this network. Please try again in a few minutes.";
        QTest::newRow("503") << 503 << QByteArray(R"({"message":"x"})") << "Our service is having trouble — please try again shortly.";
        QTest::newRow("connection cut, no answer") << 0 << QByteArray() << "Failed to send. Please try again.";
    }
    void failuresAreWordedAndKeepTheInput()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        SigninPagesWorld w(QStringLiteral("/contact"));
        auto* page = w.page<ContactUsPage>();
        QVERIFY(page);
        w.fx.service.route("POST", "/lead/submit", [status, body](const StandInRequest&, StandInReply& reply) {
            if (status == 0)
                reply.dropConnection();
            else
                reply.sendJson(QJsonDocument::fromJson(body).object(), status);
        });
        page->form()->emailController()->setText(QStringLiteral("someone@example.com"));
        page->form()->nameController()->setText(QStringLiteral("Ann"));
        QVERIFY(signinPagesPress(page->form(), "SubmitButton"));
        QTRY_VERIFY(page->form()->error());
        QCOMPARE(*page->form()->error(), text);
        QVERIFY(!page->form()->isSubmitting());
        QCOMPARE(page->form()->nameController()->text(), QStringLiteral("Ann"));
        QCOMPARE(w.location(), QStringLiteral("/contact"));
        QVERIFY(w.toasts.isEmpty());
    }

    void unreachableAndTimedOutCountAsOffline()
    {
        for (const HttpErrorKind kind : {HttpErrorKind::ReceiveTimeout, HttpErrorKind::ConnectionError, HttpErrorKind::ConnectionTimeout}) {
            HttpResponse failed;
            failed.error = kind;
            failed.errorText = QStringLiteral("unreachable");
            QCOMPARE(ContactFormContent::submitFailureText(std::make_exception_ptr(HttpFailure(failed))),
                     QStringLiteral("You appear to be offline. Check your connection and try again."));
        }
        QCOMPARE(ContactFormContent::submitFailureText(std::make_exception_ptr(std::runtime_error("odd"))),
                 QStringLiteral("Failed to send. Please try again."));
    }

    void signedInUserPrefillsAndNamesTheLead()
    {
        SigninPagesWorld w;
        User user;
        user.id = QStringLiteral("u1");
        user.email = QStringLiteral("owner@example.com");
        user.name = QStringLiteral("Olive Owner");
        user.phone = QStringLiteral("+44 20 0000");
        AuthService::instance().setCurrentUser(user);
        bool called = false;
        auto* form = new ContactFormContent([&called] { called = true; });
        testing_kit::showAt(form, QSize(420, 700));
        QCOMPARE(form->emailController()->text(), user.email);
        QCOMPARE(form->nameController()->text(), *user.name);
        QCOMPARE(form->phoneController()->text(), *user.phone);
        form->nameController()->setText(QStringLiteral("  "));
        QVERIFY(signinPagesPress(form, "SubmitButton"));
        QTRY_VERIFY(called);
        QCOMPARE(w.lastBody("POST", "/lead/submit").value("payload").toObject().value("name").toString(), *user.name);
        delete form;

        user.name = QString();
        AuthService::instance().setCurrentUser(user);
        ContactFormContent unnamed;
        QCOMPARE(unnamed.nameController()->text(), QString());
    }

    void whatsAppOpensTheChatOrSaysItCannot()
    {
        SigninPagesWorld w(QStringLiteral("/contact"));
        ContactFormContent* form = w.page<ContactUsPage>()->form();
        form->emailController()->setText(QStringLiteral("a@b.co"));
        QVERIFY(signinPagesPress(form, "WhatsAppButton"));
        QCOMPARE(w.launched.size(), 1);
        QCOMPARE(QUrlQuery(w.launched.first()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Email: a@b.co"));
        QVERIFY(w.toasts.isEmpty());
        QCOMPARE(w.count("POST", "/lead/submit"), 0);
        w.launcherOpens = false;
        QVERIFY(signinPagesPress(form, "WhatsAppButton"));
        QCOMPARE(w.toasts, QStringList {QStringLiteral("Could not open WhatsApp")});
        QVERIFY(!form->isSubmitting());
    }

    void buttonsStackBelow340()
    {
        ContactFormContent form;
        testing_kit::showAt(&form, QSize(339, 700));
        QTRY_VERIFY(form.buttonsStacked());
        form.resize(340, 700);
        QTRY_VERIFY(!form.buttonsStacked());
    }

    void backWithNothingToReturnToGoesToSignIn()
    {
        SigninPagesWorld w(QStringLiteral("/contact"));
        auto* page = w.page<ContactUsPage>();
        QVERIFY(page);
        QVERIFY(!w.router->canPop());
        page->handleBackRequest();
        QTRY_COMPARE(w.location(), QStringLiteral("/login"));
    }
};

QUENBY_TEST(ContactPageTest)

#include "contact_page_test.moc"
