#pragma once
// The errors of the picture code: a bitmap that cannot be used, and an operation
// a picture refuses (a damaged or unsupported GIF, a size change).
#include <stdexcept>

namespace mv {

class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInvalidGraphicOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kStreamReadError = "Stream read error";

inline constexpr const char* kGifUnknownVersion = "Unknown GIF version";
inline constexpr const char* kGifEncodingError = "GIF image encoding error";
inline constexpr const char* kGifDataCorrupt = "GIF encoded data is corrupt";
inline constexpr const char* kGifCodeSizeRange = "GIF code size not in range 2 to 9";
inline constexpr const char* kGifWrongColorCount = "Wrong number of colors; must be a power of 2";
// Followed by the label as two hex digits.
inline constexpr const char* kGifUnknownExtension = "Unrecognized extension block: ";
inline constexpr const char* kGifNoDataToWrite = "No GIF Data to write";
inline constexpr const char* kGifCannotResize = "Cannot change the Size of a GIF image";
// Our own limit on what one picture may make us allocate.
inline constexpr const char* kGifTooLarge = "GIF image too large";

}  // namespace mv
