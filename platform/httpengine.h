#pragma once

// The HTTP client's transfers, done with Qt Network by the network module
// (network/httpengine.cpp), which the program opens at its first request or
// connection test: a start that asks nothing of the network loads neither
// Qt Network nor what it pulls in.

#include "httpclient.h"

#include <QtGlobal>

namespace platform {

class HttpEngine
{
public:
    virtual ~HttpEngine() = default;

    virtual void setTimeout(int milliseconds) = 0;
    virtual void setDeadlineLimit(int milliseconds) = 0;
    virtual void setCacheFolder(const QString &folder) = 0;
    virtual void clearCache() = 0;
    virtual bool get(const QUrl &url, QByteArray *body, const QList<HttpClient::Header> &headers,
        const HttpClient::Progress &progress, const HttpClient::Bounds &bounds,
        HttpClient::Cache cache)
        = 0;
    virtual bool getToFile(const QUrl &url, const QString &path,
        const HttpClient::Progress &progress, const HttpClient::Bounds &bounds,
        HttpClient::Cache cache, const HttpClient::Acceptance &accept)
        = 0;
    // POST of an encoded form.
    virtual bool postForm(const QUrl &url, const QByteArray &form, QByteArray *reply) = 0;
    virtual QString lastError() const = 0;
};

} // namespace platform

// The module's entry points.
extern "C" {
// A new engine for the calling thread.
Q_DECL_EXPORT platform::HttpEngine *mopikNewHttpEngine();
// Whether the system has a network connection: false only when it knows
// there is none (the first call loads the system's network information).
Q_DECL_EXPORT bool mopikNetworkReachable();
}
