#include "binding/routines.h"
#include "version.h"

// Under .C the slot is the first element of a character vector; R reads the
// string back from the stored address, so no characters are copied here.
extern "C" void version_lodiseq(char** version) {
  *version = const_cast<char*>(lodiseq::LIBRARY_VERSION);
}
