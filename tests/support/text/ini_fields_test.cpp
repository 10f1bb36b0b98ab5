/*
 * Tests field reading through TIniFileEx and the settings-access helpers on a small settings file.
 * Each fixture test writes its own file with an [Icons] section and removes it afterwards. That
 * section holds comma-separated numbers, a row with a letter, an empty value and a quoted value. A
 * last test shows that the helpers accept no settings object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/text/ini_file_ex.h"
#include "support/text/settings_access.h"

namespace mv {
namespace {

class IniFields : public ::testing::Test {
protected:
    void SetUp() override {
        // The run's random seed and the test's name go into the file name, so no two tests of the
        // fixture share a file.
        path_ = std::filesystem::temp_directory_path() /
                ("mv_ini_fields_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".INI");
        std::ofstream(path_) << "[Icons]\nCount=3\n0= 10 ,  20,32 , 32\n1=1,2,x,4\n2=\nQuoted=\"'a'\"\n";
    }
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_;
};

TEST_F(IniFields, GetFieldCountsFromOneAndFallsBackToTheLast) {
    const TIniFileEx ini(path_.string());
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    // Fields count from 1 and lose their blanks; past the last gives the last, while 0, a negative
    // number, an empty field or an empty text give "".
    for (const Case& c : {Case{" 10 ,  20,32 , 32", 1, "10"},
                          {" 10 ,  20,32 , 32", 2, "20"},
                          {" 10 ,  20,32 , 32", 4, "32"},
                          {"a,b", 3, "b"},
                          {"a,b", 0, ""},
                          {"a,b", -1, ""},
                          {"a,,b", 2, ""},
                          {"", 1, ""},
                          {"solo", 7, "solo"}})
        EXPECT_EQ(ini.GetField(c.text, c.n), c.field) << c.text << " #" << c.n;
}

TEST_F(IniFields, ReadsFieldsOfTheCurrentSection) {
    TIniFileEx ini(path_.string());
    // The section is chosen as "icons" although the file says "Icons": the match ignores case.
    EXPECT_EQ(ini.ReadField("Count", 0), "") << "no section chosen yet";
    ini.SetSection("icons");
    EXPECT_EQ(ini.ReadField("0", 0), "10 ,  20,32 , 32");
    EXPECT_EQ(ini.ReadFieldInt("Count", 0), 3);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(ini.ReadFieldIntByNum(0, n), n == 1 ? 10 : n == 2 ? 20 : 32);
    // The letter in field 3 of key 1, an empty value and a missing key each throw instead of
    // giving a default.
    EXPECT_THROW(ini.ReadFieldIntByNum(1, 3), EConvertError);
    EXPECT_THROW(ini.ReadFieldIntByNum(2, 1), EConvertError) << "empty value";
    EXPECT_THROW(ini.ReadFieldIntByNum(9, 1), EConvertError) << "missing key";
}

TEST_F(IniFields, SettingsAccessQuotesSoThatReadingGivesTheValueBack) {
    TIniFile ini(path_.string());
    // Values with quotes of either kind, alone or in pairs, are written so that reading gives them
    // back unchanged.
    for (const char* value : {"\"both\"", "'single'", "\"", "plain", "\"half", "\"\""}) {
        IniWriteString(&ini, "S", "K", value);
        EXPECT_EQ(IniReadString(&ini, "S", "K", "?"), value);
    }
    IniWriteInteger(&ini, "S", "N", -5);
    EXPECT_EQ(IniReadInteger(&ini, "S", "N", 0), -5);
    IniEraseSection(&ini, "S");
    EXPECT_EQ(IniReadString(&ini, "S", "K", "gone"), "gone");
    // The hand-written "'a'" loses its outer double quotes on reading.
    EXPECT_EQ(IniReadString(&ini, "Icons", "Quoted", ""), "'a'") << "the file is otherwise untouched";
}

// A null settings object makes reads return their defaults and writes do nothing.
TEST(SettingsAccess, NoSettingsObjectGivesDefaultsAndIgnoresWrites) {
    EXPECT_EQ(IniReadString(nullptr, "S", "K", "d"), "d");
    EXPECT_EQ(IniReadInteger(nullptr, "S", "K", 7), 7);
    IniWriteString(nullptr, "S", "K", "v");
    IniWriteInteger(nullptr, "S", "K", 1);
    IniEraseSection(nullptr, "S");
}

}  // namespace
}  // namespace mv
