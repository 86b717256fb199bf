// SPDX-License-Identifier: MIT
// The calls the web backend makes into the page, defined in JavaScript by WebDom.js, and the
// calls the page makes back, defined in C++ by WebControls.cpp. An element of the page is known
// to C++ by a handle, a small number; texts cross as UTF-8 with their length in bytes.
#pragma once

#include <cstdint>

namespace tolvarix {

struct TNativeControl;

// The kinds of element a control's window is made of.
enum class TElementKind : std::int32_t { kForm, kEdit, kToolBar, kToolButton };

// A key chord (TKeyChord) crosses as one number: the key's character ('0' to '9', 'A' to 'Z') in
// the low byte, and these flags above it. WebDom.js's keyOf writes the same.
inline constexpr int kChordNumberPad = 0x100;
inline constexpr int kChordShift = 0x200;
inline constexpr int kChordCtrl = 0x400;
inline constexpr int kChordAlt = 0x800;

}  // namespace tolvarix

extern "C" {

// ---- Into the page (WebDom.js)

// Makes the element of a control; its events go to `native`. A form starts hidden.
int TolvarixDomCreate(tolvarix::TElementKind kind, tolvarix::TNativeControl* native);
// Removes the element; its events go nowhere from then on.
void TolvarixDomFree(int element);
// Places the element in `parent` (a handle), or in the page when `parent` is 0.
void TolvarixDomSetParent(int element, int parent);
void TolvarixDomSetName(int element, const char* name, int length);
void TolvarixDomSetBounds(int element, int left, int top, int width, int height);
void TolvarixDomSetFont(int element, const char* family, int length, int pixels, int bold,
                        int italic, int underline, int strikeOut);
void TolvarixDomSetHint(int element, const char* tooltip, int tooltipLength, const char* name,
                        int nameLength);
// The text of a field, a button's caption or a form's title: its length in UTF-8 bytes, and the
// bytes copied into `buffer` (`size` bytes, no terminating zero).
int TolvarixDomTextLength(int element);
void TolvarixDomText(int element, char* buffer, int size);
void TolvarixDomSetText(int element, const char* text, int length);
void TolvarixDomSelectAll(int element);
void TolvarixDomSetMaxLength(int element, int maxLength);
// A check button says whether it is down (aria-pressed); any other button says nothing.
void TolvarixDomSetCheck(int element, int check, int down);
// Shows `count` check buttons down or up, each a pair at `pairs`: its handle, then 1 for down.
void TolvarixDomShowPressed(const int* pairs, int count);
void TolvarixDomSetClientSize(int form, int width, int height);
void TolvarixDomSetActiveControl(int form, int control);
// The page's icon, an SVG picture, unless the page names an icon file of its own.
void TolvarixDomSetIcon(const char* picture, int length);
// `key` is a key chord in one number (kChordNumberPad and on).
void TolvarixDomAddShortCut(int form, int key);
void TolvarixDomShow(int form);
void TolvarixDomHide(int form);
int TolvarixDomVisible(int form);
int TolvarixDomViewportWidth();
int TolvarixDomViewportHeight();
// Opens the error box at once, or once the box before it is closed, and returns without waiting.
void TolvarixDomMessageBox(const char* text, int textLength, const char* caption,
                           int captionLength);

// ---- Back from the page (WebControls.cpp): each runs inside the control's MainWndProc.

// A character typed into a field: the handler's character, 0 when it kept the character from the
// field, or -1 when an error ended the handling.
int TolvarixOnKeyPress(tolvarix::TNativeControl* edit, int key);
void TolvarixOnEnter(tolvarix::TNativeControl* edit, int byClick, int withActivation);
void TolvarixOnExit(tolvarix::TNativeControl* edit);
void TolvarixOnClick(tolvarix::TNativeControl* button);
// `key` is a key chord in one number.
void TolvarixOnShortCut(tolvarix::TNativeControl* form, int key);
}
