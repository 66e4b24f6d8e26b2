# 64-bit Windows: the same code, for running the Windows tests where 32-bit programs cannot run.
set(CORVANE_MINGW_TARGET x86_64-w64-mingw32)
set(CORVANE_MINGW_PROCESSOR x86_64)
set(CORVANE_WINE /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
