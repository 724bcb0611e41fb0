#pragma once

namespace genInit {
// Empties the four variables of the loaded joke.
void ClearRecord();
} // namespace genInit
