#pragma once
// The dialog a running print job shows: the printout's title, the printer and its port,
// and Cancel, which asks the job to end (media/print_job.h).

#include "platform/byte_string.h"

namespace tav {

class LogoDialog;
class LogoWindow;

// The dialog, made but not yet shown.
LogoDialog* MakeAbortDialog(LogoWindow* parent, const ByteString& title, const ByteString& device,
                            const ByteString& port);

}  // namespace tav
