// The fingerprint of an R object: of the bytes R serializes it to (XDR,
// format version 2, which writes the values of compact sequences and no
// native encoding), streamed through the hash without a copy. The header,
// which names the R version that writes it, is left out, so that sessions
// of different versions agree.
#include <cstdint>
#include <cstdio>
#include <new>

#include "random/fingerprint.h"
#include "rinterface/calls.h"
#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

namespace {

// "X\n" and three integers: the format's version, the writer's and the
// oldest reader's.
constexpr std::uint64_t HEADER_BYTES = 2 + 3 * 4;
// An interrupt is looked for after this many bytes.
constexpr std::uint64_t INTERRUPT_EVERY = std::uint64_t{1} << 26;

struct Stream {
  Fingerprint hash;
  std::uint64_t seen = 0;
  std::uint64_t next_check = INTERRUPT_EVERY;
};

void out_bytes(R_outpstream_t out, void* data, int count) {
  Stream& s = *static_cast<Stream*>(out->data);
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t n = count > 0 ? static_cast<std::uint64_t>(count) : 0;
  if (s.seen < HEADER_BYTES) {
    const std::uint64_t skipped = n < HEADER_BYTES - s.seen ? n : HEADER_BYTES - s.seen;
    bytes += skipped;
    n -= skipped;
    s.seen += skipped;
  }
  s.hash.add(bytes, static_cast<std::size_t>(n));
  s.seen += n;
  if (s.seen >= s.next_check) {
    s.next_check = s.seen + INTERRUPT_EVERY;
    check_interrupt();
  }
}

void out_char(R_outpstream_t out, int c) {
  unsigned char byte = static_cast<unsigned char>(c);
  out_bytes(out, &byte, 1);
}

}  // namespace

SEXP fingerprint_call(SEXP x) {
  // R_alloc memory, reclaimed by R even when an interrupt leaves by a long
  // jump: the hash keeps nothing that needs a destructor.
  Stream* stream = new (R_alloc(1, sizeof(Stream))) Stream();
  R_outpstream_st out;
  R_InitOutPStream(&out, stream, R_pstream_xdr_format, 2, out_char, out_bytes, nullptr,
                   R_NilValue);
  R_Serialize(x, &out);
  std::uint64_t value[2];
  stream->hash.value(value);
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(value[0]),
                static_cast<unsigned long long>(value[1]));
  return Rf_mkString(text);
}

}  // namespace rinterface
}  // namespace lodiseq
