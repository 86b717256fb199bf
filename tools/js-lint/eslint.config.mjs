// SPDX-License-Identifier: MIT
// The JavaScript lint of scripts/lint: ESLint's recommended rules, with every name a file may use
// without defining it listed here, so that a mistyped or undefined name fails.
import js from '@eslint/js';
import globals from 'globals';

// A configured template's @NAME@ placeholders, read as a number of the same width, so that its
// script is linted as CMake writes it.
const template = {
  preprocess(text) {
    return [text.replace(/@[A-Z_]+@/g, (name) => '0'.padEnd(name.length))];
  },
  postprocess(messages) {
    return messages.flat();
  },
  supportsAutofix: false,
};

export default [
  js.configs.recommended,
  {
    linterOptions: {reportUnusedDisableDirectives: 'error'},
    // A script's top-level names are globals that the page's other scripts read (the module's
    // `Module`), and an error caught only to be ignored needs no use.
    rules: {'no-unused-vars': ['error', {args: 'none', vars: 'local', caughtErrors: 'none'}]},
  },
  {
    // The web backend's side in the page: an Emscripten JavaScript library, whose functions
    // Emscripten copies into the module, where the runtime and the C++ exports are in scope.
    files: ['platform/web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        LibraryManager: 'readonly',
        mergeInto: 'readonly',
        Module: 'readonly',
        TolvarixPage: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        lengthBytesUTF8: 'readonly',
        HEAPU8: 'readonly',
        HEAP32: 'readonly',
        _TolvarixOnShortCut: 'readonly',
        _TolvarixOnKeyPress: 'readonly',
        _TolvarixOnEnter: 'readonly',
        _TolvarixOnExit: 'readonly',
        _TolvarixOnClick: 'readonly',
      },
    },
  },
  {
    files: ['ui/web/**/*.js', 'ui/web/**/*.js.in'],
    languageOptions: {sourceType: 'script', globals: {...globals.browser}},
  },
  {
    // The page's build tool that runs the program under node (cmake/MakeWebPage.cmake).
    files: ['ui/web/form-markup.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node}},
  },
  {
    files: ['ui/web/service-worker.js.in'],
    languageOptions: {globals: {...globals.serviceworker}},
  },
  {files: ['**/*.js.in'], processor: template},
  {
    // The page's tests that drive a browser from node.
    files: ['tests/**/*.js', 'tests/**/*.mjs', 'tests/**/*.cjs'],
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
  {
    // The plain page the page's start-up benchmark measures against.
    files: ['bench/page/**/*.js'],
    languageOptions: {sourceType: 'script', globals: {...globals.browser}},
  },
  {files: ['tools/**/*.mjs'], languageOptions: {globals: {...globals.node}}},
];
