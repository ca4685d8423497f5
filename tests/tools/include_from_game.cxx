// Compiled with only the include path the game has (the tree's root):
// Build.GameCannotIncludeTheTools passes when this include is not found.
#include "tools/CourseModel.h"
