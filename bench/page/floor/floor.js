// SPDX-License-Identifier: MIT
// The floor's start: the field shows 0, with the focus and its text selected, and the mark says so.
'use strict';
var field = document.querySelector('input');
field.value = '0';
field.focus();
field.select();
performance.mark('tolvarix-ready', {detail: {text: field.value, focused: true, selected: true}});
