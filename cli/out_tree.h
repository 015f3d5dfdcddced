// Folders below a batch's OUTDIR, opened one component at a time without following
// symbolic links, so that no output lands outside OUTDIR.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/input_walk.h"
#include "cli/output_file.h"

namespace napcli {

// Opens (making it when missing) OUTDIR itself; it may be a symbolic link, as the user named it.
// False with the cause when it cannot be made or opened, or when the process may not write in it.
bool OpenOutputRoot(const std::string& outDir, FolderRef& root, std::string& error);

// The start of a folder command: the pictures of arguments (CollectInputs; its problems are
// reported and counted in problems, and the command goes on without them) and OUTDIR opened
// as root. False, with the reason reported, when there are no pictures (nothing is made) or
// OUTDIR cannot be made, opened or written in (checked once, before any picture).
// What the walk passed over is reported as hints (ReportSkips).
bool StartBatch(const std::vector<std::string>& arguments, const WalkOptions& walk,
                const std::string& outDir, std::vector<InputPicture>& inputs, FolderRef& root,
                size_t& problems);

// Opens the folder that will hold relative (a path that StaysInside) below root, making the
// folders that are missing; fails when one of them is a symbolic link or not a folder.
// name receives the last component.
bool OpenOutputParent(int rootFd, const std::string& relative, FolderRef& folder,
                      std::string& name, std::string& error);

}  // namespace napcli
