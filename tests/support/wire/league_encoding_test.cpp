// The league's request scrambling, answer frames, name check and the texts
// the hall shows for its commands' answers.
#include "support/wire/league_encoding.h"

#include <gtest/gtest.h>

#include "support/wire/league_commands.h"

namespace mv {
namespace {

TEST(LeagueEncoding, ScramblesWithTheProgramsKeystream) {
    // The keystream starts 0xD6 0x0B 0x3E 0xE3: 'a' (0x61) ^ 0xD6 = 0xB7.
    EXPECT_EQ(EncodeMsg(""), "");
    EXPECT_EQ(EncodeMsg("a"), "b7");
    EXPECT_EQ(EncodeMsg("gamelist;4.5f"), "b16a53864a52fd674d5ff076a0");
    EXPECT_EQ(EncodeMsg("playernew;Anna;pw1"), "a6675f9a4349e07601509f2da8fa150361fa");
    // Bytes above 0x7F are Windows-1251 letters and scramble like any other.
    EXPECT_EQ(EncodeMsg("\xDB"), "0d");
    EXPECT_EQ(RequestBody("a"), "msg=b7msgend");
}

TEST(LeagueEncoding, AnswerIsTheTextInTheFirstFrame) {
    const struct {
        std::string_view reply;
        std::string_view answer;
    } cases[] = {
        {"msg=okmsgend", "ok"},
        {"<html>before msg=1;Anna;12~msgend after msg=second msgend", "1;Anna;12~"},
        {"msg=msgend", ""},          // nothing between the markers
        {"msgend junk msg=ok", ""},  // the end before the start
        {"msg=ok", ""},              // no end
        {"okmsgend", ""},            // no start
        {"", ""},
        {"msg=a msg=b msgend", "a msg=b "},
    };
    for (const auto& c : cases) EXPECT_EQ(FramedText(c.reply), c.answer) << c.reply;
}

TEST(LeagueEncoding, NamesHoldOnlyTheLeaguesCharacters) {
    for (const char* valid : {"Anna", "  Boris 2  ", "[Team]_x-y=z+1", "a b", "9"})
        EXPECT_TRUE(IsValidName(valid)) << valid;
    for (const char* invalid : {"", "   ", "Анна", "a.b", "a;b", "a~b", "evil\nname", "50%"})
        EXPECT_FALSE(IsValidName(invalid)) << invalid;
}

TEST(LeagueCommands, RequestTextsAndAnswerTexts) {
    const TGUID game = StrToGUID("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    EXPECT_EQ(GameCreateRequest("Big war", game, "10.0.0.5", "Anna", "pw", "Russian"),
              "gamecreate;Big war;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;10.0.0.5;Anna;pw;Russian");
    EXPECT_EQ(GameUpdateRequest(game, "10.0.0.5", 17, "English"),
              "gameupdate;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;10.0.0.5;17;English");
    EXPECT_EQ(GameUserUpdateRequest(game, "Anna"), "gameuserupdate;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;Anna;0");
    EXPECT_EQ(CanBreakPlayerRequest(game, "boris"), "canbreakplayer;0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3;boris");
    // A name the league would not take makes no request at all.
    EXPECT_EQ(GameUserDeleteRequest(game, "bad;name"), "");
    EXPECT_EQ(GameUserUpdateRequest(game, "Анна"), "");
    EXPECT_EQ(PlayerNewRequest("Anna", "pass~word"), "");
    EXPECT_EQ(GameCreateRequest("war.1", game, "10.0.0.5", "Anna", "pw", "Russian"), "");

    EXPECT_EQ(GameListAnswerText(""), 3150);
    EXPECT_EQ(GameListAnswerText("error version"), 3151);
    EXPECT_EQ(GameListAnswerText("0"), 0);
    EXPECT_EQ(PlayerNewAnswerText(""), 3150);
    EXPECT_EQ(PlayerNewAnswerText("error"), 3157);
    EXPECT_EQ(PlayerNewAnswerText("anything"), 3158);
    EXPECT_EQ(PlayerCheckAnswerText("error_player"), 3159);
    EXPECT_EQ(PlayerCheckAnswerText("error_password"), 3160);
    EXPECT_EQ(PlayerCheckAnswerText("error_game"), 0);
    EXPECT_EQ(GameCreateAnswerText("error_game"), 3161);
    EXPECT_EQ(GameCreateAnswerText(""), 3150);
    EXPECT_EQ(GameCreateAnswerText("ok"), 0);
}

}  // namespace
}  // namespace mv
