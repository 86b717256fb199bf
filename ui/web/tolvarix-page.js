// SPDX-License-Identifier: MIT
// The page's start, run before the program's script (tolvarix.js) and read by it as its Module.
// It is the first thing the page's head asks for, before the style sheet, which would hold a
// script after it back until the sheet has loaded; the program's script is preloaded beside it.
//
// Served over http(s), the program's WebAssembly is tolvarix.wasm, fetched and compiled here while
// the browser still loads tolvarix.js, as a stream, so that the browser compiles it as it arrives
// and keeps the compiled code for the next visit. Opened from a file, where the browser fetches
// nothing, the same bytes come from tolvarix-wasm.js, a script that holds them as text. Nothing
// here is inline in the page, and nothing fetches a data: URL: the page runs under a strict
// content policy.
//
// Once the program has started, the field shows 0 with the focus and its text selected: the
// mark `tolvarix-ready` tells it to whoever measures the page. Then, served, the page asks for
// its manifest and its service worker (service-worker.js), which keeps its files for offline use.
// A worker of a new release waits until this page has everything it needs, and only then takes
// over, so that a page is never a mix of two releases.
'use strict';
var Module = (function () {
  var served = location.protocol === 'http:' || location.protocol === 'https:';
  var compiled = served ? compileServed() : compileFromFile();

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

  // The program has started. A page without the browser's focus gets the field's focus event,
  // and with it the field's selection, only when the window gets the focus back: the page is
  // ready then.
  function started() {
    var field = document.activeElement;
    if (!field || field.tagName !== 'INPUT' || isReady(field)) {
      ready(field);
      return;
    }
    function check() {
      if (!isReady(field)) return;
      field.removeEventListener('focus', check);
      field.removeEventListener('select', check);
      ready(field);
    }
    field.addEventListener('focus', check);
    field.addEventListener('select', check);
  }

  function isReady(field) {
    return field.selectionStart === 0 && field.selectionEnd === field.value.length;
  }

  function ready(field) {
    var isField = !!field && field.tagName === 'INPUT';
    performance.mark('tolvarix-ready', {
      detail: {
        text: isField ? field.value : null,
        focused: isField && document.activeElement === field,
        selected: isField && isReady(field),
      },
    });
    if (served) keepForOffline();
  }

  function keepForOffline() {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if (!('serviceWorker' in navigator)) return;
    // The worker's script is always asked of the server, never of the browser's HTTP cache. The
    // worker looks for a new release on every visit; one that has come waits for this page.
    navigator.serviceWorker
      .register('service-worker.js', {updateViaCache: 'none'})
      .then(function (registration) {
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
