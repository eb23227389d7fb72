// version_lodiseq stores the same static "1.0.0" whatever the slot held.
#include <cstring>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

// Starts the slot as an arbitrary pointer that is usable only after the call overwrites it, then
// requires a second call from null to give the same address.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  char* slot = reinterpret_cast<char*>(static_cast<std::uintptr_t>(in.integer()));
  version_lodiseq(&slot);
  require(slot != nullptr && std::strcmp(slot, "1.0.0") == 0);
  char* again = nullptr;
  version_lodiseq(&again);
  require(again == slot);
  return 0;
}
