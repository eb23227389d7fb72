// The version the library reports; both faces answer with it.
#ifndef LODISEQ_VERSION_H
#define LODISEQ_VERSION_H

namespace lodiseq {

constexpr char LIBRARY_VERSION[] = "1.0.0";

}  // namespace lodiseq

#endif
