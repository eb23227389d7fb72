#include "rinterface/scramble_cache.h"

#include "net/randomisations.h"

namespace lodiseq {
namespace rinterface {

namespace {

// Sequences kept: a few, so that generators drawn from in turn (two
// streams of one simulation, a scramble and its seed's generator) do not
// rebuild theirs at every draw.
constexpr int SLOTS = 4;

struct Slot {
  SEXP vector = nullptr;  // preserved from R's garbage collector
  bool valid = false;
  int d = 0, code = 0, order = 1;
  DirectionSet set = DirectionSet::JOE_KUO_2003;
  std::uint64_t key = 0;
  unsigned generation = 0;
  unsigned long long used = 0;  // when last asked for
  DigitalNet net{};
};
Slot slots[SLOTS];
unsigned long long uses = 0;

}  // namespace

CachedNet cached_net(int d, int code, int order, std::uint64_t key, DirectionSet set) {
  ++uses;
  for (int s = 0; s < SLOTS; ++s) {
    Slot& slot = slots[s];
    if (slot.valid && slot.d == d && slot.code == code && slot.order == order && slot.set == set &&
        slot.key == key) {
      slot.used = uses;
      return CachedNet{slot.vector, slot.net, s, slot.generation};
    }
  }
  int chosen = 0;
  for (int s = 1; s < SLOTS; ++s) {
    if (slots[s].used < slots[chosen].used) chosen = s;
  }
  Slot& slot = slots[chosen];
  slot.valid = false;
  ++slot.generation;
  const R_xlen_t needed = static_cast<R_xlen_t>(net_words(d, order));
  if (slot.vector == nullptr || XLENGTH(slot.vector) < needed) {
    // A larger vector replaces the old one, which stays valid for any
    // caller that still holds it.
    SEXP larger = PROTECT(Rf_allocVector(REALSXP, needed));
    R_PreserveObject(larger);
    if (slot.vector != nullptr) R_ReleaseObject(slot.vector);
    slot.vector = larger;
    UNPROTECT(1);
  }
  // The words live in the vector's storage, read only as words.
  std::uint64_t* words = reinterpret_cast<std::uint64_t*>(REAL(slot.vector));
  slot.net = build_net(d, code, order, key, set, words);
  slot.d = d;
  slot.code = code;
  slot.order = order;
  slot.set = set;
  slot.key = key;
  slot.used = uses;
  slot.valid = true;
  return CachedNet{slot.vector, slot.net, chosen, slot.generation};
}

bool still_cached(const CachedNet& cached) {
  const Slot& slot = slots[cached.slot];
  return slot.valid && slot.generation == cached.generation && slot.vector == cached.vector;
}

}  // namespace rinterface
}  // namespace lodiseq
