#pragma once
// The UI library throws and shows the program's exception class, which lives below the jobs.
#include "core/Exception.h"

namespace ui {
using core::Exception;
} // namespace ui
