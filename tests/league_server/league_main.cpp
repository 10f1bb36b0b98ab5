// marvolt-league: the tests' league server as a program, for trying a league
// game with two copies of the game on one computer. It serves the league
// protocol on 127.0.0.1, keeps its players, games and ratings in memory while
// it runs and prints each request it takes. Not for players: a real league
// lives on a web server.
#include <QCoreApplication>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "league_test_server.h"

namespace {

bool ReadPort(int argc, char** argv, uint16_t& port) {
    if (argc != 3 || std::string_view(argv[1]) != "--port") return false;
    const std::string_view text = argv[2];
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    uint16_t port = 0;
    if (!ReadPort(argc, argv, port)) {
        std::fprintf(stderr, "usage: marvolt-league --port N   (1..65535; serves http://127.0.0.1:N/marvolt.php)\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    mv::test::LeagueTestServer league(port);
    // Each request in a line, so that whoever tries the league sees what it was told.
    league.OnRequest = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    if (league.Port() == 0) {
        std::fprintf(stderr, "marvolt-league: cannot listen on 127.0.0.1:%u\n", unsigned{port});
        return 1;
    }
    std::printf("league at %s (Ctrl+C ends it; players and games are forgotten then)\n", league.Url().c_str());
    std::fflush(stdout);
    return app.exec();
}
