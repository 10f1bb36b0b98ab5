#pragma once
// The pictures on the buttons of edit boxes, drawn here: the open folder of
// the file-name box, the drop-down arrow and the ellipsis.
#include <QImage>

namespace mv {

// 14 x 12, sixteen colours, its bottom-left pixel the see-through key.
QImage FolderPicture();
// The arrow of a drop-down list: 7 x 4 black on a see-through key.
QImage DropDownArrowPicture();
// Monochrome (white see-through), max(1, buttonWidth - 6) x 4: three 2 x 2
// black dots in rows 1 and 2, spaced by the room there is.
QImage EllipsisPicture(int buttonWidth);

}  // namespace mv
