#pragma once
// Where a banner sits when it is placed by edge rather than by pixels.

namespace Ambrix {

enum class AdPosition : int { Top = 0, Bottom = 1 };

}  // namespace Ambrix
