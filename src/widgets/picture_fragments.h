#pragma once
// The icon sheet: one picture cut into numbered rectangles that a settings
// section lists ("Icons" = the picture's file, "Count", then "0".."Count-1" =
// "X, Y, width, height"). Windows take their button glyphs from it by number.
#include <QImage>
#include <QPainter>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/obj_list.h"
#include "support/rect.h"
#include "widgets/bitmap.h"

namespace mv {

// The sheet's picture cannot be read.
class EPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPictureFragment {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    TRect GetRect() const { return Bounds(X, Y, Width, Height); }
};

class TPictureFragmentList : public TObjList<TPictureFragment> {
public:
    // Loads at once. Throws EPictureError when the picture cannot be read and
    // EConvertError when a fragment line is missing, not numeric or negative
    // in size. The picture's name is taken from the program folder.
    TPictureFragmentList(std::string iniFileName, std::string section);

    // Throws std::out_of_range outside 0..Count()-1.
    const TPictureFragment& GetFragment(int index) const { return (*this)[index]; }

    void DrawFragment(int x, int y, QPainter& canvas, int index) const;
    // Leaves out the fragment's own bottom-left colour.
    void DrawFragmentTransparent(int x, int y, QPainter& canvas, int index) const;
    // The bitmap becomes a copy of the fragment (and tells its owner so).
    void LoadBitmap(TBitmap& bitmap, int index) const;

    const QImage& Sheet() const { return sheet_; }

private:
    void Load();
    QImage Cut(int index) const;

    std::string iniFileName_;
    std::string section_;
    QImage sheet_;
};

// The program's icon sheet, made by the title window on the settings file's
// "Icons" section and kept until the program ends.
extern std::unique_ptr<TPictureFragmentList> IconList;

}  // namespace mv
