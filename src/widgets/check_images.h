#pragma once
// The pictures of the check list box: 6 columns x 3 rows of 16 x 13 cells on
// a fuchsia key. Rows: check boxes, radio buttons, check marks. Columns:
// unchecked, checked, grayed, then the same for a disabled item.
#include "widgets/bitmap.h"

namespace mv {

inline constexpr int kCheckImageColumns = 6;
inline constexpr int kCheckImageRows = 3;

// Drawn on first use and shared by every check list box.
const TBitmap& CheckImages();

}  // namespace mv
