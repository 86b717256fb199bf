// SPDX-License-Identifier: MIT
// Firefox over WebDriver BiDi, through puppeteer-core, for engines.py: one JSON request a line
// on stdin, one JSON answer a line on stdout ({"id", "value"} or {"id", "error"}). Elements
// cross as {"element": n}, kept here until the browser quits. Console errors and uncaught
// exceptions of the page are kept until engines.py asks for them.
'use strict';
const readline = require('readline');
const puppeteer = require('puppeteer-core');

let browser = null;
let page = null;
const elements = [];
let errors = [];
const initScripts = [];

let nextElement = 0;
const byNumber = new Map();

function toWire(handle) {
  elements.push(handle);
  byNumber.set(nextElement, handle);
  return {element: nextElement++};
}

function fromWire(value) {
  if (value && typeof value === 'object' && typeof value.element === 'number') {
    const handle = byNumber.get(value.element);
    if (!handle) throw new Error('an element of a page left behind');
    return handle;
  }
  return value;
}

function watch(target) {
  target.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  target.on('pageerror', (error) => errors.push(String((error && error.message) || error)));
}

// Every wait of a page, scaled as engines.py scales its own.
let timeout = 60000;

async function openTab() {
  const tab = await browser.newPage();
  tab.setDefaultTimeout(timeout);
  watch(tab);
  for (const source of initScripts) await tab.evaluateOnNewDocument(source);
  await tab.bringToFront();
  return tab;
}

// A script's answer: an element, a list of elements, or a JSON value.
async function answer(handle) {
  const kind = await handle.evaluate((v) =>
    v instanceof Element
      ? 'element'
      : Array.isArray(v) && v.length > 0 && v.every((e) => e instanceof Element)
        ? 'elements'
        : 'value'
  );
  if (kind === 'element') return toWire(handle);
  if (kind === 'elements') {
    const properties = await handle.getProperties();
    const list = [];
    for (let i = 0; properties.has(String(i)); ++i) list.push(toWire(properties.get(String(i))));
    return list;
  }
  const value = await handle.jsonValue();
  await handle.dispose();
  return value === undefined ? null : value;
}

const operations = {
  async launch(request) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: request.executable,
      headless: true,
      userDataDir: request.profile,
      args: [`--width=${request.width}`, `--height=${request.height}`],
      extraPrefsFirefox: request.prefs || {},
      timeout: request.timeout,
      protocolTimeout: request.timeout,
    });
    timeout = request.timeout;
    const first = (await browser.pages())[0];
    // The tab Firefox starts with never has the focus: the page goes in a tab of its own.
    page = await openTab();
    if (first) await first.close();
    await page.setViewport({width: request.width, height: request.height});
    return true;
  },
  async open(request) {
    // The elements of the document left behind: let the browser drop them.
    byNumber.clear();
    await Promise.all(elements.splice(0).map((handle) => handle.dispose().catch(() => {})));
    await page.goto(request.url, {waitUntil: 'load'});
    return true;
  },
  async run(request) {
    // The script is a function's body, with its arguments as `arguments`, as in WebDriver. The
    // function is made here and sent as a function, so that the page's content policy, which may
    // forbid making code from text, has no say in it.
    const script = new Function(request.script);
    const handle = await page.evaluateHandle(script, ...request.args.map(fromWire));
    return await answer(handle);
  },
  async byRole(request) {
    const root = request.within ? fromWire(request.within) : page;
    const found = [];
    const name = request.name === null ? '' : `[name=${JSON.stringify(request.name)}]`;
    const selector = `::-p-aria(${name}[role=${JSON.stringify(request.role)}])`;
    for (const handle of await root.$$(selector)) found.push(toWire(handle));
    return found;
  },
  async click(request) {
    await page.mouse.click(request.x, request.y);
    return true;
  },
  async tap(request) {
    await page.touchscreen.tap(request.x, request.y);
    return true;
  },
  async type(request) {
    await page.keyboard.type(request.text);
    return true;
  },
  async press(request) {
    // WebDriver's Enter is the number pad's (code NumpadEnter); its Return is the main keyboard's
    // Enter, which puppeteer has no name for but passes on as it stands.
    const key = request.key === 'Enter' ? '\uE006' : request.key;
    for (const modifier of request.modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of request.modifiers.slice().reverse()) await page.keyboard.up(modifier);
    return true;
  },
  async errors() {
    const found = errors;
    errors = [];
    return found;
  },
  async initScript(request) {
    initScripts.push(request.source);
    await page.evaluateOnNewDocument(request.source);
    return true;
  },
  async viewport(request) {
    await page.setViewport({
      width: request.width,
      height: request.height,
      deviceScaleFactor: request.scale,
      hasTouch: request.touch,
    });
    return true;
  },
  async screenshot(request) {
    await page.screenshot(
      request.clip ? {path: request.path, clip: request.clip} : {path: request.path}
    );
    return true;
  },
  async newTab() {
    page = await openTab();
    return true;
  },
  async closeTab() {
    await page.close();
    const pages = await browser.pages();
    page = pages[pages.length - 1];
    await page.bringToFront();
    return true;
  },
  async quit() {
    if (browser) await browser.close();
    browser = null;
    return true;
  },
};

const input = readline.createInterface({input: process.stdin});
let queue = Promise.resolve();
input.on('line', (line) => {
  queue = queue.then(async () => {
    const request = JSON.parse(line);
    let reply;
    try {
      reply = {id: request.id, value: await operations[request.op](request)};
    } catch (error) {
      reply = {id: request.id, error: String((error && error.stack) || error)};
    }
    process.stdout.write(JSON.stringify(reply) + '\n');
    if (request.op === 'quit') process.exit(0);
  });
});
input.on('close', () => {
  queue.then(async () => {
    if (browser) await browser.close();
    process.exit(0);
  });
});
