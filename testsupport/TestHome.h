#pragma once
#include <string>

namespace TestHome {
// Points HOME and the XDG folders at a fresh temporary folder and selects the
// offscreen platform. Must run before anything reads a standard path.
void Prepare();
// The temporary home of this test program.
const std::string &Path();
// Removes the temporary home.
void Cleanup();
}
