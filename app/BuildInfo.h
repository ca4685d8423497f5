#pragma once
// What was built: the source commit, stamped at build time (not at configure
// time), so that --version names the commit of the program actually run.

namespace fl::app {

/// The commit's short hash, with "-dirty" when the tree had uncommitted
/// changes; the packager's FROSTLINE_COMMIT when given; "unknown" when the
/// sources were not a git checkout.
const char* buildCommit();

}  // namespace fl::app
