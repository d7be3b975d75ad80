#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// A Windows icon file holding each image as a PNG entry, as Windows Vista and
// later read them; sides from 1 to 256.
QByteArray IcoFile(const std::vector<QImage>& images);
