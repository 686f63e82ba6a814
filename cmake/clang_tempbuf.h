// Read first by every C++ file of a clang build (CMakeLists.txt). libstdc++ 12's std::stable_sort calls the
// library's own get_temporary_buffer, deprecated since C++17, and clang reports that inside the library's
// header wherever a sort is instantiated. The warning is off for that header alone, so a deprecated call
// anywhere else is still reported.
#if __has_include(<bits/stl_tempbuf.h>)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <bits/stl_tempbuf.h>
#pragma clang diagnostic pop
#endif
