#include "binding/routines.h"

namespace {

const char version_string[] = "1.0.0";

}  // namespace

// Under .C the slot is the first element of a character vector; R reads the
// string back from the stored address, so no characters are copied here.
extern "C" void version_lodiseq(char** version) { *version = const_cast<char*>(version_string); }
