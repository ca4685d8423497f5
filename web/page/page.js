// The page around the game: loading, input, the canvas's size, visibility,
// sound unlocking and the offline worker. The game itself is frostline.js
// and frostline.wasm (web/WebMain.cpp); this file only forwards to it.
"use strict";

const canvas = document.getElementById("game");
const note = document.getElementById("note");
const stage = document.getElementById("stage");

// SDL's names for the keys the game knows (engine/input's key table).
const keyNames = {
  " ": "Space", Enter: "Return", ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left",
  ArrowRight: "Right", Tab: "Tab", Escape: "Escape", BrowserBack: "AC Back", p: "P", P: "P",
  Pause: "Pause",
};

var Module = {
  canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => {
    if (!Module.started) note.textContent = text ? "Loading… " + text.replace(/^[^(]*/, "") : "";
  },
  onGameReady: () => {
    Module.started = true;
    note.textContent = Module.savesUnavailable
      ? "This browser keeps no saves for this page: progress lasts until it closes."
      : "";
    if (Module.savesUnavailable) setTimeout(() => (note.textContent = ""), 4000);
    resize();
    canvas.focus();
  },
  onFail: (message) => {
    Module.failed = message;
    if (message !== "quit") note.textContent = "Frostline can't start: " + message;
    else note.textContent = "Thanks for playing.";
  },
  onFramePresented: () => {
    if (!Module.firstFrameAt) Module.firstFrameAt = performance.now();
  },
  // Read by the browser test: the game's trace so far (with ?trace).
  readTrace: () => {
    try {
      return Module.FS.readFile("/trace.jsonl", {encoding: "utf8"});
    } catch (e) {
      return "";
    }
  },
};

function running() {
  return Module.started && !Module.failed;
}

// Browsers let a page make sound only after the player touched it.
function unlockAudio() {
  if (Module.audio) {
    if (Module.audio.context.state === "suspended") Module.audio.context.resume();
    return;
  }
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  Module.audio = {context: new Context(), clips: {}, playing: new Map()};
  Module.audio.context.resume();
}

function resize() {
  if (!running()) return;
  const box = stage.getBoundingClientRect();
  Module._web_resize(box.width, box.height, window.devicePixelRatio || 1);
}

// A tap is the touch's start, as on the phone: the game acts on the press,
// not the release. Pointer events cover mouse, pen and touch alike.
canvas.addEventListener("pointerdown", (e) => {
  e.preventDefault();
  unlockAudio();
  if (!running() || (e.pointerType === "mouse" && e.button !== 0)) return;
  const box = canvas.getBoundingClientRect();
  Module._web_press(e.clientX - box.left, e.clientY - box.top);
});
// No long-press menu, no double-tap zoom, no scrolling the page.
for (const type of ["contextmenu", "touchstart", "touchmove", "dblclick"])
  canvas.addEventListener(type, (e) => e.preventDefault(), {passive: false});

window.addEventListener("keydown", (e) => {
  const name = keyNames[e.key];
  if (!name || e.altKey || e.ctrlKey || e.metaKey) return;
  e.preventDefault();
  unlockAudio();
  if (e.repeat || !running()) return;
  Module.ccall("web_key", null, ["string", "number"], [name, e.shiftKey ? 1 : 0]);
});

window.addEventListener("resize", resize);
if (window.ResizeObserver) new ResizeObserver(resize).observe(stage);

// Hidden is away: the game pauses, and its saves go to storage before the
// browser may freeze or end the page.
document.addEventListener("visibilitychange", () => {
  if (running()) Module._web_set_hidden(document.hidden ? 1 : 0);
});
window.addEventListener("pagehide", () => {
  if (running()) Module._web_set_hidden(1);
});
window.addEventListener("pageshow", () => {
  if (running() && !document.hidden) Module._web_set_hidden(0);
});

if ("serviceWorker" in navigator && location.protocol !== "file:")
  navigator.serviceWorker.register("sw.js").catch((e) => console.warn("frostline: no offline copy:", e));
