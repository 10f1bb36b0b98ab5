#include "net/tcp_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>

namespace mv {
namespace {

constexpr qint64 kReadPiece = 64 * 1024;
// Qt stops taking bytes from the system past this, so a link that is not
// being read holds its peer back instead of growing.
constexpr qint64 kReadBuffer = 1024 * 1024;
// What the link hands the socket ahead of the network; the rest waits in the
// link in whole pieces, which can still be thrown away.
constexpr qint64 kWriteAhead = 256 * 1024;
// What the system itself holds not yet sent. Its own send buffer grows to
// megabytes, which a slow link takes minutes to carry: bytes there could no
// longer be thrown away, and would count as taken by a peer that has not taken
// them. Bytes on their way are not bounded by this, so a fast link stays fast.
constexpr int kSystemUnsent = 128 * 1024;
constexpr int kCloseGraceMs = 5000;  // a closing link's peer gets this long to take the rest and close
constexpr int kLateAnswersMs = 100;  // other sessions of an asked host answer right after the first
// The system's resolver may keep a player waiting far longer than he waits: a
// name it has not found by then counts as unknown.
constexpr int kLookUpMs = 3000;

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wakeUp;  // the deadline has no event of its own
    wakeUp.start(5);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

QList<QHostAddress> LookUpHost(const QString& name) {
    std::optional<QList<QHostAddress>> found;
    QObject receiver;  // no answer reaches this lookup once it is over
    const int id =
        QHostInfo::lookupHost(name, &receiver, [&found](const QHostInfo& info) { found = info.addresses(); });
    if (ProcessEventsUntil([&] { return found.has_value(); }, kLookUpMs)) return *found;
    QHostInfo::abortHostLookup(id);
    return {};
}

std::string HostText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);  // also unwraps ::ffff:a.b.c.d
    return (isV4 ? QHostAddress(v4) : address).toString().toStdString();
}

class TcpLink : public ILink {
public:
    explicit TcpLink(QTcpSocket* socket) : socket_(socket) {
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        socket_->setReadBufferSize(kReadBuffer);
        if (socket_->state() == QAbstractSocket::ConnectedState) BoundSystemUnsent();
        QObject::connect(socket_, &QTcpSocket::connected, &context_, [this] {
            BoundSystemUnsent();
            if (events_.connected) events_.connected();
        });
        QObject::connect(socket_, &QTcpSocket::readyRead, &context_, [this] { ReadAvailable(); });
        QObject::connect(socket_, &QTcpSocket::bytesWritten, &context_, [this] {
            HandOn();
            if (events_.sent) events_.sent();
        });
        QObject::connect(socket_, &QTcpSocket::disconnected, &context_, [this] { Ended("closed by the peer"); });
        QObject::connect(socket_, &QAbstractSocket::errorOccurred, &context_,
                         [this](QAbstractSocket::SocketError error) {
                             refused_ = refused_ || error == QAbstractSocket::ConnectionRefusedError;
                             Ended(socket_ ? socket_->errorString().toStdString() : std::string());
                         });
    }
    ~TcpLink() override { Close(); }

    void SetEvents(Events events) override { events_ = std::move(events); }

    void Send(const std::vector<uint8_t>& bytes) override {
        if (!socket_) return;
        waiting_.push_back({pieces_++, bytes});
        waitingBytes_ += bytes.size();
        HandOn();
    }

    size_t UnsentBytes() const override {
        return socket_ ? waitingBytes_ + static_cast<size_t>(socket_->bytesToWrite()) : 0;
    }

    void Discard(const std::function<bool(uint64_t)>& which) override {
        // Each piece keeps its own number: after one discard the pieces left
        // are no longer a run that ends with the last one sent.
        std::erase_if(waiting_, [&](const Piece& piece) {
            if (!which(piece.number)) return false;
            waitingBytes_ -= piece.bytes.size();
            return true;
        });
    }

    void SetReading(bool reading) override {
        if (reading == reading_) return;
        reading_ = reading;
        // Bytes Qt holds already bring no new signal.
        if (reading_) QTimer::singleShot(0, &context_, [this] { ReadAvailable(); });
    }

    void Close() override {
        if (!socket_) return;
        if (socket_->isWritable()) HandOn(true);
        QTcpSocket* socket = socket_;
        socket_ = nullptr;
        QObject::disconnect(socket, nullptr, &context_, nullptr);
        DrainAndClose(socket);
    }

    std::string RemoteHost() const override { return socket_ ? HostText(socket_->peerAddress()) : std::string(); }
    std::string LocalHost() const override { return socket_ ? HostText(socket_->localAddress()) : std::string(); }
    bool Refused() const override { return refused_; }

private:
    void BoundSystemUnsent() {
        ::setsockopt(static_cast<int>(socket_->socketDescriptor()), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &kSystemUnsent,
                     sizeof kSystemUnsent);
    }

    // Gives the socket waiting pieces while it holds little (all of them when the link closes).
    void HandOn(bool all = false) {
        while (socket_ && !waiting_.empty() && (all || socket_->bytesToWrite() < kWriteAhead)) {
            const std::vector<uint8_t>& piece = waiting_.front().bytes;
            socket_->write(reinterpret_cast<const char*>(piece.data()), static_cast<qint64>(piece.size()));
            waitingBytes_ -= piece.size();
            waiting_.pop_front();
        }
    }

    void ReadAvailable(bool evenWhenHeld = false) {
        while (socket_ && (reading_ || evenWhenHeld) && socket_->bytesAvailable() > 0) {
            const QByteArray piece = socket_->read(kReadPiece);
            if (events_.received) events_.received(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
        }
    }

    void Ended(const std::string& reason) {
        ReadAvailable(true);  // what came before the end still counts
        if (!socket_) return;
        const auto closed = events_.closed;
        Close();
        if (closed) closed(reason);
    }

    // A socket closed with bytes still unread makes the system reset the
    // connection and throw away what this end had queued, so the peer loses
    // the last blocks. The link sends all it holds, then ends its own side only
    // (the peer reads to the end), and reads and discards what still arrives
    // until the peer has closed too. The socket outlives the link meanwhile,
    // but not the program: the application object takes it, and closes it at
    // once should the program end first.
    static void DrainAndClose(QTcpSocket* socket) {
        socket->setParent(QCoreApplication::instance());
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        const auto discard = [socket] { socket->skip(socket->bytesAvailable()); };
        const auto endOwnSide = [socket] {
            if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
                ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, discard);
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, endOwnSide);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kCloseGraceMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        discard();
        endOwnSide();
    }

    QObject context_;  // the socket's signals reach this link only while it lives
    QTcpSocket* socket_;
    Events events_;
    bool reading_ = true;
    bool refused_ = false;
    struct Piece {
        uint64_t number;  // among all the link was given to send, the first being 0
        std::vector<uint8_t> bytes;
    };
    std::deque<Piece> waiting_;  // sent, not yet handed to the socket
    size_t waitingBytes_ = 0;
    uint64_t pieces_ = 0;  // sent in all
};

class TcpListener : public IListener {
public:
    explicit TcpListener(std::unique_ptr<QTcpServer> server) : server_(std::move(server)) {
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] {
            while (server_->hasPendingConnections()) {
                QTcpSocket* socket = server_->nextPendingConnection();
                socket->setParent(nullptr);
                auto link = std::make_unique<TcpLink>(socket);
                if (onAccept_) onAccept_(std::move(link));
            }
        });
    }

    uint16_t Port() const override { return server_->serverPort(); }
    void SetOnAccept(std::function<void(std::unique_ptr<ILink>)> onAccept) override { onAccept_ = std::move(onAccept); }

private:
    std::unique_ptr<QTcpServer> server_;
    std::function<void(std::unique_ptr<ILink>)> onAccept_;
};

// Answers session queries for one hosted session.
class TcpAdvertisement : public IAdvertisement {
public:
    TcpAdvertisement(const QHostAddress& address, uint16_t port, std::function<SessionAdvert()> describe)
        : describe_(std::move(describe)) {
        if (!socket_.bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            throw std::runtime_error("the discovery port " + std::to_string(port) + " cannot be used");
        QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { Answer(); });
    }

private:
    void Answer() {
        while (socket_.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket_.receiveDatagram(kDiscoveryQueryBytes + 1);
            const QByteArray data = datagram.data();
            const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
            if (QueryOfAnotherVersion(bytes, static_cast<size_t>(data.size()))) {
                // The joiner learns that a game is here, only of another version.
                const auto answer = EncodeVersionAnswer();
                socket_.writeDatagram(reinterpret_cast<const char*>(answer.data()), static_cast<qint64>(answer.size()),
                                      datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
                continue;
            }
            try {
                const DiscoveryQuery query = DecodeDiscoveryQuery(bytes, static_cast<size_t>(data.size()));
                const SessionAdvert advert = describe_();
                if (!(query.application == TGUID{}) && !(query.application == advert.application)) continue;
                const auto answer = EncodeDiscoveryAnswer(DiscoveryAnswer{query.nonce, advert});
                socket_.writeDatagram(reinterpret_cast<const char*>(answer.data()), static_cast<qint64>(answer.size()),
                                      datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
            } catch (const EWireFormatError&) {
                // not a query of ours: no answer
            }
        }
    }

    QUdpSocket socket_;
    std::function<SessionAdvert()> describe_;
};

}  // namespace

TcpTransport::TcpTransport(TcpOptions options, const TNetPlayTCPIPSetting& setting)
    : options_(std::move(options)),
      hostName_(setting.Enabled ? setting.HostName : std::string()),
      port_(setting.Port != 0 ? setting.Port : options_.port) {}

// Looked up once: the link that asks the host and the datagram after it go to one address.
QHostAddress TcpTransport::NamedHostAddress() const {
    if (!namedHostAddress_.isNull()) return namedHostAddress_;
    const QString name = QString::fromStdString(hostName_);
    QHostAddress address(name);
    if (address.isNull()) {
        const QList<QHostAddress> found = options_.lookUpHost ? options_.lookUpHost(name) : LookUpHost(name);
        for (const QHostAddress& candidate : found)
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address = candidate;
                break;
            }
    }
    if (address.isNull()) throw EHostNotFound("host " + hostName_ + " not found");
    namedHostAddress_ = address;
    return address;
}

QHostAddress TcpTransport::QueryTarget() const {
    return hostName_.empty() ? QHostAddress(QHostAddress::Broadcast) : NamedHostAddress();
}

std::optional<Contact> TcpTransport::NamedHost() const {
    if (hostName_.empty()) return std::nullopt;
    return Contact{HostText(NamedHostAddress()), port_};
}

std::vector<FoundSession> TcpTransport::EnumSessions(const TGUID& application) {
    const QHostAddress target = QueryTarget();
    QUdpSocket socket;
    if (!socket.bind(target.isLoopback() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4),
                     0))
        throw std::runtime_error("no socket to ask for sessions");
    const DiscoveryQuery query{application, QRandomGenerator::global()->generate()};
    const auto datagram = EncodeDiscoveryQuery(query);
    if (socket.writeDatagram(reinterpret_cast<const char*>(datagram.data()), static_cast<qint64>(datagram.size()),
                             target, port_) < 0)
        throw std::runtime_error("the query cannot be sent: " + socket.errorString().toStdString());

    std::vector<FoundSession> found;
    otherVersionAnswered_.reset();
    QElapsedTimer sinceFirst;
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [&] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram answer = socket.receiveDatagram(kDiscoveryQueryBytes);
            const QByteArray data = answer.data();
            if (AnswerOfAnotherVersion(reinterpret_cast<const uint8_t*>(data.data()),
                                       static_cast<size_t>(data.size()))) {
                otherVersionAnswered_ =
                    Contact{HostText(answer.senderAddress()), static_cast<uint16_t>(answer.senderPort())};
                if (!sinceFirst.isValid()) sinceFirst.start();
                continue;
            }
            try {
                const DiscoveryAnswer a = DecodeDiscoveryAnswer(reinterpret_cast<const uint8_t*>(data.data()),
                                                                static_cast<size_t>(data.size()));
                if (a.nonce != query.nonce) continue;
                if (!(application == TGUID{}) && !(a.session.application == application)) continue;
                bool known = false;
                for (const FoundSession& f : found) known = known || f.advert.instance == a.session.instance;
                if (!known) found.push_back(FoundSession{a.session, HostText(answer.senderAddress())});
                if (!sinceFirst.isValid()) sinceFirst.start();
            } catch (const EWireFormatError&) {
                // a stray datagram
            }
        }
    });
    // Broadcast answers come from anywhere on the network: wait the whole time.
    // One asked host has answered for all its sessions soon after its first answer.
    const bool oneHost = !hostName_.empty();
    WaitUntil([&] { return oneHost && sinceFirst.isValid() && sinceFirst.elapsed() >= kLateAnswersMs; },
              options_.enumerationMs);
    return found;
}

std::unique_ptr<IListener> TcpTransport::Listen(const std::string& localHost, bool hosting) {
    const QHostAddress address =
        localHost.empty() ? options_.listenAddress : QHostAddress(QString::fromStdString(localHost));
    auto server = std::make_unique<QTcpServer>();
    if (!(hosting && server->listen(address, port_)) && !server->listen(address, 0)) return nullptr;
    return std::make_unique<TcpListener>(std::move(server));
}

std::unique_ptr<ILink> TcpTransport::Connect(const Contact& to) {
    auto* socket = new QTcpSocket;  // owned by the link, then by itself while it closes
    auto link = std::make_unique<TcpLink>(socket);
    socket->connectToHost(QString::fromStdString(to.host), to.port);
    return link;
}

std::unique_ptr<IAdvertisement> TcpTransport::Advertise(std::function<SessionAdvert()> describe) {
    return std::make_unique<TcpAdvertisement>(options_.listenAddress, port_, std::move(describe));
}

bool TcpTransport::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    return ProcessEventsUntil(done, timeoutMs);
}

void TcpTransport::Defer(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace mv
