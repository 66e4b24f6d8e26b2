# 32-bit Windows, the program as users get it.
set(CORVANE_MINGW_TARGET i686-w64-mingw32)
set(CORVANE_MINGW_PROCESSOR i686)
set(CORVANE_WINE wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
