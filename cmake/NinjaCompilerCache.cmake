# Compiles through ccache when it is installed (scripts/install-deps.sh installs it), so a
# rebuild, another build folder or a fresh clone elsewhere on the same machine reuses what was
# compiled before. CCACHE_BASEDIR is the source root, so ccache hashes paths below it as
# relative ones, and CCACHE_NOHASHDIR leaves the build folder out of the hash of a build with
# debug information (sanitizer and fuzz builds): a clone in another folder hits the same
# entries, its debug information then names the folder of the build that filled the cache.
# A path that a target passes as a compile definition still differs, so that source
# compiles anew.
# -DNINJA_CCACHE=OFF compiles without it.
option(NINJA_CCACHE "Compile through ccache when it is installed" ON)
if(NINJA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(NINJA_CCACHE_PROGRAM ccache)
  if(NINJA_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${NINJA_CCACHE_PROGRAM})
  endif()
endif()
