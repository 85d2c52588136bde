#pragma once

class HomeFileIndex;

// The process's one index of the home's names, as the desktop reaches it. Tests install their own.
namespace HomeFiles {
// The installed index, else the real one over $HOME (made on first use, not yet started).
HomeFileIndex &index();
// Seam: installs an index (not owned; nullptr puts the real one back).
void setIndex(HomeFileIndex *index);
} // namespace HomeFiles
