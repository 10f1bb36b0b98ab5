#include "net/http_post.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace mv {
namespace {

std::optional<QUrl> LeagueUrl(std::string_view text) {
    QString spelled = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (!spelled.contains(QStringLiteral("://"))) spelled.prepend(QStringLiteral("https://"));
    const QUrl url(spelled, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    return url;
}

// Errors that only report the status line: the body is still the server's answer.
bool IsStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

QNetworkProxy ProxyFor(const QUrl& url) {
    const QString host = url.host();
    if (host == QStringLiteral("localhost") || QHostAddress(host).isLoopback()) return QNetworkProxy::NoProxy;
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

// Runs on the worker thread: every Qt object here belongs to it.
bool PostOnThisThread(const QUrl& url, const QByteArray& body, QByteArray& reply, const HttpLimits& limits) {
    QNetworkAccessManager manager;
    manager.setProxy(ProxyFor(url));
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(limits.transferTimeout.count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Marvolt"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "*/*");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    std::unique_ptr<QNetworkReply> answer(manager.post(request, body));
    QEventLoop loop;
    bool overLimit = false;
    const auto giveUp = [&] {
        overLimit = true;
        answer->abort();
    };
    QObject::connect(answer.get(), &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = answer->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxReply) giveUp();
    });
    QObject::connect(answer.get(), &QNetworkReply::readyRead, [&] {
        reply += answer->readAll();
        if (reply.size() > limits.maxReply) giveUp();
    });
    QObject::connect(answer.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, giveUp);
    deadline.start(limits.deadline);
    if (!answer->isFinished()) loop.exec();
    deadline.stop();

    if (overLimit) return false;
    if (answer->isOpen()) reply += answer->readAll();
    const QVariant status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() == 401) return false;
    return answer->error() == QNetworkReply::NoError || IsStatusError(answer->error());
}

}  // namespace

HttpLimits& LeagueHttpLimits() {
    static HttpLimits limits;
    return limits;
}

bool HttpPost(std::string_view url, std::string_view data, std::string& reply, const HttpLimits& limits) {
    reply.clear();
    const std::optional<QUrl> target = LeagueUrl(url);
    if (!target) return false;
    QByteArray body(data.data(), static_cast<qsizetype>(data.size()));
    QByteArray received;
    bool ok = false;
    std::unique_ptr<QThread> worker(QThread::create([&] { ok = PostOnThisThread(*target, body, received, limits); }));
    worker->start();
    worker->wait();
    if (ok) reply.assign(received.constData(), static_cast<size_t>(received.size()));
    // The request may have carried a password.
    body.fill('\0');
    received.fill('\0');
    return ok;
}

}  // namespace mv
