/*
 * Checks TPictureFragmentList, which loads a sheet picture named in an INI section together with a
 * list of rectangles cut from it. The tests cover parsing, error reporting in one or two
 * languages, opaque and keyed drawing onto a QPainter, copying into a TBitmap, and the program's
 * own icon sheet. SetUp first writes a 4 x 2 sheet.png into a temporary folder. Each test then
 * calls WriteIni to write an INI pointing at that sheet and builds a list from the path and a
 * section name, so WriteIni must only run after SetUp.
 */
#include "widgets/picture_fragments.h"

#include <QPainter>
#include <filesystem>
#include <fstream>

#include "harness.h"
#include "support/app_paths.h"
#include "support/temp_folder.h"
#include "support/text/ini_file_ex.h"
#include "support/text/language_file.h"

namespace mv {
namespace {

using test::Picture;
using test::SolidImage;

// Maps each TColor value to one character for Picture(), so drawn images compare as text rows; as
// the expectations show, the red pixels print as r and the lime target as g.
const char* const kLegend = "0xFF00FF=m 0x000000=# 0x0000FF=r 0x00FF00=g";

class PictureFragments : public test::WidgetTest {
protected:
    // Pixel i of the row string goes to column i % 4 and row i / 4; for example, i = 5 lands at
    // (1, 1), which is 'r', so the pixel is red.
    void SetUp() override {
        WidgetTest::SetUp();
        // 4 x 2: "r#mm" / "mrm#"
        QImage sheet(4, 2, QImage::Format_RGB32);
        const char* rows = "r#mmmrm#";
        for (int i = 0; i < 8; ++i)
            sheet.setPixel(i % 4, i / 4, ToQRgb(rows[i] == 'r' ? clRed : rows[i] == '#' ? clBlack : clFuchsia));
        // The save must succeed, or every later load would fail for an unrelated reason.
        ASSERT_TRUE(sheet.save(QString::fromStdString((folder_ / "sheet.png").string())));
    }

    // The file is always test.INI, so each call overwrites the previous one; the list reads it
    // during construction, before the next call. The [Icons] key holds the sheet's absolute path,
    // and the caller's lines follow it in the same section.
    std::string WriteIni(const std::string& icons) {
        const auto path = folder_ / "test.INI";
        std::ofstream(path) << "[Icons]\nIcons=" << (folder_ / "sheet.png").string() << "\n" << icons;
        return path.string();
    }

    testing::TempFolder temp_;
    // Bound to temp_'s path, so it must be declared after temp_ to be initialised after it.
    const std::filesystem::path& folder_ = temp_.Path();
};

TEST_F(PictureFragments, LoadsRectanglesWithBlanksAroundTheNumbers) {
    // Each entry is left, top, width, height: "10, 20, 32, 32" gives right 10 + 32 = 42 and bottom
    // 20 + 32 = 52. Blanks around the numbers are accepted, and the lowercase section name still
    // finds [Icons].
    const TPictureFragmentList list(WriteIni("Count=2\n0= 10 ,  20 , 32 , 32 \n1=0,0,2,2\n"), "icons");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetFragment(0).GetRect(), Rect(10, 20, 42, 52));
    EXPECT_EQ(list.GetFragment(1).GetRect(), Rect(0, 0, 2, 2));
    // Both an index equal to Count and a negative one are rejected.
    EXPECT_THROW(list.GetFragment(2), std::out_of_range);
    EXPECT_THROW(list.GetFragment(-1), std::out_of_range);
}

TEST_F(PictureFragments, CountZeroStillLoadsThePicture) {
    const TPictureFragmentList list(WriteIni("Count=0\n"), "Icons");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Sheet().size(), QSize(4, 2));
}

TEST_F(PictureFragments, FaultyListsFailClearly) {
    // The count promises two entries but only entry 0 is present.
    EXPECT_THROW(TPictureFragmentList(WriteIni("Count=2\n0=0,0,2,2\n"), "Icons"), EConvertError) << "line missing";
    EXPECT_THROW(TPictureFragmentList(WriteIni("Count=1\n0=0,0,two,2\n"), "Icons"), EConvertError);
    // A negative width is rejected like a non-number.
    EXPECT_THROW(TPictureFragmentList(WriteIni("Count=1\n0=0,0,-2,2\n"), "Icons"), EConvertError);
    EXPECT_THROW(TPictureFragmentList(WriteIni("Count=x\n"), "Icons"), EConvertError);
    const auto noSheet = folder_ / "none.INI";
    std::ofstream(noSheet) << "[Icons]\nIcons=" << (folder_ / "missing.png").string() << "\nCount=0\n";
    // A sheet file that cannot be read raises EPictureError rather than EConvertError, and so does
    // a section with no picture key at all.
    EXPECT_THROW(TPictureFragmentList(noSheet.string(), "Icons"), EPictureError);
    EXPECT_THROW(TPictureFragmentList(noSheet.string(), "Other"), EPictureError) << "no picture named";
}

// The player reads why in his language; without one, in both.
TEST_F(PictureFragments, FaultsAreToldInTheLanguageOrInBoth) {
    const auto noSheet = folder_ / "none.INI";
    // A bare file name is resolved through ProgramFile, not against the INI's folder, as the
    // expected message shows.
    std::ofstream(noSheet) << "[Icons]\nIcons=missing.png\nCount=0\n";
    const std::string badList = WriteIni("Count=1\n0=0,0,two,2\n");
    const auto whatFails = [&](const std::string& ini) {
        try {
            TPictureFragmentList list(ini, "Icons");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    // With no language loaded, the message carries both texts, separated by a blank line.
    FreeLanguage();
    const std::string sheet = ProgramFile("missing.png");
    EXPECT_EQ(whatFails(noSheet.string()),
              "Не удалось прочитать картинку значков «" + sheet + "», названную в разделе [Icons] файла " +
                  noSheet.string() + ". Переустановите игру.\n\nCannot read the icon sheet “" + sheet +
                  "” named in the [Icons] section of " + noSheet.string() + ". Please reinstall the game.");
    EXPECT_NE(whatFails(badList).find("The icons in the [Icons] section of " + badList), std::string::npos);
    // Once a language is loaded, its entries replace the two-language text, with %s filled by the
    // sheet path or the section name.
    CreateLanguage(temp_.Write("lang.INI", "[Languages]\nCount=1\n0=T\n[T]\n3245=no sheet %s\n3246=bad [%s]\n"));
    EXPECT_EQ(whatFails(noSheet.string()), "no sheet " + sheet);
    EXPECT_EQ(whatFails(badList), "bad [Icons]");
    // Frees the language again so later tests start without one.
    FreeLanguage();
}

TEST_F(PictureFragments, OpaqueTransparentAndIntoABitmap) {
    // The rectangle covers sheet columns 1 to 3, whose rows are "#mm" and "rm#".
    const TPictureFragmentList list(WriteIni("Count=1\n0=1,0,3,2\n"), "Icons");
    const auto draw = [&](bool transparent) {
        QImage target = SolidImage(3, 2, clLime);
        QPainter painter(&target);
        transparent ? list.DrawFragmentTransparent(0, 0, painter, 0) : list.DrawFragment(0, 0, painter, 0);
        painter.end();
        return Picture(target, kLegend);
    };
    EXPECT_EQ(draw(false), "\n#mm\nrm#\n");
    // The key colour is taken from the fragment's bottom-left pixel, not from the sheet's. Here it
    // is red, so the red pixel is skipped while fuchsia is drawn.
    EXPECT_EQ(draw(true), "\n#mm\ngm#\n") << "the fragment's own bottom-left colour, red, is left out";

    // This fragment's bottom-left pixel is fuchsia, so every fuchsia pixel drops out and the lime
    // behind shows as g.
    const TPictureFragmentList keyed(WriteIni("Count=1\n0=0,0,3,2\n"), "Icons");
    QImage target = SolidImage(3, 2, clLime);
    QPainter painter(&target);
    keyed.DrawFragmentTransparent(0, 0, painter, 0);
    painter.end();
    EXPECT_EQ(Picture(target, kLegend), "\nr#g\ngrg\n");

    TBitmap glyph;
    int changes = 0;
    glyph.OnChange = [&] { ++changes; };
    // LoadBitmap copies the fragment's pixels, sets the bitmap's transparent colour to the
    // fragment's bottom-left colour, and fires OnChange exactly once.
    keyed.LoadBitmap(glyph, 0);
    EXPECT_EQ(Picture(glyph.Image(), kLegend), "\nr#m\nmrm\n");
    EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
    EXPECT_EQ(changes, 1);
}

TEST_F(PictureFragments, TheProgramsSheetHasEveryGlyphTheWindowsUse) {
    // Loads the real sheet into the global IconList; the reset at the end keeps it from reaching
    // later tests.
    IconList = std::make_unique<TPictureFragmentList>(ProgramFolder() + "/marvolt.INI", "Icons");
    ASSERT_EQ(IconList->Count(), 35);
    for (int i = 0; i < IconList->Count(); ++i) {
        TBitmap glyph;
        IconList->LoadBitmap(glyph, i);
        // Fragments 5 to 13 must be exactly twice as wide as high, and only their left half is
        // searched for outline pixels.
        const bool titleMenu = i >= 5 && i <= 13;
        EXPECT_EQ(glyph.Width() == 2 * glyph.Height(), titleMenu) << "fragment " << i;
        EXPECT_EQ(glyph.TransparentColor(), clFuchsia) << "fragment " << i;
        int outline = 0;
        for (int y = 0; y < glyph.Height(); ++y)
            for (int x = 0; x < glyph.Width() / (titleMenu ? 2 : 1); ++x)
                outline += test::PixelOf(glyph.Image(), x, y) == clBlack;
        EXPECT_GT(outline, 8) << "fragment " << i << " needs a black outline to show when disabled";
    }
    IconList.reset();
}

}  // namespace
}  // namespace mv
