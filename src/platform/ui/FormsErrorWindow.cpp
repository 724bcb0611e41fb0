/*
 * Opens the error form frmError modally through openModal.
 */
#include "platform/ui/FormsErrorWindow.h"

#include "forms/error/frmError.h"
#include "platform/ui/openModal.h"

namespace platform {
void FormsErrorWindow::show() { openModal<frmError>(); }
} // namespace platform
