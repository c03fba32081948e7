// The page around the game: the command line's options from the page's
// address, full screen at the first press, and the "Play again" state when
// the game ends. Loaded before scanslide.js, which reads `Module`.
'use strict';

// ?pace=3&switch=space,touch&bold-cues gives --pace=3 --switch=space,touch
// --bold-cues. Without a switch named, a touch or a click anywhere is the
// switch, as is Space: a tablet has no keyboard.
function scanslideArguments(search) {
  const args = [];
  let switchNamed = false;
  for (const [name, value] of new URLSearchParams(search)) {
    if (!/^[a-z][a-z-]*$/.test(name)) continue;
    if (name === 'switch') switchNamed = true;
    args.push(value === '' ? '--' + name : '--' + name + '=' + value);
  }
  if (!switchNamed) args.unshift('--switch=space,touch,mouse');
  return args;
}

const scanslidePage = {
  frames: 0,        // frames the game has shown
  frameTimes: [],   // the browser's times of the last of them, in ms
  ended: null,      // the game's status once it has ended
};

var Module = {
  arguments: scanslideArguments(location.search),
  canvas: document.getElementById('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: () => Module.canvas.focus(),
  scanslideFrame: (time) => {
    if (scanslidePage.frames++ === 0) document.getElementById('loading').hidden = true;
    scanslidePage.frameTimes.push(time);
    if (scanslidePage.frameTimes.length > 1200) scanslidePage.frameTimes.splice(0, 600);
  },
  // The game's end (Escape, QUIT): the page stays, with a way back in.
  scanslideEnded: (status) => showEnded(status, 'Thank you for playing.'),
  onAbort: () => showEnded(-1, 'Something went wrong.'),
};

function showEnded(status, text) {
  if (scanslidePage.ended !== null) return;
  scanslidePage.ended = status;
  document.getElementById('ended-text').textContent = text;
  document.getElementById('loading').hidden = true;
  document.getElementById('ended').hidden = false;
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
  document.getElementById('play-again').focus();
}

// A fresh page is a fresh game, the pictures and sound from the browser's cache.
document.getElementById('play-again').addEventListener('click', () => location.reload());

// Full screen at the first press, which is the first moment a browser allows
// it. The keyboard lock keeps Escape for the game (held, it still leaves
// full screen) where the browser has one.
function enterFullScreen() {
  const page = document.documentElement;
  const request = page.requestFullscreen || page.webkitRequestFullscreen;
  if (!request || document.fullscreenElement || scanslidePage.ended !== null) return;
  Promise.resolve(request.call(page, { navigationUI: 'hide' }))
    .then(() => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock(['Escape']))
    .catch(() => {});
}
for (const type of ['pointerdown', 'keydown', 'touchend']) {
  window.addEventListener(type, enterFullScreen, { capture: true, once: true });
}

// Offline once loaded. Browsers allow service workers only on https:// pages
// and on localhost.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
