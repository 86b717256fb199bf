// SPDX-License-Identifier: MIT
// The page's start, which loads the program's script (tolvarix.js) and is read by it as its
// Module. It is deferred: the browser reads the whole document while it fetches this script and
// the style sheet, and runs it once the document is read and the sheet has come (a style sheet
// holds every script after it back until it has loaded), so that when it runs, the form can be
// shown as it is. A script that held the parser would be worse: the page's policy is a <meta>
// element, and with one Chromium looks no further ahead while a script holds the parser.
//
// The page is usable before the program runs. index.html holds the program's form as the program
// shows it at start (written by the program itself when the page was built, form-markup.js); as
// soon as this script runs, the field of that form takes the focus with its text selected, and the
// mark `tolvarix-ready` says so, with whether the style sheet is there (it always is by then).
// Until the program has started, typing edits that field as it would edit the program's (whose
// key-press handler changes only Enter), and what needs the
// program is held here, in order: Enter, the form's shortcuts and clicks on its buttons, each with
// the field as it was then, and once one is held, the typing after it too. When the program shows
// its form (TolvarixDomShow, platform/web/WebDom.js), that form takes the markup's place in the
// same task, its field gets the text and selection the person left, and what was held goes to it
// as the same events, to the program's own handlers. The mark `tolvarix-started` says when the
// program has taken over. The page's style sheet shows the markup's form only once this script
// has marked the page (html.tolvarix-scripted): without scripts, the noscript text alone shows.
//
// Served over http(s), the program's WebAssembly is tolvarix.wasm, fetched and compiled here as a
// stream, so that the browser compiles it as it arrives and keeps the compiled code for the next
// visit. Opened from a file, where the browser fetches nothing, the same bytes come from
// tolvarix-wasm.js, a script that holds them as text. Nothing here is inline in the page, and
// nothing fetches a data: URL: the page runs under a strict content policy.
//
// Once the program has started, the page asks for its manifest and, served, its service worker
// (service-worker.js), which keeps its files for offline use. A worker of a new release waits
// until this page has everything it needs, and only then takes over, so that a page is never a mix
// of two releases.
'use strict';
var Module = (function () {
  var served = location.protocol === 'http:' || location.protocol === 'https:';
  document.documentElement.classList.add('tolvarix-scripted');

  function compileServed() {
    var response = fetch('tolvarix.wasm');
    if (WebAssembly.compileStreaming) {
      // A server that sends the module without its MIME type, application/wasm, gets it compiled
      // from its bytes.
      return WebAssembly.compileStreaming(response).catch(function () {
        return fetch('tolvarix.wasm').then(compileResponse);
      });
    }
    return response.then(compileResponse);
  }

  function compileResponse(response) {
    if (!response.ok) throw new Error('tolvarix.wasm: ' + response.status);
    return response.arrayBuffer().then(function (bytes) {
      return WebAssembly.compile(bytes);
    });
  }

  function compileFromFile() {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = 'tolvarix-wasm.js';
      script.onload = function () {
        var text = atob(self.tolvarixWasm);
        delete self.tolvarixWasm;
        var bytes = new Uint8Array(text.length);
        for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        resolve(WebAssembly.compile(bytes));
      };
      script.onerror = function () {
        reject(new Error('tolvarix-wasm.js did not load'));
      };
      document.head.append(script);
    });
  }

  // ---- The form of the page's markup, until the program takes it over

  // The markup's form, its elements in the document's order (the form first), the field that has
  // the focus, and the form's shortcuts as key chords.
  var markup = null;
  var parts = [];
  var focusAt = -1;
  var field = null;
  var shortCuts = new Set();
  // What needs the program, in order, and the field as it was when the first of it came.
  var held = [];
  var before = null;
  var kChordCtrl = 0x400;

  // The key with its modifiers as one number, as WebDom.js's keyOf writes it (WebDom.h).
  function chordOf(event) {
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
    if (event.ctrlKey) key |= kChordCtrl;
    if (event.altKey) key |= 0x800;
    return key;
  }

  function fieldState() {
    return {
      text: field.value,
      start: field.selectionStart,
      end: field.selectionEnd,
      direction: field.selectionDirection,
    };
  }

  function hold(item, event) {
    if (!before) before = fieldState();
    held.push(item);
    event.preventDefault();
    event.stopImmediatePropagation();
  }

  // The keys that need the program: Enter in the field and the form's shortcuts; once something
  // is held, also Esc (which closes a box the program may open) and Ctrl+A (whose selection is of
  // the program's text by then).
  function onKeyDown(event) {
    if (!markup || event.isComposing) return;
    var chord = chordOf(event);
    var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    var inField = event.target === field;
    if (
      shortCuts.has(chord) ||
      (inField && plain && event.key === 'Enter') ||
      (held.length && plain && event.key === 'Escape') ||
      (held.length && inField && chord === (0x41 | kChordCtrl))
    ) {
      hold(
        {
          kind: 'key',
          init: {
            key: event.key,
            code: event.code,
            location: event.location,
            ctrlKey: event.ctrlKey,
            shiftKey: event.shiftKey,
            altKey: event.altKey,
            metaKey: event.metaKey,
          },
        },
        event
      );
    }
  }

  // Typing after something held edits what the program leaves: held too, as the edit it is.
  function onBeforeInput(event) {
    if (!held.length || event.target !== field || event.isComposing) return;
    if (!/^(insert|delete)/.test(event.inputType)) return;
    var data = event.data;
    if (data === null && event.dataTransfer) data = event.dataTransfer.getData('text/plain');
    hold({kind: 'input', inputType: event.inputType, data: data}, event);
  }

  function onClick(event) {
    var button = event.target.closest && event.target.closest('button');
    if (markup && button && markup.contains(button)) {
      hold({kind: 'click', at: parts.indexOf(button)}, event);
    }
  }

  // A press anywhere but in the field keeps the focus where it is, as on the program's page.
  function onMouseDown(event) {
    if (event.target.tagName !== 'INPUT') event.preventDefault();
  }

  var listeners = [
    [window, 'keydown', onKeyDown],
    [window, 'beforeinput', onBeforeInput],
    [window, 'click', onClick],
    [window, 'mousedown', onMouseDown],
  ];
  listeners.forEach(function (listener) {
    listener[0].addEventListener(listener[1], listener[2], true);
  });

  function showMarkup() {
    markup = document.querySelector('main > .tolvarix-form');
    if (!markup) return;
    parts = [markup].concat(Array.prototype.slice.call(markup.querySelectorAll('*')));
    focusAt = Number(markup.getAttribute('data-tolvarix-focus'));
    field = parts[focusAt];
    if (!field || field.tagName !== 'INPUT') {
      markup = null;
      return;
    }
    (markup.getAttribute('data-tolvarix-shortcuts') || '').split(' ').forEach(function (chord) {
      if (chord) shortCuts.add(Number(chord));
    });
    field.focus();
    field.setSelectionRange(0, field.value.length, 'forward');
    whenSelected(field, 'tolvarix-ready');
  }

  // The document is read by now. Only once the form is ready does the page ask for the program,
  // its script and its WebAssembly: before, they would only compete with what the form needs.
  showMarkup();
  var compiled = served ? compileServed() : compileFromFile();
  var program = document.createElement('script');
  program.src = 'tolvarix.js?' + document.documentElement.getAttribute('data-release');
  document.head.append(program);

  // The default action of a held key once its event has gone to the program unprevented: what the
  // browser does for a real key, where the program leaves it to the browser.
  function keyDefault(target, init) {
    var box = document.querySelector('dialog[open]');
    if (init.key === 'Escape' && box) {
      var cancel = new Event('cancel', {cancelable: true});
      box.dispatchEvent(cancel);
      if (!cancel.defaultPrevented && box.open) box.close();
    } else if ((init.key === 'Enter' || init.key === ' ') && target.tagName === 'BUTTON') {
      target.click();
    } else if (target.tagName === 'INPUT' && init.ctrlKey && init.code === 'KeyA') {
      target.setSelectionRange(0, target.value.length);
    }
  }

  // The edit of a held input, at the field's selection, where the program leaves it to the
  // browser.
  function edit(target, type, data) {
    var text = target.value;
    var start = target.selectionStart;
    var end = target.selectionEnd;
    if (type.indexOf('insert') === 0) {
      var insert = data || '';
      if (target.maxLength >= 0) {
        insert = insert.slice(0, Math.max(0, target.maxLength - (text.length - (end - start))));
      }
      target.setRangeText(insert, start, end, 'end');
      return;
    }
    if (start === end) {
      var head = text.slice(0, start);
      var tail = text.slice(end);
      if (/Backward$/.test(type)) {
        if (/Line/.test(type)) start = 0;
        else if (/Word/.test(type)) start -= /\S*\s*$/.exec(head)[0].length;
        else start -= /[\uDC00-\uDFFF]$/.test(head) && start > 1 ? 2 : start > 0 ? 1 : 0;
      } else if (/Forward$/.test(type)) {
        if (/Line/.test(type)) end = text.length;
        else if (/Word/.test(type)) end += /^\s*\S*/.exec(tail)[0].length;
        else end += /^[\uD800-\uDBFF]/.test(tail) && tail.length > 1 ? 2 : tail.length ? 1 : 0;
      }
    }
    target.setRangeText('', start, end, 'end');
  }

  function replay(item, elements) {
    var box = document.querySelector('dialog[open]');
    var target = document.activeElement || document.body;
    if (item.kind === 'key') {
      var key = new KeyboardEvent(
        'keydown',
        Object.assign({bubbles: true, cancelable: true, composed: true}, item.init)
      );
      target.dispatchEvent(key);
      if (!key.defaultPrevented) keyDefault(target, item.init);
    } else if (item.kind === 'click') {
      // Behind a box a click lands on nothing.
      var button = elements[item.at];
      if (!box && button && button.tagName === 'BUTTON') button.click();
    } else if (target.tagName === 'INPUT') {
      var input = new InputEvent('beforeinput', {
        inputType: item.inputType,
        data: item.data,
        bubbles: true,
        cancelable: true,
        composed: true,
      });
      target.dispatchEvent(input);
      if (!input.defaultPrevented) edit(target, item.inputType, item.data);
    }
  }

  // Called by the program as it shows its first form (TolvarixDomShow): `take` as the form is
  // shown, before its field takes the focus; `give` right after that focus.
  var handOver = {
    take: function (form) {
      listeners.forEach(function (listener) {
        listener[0].removeEventListener(listener[1], listener[2], true);
      });
      if (!markup) return;
      var state = before || fieldState();
      handOver.state = state;
      handOver.changed =
        state.text !== field.defaultValue || state.start !== 0 || state.end !== state.text.length;
      markup.remove();
      markup = null;
    },
    give: function (form) {
      if (!handOver.state) return;
      var elements = [form].concat(Array.prototype.slice.call(form.querySelectorAll('*')));
      var target = elements[focusAt];
      // The selection goes over even when nothing changed: the program selects its field's text
      // as the field gets the focus event, which a page without the browser's focus gets only
      // once it has the focus back, and until then the field would show a caret.
      if (target && target.tagName === 'INPUT') {
        var state = handOver.state;
        if (handOver.changed) target.value = state.text;
        target.setSelectionRange(state.start, state.end, state.direction);
      }
      held.splice(0).forEach(function (item) {
        replay(item, elements);
      });
    },
  };

  // The field shows its text selected with the focus: `name` marks it. A page without the
  // browser's focus gets the field's focus event, and with it the selection the program makes,
  // only when the window gets the focus back: the mark waits for it then.
  function whenSelected(field, name, then) {
    if (!field || field.tagName !== 'INPUT' || isSelected(field)) {
      mark(name, field, then);
      return;
    }
    function check() {
      if (!isSelected(field)) return;
      field.removeEventListener('focus', check);
      field.removeEventListener('select', check);
      mark(name, field, then);
    }
    field.addEventListener('focus', check);
    field.addEventListener('select', check);
  }

  function isSelected(field) {
    return field.selectionStart === 0 && field.selectionEnd === field.value.length;
  }

  // Whether the page's style sheet has loaded, so that the form shows as it is meant to.
  function isStyled() {
    var link = document.querySelector('link[rel="stylesheet"]');
    return !!link && !!link.sheet;
  }

  function mark(name, field, then) {
    var isField = !!field && field.tagName === 'INPUT';
    performance.mark(name, {
      detail: {
        text: isField ? field.value : null,
        focused: isField && document.activeElement === field,
        selected: isField && isSelected(field),
        styled: isStyled(),
      },
    });
    if (then) then();
  }

  // The program has started and shown its form: a page without the markup is ready only now.
  function started() {
    var field = document.activeElement;
    function done() {
      if (served) keepForOffline();
    }
    if (performance.getEntriesByName('tolvarix-ready').length) {
      mark('tolvarix-started', field, done);
      return;
    }
    whenSelected(field, 'tolvarix-ready', function () {
      mark('tolvarix-started', field, done);
    });
  }

  function keepForOffline() {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if (!('serviceWorker' in navigator)) return;
    // The worker's script is always asked of the server, never of the browser's HTTP cache. The
    // worker is asked to look for a new release on every visit, now that the page has what it
    // needs to start; one that has come waits for this page.
    navigator.serviceWorker
      .register('service-worker.js', {updateViaCache: 'none'})
      .then(function (registration) {
        if (registration.active) registration.active.postMessage('look-for-release');
        function takeOver(worker) {
          if (worker && worker.state === 'installed') worker.postMessage('take-over');
        }
        function watch(worker) {
          if (worker)
            worker.addEventListener('statechange', function () {
              takeOver(worker);
            });
        }
        takeOver(registration.waiting);
        watch(registration.installing);
        registration.addEventListener('updatefound', function () {
          watch(registration.installing);
        });
      })
      .catch(function () {});
  }

  return {
    tolvarixHandOver: handOver,
    instantiateWasm: function (imports, receiveInstance) {
      compiled
        .then(function (module) {
          return WebAssembly.instantiate(module, imports);
        })
        .then(function (instance) {
          receiveInstance(instance);
        })
        .catch(function (error) {
          console.error('Tolvarix did not start: ' + error);
        });
      return {};
    },
    postRun: [
      function () {
        Module._main(0, 0);
        started();
      },
    ],
  };
})();
