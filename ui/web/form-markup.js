// SPDX-License-Identifier: MIT
// node form-markup.js PROGRAM.js PROGRAM.wasm
// The form of the page as the program itself shows it, for index.html: runs the program's script
// and WebAssembly, as the page runs them, against a small stand-in for the page's document that
// knows only the few operations the web backend (platform/web/WebDom.js) makes at start, lets main
// read its form description and show its form, and writes the form as it is then, on a desktop,
// as JSON on the standard output:
//   html   the form's element, shown, with its field, bar and buttons, their names, captions,
//          hints and pressed state; the field's text as its value; on the form, its shortcuts
//          (data-tolvarix-shortcuts, key chords as WebDom.h writes them) and the place of the
//          control that has the focus among its elements (data-tolvarix-focus)
//   css    the style properties the backend sets on each element (place, size, font), as rules
//          by the element's id: the page's content policy allows no style in its markup
//   title  the document's title, as the text of HTML
// The same inputs give the same bytes. Anything the stand-in does not know, an error box, a form
// that is not shown or output of the program's own ends the run with the reason and status 1.
'use strict';
const fs = require('fs');
const vm = require('vm');

const [programFile, wasmFile] = process.argv.slice(2);
if (!programFile || !wasmFile) {
  process.stderr.write('usage: node form-markup.js PROGRAM.js PROGRAM.wasm\n');
  process.exit(2);
}

// A desktop's window, large enough for the form's desktop layout (the style sheet's phone layout
// starts below 600 CSS pixels).
const kViewport = {width: 1280, height: 800};

class StandInError extends Error {}

function fail(reason) {
  throw new StandInError(reason);
}

// The properties of an element the backend sets, with the attribute each stands for; a property
// of the backend's own (tolvarix...) is kept as it is and written nowhere.
const reflected = {
  className: 'class',
  id: 'id',
  title: 'title',
  type: 'type',
  autocomplete: 'autocomplete',
  tabIndex: 'tabindex',
  maxLength: 'maxlength',
};
const allowedTags = new Set(['section', 'input', 'div', 'button', 'dialog', 'span', 'p']);

// The element behind each stand-in the program holds.
const targets = new WeakMap();

class StandInElement {
  constructor(document, tag) {
    this.document = document;
    this.tagName = tag.toUpperCase();
    this.attributes = new Map();
    this.children = [];
    this.parent = null;
    this.text = '';
    this.value = '';
    this.properties = new Map();
    this.style = {
      setProperty: (name, value) => this.properties.set(String(name), String(value)),
    };
  }

  setAttribute(name, value) {
    this.attributes.set(String(name).toLowerCase(), String(value));
  }

  removeAttribute(name) {
    this.attributes.delete(String(name).toLowerCase());
  }

  getAttribute(name) {
    const value = this.attributes.get(String(name).toLowerCase());
    return value === undefined ? null : value;
  }

  get hidden() {
    return this.attributes.has('hidden');
  }

  set hidden(value) {
    if (value) this.attributes.set('hidden', '');
    else this.attributes.delete('hidden');
  }

  set spellcheck(value) {
    this.setAttribute('spellcheck', value ? 'true' : 'false');
  }

  get textContent() {
    return this.text + this.children.map((child) => child.textContent).join('');
  }

  set textContent(value) {
    this.children.forEach((child) => (child.parent = null));
    this.children = [];
    this.text = String(value);
  }

  append(...elements) {
    for (const proxy of elements) {
      const element = targets.get(proxy) || proxy;
      if (!(element instanceof StandInElement)) fail('append() of something not an element');
      element.remove();
      element.parent = this;
      this.children.push(element);
    }
  }

  remove() {
    if (!this.parent) return;
    this.parent.children.splice(this.parent.children.indexOf(this), 1);
    this.parent = null;
  }

  addEventListener() {}

  focus() {
    this.document.activeElement = this;
  }

  setSelectionRange() {}

  showModal() {}

  get isConnected() {
    let element = this;
    while (element.parent) element = element.parent;
    return element === this.document.documentElement;
  }
}

// An element that takes no property but those the backend is known to set, so that a new one
// fails here rather than go missing from the markup.
function element(document, tag) {
  if (!allowedTags.has(tag)) fail(`createElement('${tag}'): not an element the form is made of`);
  const target = new StandInElement(document, tag);
  const known = new Set([
    ...Object.keys(reflected),
    'hidden',
    'spellcheck',
    'textContent',
    'value',
    'autofocus',
  ]);
  const proxy = new Proxy(target, {
    set(object, name, value) {
      if (typeof name === 'string' && name.startsWith('tolvarix')) {
        object[name] = value;
      } else if (typeof name === 'string' && Object.hasOwn(reflected, name)) {
        object.setAttribute(reflected[name], value);
      } else if (known.has(name)) {
        object[name] = value;
      } else {
        fail(`the stand-in for the page has no property ${String(name)} of <${tag}>`);
      }
      return true;
    },
    get(object, name) {
      if (typeof name === 'string' && Object.hasOwn(reflected, name)) {
        return object.getAttribute(reflected[name]) || '';
      }
      const value = object[name];
      if (value === undefined && typeof name === 'string' && !name.startsWith('tolvarix')) {
        fail(`the stand-in for the page has no ${name} of <${tag}>`);
      }
      return typeof value === 'function' ? value.bind(object) : value;
    },
  });
  targets.set(proxy, target);
  return proxy;
}

function makeDocument() {
  const document = {
    title: '',
    activeElement: null,
    addEventListener() {},
    hasFocus: () => true,
    createElement: (tag) => element(document, String(tag).toLowerCase()),
    querySelector(selector) {
      if (selector === 'main') return document.main;
      // The page names its icon file (index.html), which the program then keeps.
      if (selector === 'link[rel~="icon"]') return {};
      return fail(`querySelector('${selector}'): not a part of the page the stand-in has`);
    },
  };
  document.documentElement = new StandInElement(document, 'html');
  document.body = new StandInElement(document, 'body');
  document.main = new StandInElement(document, 'main');
  document.documentElement.append(document.body);
  document.body.append(document.main);
  return document;
}

// ---- The markup

function escapeText(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function escapeAttribute(text) {
  return escapeText(text).replace(/"/g, '&quot;');
}

function descendants(root) {
  const all = [];
  (function walk(element) {
    for (const child of element.children) {
      all.push(child);
      walk(child);
    }
  })(root);
  return all;
}

function html(element, extra) {
  const tag = element.tagName.toLowerCase();
  const attributes = new Map(element.attributes);
  if (tag === 'input' && element.value !== '') attributes.set('value', element.value);
  for (const [name, value] of extra.get(element) || []) attributes.set(name, value);
  let text = `<${tag}`;
  for (const [name, value] of attributes) {
    text += value === '' ? ` ${name}` : ` ${name}="${escapeAttribute(value)}"`;
  }
  text += '>';
  if (tag === 'input') return text;
  return (
    text +
    escapeText(element.text) +
    element.children.map((child) => html(child, extra)).join('') +
    `</${tag}>`
  );
}

function css(elements) {
  let text = '';
  for (const element of elements) {
    if (!element.properties.size) continue;
    const id = element.getAttribute('id');
    if (!id || !/^[A-Za-z_][A-Za-z0-9_-]*$/.test(id)) {
      fail(`a <${element.tagName.toLowerCase()}> with a style has no id to be found by`);
    }
    const properties = [...element.properties].map(([name, value]) => `${name}:${value}`);
    text += `#${id}{${properties.join(';')}}\n`;
  }
  return text;
}

// ---- The run

function run() {
  const document = makeDocument();
  const said = [];
  const say = (...parts) => said.push(parts.join(' '));
  const window = {
    innerWidth: kViewport.width,
    innerHeight: kViewport.height,
    addEventListener() {},
  };
  let started = false;
  const context = {
    document,
    window,
    self: undefined,
    console: {log: say, warn: say, error: say, info: say, debug: say},
    TextDecoder,
    TextEncoder,
    Module: {
      instantiateWasm(imports, receiveInstance) {
        const module = new WebAssembly.Module(fs.readFileSync(wasmFile));
        receiveInstance(new WebAssembly.Instance(module, imports));
        return {};
      },
      postRun: [
        () => {
          context.Module._main(0, 0);
          started = true;
        },
      ],
    },
  };
  context.self = context;
  vm.createContext(context);
  vm.runInContext(fs.readFileSync(programFile, 'utf8'), context, {filename: programFile});
  if (said.length) fail(`the program said: ${said.join('; ')}`);
  if (!started) fail('main did not run');
  const boxes = document.body.children.filter((child) => child !== document.main);
  if (boxes.length) fail(`the program showed: ${boxes.map((b) => b.textContent).join('; ')}`);
  const forms = document.main.children.filter((child) => !child.hidden);
  if (forms.length !== 1) fail(`${forms.length} forms shown, not one`);
  const form = forms[0];
  const elements = [form, ...descendants(form)];
  const focus = elements.indexOf(document.activeElement);
  if (focus < 0) fail('no control of the form has the focus');
  const extra = new Map([
    [
      form,
      [
        ['data-tolvarix-shortcuts', [...(form.tolvarixShortCuts || [])].join(' ')],
        ['data-tolvarix-focus', String(focus)],
      ],
    ],
  ]);
  return {html: html(form, extra), css: css(elements), title: escapeText(document.title)};
}

try {
  process.stdout.write(JSON.stringify(run()) + '\n');
} catch (error) {
  const reason = error instanceof StandInError ? error.message : (error && error.stack) || error;
  process.stderr.write(`form-markup.js: the program's form cannot be written: ${reason}\n`);
  process.exit(1);
}
