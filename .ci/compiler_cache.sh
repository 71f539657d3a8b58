# Sourced by .ci/run: CI compiles through ccache, kept outside the checkout,
# so that the next clean clone on this machine compiles little.

# The cache and its cap: ccache drops the least recently used results past
# it. A full CI run stores about a third of a GB.
export CCACHE_DIR=${ZEVRALI_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zevrali/ccache}
export CCACHE_MAXSIZE=${ZEVRALI_CCACHE_SIZE:-2G}
# Precompiled headers: the files that use one are cached with it, so the
# macros it defines and the time it was made need not be compared again.
export CCACHE_SLOPPINESS=pch_defines,time_macros
# On a miss, the compiler's own list of the headers it read (-MD) keys the
# result: no second run of the preprocessor to find them.
export CCACHE_DEPEND=true
# A header's hash is kept by its inode and times: a precompiled header (over
# 100 MB) is read once a build instead of once for every file that uses it.
export CCACHE_INODECACHE=true

# Builds name the checkout's path everywhere: batch files include each source
# by absolute path, defines carry the source folder and the test programs'
# paths, __FILE__ and debug info name the files. A clone at another path
# would miss the cache on every file, so CI builds every clone at one fixed
# path, bound there in a mount namespace of its own: CI runs side by side each
# see their own checkout there. Where that cannot be done (not root), CI
# builds in place and hits only what an earlier run at the same path left.
ci_checkout=${XDG_CACHE_HOME:-$HOME/.cache}/zevrali/ci-checkout
compiler_cache_enter() { # the arguments of .ci/run
  [ "$PWD" = "$ci_checkout" ] && return 0
  mkdir -p "$ci_checkout" 2>/dev/null || return 0
  unshare --mount --propagation private mount --bind "$PWD" "$ci_checkout" 2>/dev/null || {
    echo "compiler cache: no mount namespace here, building at $PWD (hits only where an earlier run built at this path)"
    return 0
  }
  exec unshare --mount --propagation private bash -c \
    'mount --bind "$1" "$2" && cd "$2" && shift 2 && exec bash .ci/run "$@"' _ "$PWD" "$ci_checkout" "$@"
}

# The cache is used where a file can be made in it; else (a read-only or
# missing folder) every build compiles as it would without one. A disk that
# fills up later is no harm: ccache then compiles without storing.
compiler_cache_ready() {
  local probe
  mkdir -p "$CCACHE_DIR" 2>/dev/null && probe=$(mktemp -p "$CCACHE_DIR" .probe.XXXXXX 2>/dev/null) &&
    rm -f "$probe" || {
    echo "compiler cache: cannot write in $CCACHE_DIR, compiling without it"
    return 1
  }
  export ZEVRALI_COMPILER_LAUNCHER=ccache
  echo "compiler cache: $CCACHE_DIR (at most $CCACHE_MAXSIZE), building at $PWD"
}

# One line for a stage: its compiles found in the cache and those compiled.
compiler_cache_report() { # stats log of the stage
  [ -n "${ZEVRALI_COMPILER_LAUNCHER:-}" ] || return 0
  [ -s "$1" ] || { echo "compiler cache: nothing compiled"; return 0; }
  awk '/^#/ { calls++ } /^(direct|preprocessed)_cache_hit$/ { hits++ } /^cache_miss$/ { misses++ }
       END { printf "compiler cache: %d hits, %d misses, %d not cacheable (%.0f%% of cacheable compiles hit)\n",
             hits, misses, calls - hits - misses, (hits + misses) ? 100 * hits / (hits + misses) : 0 }' "$1"
}
