// SPDX-License-Identifier: MIT
// The floor's start: the field shows 0, with the focus and its text selected, and the mark says so,
// with whether the style sheet is there (a deferred script waits for it).
'use strict';
var field = document.querySelector('input');
field.value = '0';
field.focus();
field.select();
performance.mark('tolvarix-ready', {
  detail: {
    text: field.value,
    focused: document.activeElement === field,
    selected: field.selectionStart === 0 && field.selectionEnd === field.value.length,
    styled: !!document.querySelector('link[rel="stylesheet"]').sheet,
  },
});
