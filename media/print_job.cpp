#include "media/print_job.h"

namespace tav {

PrintJobState PrintJob;

}  // namespace tav
