// A panel controller on a fake clock against the stand-in service, with its own middle-column flag.
#pragma once

#include "api_session_fixture.h"
#include "async_result.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "toolkit/value_notifier.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

struct ControllerFixture {
    ApiSessionFixture fx;
    ValueNotifier<bool> column { false };
    std::unique_ptr<ArtifactPanelController> controller;

    ControllerFixture()
    {
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        controller = std::make_unique<ArtifactPanelController>();
        controller->setClock(&fx.clock);
        controller->setMiddleColumnCollapse(&column);
    }

    ArtifactPanelController& c() { return *controller; }
    QString url(const QString& path) const { return fx.service.url(path).toString(); }

    // Serves `body` as text at `path`.
    void serveText(const QString& path, const QByteArray& body)
    {
        fx.service.route("GET", path, [body](const StandInRequest&, StandInReply& reply) {
            reply.send(200, body, "text/plain");
        });
    }

    // Runs the task to its end; the failure's message, else nothing.
    template <typename T>
    std::shared_ptr<AsyncResult<T>> finish(QCoro::Task<T> task)
    {
        auto result = startAsync(std::move(task));
        if (!QTest::qWaitFor([&] { return result->done; }, 5000))
            qWarning("task did not finish");
        return result;
    }
    std::shared_ptr<AsyncResult<bool>> finish(QCoro::Task<> task)
    {
        auto result = startAsync(std::move(task));
        if (!QTest::qWaitFor([&] { return result->done; }, 5000))
            qWarning("task did not finish");
        return result;
    }
};

// The user-readable message of a failure.
inline QString controllerFailureText(const std::exception_ptr& failure)
{
    if (!failure)
        return QStringLiteral("(no failure)");
    try {
        std::rethrow_exception(failure);
    } catch (const ArtifactIOError& error) {
        return error.message();
    } catch (const ArtifactFetchException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}
