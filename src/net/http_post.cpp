/*
 * Sends one HTTP/1.1 POST over a raw Qt socket. HttpPost checks and normalizes the URL, then
 * blocks while a QThread runs HttpTransfer::Post. That call opens a plain or TLS socket through
 * the system proxy, writes a hand-built request and feeds the reply to HttpReplyReader until it
 * finishes, fails, times out or is cancelled. HttpCancel shares a mutex-guarded flag with the
 * transfer, so another thread can queue the loop's end onto the worker thread. Buffers that held
 * the request or the reply are zero-filled afterwards.
 */
#include "net/http_post.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>

#include "net/http_reply_reader.h"

namespace mv {
namespace {

std::optional<QUrl> LeagueUrl(std::string_view text) {
    QString spelled = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (!spelled.contains(QStringLiteral("://"))) spelled.prepend(QStringLiteral("https://"));
    const QUrl url(spelled, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    return url;
}

// Loopback targets bypass any proxy; otherwise the first system proxy for the URL is used, or none
// when the list is empty.
QNetworkProxy ProxyFor(const QUrl& url) {
    const QString host = url.host();
    if (host == QStringLiteral("localhost") || QHostAddress(host).isLoopback()) return QNetworkProxy::NoProxy;
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    QNetworkProxy proxy = proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
    // A socket reaches a web proxy through a tunnel, which every web proxy offers.
    if (proxy.type() == QNetworkProxy::HttpCachingProxy) proxy.setType(QNetworkProxy::HttpProxy);
    return proxy;
}

// Builds the request line and headers by hand: an empty path becomes "/", an IPv6 host is
// bracketed and an explicit port is added to Host. Connection: close lets a reply without a length
// end at the close.
QByteArray RequestHead(const QUrl& url, qsizetype bodySize) {
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (url.port() >= 0) host += ':' + QByteArray::number(url.port());
    return "POST " + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Marvolt\r\nAccept: */*\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(bodySize) + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
}

// What is taken off the connection at a time, and all Qt holds of it unread:
// past the cap the transfer ends before more of the reply is read.
constexpr qint64 kReadPiece = 16 << 10;

}  // namespace

// Runs on the worker thread with a socket of its own: reading and ending the
// transfer happen on this thread, so nothing reads on while an abort waits.
class HttpTransfer {
public:
    static bool Post(const QUrl& url, const QByteArray& body, QByteArray& reply, const HttpLimits& limits,
                     HttpCancel* cancel);
};

bool HttpTransfer::Post(const QUrl& url, const QByteArray& body, QByteArray& reply, const HttpLimits& limits,
                        HttpCancel* cancel) {
    const bool secure = url.scheme() == QStringLiteral("https");
    // Without a TLS backend an https transfer fails at once and never falls back to plain text.
    if (secure && !QSslSocket::supportsSsl()) return false;
    const std::unique_ptr<QTcpSocket> socket = secure ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    socket->setProxy(ProxyFor(url));
    // Limits Qt's own buffer to one read piece, so a fast server cannot pile up more than that
    // unread while the reader decides whether to stop.
    socket->setReadBufferSize(kReadPiece);
    QByteArray request = RequestHead(url, body.size()) + body;
    HttpReplyReader reader(limits.maxReply);

    QEventLoop loop;
    bool ended = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    // Registering first means that a cancel already made returns false here, before any connection
    // opens.
    if (cancel && !cancel->Attach(&loop, end)) return false;
    // silence restarts on the connect, on each write progress and on each read, while deadline
    // runs once from the start; either expiry ends the loop.
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(limits.transferTimeout);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, &loop, end);
    QObject::connect(&deadline, &QTimer::timeout, &loop, end);
    // Reads only while the reader still wants bytes and ends the loop once it is done or failed,
    // so bytes past the cap or past the reply stay unread.
    const auto takeAvailable = [&] {
        silence.start();
        while (reader.Current() == HttpReplyReader::State::Reading && socket->bytesAvailable() > 0) {
            const QByteArray piece = socket->read(kReadPiece);
            reader.Take(std::string_view(piece.constData(), static_cast<size_t>(piece.size())));
        }
        if (reader.Current() != HttpReplyReader::State::Reading) end();
    };
    // The request goes out only after the TCP connection, or for https the TLS handshake, is
    // complete.
    const auto send = [&] {
        silence.start();
        socket->write(request);
    };
    if (secure)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, send);
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, &loop, [&] { silence.start(); });
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, takeAvailable);
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // The server's close ends a reply framed by it; any other error ends the transfer.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            // Drains bytes already buffered before reporting the close, so a close-framed body is
            // not cut short.
            takeAvailable();
            reader.Closed();
        }
        end();
    });

    silence.start();
    deadline.start(limits.deadline);
    const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
    if (secure)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(url.host(), port);
    else
        socket->connectToHost(url.host(), port);
    // Skipped when the transfer already ended before the loop started.
    if (!ended) loop.exec();
    // At once, whatever the server still sends.
    socket->abort();
    if (cancel) cancel->Detach();
    request.fill('\0');  // it may have carried a password

    std::string& received = reader.Body();
    // Success needs a complete reply, a status other than 401 and no cancel, even one arriving
    // after the reply finished; a 3xx or 5xx reply still counts as success.
    const bool ok =
        reader.Current() == HttpReplyReader::State::Done && reader.Status() != 401 && !(cancel && cancel->Cancelled());
    if (ok) reply = QByteArray(received.data(), static_cast<qsizetype>(received.size()));
    // The reader's copy is zeroed whether or not it was handed out.
    std::fill(received.begin(), received.end(), '\0');
    return ok;
}

bool IsUsableHttpUrl(std::string_view url) { return LeagueUrl(url).has_value(); }

std::string UsedHttpUrl(std::string_view url) {
    const std::optional<QUrl> used = LeagueUrl(url);
    return used ? used->toString().toStdString() : std::string();
}

// One shared instance, created on first use; callers may change its fields.
HttpLimits& LeagueHttpLimits() {
    static HttpLimits limits;
    return limits;
}

// Sets the flag even when no transfer is attached, so a later Attach refuses to start.
void HttpCancel::Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    // Queued to the transfer's thread; Detach runs there before the context goes, taking the call with it.
    if (context_) QMetaObject::invokeMethod(context_, stop_, Qt::QueuedConnection);
}

bool HttpCancel::Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

// Fails when a cancel came first, letting the transfer give up before it connects.
bool HttpCancel::Attach(QObject* context, std::function<void()> stop) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    context_ = context;
    stop_ = std::move(stop);
    return true;
}

void HttpCancel::Detach() {
    std::lock_guard lock(mutex_);
    context_ = nullptr;
    stop_ = nullptr;
}

// The reply is cleared at the start, so a failure always leaves it empty.
bool HttpPost(std::string_view url, std::string_view data, std::string& reply, const HttpLimits& limits,
              HttpCancel* cancel) {
    reply.clear();
    const std::optional<QUrl> target = LeagueUrl(url);
    if (!target) return false;
    QByteArray body(data.data(), static_cast<qsizetype>(data.size()));
    QByteArray received;
    bool ok = false;
    // The calling thread blocks in wait. The lambda captures locals by reference, and they outlive
    // it because the thread is joined before they go.
    std::unique_ptr<QThread> worker(
        QThread::create([&] { ok = HttpTransfer::Post(*target, body, received, limits, cancel); }));
    worker->start();
    worker->wait();
    if (ok) reply.assign(received.constData(), static_cast<size_t>(received.size()));
    // The request may have carried a password.
    body.fill('\0');
    received.fill('\0');
    return ok;
}

}  // namespace mv
