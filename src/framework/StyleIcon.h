#pragma once

#include <QIcon>
#include <QStyle>

namespace framework {

// One of the style's standard pictures, read from the style only when first drawn or measured.
// The style's icons are image files decoded on loading; the search dialogs made at start-up hold a
// dozen of them and most are never seen, so their cost moves to the first show.
QIcon styleIcon(QStyle::StandardPixmap picture, const QWidget *widget);

} // namespace framework
