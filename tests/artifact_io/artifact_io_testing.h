// Shared by the artifact IO tests: the session fixture with the artifact seed on the general host, a second
// stand-in as the social media host, and a helper that runs a task expecting it to fail.
#pragma once

#include "api_session_fixture.h"
#include "async_result.h"
#include "local_service_seeds.h"
#include "seed_artifact_io.h"
#include "services/http/api_http_client.h"

#include <QCoroTask>
#include <QTest>

#include <exception>
#include <memory>

struct ArtifactIoFixture {
    ArtifactIoFixture()
    {
        seedArtifactIo(fx.service, LocalHost::General);
        social.listen();
        seedArtifactIo(social, LocalHost::Social);
        // The social host is one of the service hosts: only the API host may see the session's token.
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Sm, social.url().toString());
        fx.storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
    }

    QString api(const QString& path) const { return fx.service.url(path).toString(); }

    ApiSessionFixture fx;
    StandInService social;
};

// The failure of a task that must fail (null when it succeeded), waiting on the event loop for its end.
template <typename T>
std::exception_ptr artifactIoFailure(QCoro::Task<T>&& task)
{
    const auto result = startAsync(std::move(task));
    if (!QTest::qWaitFor([&] { return result->done; }, 20000))
        return std::make_exception_ptr(std::runtime_error("the task did not end"));
    return result->failure;
}

// The message of a failure of type E, or "<other: what()>" / "<none>".
template <typename E>
QString artifactIoMessage(const std::exception_ptr& failure)
{
    if (!failure)
        return QStringLiteral("<none>");
    try {
        std::rethrow_exception(failure);
    } catch (const E& expected) {
        return QString::fromUtf8(expected.what());
    } catch (const std::exception& other) {
        return QStringLiteral("<other: ") + QString::fromUtf8(other.what()) + QLatin1Char('>');
    }
}
