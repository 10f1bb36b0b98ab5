#pragma once
// The picture files the program can load, by extension: our own readers for the
// formats we register (GIF and DIB from the start), Qt's readers for the rest.
#include <QImage>
#include <functional>
#include <string>

namespace mv {

using PictureLoader = std::function<QImage(const std::string& fileName)>;

// Extensions are given without the dot and compared without regard to case.
void RegisterFileFormat(const std::string& extension, const std::string& description, PictureLoader loader);
void UnregisterFileFormat(const std::string& extension);
// The registered description, "" for an extension nobody registered.
std::string FileFormatDescription(const std::string& extension);

// The picture in a file: by the loader registered for its extension, else by
// Qt's readers. Raises EInvalidGraphic when nothing can read it (and the
// loader's own errors, such as a damaged GIF's).
QImage LoadPicture(const std::string& fileName);

}  // namespace mv
