// SPDX-License-Identifier: MIT
// The page's side of the web backend: the DOM elements of the controls, the events they send
// back into C++ (WebControls.cpp), the form's shortcuts and the error box. Linked into the
// module as an Emscripten JavaScript library; WebDom.h declares every function for C++.
//
// Nothing here waits. An event comes from the browser's loop, goes into C++, where the control's
// MainWndProc handles it, and returns. The error box is a modal <dialog>: it is opened and the
// call returns at once; while it is up the page behind it takes no input, and closing it gives
// the focus back to the element that had it.
mergeInto(LibraryManager.library, {
  $TolvarixPage__postset: 'TolvarixPage.start();',
  $TolvarixPage: {
    // Handle -> element; 0 is no element.
    elements: [null],
    // The forms, whose shortcuts the page's keys go to.
    forms: [],
    // The error boxes waiting for the one that is open, and the open one.
    boxes: [],
    openBox: null,
    // Where the focus goes back when the last box is closed, and the selection it had there,
    // which the browser does not always keep.
    returnTo: null,
    returnSelection: null,
    // A mouse button went down on the page and the focus it gives has not come yet.
    mouseDown: false,
    // The focus comes back with the page: after a box, or after another window had it.
    returning: false,

    start: function () {
      // A press anywhere but in a field or a box keeps the focus where it is: the buttons never
      // take it, and the field holds it whenever the page is active.
      document.addEventListener(
        'mousedown',
        function (event) {
          TolvarixPage.mouseDown = true;
          var target = event.target;
          if (target.tagName !== 'INPUT' && !(target.closest && target.closest('dialog'))) {
            event.preventDefault();
          }
        },
        true
      );
      document.addEventListener(
        'mouseup',
        function () {
          TolvarixPage.mouseDown = false;
        },
        true
      );
      window.addEventListener('blur', function () {
        TolvarixPage.returning = true;
      });
      document.addEventListener('keydown', TolvarixPage.shortCut, true);
    },

    add: function (element, native) {
      element.tolvarixNative = native;
      TolvarixPage.elements.push(element);
      return TolvarixPage.elements.length - 1;
    },

    // The native record an element reports to, or 0 once its control is gone.
    nativeOf: function (element) {
      return element.tolvarixNative || 0;
    },

    // The key with its modifiers as a key chord in one number (WebDom.h): the character of the
    // key ('0' to '9', 'A' to 'Z') in the low byte, 0x100 for a digit of the number pad, and the
    // modifiers above it.
    keyOf: function (event) {
      var code = event.code || '';
      var key = 0;
      if (/^Digit[0-9]$/.test(code)) {
        key = 0x30 + Number(code.charAt(5));
      } else if (/^Numpad[0-9]$/.test(code)) {
        key = (0x30 + Number(code.charAt(6))) | 0x100;
      } else if (/^Key[A-Z]$/.test(code)) {
        key = code.charCodeAt(3);
      } else {
        return 0;
      }
      if (event.shiftKey) key |= 0x200;
      if (event.ctrlKey) key |= 0x400;
      if (event.altKey) key |= 0x800;
      return key;
    },

    // A key of a visible form's shortcuts goes to the form and to nothing else, the browser
    // included, unless an error box is up.
    shortCut: function (event) {
      if (TolvarixPage.openBox || event.isComposing) return;
      var key = TolvarixPage.keyOf(event);
      if (!key) return;
      for (var i = 0; i < TolvarixPage.forms.length; ++i) {
        var form = TolvarixPage.forms[i];
        if (!form.hidden && form.tolvarixShortCuts.has(key)) {
          event.preventDefault();
          event.stopPropagation();
          var native = TolvarixPage.nativeOf(form);
          if (native) _TolvarixOnShortCut(native, key);
          return;
        }
      }
    },

    // A typed character: through the field's key-press handler, which may change it or keep it
    // from the field. Returns whether the field may insert it as typed.
    keyPress: function (field, code) {
      var native = TolvarixPage.nativeOf(field);
      return native ? _TolvarixOnKeyPress(native, code) : code;
    },

    listenToField: function (field) {
      field.addEventListener('keydown', function (event) {
        // Enter is character 13 for the handler. The field takes no line break, and the key goes
        // no further: its press would otherwise reach the OK button of a box the handler opened.
        if (
          event.key !== 'Enter' ||
          event.isComposing ||
          event.ctrlKey ||
          event.altKey ||
          event.metaKey
        ) {
          return;
        }
        event.preventDefault();
        TolvarixPage.keyPress(field, 13);
      });
      field.addEventListener('beforeinput', function (event) {
        if (event.inputType !== 'insertText' || !event.data || event.isComposing) return;
        var text = '';
        var changed = false;
        for (var character of event.data) {
          var point = character.codePointAt(0);
          // One byte for the handler: a Latin-1 character as itself, any other as '?'.
          var typed = point < 0x100 ? point : 0x3f;
          var key = TolvarixPage.keyPress(field, typed);
          if (key === typed) {
            text += character;
          } else {
            changed = true;
            if (key > 0) text += String.fromCharCode(key);
          }
        }
        if (!changed) return;
        event.preventDefault();
        field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
      });
      field.addEventListener('focus', function () {
        var selection = TolvarixPage.returnSelection;
        TolvarixPage.returnSelection = null;
        if (selection && selection[0] === field) {
          field.setSelectionRange(selection[1], selection[2], selection[3]);
        }
        var native = TolvarixPage.nativeOf(field);
        var byClick = TolvarixPage.mouseDown;
        var withActivation = TolvarixPage.returning;
        TolvarixPage.mouseDown = false;
        TolvarixPage.returning = false;
        if (native) _TolvarixOnEnter(native, byClick ? 1 : 0, withActivation ? 1 : 0);
      });
      field.addEventListener('blur', function () {
        // Only a move to another element of the page leaves the field; a box or another window
        // taking the focus does not.
        var native = TolvarixPage.nativeOf(field);
        if (native && !TolvarixPage.openBox && !TolvarixPage.returning && document.hasFocus()) {
          _TolvarixOnExit(native);
        }
      });
    },

    // The box is gone the moment it closes, not a task later when the browser's close event
    // comes: the dialog gives the focus back at once, and a key typed in between goes to the page
    // as it would after the box, its shortcut to the form and a fault it raises to a box of its
    // own, shown at once.
    closeBox: function (box) {
      if (box !== TolvarixPage.openBox) return;
      box.close(); // a no-op once the browser has closed it
      box.remove();
      TolvarixPage.openBox = null;
      if (TolvarixPage.boxes.length) {
        TolvarixPage.showBox();
        return;
      }
      var element = TolvarixPage.returnTo;
      TolvarixPage.returnTo = null;
      TolvarixPage.returning = true;
      if (element && element.isConnected && element.focus) {
        element.focus({preventScroll: true});
      }
      TolvarixPage.returning = false;
    },

    showBox: function () {
      var next = TolvarixPage.boxes.shift();
      if (!next) return;
      var caption = next[0];
      var text = next[1];
      if (!TolvarixPage.openBox) {
        var focused = document.activeElement;
        TolvarixPage.returnTo = focused;
        TolvarixPage.returnSelection =
          focused && focused.tagName === 'INPUT'
            ? [focused, focused.selectionStart, focused.selectionEnd, focused.selectionDirection]
            : null;
      }
      var id = 'tolvarix-box-' + TolvarixPage.elements.length + '-' + TolvarixPage.boxes.length;
      var box = document.createElement('dialog');
      box.className = 'tolvarix-box';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-labelledby', id + '-caption');
      box.setAttribute('aria-describedby', id + '-text');
      var title = document.createElement('div');
      title.className = 'tolvarix-box-caption';
      title.id = id + '-caption';
      title.textContent = caption;
      var body = document.createElement('div');
      body.className = 'tolvarix-box-body';
      // The stop icon: a red disc with a white cross.
      var icon = document.createElement('span');
      icon.className = 'tolvarix-box-icon';
      icon.setAttribute('aria-hidden', 'true');
      var message = document.createElement('p');
      message.className = 'tolvarix-box-text';
      message.id = id + '-text';
      message.textContent = text;
      body.append(icon, message);
      var buttons = document.createElement('div');
      buttons.className = 'tolvarix-box-buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      ok.autofocus = true;
      ok.addEventListener('click', function () {
        TolvarixPage.closeBox(box);
      });
      buttons.append(ok);
      box.append(title, body, buttons);
      // Esc closes the box as OK does. Any other way the browser may close it ends up in the same
      // place, through the close event.
      box.addEventListener('cancel', function () {
        TolvarixPage.closeBox(box);
      });
      box.addEventListener('close', function () {
        TolvarixPage.closeBox(box);
      });
      document.body.append(box);
      TolvarixPage.returning = true;
      TolvarixPage.openBox = box;
      box.showModal();
      TolvarixPage.place(box);
      ok.focus();
    },

    // The open box goes below the form, or above it where there is no room below, so that the
    // text that failed stays in sight; where there is room for neither it stays where the
    // browser puts it, in the middle.
    place: function (box) {
      var form = TolvarixPage.forms.find(function (f) {
        return !f.hidden;
      });
      if (!form) return;
      var area = form.getBoundingClientRect();
      var height = box.getBoundingClientRect().height;
      var gap = 12;
      var top = area.bottom + gap;
      if (top + height > window.innerHeight) top = area.top - gap - height;
      if (top < 0) return;
      box.style.setProperty('margin-top', top + 'px');
      box.style.setProperty('margin-bottom', 'auto');
    },
  },

  TolvarixDomCreate__deps: ['$TolvarixPage'],
  TolvarixDomCreate: function (kind, native) {
    var element;
    if (kind === 0) {
      element = document.createElement('section');
      element.className = 'tolvarix-form';
      element.hidden = true;
      element.tolvarixShortCuts = new Set();
      TolvarixPage.forms.push(element);
      (document.querySelector('main') || document.body).append(element);
    } else if (kind === 1) {
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'tolvarix-edit';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.setAttribute('autocapitalize', 'off');
      element.setAttribute('autocorrect', 'off');
      element.setAttribute('enterkeyhint', 'enter');
      TolvarixPage.listenToField(element);
    } else if (kind === 2) {
      element = document.createElement('div');
      element.className = 'tolvarix-bar';
    } else {
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'tolvarix-button';
      // The buttons take no focus: the field keeps it, and Tab goes past them.
      element.tabIndex = -1;
      element.addEventListener('click', function () {
        var native = TolvarixPage.nativeOf(element);
        if (native) _TolvarixOnClick(native);
      });
    }
    return TolvarixPage.add(element, native);
  },

  TolvarixDomFree__deps: ['$TolvarixPage'],
  TolvarixDomFree: function (handle) {
    var element = TolvarixPage.elements[handle];
    if (!element) return;
    element.tolvarixNative = 0;
    element.remove();
    TolvarixPage.elements[handle] = null;
    var form = TolvarixPage.forms.indexOf(element);
    if (form >= 0) TolvarixPage.forms.splice(form, 1);
  },

  TolvarixDomSetParent__deps: ['$TolvarixPage'],
  TolvarixDomSetParent: function (handle, parent) {
    var element = TolvarixPage.elements[handle];
    if (element) (parent ? TolvarixPage.elements[parent] : document.body).append(element);
  },

  TolvarixDomSetName__deps: ['$TolvarixPage'],
  TolvarixDomSetName: function (handle, name, length) {
    TolvarixPage.elements[handle].id = UTF8ToString(name, length);
  },

  // The design's place and size, in CSS pixels at 96 pixels per inch: the page's style sheet
  // puts the element there on a desktop and lays the form out afresh on a phone.
  TolvarixDomSetBounds__deps: ['$TolvarixPage'],
  TolvarixDomSetBounds: function (handle, left, top, width, height) {
    var style = TolvarixPage.elements[handle].style;
    style.setProperty('--left', left + 'px');
    style.setProperty('--top', top + 'px');
    style.setProperty('--width', width + 'px');
    style.setProperty('--height', height + 'px');
  },

  TolvarixDomSetFont__deps: ['$TolvarixPage'],
  TolvarixDomSetFont: function (handle, family, length, pixels, bold, italic, underline, strike) {
    var style = TolvarixPage.elements[handle].style;
    style.setProperty('--font-family', JSON.stringify(UTF8ToString(family, length)));
    style.setProperty('--font-size', pixels + 'px');
    style.setProperty('--font-weight', bold ? 'bold' : 'normal');
    style.setProperty('--font-style', italic ? 'italic' : 'normal');
    var lines = (underline ? ' underline' : '') + (strike ? ' line-through' : '');
    style.setProperty('--text-decoration', lines || 'none');
  },

  TolvarixDomSetHint__deps: ['$TolvarixPage'],
  TolvarixDomSetHint: function (handle, tooltip, tooltipLength, name, nameLength) {
    var element = TolvarixPage.elements[handle];
    var tip = UTF8ToString(tooltip, tooltipLength);
    var label = UTF8ToString(name, nameLength);
    // A form without a name of its own is named by its caption, as a window is by its title.
    element.tolvarixName = label;
    if (!label && element.tagName === 'SECTION') label = element.tolvarixCaption || '';
    if (tip) element.title = tip;
    else element.removeAttribute('title');
    if (label) element.setAttribute('aria-label', label);
    else element.removeAttribute('aria-label');
    // "Millimetres (Ctrl+2)": the key in parentheses at the end of the tooltip is the control's
    // shortcut.
    var shortCut = / \((Ctrl\+[^()]+)\)$/.exec(tip);
    var key = shortCut ? shortCut[1].replace(/^Ctrl\+/, 'Control+') : '';
    if (label && key) element.setAttribute('aria-keyshortcuts', key);
    else element.removeAttribute('aria-keyshortcuts');
  },

  TolvarixDomTextLength__deps: ['$TolvarixPage'],
  TolvarixDomTextLength: function (handle) {
    var element = TolvarixPage.elements[handle];
    return lengthBytesUTF8(element.tagName === 'INPUT' ? element.value : element.textContent);
  },

  TolvarixDomText__deps: ['$TolvarixPage'],
  TolvarixDomText: function (handle, buffer, size) {
    var element = TolvarixPage.elements[handle];
    var text = element.tagName === 'INPUT' ? element.value : element.textContent;
    // stringToUTF8 ends the text with a zero, for which the buffer has no room.
    var bytes = new TextEncoder().encode(text);
    HEAPU8.set(bytes.subarray(0, size), buffer);
  },

  TolvarixDomSetText__deps: ['$TolvarixPage'],
  TolvarixDomSetText: function (handle, text, length) {
    var element = TolvarixPage.elements[handle];
    var value = UTF8ToString(text, length);
    if (element.tagName === 'INPUT') {
      element.value = value;
    } else if (element.tagName === 'SECTION') {
      element.tolvarixCaption = value;
      if (!element.tolvarixName) element.setAttribute('aria-label', value);
      document.title = value;
    } else {
      element.textContent = value;
    }
  },

  TolvarixDomSelectAll__deps: ['$TolvarixPage'],
  TolvarixDomSelectAll: function (handle) {
    var field = TolvarixPage.elements[handle];
    field.setSelectionRange(0, field.value.length, 'forward');
  },

  TolvarixDomSetMaxLength__deps: ['$TolvarixPage'],
  TolvarixDomSetMaxLength: function (handle, maxLength) {
    var field = TolvarixPage.elements[handle];
    if (maxLength > 0) field.maxLength = maxLength;
    else field.removeAttribute('maxlength');
  },

  TolvarixDomSetCheck__deps: ['$TolvarixPage'],
  TolvarixDomSetCheck: function (handle, check, down) {
    var button = TolvarixPage.elements[handle];
    if (check) {
      button.setAttribute('aria-pressed', down ? 'true' : 'false');
    } else {
      button.removeAttribute('aria-pressed');
    }
  },

  // `count` pairs of ints at `pairs`: a button's handle and whether it is down.
  TolvarixDomShowPressed__deps: ['$TolvarixPage'],
  TolvarixDomShowPressed: function (pairs, count) {
    for (var i = 0; i < count; ++i) {
      var handle = HEAP32[(pairs >> 2) + 2 * i];
      var down = HEAP32[(pairs >> 2) + 2 * i + 1];
      TolvarixPage.elements[handle].setAttribute('aria-pressed', down ? 'true' : 'false');
    }
  },

  TolvarixDomSetClientSize__deps: ['$TolvarixPage'],
  TolvarixDomSetClientSize: function (handle, width, height) {
    var style = TolvarixPage.elements[handle].style;
    style.setProperty('--client-width', width + 'px');
    style.setProperty('--client-height', height + 'px');
  },

  TolvarixDomSetActiveControl__deps: ['$TolvarixPage'],
  TolvarixDomSetActiveControl: function (form, control) {
    TolvarixPage.elements[form].tolvarixActive = control ? TolvarixPage.elements[control] : null;
  },

  // The icon resource is an SVG picture. A page that names its icon file keeps it.
  TolvarixDomSetIcon: function (picture, length) {
    if (document.querySelector('link[rel~="icon"]')) return;
    var link = document.createElement('link');
    link.rel = 'icon';
    link.href = 'data:image/svg+xml,' + encodeURIComponent(UTF8ToString(picture, length));
    document.head.append(link);
  },

  TolvarixDomAddShortCut__deps: ['$TolvarixPage'],
  TolvarixDomAddShortCut: function (form, key) {
    TolvarixPage.elements[form].tolvarixShortCuts.add(key);
  },

  // Shows the form and gives the focus to its active control, as a window's activation does.
  // The first form shown takes the place of the form the page's markup shows until then, in the
  // same task: the page's start (ui/web/tolvarix-page.js) gives its field the text and selection
  // the person left there, after the focus, and then what it held for the program, as the same
  // events, to the handlers above.
  TolvarixDomShow__deps: ['$TolvarixPage'],
  TolvarixDomShow: function (handle) {
    var form = TolvarixPage.elements[handle];
    var handOver = typeof Module !== 'undefined' && Module.tolvarixHandOver;
    if (handOver) {
      Module.tolvarixHandOver = null;
      handOver.take(form);
    }
    form.hidden = false;
    if (form.tolvarixActive && !TolvarixPage.openBox) form.tolvarixActive.focus();
    if (handOver) handOver.give(form);
  },

  TolvarixDomHide__deps: ['$TolvarixPage'],
  TolvarixDomHide: function (handle) {
    TolvarixPage.elements[handle].hidden = true;
  },

  TolvarixDomVisible__deps: ['$TolvarixPage'],
  TolvarixDomVisible: function (handle) {
    return TolvarixPage.elements[handle].hidden ? 0 : 1;
  },

  // The window's inner size, which the browser knows without laying the page out: the program
  // asks for it before its form is first shown, and a layout then would be one more of the whole
  // page before the first frame.
  TolvarixDomViewportWidth: function () {
    return window.innerWidth;
  },

  TolvarixDomViewportHeight: function () {
    return window.innerHeight;
  },

  TolvarixDomMessageBox__deps: ['$TolvarixPage'],
  TolvarixDomMessageBox: function (text, textLength, caption, captionLength) {
    TolvarixPage.boxes.push([UTF8ToString(caption, captionLength), UTF8ToString(text, textLength)]);
    if (!TolvarixPage.openBox) TolvarixPage.showBox();
  },
});
