#include "ui/language_picture.h"

#include <QFileInfo>
#include <QPainter>

#include "support/language_file.h"

namespace mv {

QImage LanguagePicture(int imageKey) {
    if (!Language) return {};
    const QString file = QString::fromStdString(Language->GetImageFile(imageKey));
    QImage picture;
    if (file.isEmpty() || !QFileInfo(file).isFile() || !picture.load(file)) return {};
    return picture;
}

void StretchPicture(TImage& image, const QImage& picture) {
    if (picture.isNull()) return;
    QPainter canvas(&image.Canvas());
    canvas.drawImage(image.rect(), picture);
    image.Changed();
}

}  // namespace mv
