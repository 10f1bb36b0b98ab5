#pragma once
// File dialog filters as the language texts write them ("Description|*.ext|
// Description|*.a;*.b") turned into the dialog's name filters.
#include <QStringList>
#include <string_view>

namespace mv {

// One "Description (patterns)" per pair; "*.*" becomes "*" (any name, with or
// without a dot), a description that already ends with its patterns in
// brackets keeps them once, and a description without patterns is dropped.
QStringList NameFilters(std::string_view filter);

}  // namespace mv
