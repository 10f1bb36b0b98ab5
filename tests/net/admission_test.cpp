// What the host admits and whom it listens to: names the game can keep,
// joiners not locked out by idle links, removals only on the host's word;
// and what a joiner takes from a host.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QTcpSocket>

#include "net/peer_session.h"
#include "net_test_support.h"
#include "support/silent_abort.h"

namespace mv::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const char* const kNameTaken = "Игрок с таким именем в игре уже есть.\r\nСмените имя пожалуйста.";
const char* const kNameRefused = "Имя игрока: от 1 до 13 русских или латинских знаков, без служебных символов.";
const char* const kLeagueNameRefused =
    "Имя игрока в играх лиги: от 1 до 13 латинских букв, цифр, пробелов и знаков = + - _ [ ].";

// The error a join ends with; empty when it succeeded.
std::string JoinError(TestPeer& peer, const std::string& name) {
    peer.net.SetProviderName("In-process");
    try {
        peer.net.OpenSession(false, "Marvolt", name);
        return std::string();
    } catch (const ENetPlayError& e) {
        return e.what();
    }
}

TEST_F(InProcessTest, NamesAreAdmittedOnlyWhenTheGameCanKeepThemApart) {
    auto host = Host("Anna");
    auto vera = Joiner("вера");
    struct Case {
        std::string name;
        const char* error;
    };
    const Case cases[] = {
        {"Thirteen char", ""},             // 13 characters: the records' length
        {"Фёдор Ёлкин 1", ""},             // 13 Cyrillic characters, 26 bytes
        {"Fourteen chars", kNameRefused},  // one more
        {std::string(1024, 'x'), kNameRefused},
        {"A\r\nB\x07", kNameRefused},
        {"Tab\there", kNameRefused},
        {"名字", kNameRefused},  // no Windows-1251 form
        {"ANNA", kNameTaken},
        {"ВЕРА", kNameTaken},
    };
    std::vector<std::unique_ptr<TestPeer>> admitted;
    for (const Case& c : cases) {
        auto peer = MakePeer();
        EXPECT_EQ(JoinError(*peer, c.name), c.error) << c.name;
        EXPECT_EQ(peer->net.Opened(), *c.error == 0) << c.name;
        admitted.push_back(std::move(peer));
    }
    network.Settle();
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "вера", "Thirteen char", "Фёдор Ёлкин 1"));
}

TEST_F(InProcessTest, TheHostsOwnNameKeepsTheSameRule) {
    const struct {
        PlayerNameRule rule;
        const char* name;
        const char* error;
    } cases[] = {
        {PlayerNameRule::Game, "A name far too long", kNameRefused},
        {PlayerNameRule::League, "Борис", kLeagueNameRefused},
    };
    for (const auto& c : cases) {
        auto peer = MakePeer();
        peer->net.SetProviderName("In-process");
        peer->net.SetNameRule(c.rule);
        try {
            peer->net.OpenSession(true, "Marvolt", c.name);
            ADD_FAILURE() << c.name;
        } catch (const ENetPlayError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_FALSE(peer->net.Opened());
    }
}

// A league game's host takes only names the league accepts, from joiners that
// know nothing of the rule too; a game on the local network takes them all.
TEST_F(LoopbackTest, LeagueSessionsAdmitOnlyLeagueNames) {
    for (const PlayerNameRule rule : {PlayerNameRule::League, PlayerNameRule::Game}) {
        const bool league = rule == PlayerNameRule::League;
        auto host = Host("Anna", rule);
        std::vector<std::unique_ptr<TestPeer>> joined;
        std::vector<std::string> admitted{"Anna"};
        const std::pair<std::string, bool> names[] = {
            {"Борис", false}, {"a;b", false}, {" Vera", false}, {"Boris_1", true}};
        for (const auto& [name, leagueName] : names) {
            std::string error;
            try {
                joined.push_back(Peer(name, false));
                admitted.push_back(name);
            } catch (const ENetPlayError& e) {
                error = e.what();
            }
            EXPECT_EQ(error, league && !leagueName ? kNameRefused : "") << name;
        }
        EXPECT_TRUE(ProcessEventsUntil([&] { return host->PlayerNames() == admitted; }));
    }
}

// Idle links from one address, or from many, never keep a real joiner out.
TEST_F(InProcessTest, IdleLinksMakeRoomForJoiners) {
    auto host = Host("Anna");
    const FoundSession session = TheSession();
    std::vector<std::unique_ptr<TestPeer>> joiners;
    for (const bool oneAddress : {true, false}) {
        std::vector<std::unique_ptr<RawPeer>> idle;
        for (int i = 0; i < 40; ++i)
            idle.push_back(
                std::make_unique<RawPeer>(network, session, oneAddress ? "idler" : "idler-" + std::to_string(i)));
        network.Settle();
        const auto open = std::count_if(idle.begin(), idle.end(), [](const auto& raw) { return !raw->closed; });
        EXPECT_EQ(open, oneAddress ? 4 : 32) << oneAddress;
        auto boris = MakePeer();
        EXPECT_EQ(JoinError(*boris, oneAddress ? "Boris" : "Gleb"), "") << oneAddress;
        EXPECT_THAT(host->warnings, Contains(HasSubstr("nothing said before newer joiners came")));
        joiners.push_back(std::move(boris));
        idle.clear();
        network.Settle();
    }
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Boris", "Gleb"));
}

// Joiners that have said who they are are never evicted for newcomers, however
// many idle links come from however many addresses; past the limit of joiners
// at once they wait their turn, and past the limit of those waiting, a newcomer
// is told the host is busy and comes back later.
// A player being admitted (his contact still tried) holds his place: a second
// joiner meanwhile finds the session full.
TEST_F(InProcessTest, APlayerBeingAdmittedTakesTheLastPlace) {
    auto host = MakePeer();
    host->net.SetMaxPlayers(2);
    host->net.SetProviderName("In-process");
    host->net.OpenSession(true, "Marvolt", "Anna");
    network.Settle();
    const FoundSession session = TheSession();
    RawPeer boris(network, session), vera(network, session);
    network.Settle();
    boris.Send(JoinFrame(session));
    network.Settle();
    ASSERT_EQ(boris.frames.at(0).kind, FrameKind::Accept);

    auto contact = boris.transport->Listen("", false);
    boris.Send(CreateFrame("Boris", contact->Port()));
    vera.Send(JoinFrame(session));
    ASSERT_TRUE(network.DeliverOne());  // Boris's player: the host tries his contact
    network.Settle();                   // and hears Vera before it knows
    ASSERT_EQ(vera.frames.size(), 1u);
    EXPECT_EQ(DecodeRefuse(vera.frames[0].body), RefuseReason::SessionFull);
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Boris"));
}

TEST_F(InProcessTest, JoinersInTheMiddleOfJoiningAreNeverEvicted) {
    network.timings.busyGiveUpMs = 0;  // time stands still here: one try
    auto host = Host("Anna");
    const FoundSession session = TheSession();
    std::vector<std::unique_ptr<RawPeer>> joining;
    for (int i = 0; i < 9; ++i) {
        joining.push_back(std::make_unique<RawPeer>(network, session, "home"));
        network.Settle();
        joining.back()->Send(JoinFrame(session));
        network.Settle();
    }
    std::vector<std::unique_ptr<RawPeer>> churn;
    for (int i = 0; i < 100; ++i)
        churn.push_back(std::make_unique<RawPeer>(network, session, "churn-" + std::to_string(i % 64)));
    network.Settle();
    // Four let in, four waiting, the ninth turned away as busy, and so were the idle links evicted.
    auto answered = [&](size_t i) { return joining[i]->frames.empty() ? FrameKind{} : joining[i]->frames[0].kind; };
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(answered(i), i < 4 ? FrameKind::Accept : i < 8 ? FrameKind{} : FrameKind::Refuse) << i;
        EXPECT_EQ(joining[i]->closed, i == 8) << i;
    }
    EXPECT_EQ(DecodeRefuse(joining[8]->frames.at(0).body), RefuseReason::Busy);
    EXPECT_EQ(std::count_if(churn.begin(), churn.end(), [](const auto& raw) { return !raw->closed; }), 32);
    for (const auto& raw : churn) {
        if (raw->closed) {
            EXPECT_EQ(DecodeRefuse(raw->frames.at(0).body), RefuseReason::Busy);
        }
    }

    // Each player made frees a place for the one who has waited longest.
    for (size_t i = 0; i < 4; ++i) {
        joining[i]->Send(CreateFrame("Player" + std::to_string(i)));
        network.Settle();
        EXPECT_EQ(answered(4 + i), FrameKind::Accept) << i;
        if (i < 3) {
            EXPECT_EQ(answered(5 + i), FrameKind{}) << i;
        }
    }
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Player0", "Player1", "Player2", "Player3"));

    // A component turned away as busy says so in the player's words.
    auto crowd = std::vector<std::unique_ptr<RawPeer>>();
    for (int i = 0; i < 8; ++i) {
        crowd.push_back(std::make_unique<RawPeer>(network, session));
        network.Settle();
        crowd.back()->Send(JoinFrame(session));
    }
    network.Settle();
    auto boris = MakePeer();
    EXPECT_EQ(JoinError(*boris, "Boris"),
              "Компьютер игры «Marvolt» сейчас занят другими входящими игроками. Попробуйте чуть позже.");
}

// Links from some addresses that join and never make a player, each taken
// again the moment it ends, as a hostile peer keeps every place it can.
class PlaceHolders {
public:
    PlaceHolders(const TcpOptions& options, const FoundSession& session, std::vector<QString> addresses, int perAddress)
        : port_(options.port), join_(JoinFrame(session)) {
        for (const QString& address : addresses)
            for (int i = 0; i < perAddress; ++i) Open(address);
    }
    ~PlaceHolders() {
        stopping_ = true;
        sockets_.clear();
    }

private:
    void Open(const QString& address) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket* raw = socket.get();
        raw->bind(QHostAddress(address));
        QObject::connect(raw, &QTcpSocket::connected, [this, raw] {
            raw->write(reinterpret_cast<const char*>(join_.data()), qint64(join_.size()));
        });
        QObject::connect(raw, &QTcpSocket::disconnected, [this, raw, address] {
            if (stopping_) return;
            const auto it =
                std::find_if(sockets_.begin(), sockets_.end(), [&](const auto& s) { return s.get() == raw; });
            it->release()->deleteLater();  // its own signal is running
            sockets_.erase(it);
            Open(address);
        });
        raw->connectToHost(QHostAddress::LocalHost, port_);
        sockets_.push_back(std::move(socket));
    }

    uint16_t port_;
    std::vector<uint8_t> join_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
    bool stopping_ = false;
};

// Whatever a few addresses do to keep the places to join taken, an honest
// joiner is let in within seconds: a place given up unused goes to whoever
// has waited longest, and those who keep giving places up wait last.
TEST_F(LoopbackTest, PlacesHeldByAFewAddressesDoNotKeepAJoinerOut) {
    struct Case {
        const char* what;
        std::vector<QString> addresses;
        int perAddress;
    };
    std::vector<QString> eight;
    for (int i = 2; i < 10; ++i) eight.push_back(QString("127.0.0.%1").arg(i));
    const Case cases[] = {
        {"every place the joiner's own address may take", {"127.0.0.1"}, 4},
        {"every place to join and to wait, from eight addresses", eight, 8},
    };
    for (const Case& c : cases) {
        auto host = Host("Anna");
        auto transport = TcpIpProvider(options).createTransport(TNetPlayTCPIPSetting{true, "127.0.0.1", 0});
        const FoundSession session = transport->EnumSessions(kGameApp).at(0);
        PlaceHolders holders(options, session, c.addresses, c.perAddress);
        // They have taken every place, and the first have begun to give theirs up.
        ProcessEventsUntil([] { return false; }, 2500);
        QElapsedTimer joining;
        joining.start();
        std::unique_ptr<TestPeer> boris;
        EXPECT_NO_THROW(boris = Peer("Boris", false)) << c.what;
        EXPECT_LT(joining.elapsed(), 5000) << c.what;
        EXPECT_THAT(host->warnings, Contains(HasSubstr("no player made soon after joining"))) << c.what;
    }
}

TEST_F(InProcessTest, OnlyTheHostRemovesPlayers) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    RawPeer mallory(network, TheSession());
    const uint32_t malloryId = mallory.JoinAs(network, TheSession(), "Mallory");
    ASSERT_NE(malloryId, 0u);
    for (int i = 0; i < 1000; ++i) mallory.Send(EncodeIdFrame(FrameKind::DropPlayer, boris->Id()));
    boris->net.DestroyPlayer(host->Id());
    network.Settle();
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Boris", "Mallory"));
    // Said once for each, not once a frame: Mallory can send them as fast as he likes.
    const auto said = [&](uint32_t id) {
        return std::count(host->warnings.begin(), host->warnings.end(),
                          "player " + std::to_string(id) + " may not remove others");
    };
    EXPECT_EQ(said(boris->Id()), 1);
    EXPECT_EQ(said(malloryId), 1);

    host->net.DestroyPlayer(boris->Id());
    network.Settle();
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna", "Mallory"));
    EXPECT_THAT(boris->Take(), Contains("lost"));
}

// A host that announces more players than its own maximum.
TEST_F(InProcessTest, AJoinerRefusesPlayersBeyondTheMaximum) {
    FakeHost fake(network, "Marvolt", [](FakeHost& host, const uint8_t* data, size_t) {
        if (data[4] == uint8_t(FrameKind::Join)) {
            PlayerRecord first;
            first.id = 1;
            first.name = "Fake";
            host.link->Send(EncodeAccept(AcceptBody{"Marvolt", 3, 1, {first}}));
        } else {
            host.link->Send(EncodePlayerCreated(PlayerCreatedBody{2, 0}));
        }
    });

    auto boris = MakePeer();
    ASSERT_EQ(JoinError(*boris, "Boris"), "");
    for (uint32_t id = 3; id < 50000; ++id) {
        PlayerRecord extra;
        extra.id = id;
        extra.name = std::string("P").append(std::to_string(id));  // "P" + text: a false -Wrestrict from GCC 12
        fake.link->Send(EncodePlayerAdded(extra));
    }
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("open", "add Boris", "add P3", "lost", "close"));
    EXPECT_THAT(boris->warnings, Contains(HasSubstr("more players than the session allows")));
}

// A hostile host names players as no host admits them: the joiner checks
// every name as a host does, in the list it joins by and in each newcomer.
TEST_F(InProcessTest, AJoinerTakesOnlyNamesAHostWouldAdmit) {
    const struct {
        std::string name;
        bool admitted;
    } cases[] = {
        {"Vera", true},
        {"..", true},  // a host admits it too: names are never file names
        {"Фёдор Ёлкин 1", true},
        {"A\r\nB", false},
        {std::string("Nul\0in", 6), false},
        {std::string(1024, 'x'), false},
        {"Fourteen chars", false},
        {"", false},
        {"名字", false},
        {"BORIS", false},  // the joiner's own, in other letters
        {"fake", false},   // the host's
    };
    for (const bool inTheList : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (inTheList ? " listed at joining" : " added later"));
            PlayerRecord host;
            host.id = 1;
            host.name = "Fake";
            PlayerRecord named;
            named.id = 3;
            named.name = c.name;
            FakeHost fake(network, "Marvolt", [&](FakeHost& h, const uint8_t* data, size_t) {
                if (data[4] != uint8_t(FrameKind::Join)) {
                    h.link->Send(EncodePlayerCreated(PlayerCreatedBody{2, 0}));
                    return;
                }
                AcceptBody accept{"Marvolt", 0, 1, {host}};
                if (inTheList && c.name != "BORIS") accept.players.push_back(named);
                h.link->Send(EncodeAccept(accept));
            });
            auto boris = MakePeer();
            const bool joined = JoinError(*boris, "Boris").empty();
            if (!inTheList || c.name == "BORIS") {
                ASSERT_TRUE(joined);
                fake.link->Send(EncodePlayerAdded(named));
                network.Settle();
            }
            EXPECT_EQ(boris->net.Opened(), c.admitted);
            if (c.admitted) {
                EXPECT_THAT(boris->PlayerNames(), Contains(c.name));
            } else {
                EXPECT_THAT(boris->warnings, Contains(HasSubstr("player name")));
            }
        }
    }
}

// A host of another version refuses the join; the player reads why.
TEST_F(InProcessTest, AJoinerOfAnotherVersionIsToldSo) {
    FakeHost fake(network, "Marvolt", [](FakeHost& host, const uint8_t*, size_t) {
        host.link->Send(EncodeRefuse(RefuseReason::BadVersion));
    });
    auto boris = MakePeer();
    EXPECT_EQ(JoinError(*boris, "Boris"),
              "Игра «Marvolt» создана другой версией Марволта: не совпадает версия сетевого протокола.");
}

// The lobby closes the session from OnOpen when it finds its name taken.
TEST_F(InProcessTest, ClosingFromOnOpenAbortsTheOpen) {
    auto host = Host("Anna");
    auto boris = MakePeer();
    boris->net.OnOpen = [&](QObject*) { boris->net.Close(); };
    boris->net.SetProviderName("In-process");
    EXPECT_THROW(boris->net.OpenSession(false, "Marvolt", "Boris"), EAbort);
    EXPECT_FALSE(boris->net.Opened());
    EXPECT_THAT(boris->Take(), ElementsAre("close"));
    network.Settle();
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna"));
}

}  // namespace
}  // namespace mv::test
