#include "forms/shared/FormsErrorWindow.h"

#include "forms/error/frmError.h"
#include "forms/shared/openModal.h"

namespace forms {
void FormsErrorWindow::show() {
    openModal<frmError>();
}
} // namespace forms
