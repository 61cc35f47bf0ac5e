// SPDX-License-Identifier: MIT
// The labels' font: the face the window asks for by name, and the embedded face that stands in
// for it wherever it is not installed.
#pragma once

#include <QFont>
#include <QString>

namespace vintello {

// Registers the embedded faces, regular and bold, with Qt; false if Qt rejects the bytes of
// either. Call once, after the QApplication exists and before any label is made.
bool LoadEmbeddedFont();

// A label's font: the requested face first, the embedded family behind it, whose face of the
// same weight Qt then draws with; the height is the em height in pixels and the weight is 400
// or 700.
QFont LabelFont(int pixelHeight, int weight);

}  // namespace vintello
