// SPDX-License-Identifier: GPL-3.0-or-later
// Kept free of Qt so that it builds on its own for Windows.
#include "app/dpi_awareness.h"

#ifdef _WIN32
#include <windows.h>

namespace quorvane {

void declare_dpi_awareness() noexcept
{
    // Loaded at run time: shcore is missing before Windows 8.1.
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (shcore == nullptr) {
        return;
    }
    using SetProcessDpiAwarenessFn = long(__stdcall*)(int);
    const auto set_awareness = reinterpret_cast<SetProcessDpiAwarenessFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    if (set_awareness != nullptr) {
        constexpr int system_dpi_aware = 1;
        set_awareness(system_dpi_aware);  // the result does not matter
    }
    FreeLibrary(shcore);
}

}  // namespace quorvane

#else

namespace quorvane {

void declare_dpi_awareness() noexcept {}

}  // namespace quorvane

#endif
