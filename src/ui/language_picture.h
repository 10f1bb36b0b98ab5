#pragma once
// Backgrounds named by the language section ("Image", "Image2", ...): read
// from their files and laid over a window's picture control.
#include <QImage>

#include "widgets/image_control.h"

namespace mv {

// The picture of key "Image<k>" (k = 0: "Image"), or a null picture when there
// is no language, no such key, no such file or no picture in it.
QImage LanguagePicture(int imageKey);
// Draws the picture stretched over the whole control; a null picture leaves
// the control as it is.
void StretchPicture(TImage& image, const QImage& picture);

}  // namespace mv
