/*
 * Keeps a registry from lower-cased file extension to a description and a loader, seeded with GIF
 * and DIB, that callers can extend, override or trim. LoadPicture picks the loader by the file
 * name's extension and falls back to Qt's image readers for anything unregistered, throwing
 * EInvalidGraphic when those fail.
 */
#include "widgets/picture_formats.h"

#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "support/pictures/graphic_errors.h"
#include "widgets/dib.h"
#include "widgets/gif_image.h"

namespace mv {
namespace {

struct PictureFormat {
    std::string description;
    PictureLoader loader;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::map<std::string, PictureFormat>& Formats() {
    // A function-local static is built on first use, so the built-in entries exist before any
    // registration reaches them.
    static std::map<std::string, PictureFormat> formats{{"gif", {"CompuServe GIF Image", LoadGifPicture}},
                                                        {"dib", {"Device Independent Bitmap", LoadDibPicture}}};
    return formats;
}

}  // namespace

void RegisterFileFormat(const std::string& extension, const std::string& description, PictureLoader loader) {
    Formats()[Lower(extension)] = {description, std::move(loader)};
}

void UnregisterFileFormat(const std::string& extension) { Formats().erase(Lower(extension)); }

std::string FileFormatDescription(const std::string& extension) {
    const auto found = Formats().find(Lower(extension));
    // An unknown extension gives an empty description.
    return found == Formats().end() ? "" : found->second.description;
}

QImage LoadPicture(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    // path::extension keeps the dot: "map.GIF" gives ".GIF", then "GIF", looked up as "gif"; a
    // name with no extension looks up "".
    if (!extension.empty()) extension.erase(0, 1);
    const auto found = Formats().find(Lower(extension));
    if (found != Formats().end()) return found->second.loader(fileName);
    QImageReader reader(QString::fromStdString(fileName));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic("Cannot read the picture \"" + fileName + "\": " + reader.errorString().toStdString());
    return image;
}

}  // namespace mv
