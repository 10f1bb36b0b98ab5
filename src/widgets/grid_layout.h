#pragma once
// A grid's column widths in the settings file: keys "Item0", "Item1", ... of a section.
#include <string>

#include "support/text/profile_file.h"

namespace mv {

class TCustomGrid;

void InternalSaveGridLayout(const TCustomGrid& grid, TIniFile* ini, const std::string& section);
// Widths outside 0..32767 in the file are skipped.
void InternalRestoreGridLayout(TCustomGrid& grid, const TIniFile* ini, const std::string& section);

}  // namespace mv
