#include "app/genDecls.h"

namespace genDecls {
bool Main() { return false; }
} // namespace genDecls
