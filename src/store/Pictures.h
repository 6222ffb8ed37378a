#pragma once

#include <QImage>
#include <QString>

namespace zentrova {

// JPEG picture services shared by the store and the screens.

// Loads folder (a separator added when missing) + name; false when the name
// is empty or the file cannot be read or decoded.
bool LoadJPEGPictureFile(QImage& bitmap, const QString& filePath, const QString& fileName);

// Creates the folder with its parents and writes the picture there as a
// JPEG of the given quality, replacing a file of that name whole and only
// when its bytes change (replaceFileIfChanged). A folder that cannot be made
// means nothing is written; the result says whether the file holds the
// picture.
bool SaveJPEGPictureFile(const QImage& bitmap, const QString& filePath, const QString& fileName, int quality);

// Writes to newFilename a JPEG copy (quality 75) of the JPEG fileName, at
// most maxWidth pixels wide, reduced with ResampleBitmap. Nothing is written
// when the source cannot be loaded; the result says whether newFilename
// holds the copy.
bool ResizeImage(const QString& fileName, const QString& newFilename, int maxWidth);

// Bilinear resampling in fixed point (16 fractional bits) of source into
// destination, whose size is already set; both become 24-bit pictures.
void ResampleBitmap(const QImage& source, QImage& destination);

} // namespace zentrova
