# Cross-compiling the 32-bit Windows DLLs with Debian's mingw-w64 (g++-mingw-w64-i686).
# The posix thread model variant: the kernels lock with std::mutex, which the default win32
# variant of Debian's compiler lacks. Its thread library is linked statically (windows/).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NAP_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${NAP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NAP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NAP_MINGW_PREFIX}-windres)
set(NAP_DLLTOOL ${NAP_MINGW_PREFIX}-dlltool)
set(NAP_OBJDUMP ${NAP_MINGW_PREFIX}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${NAP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
