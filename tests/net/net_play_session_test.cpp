// Sessions over the in-process network: opening, the player lists and their
// events, sending, leaving and the host's departure.
#include <gmock/gmock.h>

#include "net_test_support.h"
#include "support/silent_abort.h"

namespace mv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The creator of a fresh session is its host, and its own view records the opening before its own
// arrival.
TEST_F(InProcessTest, CreatingAloneMakesTheHost) {
    auto host = Host("Anna");
    EXPECT_TRUE(host->net.Opened());
    EXPECT_TRUE(host->net.IsHost());
    EXPECT_EQ(host->net.SessionName(), "Marvolt");
    EXPECT_THAT(host->Take(), ElementsAre("open", "add Anna"));
    ASSERT_EQ(host->net.Players().Count(), 1);
    EXPECT_FALSE(host->net.LocalPlayer()->RemotePlayer);
    EXPECT_NE(host->Id(), 0u);
}

TEST_F(InProcessTest, JoinersSeeEveryoneAndEveryoneSeesThem) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");

    EXPECT_FALSE(vera->net.IsHost());
    // Each peer lists itself first and then the others in join order, so Vera's list is Vera,
    // Anna, Boris.
    EXPECT_THAT(vera->PlayerNames(), ElementsAre("Vera", "Anna", "Boris"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vera->net.Players().GetItem(i).RemotePlayer, i != 0) << i;
    // A joiner's own events cover only itself, because players already present appear in its list
    // without add events.
    EXPECT_THAT(vera->Take(), ElementsAre("open", "add Vera"));
    EXPECT_THAT(host->Take(), ElementsAre("open", "add Anna", "add Boris", "add Vera"));
    // Boris's events were never taken, so they still hold his own opening along with Vera's later
    // arrival.
    EXPECT_THAT(boris->Take(), ElementsAre("open", "add Boris", "add Vera"));

    // Ids are the session's: every peer knows each player by the same one.
    EXPECT_EQ(host->net.Players().FindByID(vera->Id()).Name, "Vera");
    // In Boris's list, Boris sits at index 0 and Anna at index 1.
    EXPECT_EQ(boris->net.Players().IndexOfID(host->Id()), 1);
    EXPECT_EQ(boris->net.Players().IndexOfID(12345), -1);
    // For an unknown id, IndexOfID answers -1 while FindByID throws.
    EXPECT_THROW(boris->net.Players().FindByID(12345), ENetPlayError);
}

TEST_F(InProcessTest, OpeningFailuresSayWhyAndLeaveTheComponentClosed) {
    auto host = Host("Anna");
    struct Case {
        const char* provider;
        bool create;
        const char* session;
        const char* player;
        const char* message;
    };
    // Each case is opened on a fresh peer. The expected texts, localized ones included, are
    // compared byte for byte, and an empty provider name fails before any name is checked.
    const Case cases[] = {
        {"", true, "Marvolt", "Boris", "TNetPlay component is not connected now."},
        {"In-process", true, "", "Boris", "Session name is not specified"},
        {"In-process", true, "Marvolt", "", "Player name is not specified"},
        {"In-process", false, "Nowhere", "Boris", "Игра «Nowhere» не найдена."},
    };
    for (const Case& c : cases) {
        auto peer = MakePeer();
        peer->net.SetProviderName(c.provider);
        try {
            peer->net.OpenSession(c.create, c.session, c.player);
            ADD_FAILURE() << c.message;
        } catch (const ENetPlayError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // A failed open leaves no players and records no events.
        EXPECT_FALSE(peer->net.Opened());
        EXPECT_EQ(peer->net.Players().Count(), 0);
        EXPECT_THAT(peer->Take(), IsEmpty());
    }
    // The failed attempts leave the host's session untouched.
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna"));
}

TEST_F(InProcessTest, SessionNamesMatchWithoutRegardToCaseAndAFullSessionRefuses) {
    auto host = MakePeer();
    // A cap of two players means Anna and Boris fill the session, so Vera's join is refused even
    // though the session is still listed.
    host->net.SetMaxPlayers(2);
    host->net.SetProviderName("In-process");
    host->net.OpenSession(true, "Марволт", "Anna");
    // The join name differs only in case, and Cyrillic letters match as well.
    auto boris = Joiner("Boris", "МАРВОЛТ");
    EXPECT_THAT(boris->PlayerNames(), ElementsAre("Boris", "Anna"));

    auto vera = MakePeer();
    // Provider names also match regardless of case.
    vera->net.SetProviderName("in-PROCESS");
    EXPECT_THAT(vera->net.Sessions(), ElementsAre("Марволт"));
    try {
        vera->net.OpenSession(false, "марволт", "Vera");
        ADD_FAILURE();
    } catch (const ENetPlayError& e) {
        EXPECT_STREQ(e.what(), "Не удалось войти в игру «марволт».");
    }
    EXPECT_FALSE(vera->net.Opened());
}

TEST_F(InProcessTest, MessagesGoToOneToAllOrToSelf) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    host->Take();
    boris->Take();
    vera->Take();

    // One message goes to Vera alone, one goes to everyone and one goes to Boris alone.
    boris->Send(vera->Id(), "only Vera");
    vera->Send(0, "everybody");
    host->Send(boris->Id(), "only Boris");
    EXPECT_THAT(vera->Take(), IsEmpty());  // nothing arrives before the event loop runs
    // Settle delivers everything that is pending.
    network.Settle();
    EXPECT_THAT(host->Take(), ElementsAre("from Vera: everybody"));
    // The host's own message needs no relay, so it overtakes Vera's.
    EXPECT_THAT(boris->Take(), ElementsAre("from Anna: only Boris", "from Vera: everybody"));
    EXPECT_THAT(vera->Take(), ElementsAre("from Boris: only Vera"));

    // To oneself: at once, inside the call.
    boris->Send(boris->Id(), "note");
    // Four bytes are accepted as a message.
    EXPECT_THAT(boris->Take(), ElementsAre("from Boris: note"));

    // A three-byte message is refused when the session is open.
    EXPECT_THROW(boris->Send(0, "abc"), ENetPlayError);
    try {
        boris->Send(0, "abc");
    } catch (const ENetPlayError& e) {
        EXPECT_STREQ(e.what(), "The message form is illegal");
    }
    auto closed = MakePeer();
    closed->Send(0, "ab");  // before any open: nothing, not even the check
    EXPECT_THAT(closed->Take(), IsEmpty());
}

TEST_F(InProcessTest, LeavingIsSeenByEveryone) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    host->Take();
    vera->Take();

    // Closing ends the peer's own events with close and clears its players, its local player and
    // its provider name.
    boris->net.Close();
    EXPECT_THAT(boris->Take(), ElementsAre("open", "add Boris", "add Vera", "close"));
    EXPECT_FALSE(boris->net.Opened());
    EXPECT_EQ(boris->net.Players().Count(), 0);
    EXPECT_EQ(boris->net.LocalPlayer(), nullptr);
    EXPECT_EQ(boris->net.ProviderName(), "");
    // A second Close records no further events.
    boris->net.Close();  // again: nothing more
    EXPECT_THAT(boris->Take(), IsEmpty());

    // The others hear of the departure only once the network settles.
    network.Settle();
    EXPECT_THAT(host->Take(), ElementsAre("delete Boris"));
    EXPECT_THAT(vera->Take(), ElementsAre("delete Boris"));
    EXPECT_THAT(vera->PlayerNames(), ElementsAre("Vera", "Anna"));
}

TEST_F(InProcessTest, WhenTheHostLeavesTheLastToJoinTakesOver) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    boris->Take();
    vera->Take();

    // The last to join with a contact; the game's server role may go elsewhere.
    EXPECT_EQ(host->net.SuccessorID(), vera->Id());
    EXPECT_EQ(boris->net.SuccessorID(), vera->Id());
    for (auto* peer : {&host, &boris, &vera}) EXPECT_EQ((*peer)->net.SessionHostID(), host->Id());
    host->net.Close();
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("delete Anna"));
    EXPECT_THAT(vera->Take(), ElementsAre("delete Anna"));
    EXPECT_TRUE(vera->net.IsHost());
    EXPECT_FALSE(boris->net.IsHost());
    EXPECT_EQ(boris->net.SessionHostID(), vera->Id());
    EXPECT_EQ(vera->net.SessionHostID(), vera->Id());

    // The session goes on under its new host: messages, newcomers, departures.
    boris->Send(0, "still here");
    network.Settle();
    EXPECT_THAT(vera->Take(), ElementsAre("from Boris: still here"));
    // Gleb joins under Vera, his list leaves out the departed Anna, and his id is larger than
    // Vera's.
    auto gleb = Joiner("Gleb");
    EXPECT_THAT(gleb->PlayerNames(), ElementsAre("Gleb", "Boris", "Vera"));
    EXPECT_EQ(gleb->net.SessionHostID(), vera->Id());
    EXPECT_THAT(boris->Take(), ElementsAre("add Gleb"));
    EXPECT_GT(gleb->Id(), vera->Id());

    vera->net.Close();
    network.Settle();
    EXPECT_TRUE(gleb->net.IsHost());
    // Gleb was the last to join, so he takes over when Vera leaves.
    EXPECT_THAT(gleb->Take(), ElementsAre("open", "add Gleb", "delete Vera"));
    boris->Send(gleb->Id(), "hello, host");
    network.Settle();
    EXPECT_THAT(gleb->Take(), ElementsAre("from Boris: hello, host"));
    EXPECT_THAT(boris->Take(), ElementsAre("delete Vera"));
}

TEST_F(InProcessTest, ANewHostKeepsMessagesForPlayersNotYetBack) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    vera->Take();

    host->net.Close();
    // DeliverOne hands over a single pending item and reports that there was one.
    ASSERT_TRUE(network.DeliverOne());  // Boris hears first and takes over; Vera has not heard yet
    boris->Send(vera->Id(), "while you were away");
    network.Settle();
    // Vera hears of Anna's departure before Boris's message, so the new host kept the message
    // until she came back.
    EXPECT_THAT(vera->Take(), ElementsAre("delete Anna", "from Boris: while you were away"));
}

TEST_F(InProcessTest, APlayerWhoDoesNotComeBackToTheNewHostIsGivenUp) {
    // A short grace period keeps the wait for Vera's return brief.
    network.timings.rejoinGraceMs = 20;
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    boris->Take();

    // Vera's component is gone before she can come back to Boris.
    host->net.Close();
    // Destroying Vera's peer means she can never rejoin Boris.
    vera.reset();
    network.Settle();
    EXPECT_TRUE(boris->net.IsHost());
    // Boris gives Vera up once the grace period has passed, leaving himself alone.
    ASSERT_TRUE(ProcessEventsUntil([&] { return boris->net.Players().Count() == 1; }));
    EXPECT_THAT(boris->Take(), ElementsAre("delete Anna", "delete Vera"));
}

TEST_F(InProcessTest, ADroppedPlayerLosesTheSession) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    auto vera = Joiner("Vera");
    host->Take();
    boris->Take();
    vera->Take();

    // The dropped player sees lost and then close, while the rest see an ordinary deletion.
    host->net.DestroyPlayer(boris->Id());
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("lost", "close"));
    EXPECT_FALSE(boris->net.Opened());
    EXPECT_THAT(host->Take(), ElementsAre("delete Boris"));
    EXPECT_THAT(vera->Take(), ElementsAre("delete Boris"));

    host->net.DestroyPlayer(vera->Id());
    network.Settle();
    EXPECT_THAT(vera->Take(), ElementsAre("lost", "close"));
    EXPECT_THAT(host->PlayerNames(), ElementsAre("Anna"));
}

TEST_F(InProcessTest, AHandlerMayCloseTheSessionInTheMiddleOfADrain) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    boris->Take();
    // The handler closes on the first message, so the second is never reported, and the host
    // learns of the departure on the next settle.
    boris->net.OnMessage = [&](QObject*, TNetPlayPlayer*, const void*, int32_t) { boris->net.Close(); };
    host->Send(0, "first");
    host->Send(0, "second");
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("close"));
    EXPECT_FALSE(boris->net.Opened());
    network.Settle();
    EXPECT_THAT(host->Take(), ElementsAre("open", "add Anna", "add Boris", "delete Boris"));
}

TEST_F(InProcessTest, AFailingHandlerIsReportedAndTheRestArrivesLater) {
    auto host = Host("Anna");
    auto boris = Joiner("Boris");
    boris->Take();
    bool fail = true;
    boris->net.OnMessage = [&](QObject*, TNetPlayPlayer*, const void* data, int32_t size) {
        boris->events.push_back(std::string(static_cast<const char*>(data), size_t(size)));
        // std::exchange makes only the first call throw. The failure is recorded between the two
        // messages, and the second message still arrives.
        if (std::exchange(fail, false)) throw ENetPlayError("handler failed");
    };
    host->Send(0, "first");
    host->Send(0, "second");
    network.Settle();
    EXPECT_THAT(boris->Take(), ElementsAre("first", "exception handler failed", "second"));
}

TEST_F(InProcessTest, OpenGoesThroughTheWizardAndACancelAborts) {
    auto host = Host("Anna");
    auto boris = MakePeer();
    // With no wizard set, Open aborts.
    EXPECT_THROW(boris->net.Open(), EAbort);  // no wizard at all
    boris->net.ConnectionWizard = [&](TCustomNetPlay& net) {
        TNetPlayWizardResult result;
        // This wizard builds its own connection to the first session it finds and reports success
        // with Boris as the player.
        auto connection = std::make_unique<SessionConnection>(net.Provider(0).createTransport(net.TCPIPSetting));
        connection->OpenJoin(TGUID{0, 0, 0, {0, 0, 0x12, 0x30, 0, 0, 0, 0}},
                             connection->SearchSessions(TGUID{}).sessions.at(0));
        result = {true, std::move(connection), "Boris", net.Provider(0).name, "Marvolt"};
        return result;
    };
    boris->net.Open();
    EXPECT_TRUE(boris->net.Opened());
    EXPECT_EQ(boris->net.ProviderName(), "In-process");
    EXPECT_THAT(boris->PlayerNames(), ElementsAre("Boris", "Anna"));

    // A default wizard result counts as a cancel, so Open aborts and the session opened before is
    // closed.
    boris->net.ConnectionWizard = [](TCustomNetPlay&) { return TNetPlayWizardResult{}; };
    EXPECT_THROW(boris->net.Open(), EAbort);
    EXPECT_FALSE(boris->net.Opened());
    // The close comes from the cancelled Open.
    EXPECT_THAT(boris->Take(), ElementsAre("open", "add Boris", "close"));
}

TEST_F(InProcessTest, ProvidersAndTheApplicationGuid) {
    TNetPlay net;
    // The default component offers only TCP/IP, and an unknown provider name throws and leaves the
    // name empty.
    EXPECT_THAT(net.Providers(), ElementsAre("TCP/IP"));
    try {
        net.SetProviderName("Modem");
        ADD_FAILURE();
    } catch (const ENetPlayError& e) {
        EXPECT_STREQ(e.what(), "Provider 'Modem' not found");
    }
    EXPECT_EQ(net.ProviderName(), "");

    EXPECT_EQ(net.GUID(), "{00000000-0000-0000-0000-000000000000}");
    net.SetGUID("{00000000-0000-0000-0000-123000000000}");
    EXPECT_EQ(net.GUID(), "{00000000-0000-0000-0000-123000000000}");
    // Lower-case hex is accepted and reported in upper case.
    net.SetGUID("{6a2c61d3-0b7e-4f21-9c5d-317ae2480f96}");
    EXPECT_EQ(net.GUID(), "{6A2C61D3-0B7E-4F21-9C5D-317AE2480F96}");
    // A missing brace, a short last group and non-hex text are each refused, and the stored value
    // stays as it was.
    for (const char* bad : {"6A2C61D3-0B7E-4F21-9C5D-317AE2480F96", "{6A2C61D3-0B7E-4F21-9C5D-317AE2480F9}", "{x}"})
        EXPECT_THROW(net.SetGUID(bad), ENetPlayError) << bad;
    EXPECT_EQ(net.GUID(), "{6A2C61D3-0B7E-4F21-9C5D-317AE2480F96}");
    net.SetGUID("");
    EXPECT_EQ(net.GUID(), "{00000000-0000-0000-0000-000000000000}");
}

TEST_F(InProcessTest, SessionsOfOtherApplicationsAreNotListed) {
    auto host = Host("Anna");
    auto other = MakePeer();
    // A different application GUID hides Anna's session from the listing.
    other->net.SetGUID("{11111111-2222-3333-4444-555555555555}");
    other->net.SetProviderName("In-process");
    EXPECT_THAT(other->net.Sessions(), IsEmpty());
    // The type is read from the first four bytes, low byte first, so 05 01 00 00 gives 0x105, and
    // two bytes are too few and give 0.
    EXPECT_EQ(GetMessageType("\x05\x01\x00\x00rest", 8), 0x105u);
    EXPECT_EQ(GetMessageType("\x05\x01", 2), 0u);
}

TEST(NetPlayRoutines, RectanglesMaximaAndErrorTexts) {
    const TRect list = Rect(10, 20, 110, 220);
    struct Hit {
        TPoint point;
        bool inside;
    };
    // Edges count as inside, so both corners are hits, and each point one step beyond an edge is a
    // miss.
    const Hit hits[] = {
        {{10, 20}, true},  {{110, 220}, true},  {{110, 20}, true}, {{60, 100}, true},
        {{9, 100}, false}, {{111, 100}, false}, {{60, 19}, false}, {{60, 221}, false},
    };
    for (const Hit& h : hits) EXPECT_EQ(PointInsideRect(h.point, list), h.inside) << h.point.X << "," << h.point.Y;

    EXPECT_EQ(MaxInteger(-5, -7), -5);
    // The extremes of the 32-bit range compare correctly.
    EXPECT_EQ(MaxInteger(INT32_MIN, INT32_MAX), INT32_MAX);
    EXPECT_EQ(MaxInteger(3, 3), 3);

    // Code 0 gives empty text, and unknown codes, negative ones included, are shown with their
    // number.
    EXPECT_EQ(WindowsErrorText(0), "");
    EXPECT_EQ(WindowsErrorText(kInvalidClassString), "Invalid class string");
    EXPECT_EQ(WindowsErrorText(12345), "Unknown Error (12345)");
    EXPECT_EQ(WindowsErrorText(-1), "Unknown Error (-1)");
}

}  // namespace
}  // namespace mv::test
