/*
 * Column widths are stored under keys "Item0", "Item1" and so on, one per column, and read back
 * with the grid's current width as the default for any missing key.
 */
#include "widgets/grid_layout.h"

#include "support/text/settings_access.h"
#include "widgets/custom_grid.h"

namespace mv {
namespace {

constexpr int kMaxStoredWidth = 32767;

std::string Key(int col) { return "Item" + std::to_string(col); }

}  // namespace

void InternalSaveGridLayout(const TCustomGrid& grid, TIniFile* ini, const std::string& section) {
    for (int col = 0; col < grid.ColCount(); ++col) IniWriteInteger(ini, section, Key(col), grid.ColWidths(col));
}

void InternalRestoreGridLayout(TCustomGrid& grid, const TIniFile* ini, const std::string& section) {
    for (int col = 0; col < grid.ColCount(); ++col) {
        const int width = IniReadInteger(ini, section, Key(col), grid.ColWidths(col));
        // A width outside 0..32767 leaves that column as it was, so one bad entry does not stop
        // the rest from loading.
        if (width >= 0 && width <= kMaxStoredWidth) grid.SetColWidths(col, width);
    }
}

}  // namespace mv
