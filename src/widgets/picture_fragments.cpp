#include "widgets/picture_fragments.h"

#include "support/app_paths.h"
#include "support/ini_file_ex.h"
#include "widgets/qt_rect.h"
#include "widgets/transparent_draw.h"

namespace mv {

std::unique_ptr<TPictureFragmentList> IconList;

TPictureFragmentList::TPictureFragmentList(std::string iniFileName, std::string section)
    : iniFileName_(std::move(iniFileName)), section_(std::move(section)) {
    Load();
}

void TPictureFragmentList::Load() {
    FreeAll();
    TIniFileEx ini(iniFileName_);
    ini.SetSection(section_);
    const std::string file = ProgramFile(ini.ReadField("Icons", 0));
    if (file.empty() || !sheet_.load(QString::fromStdString(file)))
        throw EPictureError("cannot read the icon sheet \"" + file + "\" named in [" + section_ + "] of " +
                            iniFileName_);
    sheet_ = sheet_.convertToFormat(QImage::Format_RGB32);
    const int32_t count = ini.ReadFieldInt("Count", 0);
    for (int32_t i = 0; i < count; ++i) {
        auto fragment = std::make_unique<TPictureFragment>();
        fragment->X = ini.ReadFieldIntByNum(i, 1);
        fragment->Y = ini.ReadFieldIntByNum(i, 2);
        fragment->Width = ini.ReadFieldIntByNum(i, 3);
        fragment->Height = ini.ReadFieldIntByNum(i, 4);
        if (fragment->Width < 0 || fragment->Height < 0)
            throw EConvertError("icon " + std::to_string(i) + " has a negative size in [" + section_ + "] of " +
                                iniFileName_);
        Add(std::move(fragment));
    }
}

QImage TPictureFragmentList::Cut(int index) const {
    // Parts outside the sheet come out black rather than failing.
    return sheet_.copy(ToQRect(GetFragment(index).GetRect()));
}

void TPictureFragmentList::DrawFragment(int x, int y, QPainter& canvas, int index) const {
    const TPictureFragment& fragment = GetFragment(index);
    canvas.drawImage(QPoint(x, y), sheet_, ToQRect(fragment.GetRect()));
}

void TPictureFragmentList::DrawFragmentTransparent(int x, int y, QPainter& canvas, int index) const {
    DrawBitmapTransparent(canvas, x, y, Cut(index), clDefault);
}

void TPictureFragmentList::LoadBitmap(TBitmap& bitmap, int index) const { bitmap.Assign(Cut(index)); }

}  // namespace mv
