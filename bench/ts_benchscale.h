#ifndef TS_BENCHSCALE_H_INCLUDED
#define TS_BENCHSCALE_H_INCLUDED

// The divisor of benchmark sizes: a debug (sanitizer) tree only shows that
// every size runs, at a tenth of each, so that the short CI run stays short.
#ifdef NDEBUG
inline constexpr int c_iSizeScale = 1;
#else
inline constexpr int c_iSizeScale = 10;
#endif

#endif
