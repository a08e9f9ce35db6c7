#pragma once

#include <QPixmap>

namespace errors {

// The error window's frame (479 × 209): a white field, a light-blue edge (#93C9FF) along the top and
// left, a dark-blue edge (#003162) along the right and bottom, and a blue band (#0080FF) 149 pixels
// wide down the left side carrying the product's mark in white near its top.
QPixmap framePicture();

// The exclamation icon (48 × 49): a dark-blue disc with a white exclamation mark.
QPixmap exclamationPicture();

} // namespace errors
