#pragma once

#include <QImage>
#include <QString>

// A picture of our own resources (or a local file), read in the format its suffix names: a
// reader left to guess loads and asks every image-format plugin first. A null image when the
// file is missing or is not of that format.
QImage readBundledPicture(const QString &path);
