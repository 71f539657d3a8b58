// How the process hands picture memory back, set once at the start by the
// host (and by the benchmarks that play as it does).
#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace host {

// Pictures take megabytes each and come and go with every screen. glibc
// raises its threshold for giving a block its own mapping each time such a
// block is freed, after which pictures come from the heap and their memory
// stays with the process when they go; a fixed threshold returns each one to
// the system as it is freed. Two arenas for the game thread and the few
// workers keep the heap from being split many ways.
inline void returnFreedPicturesToTheSystem() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace host
