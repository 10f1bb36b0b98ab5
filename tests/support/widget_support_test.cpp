/*
 * Tests rectangle geometry, word lookup by number, file name and folder checks, command line
 * splitting, and the owning TObjList. Each test stands alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "support/obj_list.h"
#include "support/rect.h"
#include "support/text/command_line.h"
#include "support/text/file_names.h"
#include "support/text/word_routines.h"

namespace mv {
namespace {

TEST(Rect, ExclusiveSizesAndInclusiveHitTest) {
    // Bounds takes left, top, width and height, so the right edge is 10+30=40 and the bottom is
    // 20+40=60. Width is right minus left, but PointInRect counts both edges as inside, so (40,60)
    // hits and (41,30) misses.
    const TRect r = Bounds(10, 20, 30, 40);
    EXPECT_EQ(r, Rect(10, 20, 40, 60));
    EXPECT_EQ(WidthOf(r), 30);
    EXPECT_EQ(HeightOf(r), 40);
    for (const TPoint p : {TPoint{10, 20}, TPoint{40, 60}, TPoint{25, 60}})
        EXPECT_TRUE(PointInRect(p, r)) << p.X << "," << p.Y;
    for (const TPoint p : {TPoint{9, 20}, TPoint{41, 30}, TPoint{25, 61}})
        EXPECT_FALSE(PointInRect(p, r)) << p.X << "," << p.Y;
}

TEST(Words, PositionAndWordByNumber) {
    struct Case {
        int n;
        const char* text;
        const char* delimiters;
        size_t position;
        const char* word;
    };
    // A word is a run of characters that are not delimiters, and positions are 1-based, with 0
    // meaning no such word. In ",,a,,,b," word 2 starts at character 7. Asking for word 0, or any
    // word of a text that has none, gives 0 and "".
    for (const Case& c : {Case{2, "10,20,30,40", ",", 4, "20"},
                          {1, "10,20,30,40", ",", 1, "10"},
                          {4, "10,20,30,40", ",", 10, "40"},
                          {5, "10,20,30,40", ",", 0, ""},
                          {2, ",,a,,,b,", ",", 7, "b"},
                          {1, " \t x y", " \t", 4, "x"},
                          {0, "a,b", ",", 0, ""},
                          {1, "", ",", 0, ""},
                          {1, ",,,", ",", 0, ""}}) {
        EXPECT_EQ(WordPosition(c.n, c.text, c.delimiters), c.position) << c.n << " in " << c.text;
        EXPECT_EQ(ExtractWord(c.n, c.text, c.delimiters), c.word) << c.n << " in " << c.text;
    }
}

TEST(FileNames, ValidNamesAndFolders) {
    for (const char* name : {"a.txt", "save/Игра 1.mvt", "/tmp/x", "with space", "back\\slash"})
        EXPECT_TRUE(ValidFileName(name)) << name;
    // Slashes, backslashes, spaces and non-ASCII letters pass. An empty name or one holding <, >,
    // a double quote, brackets or | fails.
    for (const char* name : {"", "a<b", "a>b", "a\"b", "a[1]", "a|b"}) EXPECT_FALSE(ValidFileName(name)) << name;
    const auto folder = std::filesystem::temp_directory_path();
    EXPECT_TRUE(DirExists(folder.string()));
    EXPECT_FALSE(DirExists((folder / "no such folder of ours").string()));
    EXPECT_FALSE(DirExists(""));
    EXPECT_FALSE(DirExists("/tmp/*")) << "names are never expanded";
}

TEST(CommandLine, SplitsQuotesAndRequotesBlanks) {
    struct Case {
        const char* line;
        const char* program;
        const char* parameters;
    };
    // Blanks, tabs and newlines split words, which are rejoined with single spaces. Quotes group
    // text and are removed, so a"b c"d becomes the word ab cd, which is quoted again because it
    // holds a blank. Empty quoted words before the program are skipped, and an unclosed quote runs
    // to the end and is closed.
    for (const Case& c : {Case{"", "", ""},
                          {"   ", "", ""},
                          {"prog", "prog", ""},
                          {"  prog   a  b ", "prog", "a b"},
                          {"\"C:/Program Files/mv\" x", "C:/Program Files/mv", "x"},
                          {"prog \"a b\" c", "prog", "\"a b\" c"},
                          {"prog a\"b c\"d", "prog", "\"ab cd\""},
                          {"\"\" \"\" prog x", "prog", "x"},
                          {"prog \"unclosed run", "prog", "\"unclosed run\""},
                          {"prog a\tb\nc", "prog", "a b c"}}) {
        const SplitCommand split = SplitCommandLine(c.line);
        EXPECT_EQ(split.programName, c.program) << c.line;
        EXPECT_EQ(split.parameters, c.parameters) << c.line;
    }
}

TEST(CommandLine, LongParametersAreKeptWholeAndNulEndsTheLine) {
    const std::string longName(1000, 'x');
    // With no program path given, the first 1000-character word is the program and the second is
    // kept whole as the parameters.
    EXPECT_EQ(SplitCommandLine(longName + " " + longName).parameters, longName);
    // The explicit length of 8 puts the NUL into the string, and splitting stops there.
    EXPECT_EQ(SplitCommandLine(std::string("prog a\0b", 8)).parameters, "a");
}

TEST(ObjList, OwnsItemsFreesLastFirstAndChecksIndices) {
    std::vector<int> freed;
    struct Item {
        int id;
        std::vector<int>* freed;
        ~Item() { freed->push_back(id); }
    };
    {
        // Items are owned through unique_ptr. Destroying the list destroys them from the last
        // index down, which the freed order 2, 1, 0 records.
        TObjList<Item> list;
        for (int id = 0; id < 3; ++id) list.Add(std::make_unique<Item>(Item{id, &freed}));
        freed.clear();  // the temporaries moved into make_unique
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(list[2].id, 2);
        // Both an index equal to Count and a negative index throw.
        EXPECT_THROW(list[3], std::out_of_range);
        EXPECT_THROW(list[-1], std::out_of_range);
    }
    EXPECT_EQ(freed, (std::vector<int>{2, 1, 0}));
}

}  // namespace
}  // namespace mv
