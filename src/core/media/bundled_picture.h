#pragma once

#include <QImage>
#include <QString>

// A picture of our own resources (or a local file), read in the format its suffix names: a
// reader left to guess loads and asks every image-format plugin first. A null image when the
// file is missing or is not of that format.
QImage readBundledPicture(const QString &path);

// Starts reading the picture on a worker thread; the next readBundledPicture() of that path takes
// the result (waiting for it if need be) instead of reading the file itself. For the first screen's
// picture, read while the rest of the start-up runs.
void preloadBundledPicture(const QString &path);
