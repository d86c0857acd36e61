// The sample picture of a machine: a standing machine whose build follows its picture number
// (and wings for one that flies), in the number's own colour, with its name and number. The
// machine pictures of every size are drawn from it.
#pragma once

#include <string_view>

#include "tools/SampleCanvas.h"

namespace tools {

// A w x h picture (the build is laid out on 320 x 400 and scaled); the name is CP932.
Rgba SampleMachine(int picture, std::string_view nameCp932, bool flies, int w, int h);

}  // namespace tools
