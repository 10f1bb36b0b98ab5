// The numbers the help gives a newcomer about how big an attacking army must
// be, with the game's own tactics: if the tactics or the fight change, the
// help must change with them.
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "engine/battles.h"
#include "support/app_paths.h"

namespace mv::test {
namespace {

class ArmySize : public BattleWorld {};

TEST_F(ArmySize, AttackersNeededAgainstAReserveOfAHundredAreThoseTheHelpGives) {
    enum class Outcome { Lost, Draw, Won };
    const struct {
        int defenderSpeed;  // the attacker has speed 1: faster prepares the defence, equal does not
        int defenderSkill;
        int attackerSkill;
        int attackers;
        Outcome outcome;
    } cases[] = {
        {1, 1, 1, 90, Outcome::Lost},  {1, 1, 1, 105, Outcome::Won},   {2, 1, 1, 135, Outcome::Draw},
        {2, 1, 1, 150, Outcome::Won},  {1, 30, 1, 120, Outcome::Lost}, {1, 30, 1, 135, Outcome::Won},
        {1, 1, 30, 60, Outcome::Lost}, {1, 1, 30, 75, Outcome::Won},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("defender speed " + std::to_string(c.defenderSpeed) + " skill " + std::to_string(c.defenderSkill) +
                     ", attacker skill " + std::to_string(c.attackerSkill) + ", " + std::to_string(c.attackers) +
                     " attackers");
        TearDown();
        SetUp();
        ASSERT_EQ(LoadTactics(ProgramFolder() + "/dim.dat"), TacticsFileError::None);
        Commander(1, 1, 2, kModeAttack, 1).Skill = static_cast<uint8_t>(c.attackerSkill);
        Commander(2, 2, 2, kModeDefend, c.defenderSpeed).Skill = static_cast<uint8_t>(c.defenderSkill);
        const int32_t third = c.attackers / 3;
        Station(1, 2, {c.attackers - 2 * third, third, third});
        Station(2, 2, {34, 33, 33});  // the reserve, brought onto the front
        const int32_t land = mGos[1].Territory;
        ComputeBattles();

        // Each side has no soldiers but these.
        const int32_t attackersLeft = mGos[1].Soldiers;
        const int32_t reserveLeft = mGos[2].Soldiers;
        const Outcome outcome = attackersLeft == 0 ? Outcome::Lost : reserveLeft == 0 ? Outcome::Won : Outcome::Draw;
        EXPECT_EQ(outcome, c.outcome) << attackersLeft << " attackers and " << reserveLeft << " defenders left";
        EXPECT_EQ(mGos[1].Territory > land, c.outcome == Outcome::Won);
    }
}

}  // namespace
}  // namespace mv::test
