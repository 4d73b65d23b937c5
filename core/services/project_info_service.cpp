/*
 * Forwards a file query to one installed reader and makes sure a failed query leaves nothing in
 * the caller's struct.
 */
#include "core/services/project_info_service.h"

namespace tav {
namespace {

ProjectInfoReader gReader = nullptr;

}  // namespace

void InstallProjectInfoReader(ProjectInfoReader reader) { gReader = reader; }

bool ReadProjectInfo(const ByteString& fileName, ProjectInfo* info) {
  *info = ProjectInfo{};
  // A reader may fill some fields and still answer false, hence the second clearing.
  if (gReader != nullptr && gReader(fileName, info)) return true;
  *info = ProjectInfo{};
  return false;
}

}  // namespace tav
