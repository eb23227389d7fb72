/* The exported face of lodiseq: every routine R reaches, by registered or
 * exported name. Each numerical routine takes every argument by address
 * (32-bit Integers and binary64 Reals owned by the caller) and trusts it. */
#ifndef LODISEQ_BINDING_ROUTINES_H
#define LODISEQ_BINDING_ROUTINES_H

#if defined(_WIN32) && defined(LODISEQ_BUILDING)
/* The DLL's exports are listed in lodiseq-win.def. */
#define LODISEQ_EXPORT
#elif defined(_WIN32)
/* A client of lodiseq.dll: the routines are imported. */
#define LODISEQ_EXPORT __declspec(dllimport)
#else
#define LODISEQ_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

struct _DllInfo;

LODISEQ_EXPORT void R_init_lodiseq(struct _DllInfo* dll);
LODISEQ_EXPORT void version_lodiseq(char** version);

LODISEQ_EXPORT void sobol_f_(double* points, int* npoints, int* dimension, double* state,
                             int* scale, int* counter, int* directions, int* scrambling, int* seed,
                             int* init, int* transform);
LODISEQ_EXPORT void initsobol_(int* dimension, double* state, int* scale, int* counter,
                               int* directions, int* scrambling, int* seed);
LODISEQ_EXPORT void nextsobol_(int* dimension, double* state, int* scale, int* counter,
                               int* directions);

LODISEQ_EXPORT double unis_(int* seed);
LODISEQ_EXPORT void sgenscrml_(int* nrows, int* lower_matrices, int* lower_shift, int* dimension,
                               int* ncols, int* seed);
LODISEQ_EXPORT void sgenscrmu_(int* upper_matrix, int* upper_shift, int* ndigits, int* seed);

LODISEQ_EXPORT void halton_f_(double* points, int* npoints, int* dimension, int* bases, int* offset,
                              int* init, int* transform);
LODISEQ_EXPORT void inithalton_(int* dimension, double* state, int* bases, int* offset);
LODISEQ_EXPORT void nexthalton_(int* dimension, double* state, int* bases, int* offset);

LODISEQ_EXPORT double sqnorm_(double* prob);
LODISEQ_EXPORT double hqnorm_(double* prob);

#ifdef __cplusplus
}
#endif

#endif
