// SPDX-License-Identifier: MIT
// The controls of platform/Backend.h in a browser, through Emscripten: a TForm is a <section> of
// the page, a TEdit an <input>, a TToolBar a <div> that holds the <button>s of its tool buttons
// where the shared layout puts them. WebDom.js makes the elements and listens to them; each event
// comes back through one of the Tolvarix* functions below, which handles it inside the MainWndProc
// of its control (a tool button inside that of its bar), so no error ever travels into the page.
//
// Implements: the control operations of Backend.h (elements, text, focus reports, check buttons
// with aria-pressed, the form's shortcuts, showing and hiding). The design's sizes are CSS pixels,
// which the browser scales to the screen as the desktop scales a window; the page's style sheet
// places the controls at them on a desktop and lays the form out afresh on a phone.
// The buttons have no group in the page: a click is TToolButton::Press, and the buttons whose
// state the click changed come back through ShowButtonsDown, all in one call into the page.
// Left out: a frame and a caption bar (the browser's tab is the window), moving the form (the
// style sheet centres it, as Position = poScreenCenter does once), stay-on-top, scroll bars,
// docking, images on buttons, and every setting the program does not use.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/web/WebDom.h"
#include "platform/web/WebNative.h"

namespace tolvarix {
namespace {

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

int PackChord(const TKeyChord& key) {
  return static_cast<unsigned char>(key.key) | (key.numberPad ? kChordNumberPad : 0) |
         (key.shift ? kChordShift : 0) | (key.ctrl ? kChordCtrl : 0) | (key.alt ? kChordAlt : 0);
}

TNativeControl* CreateNative(TElementKind kind, TControl& control) {
  auto* native = new TNativeControl;
  native->control = &control;
  native->element = TolvarixDomCreate(kind, native);
  return native;
}

// The control whose element sent an event, while it is whole.
template <class Control>
Control* ControlOf(TNativeControl* native) {
  return native && !native->detached ? dynamic_cast<Control*>(native->control) : nullptr;
}

}  // namespace

std::string FromFormText(std::string_view text) {
  return std::string(text);
}

// ---- Every control

void DetachNative(TNativeControl& native) {
  native.detached = true;
}

void FreeNative(TNativeControl* native) {
  if (native) TolvarixDomFree(native->element);
  delete native;
}

void SetNativeParent(TNativeControl& native, TNativeControl* parent) {
  TolvarixDomSetParent(native.element, parent ? parent->element : 0);
}

void SetNativeName(TNativeControl& native, std::string_view name) {
  TolvarixDomSetName(native.element, name.data(), Length(name));
}

void SetNativeBounds(TNativeControl& native, int left, int top, int width, int height) {
  TolvarixDomSetBounds(native.element, left, top, width, height);
}

void SetNativeFont(TNativeControl& native, const TFont& font) {
  TolvarixDomSetFont(native.element, font.Name.data(), Length(font.Name),
                     std::max(1, font.Height < 0 ? -font.Height : font.Height), font.Bold,
                     font.Italic, font.Underline, font.StrikeOut);
}

// The tooltip is the element's title; the name for assistive technology its aria-label.
void SetNativeHint(TNativeControl& native, std::string_view tooltip, std::string_view name) {
  TolvarixDomSetHint(native.element, tooltip.data(), Length(tooltip), name.data(), Length(name));
}

// ---- The edit field

TNativeControl* CreateEditNative(TEdit& edit) {
  return CreateNative(TElementKind::kEdit, edit);
}

std::string EditText(const TNativeControl& edit) {
  std::string text(static_cast<std::size_t>(TolvarixDomTextLength(edit.element)), '\0');
  TolvarixDomText(edit.element, text.data(), Length(text));
  return text;
}

void SetEditText(TNativeControl& edit, std::string_view text) {
  TolvarixDomSetText(edit.element, text.data(), Length(text));
}

void SelectEditText(TNativeControl& edit) {
  TolvarixDomSelectAll(edit.element);
}

void SetEditMaxLength(TNativeControl& edit, int maxLength) {
  TolvarixDomSetMaxLength(edit.element, maxLength);
}

// ---- The tool bar and its buttons

TNativeControl* CreateToolBarNative(TToolBar& bar) {
  return CreateNative(TElementKind::kToolBar, bar);
}

TNativeControl* CreateToolButtonNative(TToolButton& button) {
  return CreateNative(TElementKind::kToolButton, button);
}

void ArrangeToolBar(TNativeControl& bar, const std::vector<TButtonLayout>& buttons, int width,
                    int height, bool /*flat: the page draws every button alike*/) {
  for (const TButtonLayout& layout : buttons) {
    const int element = layout.button->element;
    TolvarixDomSetParent(element, bar.element);
    TolvarixDomSetText(element, layout.caption.data(), Length(layout.caption));
    TolvarixDomSetBounds(element, layout.left, layout.top, width, height);
    TolvarixDomSetCheck(element, layout.check, layout.down);
  }
}

void SizeToolBarButtons(TNativeControl&, const std::vector<TButtonLayout>& buttons, int width,
                        int height) {
  for (const TButtonLayout& layout : buttons) {
    TolvarixDomSetBounds(layout.button->element, layout.left, layout.top, width, height);
  }
}

void SetButtonCaption(TNativeControl& button, std::string_view caption) {
  TolvarixDomSetText(button.element, caption.data(), Length(caption));
}

void ShowButtonsDown(TNativeControl&, const std::vector<TButtonDown>& buttons) {
  std::vector<int> pairs;
  for (const TButtonDown& button : buttons) {
    pairs.push_back(button.button->element);
    pairs.push_back(button.down ? 1 : 0);
  }
  TolvarixDomShowPressed(pairs.data(), static_cast<int>(buttons.size()));
}

// ---- The form

TNativeControl* CreateFormNative(TForm& form, std::string_view) {
  return CreateNative(TElementKind::kForm, form);
}

// The browser shows the page at the screen's resolution itself, each CSS pixel device pixels
// times its device pixel ratio: the program keeps the design's pixels.
int FormDpi(const TNativeControl&) {
  return kDesignDpi;
}

void SetFormCaption(TNativeControl& form, std::string_view caption) {
  TolvarixDomSetText(form.element, caption.data(), Length(caption));
}

void ApplyFormSettings(TNativeControl& form, const TFormSettings& settings) {
  TolvarixDomSetClientSize(form.element, settings.clientWidth, settings.clientHeight);
  TolvarixDomSetActiveControl(form.element,
                              settings.activeControl ? settings.activeControl->element : 0);
  if (!settings.icon.empty()) {
    // The icon resource is the icon's SVG picture.
    for (const TWebResource& resource : WebResources()) {
      if (resource.name == settings.icon) {
        TolvarixDomSetIcon(resource.text.data(), Length(resource.text));
      }
    }
  }
}

// The page's keys go to the form's shortcuts before any element sees them, and not to the
// browser: where the browser hands a key to the page at all (WebDom.js).
void AddFormShortCut(TForm& form, TKeyChord key) {
  if (form.Native()) TolvarixDomAddShortCut(form.Native()->element, PackChord(key));
}

void BeginFormWindow(TNativeControl&, const TFormSettings&, bool) {}

void PrepareFirstShow(TNativeControl&, bool) {}

// A page has no frame: the window is its client area, on a screen the size of the viewport.
TSize FrameSize(TNativeControl& form) {
  const auto* control = dynamic_cast<const TForm*>(form.control);
  return control ? TSize{control->Scaled(control->ClientWidth()),
                         control->Scaled(control->ClientHeight())}
                 : TSize{0, 0};
}

TSize ScreenSize(TNativeControl&) {
  return {TolvarixDomViewportWidth(), TolvarixDomViewportHeight()};
}

// The style sheet keeps the form centred in the viewport, whatever its size becomes.
void MoveFrame(TNativeControl&, int, int) {}

void ShowFormWindow(TNativeControl& form, bool, bool) {
  TolvarixDomShow(form.element);
}

void HideFormWindow(TNativeControl& form, bool) {
  TolvarixDomHide(form.element);
}

bool FormWindowVisible(const TNativeControl& form) {
  return TolvarixDomVisible(form.element) != 0;
}

}  // namespace tolvarix

// ---- The events of the page, each handled inside its control's MainWndProc

using tolvarix::ControlOf;
using tolvarix::TEdit;
using tolvarix::TForm;
using tolvarix::TNativeControl;
using tolvarix::TToolButton;
using tolvarix::TWinControl;

extern "C" {

EMSCRIPTEN_KEEPALIVE int TolvarixOnKeyPress(TNativeControl* native, int key) {
  TEdit* edit = ControlOf<TEdit>(native);
  if (!edit) return key;
  int result = -1;
  edit->MainWndProc([&] {
    char typed = static_cast<char>(key);
    edit->KeyPress(typed);
    result = static_cast<unsigned char>(typed);
  });
  return result;
}

EMSCRIPTEN_KEEPALIVE void TolvarixOnEnter(TNativeControl* native, int byClick, int withActivation) {
  if (TEdit* edit = ControlOf<TEdit>(native)) {
    edit->MainWndProc([&] { edit->DoEnter(byClick != 0, withActivation != 0); });
  }
}

EMSCRIPTEN_KEEPALIVE void TolvarixOnExit(TNativeControl* native) {
  if (TEdit* edit = ControlOf<TEdit>(native)) edit->MainWndProc([&] { edit->DoExit(); });
}

// A button has no window of its own: its click is handled by its bar.
EMSCRIPTEN_KEEPALIVE void TolvarixOnClick(TNativeControl* native) {
  TToolButton* button = ControlOf<TToolButton>(native);
  if (!button) return;
  if (TWinControl* bar = button->Parent()) {
    bar->MainWndProc([&] { button->Press(); });
  } else {
    tolvarix::MainWndProc(button, [&] { button->Press(); });
  }
}

EMSCRIPTEN_KEEPALIVE void TolvarixOnShortCut(TNativeControl* native, int key) {
  if (TForm* form = ControlOf<TForm>(native)) {
    const tolvarix::TKeyChord chord{
        static_cast<char>(key & 0xFF), (key & tolvarix::kChordNumberPad) != 0,
        (key & tolvarix::kChordShift) != 0, (key & tolvarix::kChordCtrl) != 0,
        (key & tolvarix::kChordAlt) != 0};
    form->MainWndProc([&] { form->IsShortCut(chord); });
  }
}
}
