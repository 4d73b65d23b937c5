#pragma once
// The print module (media/print/, the file "modules/print.so" in the program's folder),
// which serves the desktop's print queues (media/print_queues.h). It is loaded the first
// time a queue is listed, looked up or printed to, and kept for the run: Qt Print Support
// and the print system's plugin map some 1,600 symbols of their own, which every start
// paid for when the program linked them. A module that is missing or not trusted
// (platform/shared_library.h) leaves the desktop without queues: "PDF file" is the one
// printer, and a printer named for a queue is not usable.

namespace tav {

class PrintQueues;

// The desktop's queues, null when the module cannot be loaded (said once on the error
// output).
const PrintQueues* DesktopPrintQueues();

}  // namespace tav
