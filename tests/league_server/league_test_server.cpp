#include "league_test_server.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <future>
#include <sstream>

#include "league_ratings.h"
#include "support/wire/league_encoding.h"

namespace mv::test {

// Served in place of `gamelist` rows: one well-formed row among rows with too few fields, a
// malformed GUID, a non-numeric year, a host with spaces and slashes, an octet over 255, numbers
// too big for any integer, empty fields, an empty row, and a last row without the `~` ending.
const std::string_view kHostileGameRows =
    "Good;0A1B2C3D-0000-4000-8000-000000000001;10.0.0.1;5;Russian;2~"
    "Short;0A1B2C3D-0000-4000-8000-000000000002;10.0.0.1~"
    "BadGuid;not-a-guid;10.0.0.1;5;Russian;2~"
    "BadYear;0A1B2C3D-0000-4000-8000-000000000003;10.0.0.1;five;Russian;2~"
    "BadHost;0A1B2C3D-0000-4000-8000-000000000004;evil host/..;5;Russian;2~"
    "BadIp;0A1B2C3D-0000-4000-8000-000000000005;1.2.3.999;5;Russian;2~"
    "Huge;0A1B2C3D-0000-4000-8000-000000000006;host.example;99999999999999999999;English;99999999999999999999~"
    ";;;;;~"
    "~"
    "Unended;0A1B2C3D-0000-4000-8000-000000000007;10.0.0.2;1;Russian;1";

// The same idea for user rows: one good row among a missing rating, non-numeric fields, values too
// big to hold, and a row without the `~` ending.
const std::string_view kHostileUserRows =
    "1;Anna;1500.5~"
    "2;Boris~"
    "x;Vera;abc~"
    "99999999999999999999;Big;1e400000000000~"
    "3;Unended;1";

namespace {

// A request whose head lacks this path is answered 400; `Url` ends with it.
constexpr std::string_view kPath = "/marvolt.php";

std::string Lower(std::string s) { return LowerCase(std::move(s)); }

// The request as a log shows it: the password of a request that carries one starred.
std::string Logged(const std::vector<std::string>& fields) {
    // The index of the password field per command; for example, "playercheck;Anna;pw" is logged as
    // "playercheck;Anna;***".
    const std::map<std::string, size_t> secret = {{"playernew", 2}, {"playercheck", 2}, {"gamecreate", 5}};
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto hidden = secret.find(fields[0]);
        line += (i ? ";" : "") + (hidden != secret.end() && hidden->second == i ? std::string("***") : fields[i]);
    }
    return line;
}

// Keeps empty fields and always returns at least one, so `fields[0]` exists even for ";;" or an
// empty text.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        fields.emplace_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos) return fields;
        start = end + 1;
    }
}

// The league's keystream run backwards over the request's hexadecimal digits.
bool DecodeMsg(std::string_view hex, std::string& text) {
    // Each byte is two hex digits; an odd length, or a pair that does not parse as a whole,
    // refuses the request. The key advances before each byte.
    if (hex.size() % 2) return false;
    uint32_t key = 0xB3;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        std::istringstream digits(std::string(hex.substr(i, 2)));
        if (!(digits >> std::hex >> value) || !digits.eof()) return false;
        key = (key * 0x1B4C7 + 0xC2B1) & 0xFF;
        text += static_cast<char>(value ^ key);
    }
    return true;
}

std::string StatusLine(int status) {
    switch (status) {
        case 400:
            return "HTTP/1.1 400 Bad Request\r\n";
        case 401:
            return "HTTP/1.1 401 Unauthorized\r\n";
        case 404:
            return "HTTP/1.1 404 Not Found\r\n";
        case 500:
            return "HTTP/1.1 500 Internal Server Error\r\n";
        default:
            return "HTTP/1.1 200 OK\r\n";
    }
}

// `Connection: close` with an exact length, so each exchange carries one request and one response.
std::string Response(int status, const std::string& body) {
    return StatusLine(status) +
           "Content-Type: text/html; charset=windows-1251\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string Framed(const std::string& answer) { return "msg=" + answer + "msgend"; }

// One chunk of a chunked body; the empty one ends it.
std::string Chunk(const std::string& data) {
    std::ostringstream size;
    size << std::hex << data.size();
    return size.str() + "\r\n" + data + "\r\n";
}

// 10000 rows: game rows whose GUIDs end in `i` padded to 12 digits, or user rows numbered from 1,
// each with rating 1500.
std::string ManyRows(const std::string& command) {
    std::string rows;
    for (int i = 0; i < 10000; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "0A1B2C3D-0000-4000-8000-%012d", i);
        rows += command == "gamelist" ? "Game" + std::to_string(i) + ";" + guid + ";10.0.0.1;1;Russian;2~"
                                      : std::to_string(i + 1) + ";Player" + std::to_string(i) + ";1500~";
    }
    return rows;
}

// One request's connection: reads it whole, then answers as scripted.
class Exchange : public QObject {
public:
    // The socket is reparented to the exchange, so both go together when the exchange is deleted
    // after disconnect or with the listener.
    Exchange(QTcpSocket* socket, LeagueTestServer& server, QObject* parent)
        : QObject(parent), socket_(socket), server_(server) {
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }
    // A request taken by `Handle` but never closed through `Close` (a stall, a stream, a trickle,
    // a cut connection) is still counted as unanswered; this balances `unanswered_`.
    ~Exchange() override {
        if (handled_) server_.Answered();
    }

private:
    // Waits until the head and `Content-Length` bytes of the body are in; once answered, later
    // bytes are ignored.
    void Read() {
        if (answered_) return;
        buffer_ += socket_->readAll().toStdString();
        const size_t headerEnd = buffer_.find("\r\n\r\n");
        if (headerEnd == std::string::npos) return;
        const std::string head = buffer_.substr(0, headerEnd);
        const size_t length = std::stoul(Header(head, "content-length", "0"));
        if (buffer_.size() < headerEnd + 4 + length) return;
        answered_ = true;

        LeagueRequestSeen request;
        request.method = head.substr(0, head.find(' '));
        request.userAgent = Header(head, "user-agent", "");
        request.contentType = Header(head, "content-type", "");
        const std::string body = buffer_.substr(headerEnd + 4, length);
        const bool decoded = head.find(std::string(kPath)) != std::string::npos &&
                             DecodeMsg(FramedText(body), request.text) && !request.text.empty();
        // Refused requests never reach `Handle`, so they are neither recorded nor counted.
        if (!decoded) return Send(Response(400, "bad request"));
        handled_ = true;
        Answer(server_.Handle(request));
    }

    // Matches the name case-insensitively on a lowered copy, then cuts the value from the original
    // head; the leading CR LF keeps the request line from matching.
    static std::string Header(const std::string& head, const std::string& name, const std::string& fallback) {
        const std::string lower = Lower(head);
        const size_t at = lower.find("\r\n" + name + ":");
        if (at == std::string::npos) return fallback;
        const size_t start = head.find_first_not_of(' ', at + name.size() + 3);
        return head.substr(start, head.find("\r\n", start) - start);
    }

    void Answer(const LeagueTestServer::Reply& reply) {
        const std::string framed = Framed(reply.answer);
        switch (reply.fault) {
            case LeagueFault::None:
            case LeagueFault::HostileRows:
            case LeagueFault::TenThousandRows:
                return Send(Response(200, framed));
            case LeagueFault::Unauthorized:
                return Send(Response(401, framed));
            case LeagueFault::NotFoundWithAnswer:
                return Send(Response(404, framed));
            case LeagueFault::NotFoundWithoutFrame:
                return Send(Response(404, "<html>Not Found</html>"));
            case LeagueFault::ServerErrorWithoutFrame:
                return Send(Response(500, "<html>Internal error</html>"));
            case LeagueFault::NoFrame:
                return Send(Response(200, reply.answer));
            case LeagueFault::JunkAroundFrame:
                return Send(Response(200, "<html><body>league\r\n" + framed + "\r\n" + Framed("second") + "</body>"));
            case LeagueFault::EmptyAnswer:
                return Send(Response(200, Framed("")));
            // Nothing is written; the connection stays open until the client gives up or the
            // listener goes.
            case LeagueFault::Stall:
                return;
            case LeagueFault::Slow:
                // The answer goes out after one second, through the exchange's own event loop.
                return QTimer::singleShot(1000, this, [this, framed] { Send(Response(200, framed)); });
            case LeagueFault::Refused:
                return Send(Response(200, Framed("error")));
            case LeagueFault::Trickle: {
                // The head at once, so that every byte after it counts as progress.
                const std::string whole = Response(200, framed + std::string(100000, ' '));
                const size_t body = whole.find("\r\n\r\n") + 4;
                socket_->write(whole.data(), static_cast<qint64>(body));
                return Trickle(whole.substr(body));
            }
            case LeagueFault::Oversize:
                // No `Content-Length`: the frame is followed by 1 MiB plus one spaces, and the
                // body ends only when the connection closes.
                socket_->write(("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + framed).c_str());
                socket_->write(QByteArray((1 << 20) + 1, ' '));
                return Close();
            case LeagueFault::UntilClose:
                socket_->write(("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + framed).c_str());
                return Close();
            case LeagueFault::Chunked:
                // The frame is split after its first two bytes, across two chunks, then the empty
                // chunk.
                socket_->write(("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunk(framed.substr(0, 2)) +
                                Chunk(framed.substr(2)) + Chunk(""))
                                   .c_str());
                return Close();
            case LeagueFault::EndlessChunks:
                return Stream(framed);
            case LeagueFault::CloseConnection: {
                // The head and the frame's first bytes: a connection closed before any byte is tried
                // again by the client, and a cut frame is no answer however the client takes the cut.
                const std::string whole = Response(200, framed);
                // Head plus 5 body bytes; this path skips `Close`, so the destructor does the
                // `Answered` call.
                const std::string cut = whole.substr(0, whole.find("\r\n\r\n") + 4 + 5);
                socket_->write(cut.data(), static_cast<qint64>(cut.size()));
                return socket_->disconnectFromHost();
            }
        }
    }

    void Send(const std::string& response) {
        socket_->write(response.data(), static_cast<qint64>(response.size()));
        Close();
    }

    // Lowers the unanswered count once, then disconnects only when the write buffer has drained,
    // so the client gets every byte.
    void Close() {
        if (handled_) server_.Answered();
        handled_ = false;
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
            if (socket_->bytesToWrite() == 0) socket_->disconnectFromHost();
        });
    }

    // Writes a chunk whenever the client has taken in the last one: what the
    // server gets rid of is what the client read, give or take the sockets' buffers.
    void Stream(const std::string& framed) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + Chunk(framed);
        socket_->write(head.data(), static_cast<qint64>(head.size()));
        // Each `bytesWritten` adds the written bytes to the server's total and queues another 1
        // MiB chunk, unless more than 4 MiB are still queued or over 1 GiB has gone out; there is
        // no end chunk.
        const auto more = [this, block = Chunk(std::string(1 << 20, ' '))](qint64 written) {
            server_.CountStreamed(static_cast<uint64_t>(written));
            if (socket_->bytesToWrite() > (4 << 20) || server_.BytesStreamed() > (uint64_t{1} << 30)) return;
            socket_->write(block.data(), static_cast<qint64>(block.size()));
        };
        connect(socket_, &QTcpSocket::bytesWritten, this, more);
    }

    void Trickle(std::string response) {
        pending_ = std::move(response);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            // The timer belongs to the exchange and stops after the last byte; the connection is
            // left for the client to close.
            if (sent_ >= pending_.size()) return timer->stop();
            socket_->write(&pending_[sent_++], 1);
        });
        timer->start(5);
    }

    QTcpSocket* socket_;
    LeagueTestServer& server_;
    std::string buffer_;
    bool answered_ = false;
    bool handled_ = false;  // counted among the server's unanswered requests
    std::string pending_;
    size_t sent_ = 0;
};

}  // namespace

class LeagueTestServer::Thread : public QThread {
public:
    Thread(LeagueTestServer& server, uint16_t wanted) : port(wanted), server_(server) {}
    // Written in `run` before `started_` is set, which the constructor's wait orders before any
    // read of `Port`.
    uint16_t port;  // asked for (0: any free one), then the one listened on; 0 when listening failed

protected:
    void run() override {
        // The listener lives on this thread's stack and is the parent of every exchange, so when
        // `run` returns all open exchanges are deleted with it.
        QTcpServer listener;
        port = listener.listen(QHostAddress::LocalHost, port) ? listener.serverPort() : 0;
        QObject::connect(&listener, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* socket = listener.nextPendingConnection()) new Exchange(socket, server_, &listener);
        });
        started_.set_value();
        // Exchanges still open (a stall, a trickle) go with the listener, their parent.
        if (port != 0) exec();
    }

public:
    std::promise<void> started_;

private:
    LeagueTestServer& server_;
};

// Blocks until the thread has set `port`, whether or not listening worked.
LeagueTestServer::LeagueTestServer(uint16_t port) : thread_(std::make_unique<Thread>(*this, port)) {
    auto started = thread_->started_.get_future();
    thread_->start();
    started.wait();
}

LeagueTestServer::~LeagueTestServer() {
    // Ends the thread's event loop; the wait returns once the listener and its exchanges are gone.
    thread_->quit();
    thread_->wait();
}

uint16_t LeagueTestServer::Port() const { return thread_->port; }

std::string LeagueTestServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(thread_->port) + std::string(kPath);
}

// `times` counts the requests of that command to affect: 0 means none, and a negative count never
// runs down, so it applies to every later request.
void LeagueTestServer::Script(std::string_view command, LeagueFault fault, int times) {
    std::lock_guard lock(mutex_);
    faults_[std::string(command)] = {fault, times};
}

std::vector<LeagueRequestSeen> LeagueTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> LeagueTestServer::Commands() const {
    std::vector<std::string> texts;
    for (const auto& request : Requests()) texts.push_back(request.text);
    return texts;
}

// True once at least `count` requests have been recorded, false when `limit` passes first;
// `Handle` wakes it.
bool LeagueTestServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void LeagueTestServer::AddPlayer(const std::string& name, const std::string& password, double rating) {
    std::lock_guard lock(mutex_);
    players_[Lower(name)] = {password, rating};
}

void LeagueTestServer::AddGame(const LeagueGame& game) {
    std::lock_guard lock(mutex_);
    games_.push_back(game);
}

std::vector<LeagueGame> LeagueTestServer::Games() const {
    std::lock_guard lock(mutex_);
    return games_;
}

bool LeagueTestServer::HasPlayer(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return players_.count(Lower(name)) != 0;
}

std::vector<std::string> LeagueTestServer::GameEndReports() const {
    std::lock_guard lock(mutex_);
    return gameEnds_;
}

LeagueTestServer::Reply LeagueTestServer::Handle(LeagueRequestSeen request) {
    std::lock_guard lock(mutex_);
    // A request overtook another when some earlier handled request had not yet been answered as it
    // arrived.
    request.overtook = unanswered_++ > 0;
    requests_.push_back(request);
    arrived_.notify_all();
    const std::vector<std::string> fields = Split(request.text);
    // The command takes effect even when misbehaviour is scripted, so a refused or stalled
    // `gamecreate` still creates its game.
    Reply reply{Answer(fields), TakeFault(fields[0])};
    // The log shows the league's real answer, cut to 200 characters, before any hostile or bulk
    // rows replace it.
    if (OnRequest) OnRequest(Logged(fields) + " -> " + reply.answer.substr(0, 200));
    if (reply.fault == LeagueFault::HostileRows)
        reply.answer = fields[0] == "gamelist" ? kHostileGameRows : kHostileUserRows;
    if (reply.fault == LeagueFault::TenThousandRows) reply.answer = ManyRows(fields[0]);
    return reply;
}

void LeagueTestServer::Answered() {
    std::lock_guard lock(mutex_);
    --unanswered_;
}

LeagueFault LeagueTestServer::TakeFault(const std::string& command) {
    const auto found = faults_.find(command);
    if (found == faults_.end() || found->second.second == 0) return LeagueFault::None;
    // Example: scripted with 2, the first two requests get the behaviour and the third gets
    // `None`.
    if (found->second.second > 0) --found->second.second;
    return found->second.first;
}

double LeagueTestServer::Rating(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto found = players_.find(Lower(name));
    return found == players_.end() ? 0 : found->second.rating;
}

// A report of a map the league has rated before (sent again, or the game
// resumed and ended later) takes the place of the earlier one.
void LeagueTestServer::RateGame(const std::vector<std::string>& f) {
    if (f.size() < 2) return;
    std::map<std::string, double>& rated = ratedGames_[f[1]];
    for (const auto& [name, change] : rated)
        if (auto player = players_.find(name); player != players_.end()) player->second.rating -= change;
    std::map<std::string, double> ratings;
    for (const auto& [name, player] : players_) ratings[name] = player.rating;
    rated = RatingChanges(ReadGameEnd(std::vector<std::string>(f.begin() + 2, f.end())), ratings);
    for (const auto& [name, change] : rated)
        if (auto player = players_.find(name); player != players_.end()) player->second.rating += change;
}

// Compares against `GUIDToStr`'s text exactly, so a GUID written in another case or form is not
// found.
LeagueGame* LeagueTestServer::FindGame(const std::string& guidText) {
    for (LeagueGame& game : games_)
        if (GUIDToStr(game.guid) == guidText) return &game;
    return nullptr;
}

std::string LeagueTestServer::Answer(const std::vector<std::string>& f) {
    const std::string& command = f[0];
    const auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    const auto player = players_.find(Lower(field(1)));
    const auto checkPlayer = [&](const std::string& name, const std::string& password) -> std::string {
        const auto found = players_.find(Lower(name));
        if (found == players_.end()) return "error_player";
        return found->second.password == password ? "" : "error_password";
    };
    if (command == "gamelist") {
        // Any version other than "4.5f" is refused; rows are name, GUID, host IP, year, language
        // and user count, each ended by `~`.
        if (field(1) != "4.5f") return "error version";
        std::string rows;
        for (const LeagueGame& game : games_)
            rows += game.name + ";" + GUIDToStr(game.guid) + ";" + game.hostIP + ";" + std::to_string(game.year) + ";" +
                    game.language + ";" + std::to_string(game.users.size()) + "~";
        // An empty answer would read as no league at all.
        return rows.empty() ? "0" : rows;
    }
    if (command == "gameuserlist") {
        const LeagueGame* game = FindGame(field(1));
        std::string rows;
        for (size_t i = 0; game && i < game->users.size(); ++i) {
            const auto known = players_.find(Lower(game->users[i]));
            std::ostringstream rating;
            // A listed user who is no league player shows rating 0.
            rating << (known == players_.end() ? 0.0 : known->second.rating);
            rows += std::to_string(i + 1) + ";" + game->users[i] + ";" + rating.str() + "~";
        }
        return rows.empty() ? "0" : rows;
    }
    if (command == "playernew") {
        // The name is checked case-insensitively against existing players; new players start at
        // 1500.
        if (player != players_.end() || !IsValidName(field(1), kLeagueNameLength) ||
            !IsValidName(field(2), kLeaguePasswordLength))
            return "error";
        players_[Lower(field(1))] = {field(2), 1500};
        return "ok";
    }
    if (command == "playercheck") {
        const std::string refusal = checkPlayer(field(1), field(2));
        return refusal.empty() ? "ok" : refusal;
    }
    if (command == "gamecreate") {
        // The creator (field 4) must sign in with field 5 before the name, uniqueness in any case
        // and the GUID are checked; the new game's initializer lists that creator.
        const std::string refusal = checkPlayer(field(4), field(5));
        if (!refusal.empty()) return refusal;
        if (!IsValidName(field(1), kLeagueGameNameLength)) return "error_game";
        for (const LeagueGame& game : games_)
            if (Lower(game.name) == Lower(field(1))) return "error_game";
        LeagueGame game{field(1), {}, field(3), 0, field(6), {field(4)}, 0};
        try {
            game.guid = StrToGUID(field(2));
        } catch (const std::exception&) {
            return "error_game";
        }
        games_.push_back(game);
        return "ok";
    }
    LeagueGame* game = FindGame(field(1));
    if (command == "gameend") {
        // Recorded and rated before the game is looked up, so a report for an unknown or destroyed
        // map still counts; the current request is the last one pushed in `Handle`.
        gameEnds_.push_back(requests_.back().text);
        RateGame(f);
        return "ok";
    }
    // For an unknown game, `canbreakplayer` answers "0" rather than an error.
    if (!game) return command == "canbreakplayer" ? "0" : "error_game";
    if (command == "gameupdate") {
        game->hostIP = field(2);
        // A year that is not a number is stored as 0.
        game->year = std::atoi(field(3).c_str());
        ++game->updates;
        return "ok";
    }
    // User names match case-insensitively; field 2 is the user for the commands below.
    const auto user = std::find_if(game->users.begin(), game->users.end(),
                                   [&](const std::string& name) { return Lower(name) == Lower(field(2)); });
    if (command == "gameuserupdate") {
        if (user == game->users.end()) game->users.push_back(field(2));
        return "ok";
    }
    if (command == "gameuserdelete") {
        if (user != game->users.end()) game->users.erase(user);
        return "ok";
    }
    if (command == "gamedestroy") {
        // The pointer from `FindGame` is turned into an index in `games_` to erase that entry.
        games_.erase(games_.begin() + (game - games_.data()));
        return "ok";
    }
    if (command == "canbreakplayer") return user != game->users.end() ? "1" : "0";
    // Any command not matched above gets "error".
    return "error";
}

}  // namespace mv::test
