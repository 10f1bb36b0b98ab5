/*
 * Builds the icon sheet from one settings section. Load reads the picture named by the Icons
 * field, converts it to 32-bit RGB, then reads Count fragment lines into the list. Every drawing
 * method looks its fragment up through GetFragment, so a bad index throws before anything is
 * drawn. Cut copies a rectangle out as an image of its own for transparent drawing and for
 * bitmaps, while DrawFragment paints straight from the sheet.
 */
#include "widgets/picture_fragments.h"

#include "support/app_paths.h"
#include "support/text/ini_file_ex.h"
#include "support/text/language_file.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {

// Starts out null.
std::unique_ptr<TPictureFragmentList> IconList;

TPictureFragmentList::TPictureFragmentList(std::string iniFileName, std::string section)
    : iniFileName_(std::move(iniFileName)), section_(std::move(section)) {
    // Any exception from Load leaves the constructor, so a list that exists has a loaded sheet.
    Load();
}

void TPictureFragmentList::Load() {
    // Empties the list first, so Load never adds to fragments already held.
    FreeAll();
    TIniFileEx ini(iniFileName_);
    ini.SetSection(section_);
    // Field 0 of the Icons line is the file name, resolved against the program folder; an empty
    // name fails the same way as an unreadable picture.
    const std::string file = ProgramFile(ini.ReadField("Icons", 0));
    if (file.empty() || !sheet_.load(QString::fromStdString(file)))
        throw EPictureError(FileFaultText(
            3245, "Не удалось прочитать картинку значков «%s», названную в разделе [%s] файла %s. Переустановите игру.",
            "Cannot read the icon sheet “%s” named in the [%s] section of %s. Please reinstall the game.",
            {file, section_, iniFileName_}));
    // One pixel format for the whole sheet, so every copy and draw below works on 32-bit RGB
    // whatever the file held.
    sheet_ = sheet_.convertToFormat(QImage::Format_RGB32);
    try {
        // From here on any EConvertError, Count's included, is caught below and rethrown with the
        // file and section named.
        const int32_t count = ini.ReadFieldInt("Count", 0);
        // A Count of 0 or below gives an empty list without error.
        for (int32_t i = 0; i < count; ++i) {
            auto fragment = std::make_unique<TPictureFragment>();
            // Fields 1 to 4 of line i are read as X, Y, width and height.
            fragment->X = ini.ReadFieldIntByNum(i, 1);
            fragment->Y = ini.ReadFieldIntByNum(i, 2);
            fragment->Width = ini.ReadFieldIntByNum(i, 3);
            fragment->Height = ini.ReadFieldIntByNum(i, 4);
            // Zero sizes pass; only negative ones are rejected, through the same handler as
            // unreadable numbers.
            if (fragment->Width < 0 || fragment->Height < 0) throw EConvertError("negative size");
            Add(std::move(fragment));
        }
    } catch (const EConvertError&) {
        // The player gets the file and section to mend, in his language.
        throw EConvertError(
            FileFaultText(3246, "Значки в разделе [%s] файла %s описаны неверно. Переустановите игру.",
                          "The icons in the [%s] section of %s are described wrongly. Please reinstall the game.",
                          {section_, iniFileName_}));
    }
}

// Returns an image of the fragment's own size, apart from the sheet, so callers may keep or change
// it.
QImage TPictureFragmentList::Cut(int index) const {
    // Parts outside the sheet come out black rather than failing.
    return sheet_.copy(ToQRect(GetFragment(index).GetRect()));
}

void TPictureFragmentList::DrawFragment(int x, int y, QPainter& canvas, int index) const {
    const TPictureFragment& fragment = GetFragment(index);
    // Draws from the sheet's rectangle directly, with no intermediate copy.
    canvas.drawImage(QPoint(x, y), sheet_, ToQRect(fragment.GetRect()));
}

void TPictureFragmentList::DrawFragmentTransparent(int x, int y, QPainter& canvas, int index) const {
    // Works on a cut copy, so DrawBitmapTransparent sees the fragment alone; clDefault leaves the
    // choice of key colour to it.
    DrawBitmapTransparent(canvas, x, y, Cut(index), clDefault);
}

void TPictureFragmentList::LoadBitmap(TBitmap& bitmap, int index) const { bitmap.Assign(Cut(index)); }

}  // namespace mv
