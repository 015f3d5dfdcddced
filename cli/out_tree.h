// Folders below a batch's OUTDIR, opened one component at a time without following
// symbolic links, so that no output lands outside OUTDIR.
#pragma once

#include <string>

#include "cli/output_file.h"

namespace napcli {

// Opens (making it when missing) OUTDIR itself; it may be a symbolic link, as the user named it.
bool OpenOutputRoot(const std::string& outDir, FolderRef& root, std::string& error);

// Opens the folder that will hold relative (a path that StaysInside) below root, making the
// folders that are missing; fails when one of them is a symbolic link or not a folder.
// name receives the last component.
bool OpenOutputParent(int rootFd, const std::string& relative, FolderRef& folder,
                      std::string& name, std::string& error);

}  // namespace napcli
