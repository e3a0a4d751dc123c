// The picture fetcher of the application: the image loader's bytes come through the shared HTTP client,
// so the session's credentials reach only the service's own hosts and a failure shows no toast.
#pragma once

class ApiImageFetch {
public:
    ApiImageFetch() = delete;

    // Makes ImageLoader::fetchBytes use the shared HTTP client.
    static void install();
};
