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

}  // namespace

// Runs on the worker thread: every Qt object here belongs to it.
class HttpTransfer {
public:
    static bool Post(const QUrl& url, const QByteArray& body, QByteArray& reply, const HttpLimits& limits,
                     HttpCancel* cancel);
};

bool HttpTransfer::Post(const QUrl& url, const QByteArray& body, QByteArray& reply, const HttpLimits& limits,
                        HttpCancel* cancel) {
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
    // Without a read buffer limit Qt takes in whatever the server sends while
    // this thread is busy; with it, reading stops once the buffer is full.
    answer->setReadBufferSize(limits.maxReply + 1);
    if (cancel && !cancel->Attach(answer.get())) return false;
    QEventLoop loop;
    bool overLimit = false;
    const auto giveUp = [&] {
        overLimit = true;
        answer->abort();
    };
    const auto takeAvailable = [&] {
        reply += answer->read(limits.maxReply + 1 - reply.size());
        if (reply.size() > limits.maxReply) giveUp();
    };
    QObject::connect(answer.get(), &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = answer->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxReply) giveUp();
    });
    QObject::connect(answer.get(), &QNetworkReply::readyRead, takeAvailable);
    QObject::connect(answer.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, giveUp);
    deadline.start(limits.deadline);
    if (!answer->isFinished()) loop.exec();
    deadline.stop();
    if (cancel) cancel->Detach();

    if (overLimit || (cancel && cancel->Cancelled())) return false;
    if (answer->isOpen()) takeAvailable();
    if (overLimit) return false;
    const QVariant status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() == 401) return false;
    return answer->error() == QNetworkReply::NoError || IsStatusError(answer->error());
}

bool IsUsableHttpUrl(std::string_view url) { return LeagueUrl(url).has_value(); }

HttpLimits& LeagueHttpLimits() {
    static HttpLimits limits;
    return limits;
}

void HttpCancel::Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    // Queued to the transfer's thread; Detach runs there before the reply goes, taking the call with it.
    if (QNetworkReply* reply = reply_) QMetaObject::invokeMethod(reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
}

bool HttpCancel::Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool HttpCancel::Attach(QNetworkReply* reply) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    reply_ = reply;
    return true;
}

void HttpCancel::Detach() {
    std::lock_guard lock(mutex_);
    reply_ = nullptr;
}

bool HttpPost(std::string_view url, std::string_view data, std::string& reply, const HttpLimits& limits,
              HttpCancel* cancel) {
    reply.clear();
    const std::optional<QUrl> target = LeagueUrl(url);
    if (!target) return false;
    QByteArray body(data.data(), static_cast<qsizetype>(data.size()));
    QByteArray received;
    bool ok = false;
    std::unique_ptr<QThread> worker(QThread::create([&] { ok = HttpTransfer::Post(*target, body, received, limits, cancel); }));
    worker->start();
    worker->wait();
    if (ok) reply.assign(received.constData(), static_cast<size_t>(received.size()));
    // The request may have carried a password.
    body.fill('\0');
    received.fill('\0');
    return ok;
}

}  // namespace mv
