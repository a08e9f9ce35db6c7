#pragma once

// Precompiled once for every test program: Qt's widget, GUI and core modules and the standard
// headers the tests use. QtTest stays out: its macros take each test folder's own paths.
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
