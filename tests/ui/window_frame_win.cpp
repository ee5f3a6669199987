// Prints what Windows draws in the frame of the top-level window whose
// caption is the first argument (UTF-8), waiting up to 30 s for it:
//   caption close minimize maximize sizable icon
// each as name=0 or name=1, on one line; the close button comes with the
// system menu (WS_SYSMENU). "icon" is whether the title bar
// shows an icon: with a system menu a window shows the icon it was given
// (WM_SETICON) or its class's, and a window without the modal dialog frame
// shows the default one when it has neither. Exit status 1 when no such
// window appears. With --taskbar instead of a caption it prints the
// captions of the windows that the taskbar shows a button for (visible, not
// owned by another window and no tool window, or marked as an application
// window), one a line, in UTF-8. Used by kirilon_under_wine.sh.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

// The visible top-level window with the caption searched for; hidden ones
// may carry the same caption.
BOOL CALLBACK TakeIfShown(HWND window, LPARAM search)
{
    auto &wanted = *reinterpret_cast<Search *>(search);
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    if (::IsWindowVisible(window) && wanted.caption == text) {
        wanted.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintIfOnTaskbar(HWND window, LPARAM)
{
    const LONG_PTR extended = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    const bool unowned = ::GetWindow(window, GW_OWNER) == nullptr && !(extended & WS_EX_TOOLWINDOW);
    if (!::IsWindowVisible(window) || !(unowned || (extended & WS_EX_APPWINDOW)))
        return TRUE;
    wchar_t text[256] = {};
    const int length = ::GetWindowTextW(window, text, 256);
    char utf8[1024] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8 - 1, nullptr, nullptr);
    std::printf("%s\n", utf8);
    return TRUE;
}

bool HasIcon(HWND window, LONG_PTR style, LONG_PTR extended)
{
    if (!(style & WS_SYSMENU) || (extended & WS_EX_TOOLWINDOW))
        return false;
    DWORD_PTR icon = 0;
    for (const WPARAM kind : {WPARAM(ICON_SMALL), WPARAM(ICON_BIG), WPARAM(ICON_SMALL2)}) {
        ::SendMessageTimeoutW(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, 2000, &icon);
        if (icon != 0)
            return true;
    }
    if (::GetClassLongPtrW(window, GCLP_HICONSM) != 0 || ::GetClassLongPtrW(window, GCLP_HICON) != 0)
        return true;
    return !(extended & WS_EX_DLGMODALFRAME);
}

} // namespace

int main()
{
    // The caption as the wide command line has it: argv holds it in the
    // ANSI code page, which has no Cyrillic letters on most systems.
    int count = 0;
    wchar_t **arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count != 2) {
        std::fprintf(stderr, "usage: window_frame CAPTION\n");
        return 2;
    }
    if (std::wstring_view(arguments[1]) == L"--taskbar") {
        ::EnumWindows(PrintIfOnTaskbar, 0);
        return 0;
    }
    Search search {arguments[1]};
    for (int tries = 0; tries < 300 && search.found == nullptr; ++tries) {
        ::EnumWindows(TakeIfShown, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr)
            ::Sleep(100);
    }
    const HWND window = search.found;
    if (window == nullptr) {
        std::fprintf(stderr, "no window has the caption given\n");
        return 1;
    }
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR extended = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    std::printf("caption=%d close=%d minimize=%d maximize=%d sizable=%d icon=%d\n",
                (style & WS_CAPTION) == WS_CAPTION, (style & WS_SYSMENU) != 0,
                (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0,
                HasIcon(window, style, extended));
    return 0;
}
