// The page around the game: the command line's options from the page's
// address, full screen at the first press, the "Play again" state when the
// game ends, and the player's own photos. Loaded before scanslide.js, which
// reads `Module`.
'use strict';

// ?pace=3&switch=space,touch&bold-cues gives --pace=3 --switch=space,touch
// --bold-cues. Without a switch named, a touch or a click anywhere is the
// switch, as is Space: a tablet has no keyboard. Every name goes to the game
// as it is written: the game refuses, with a line the page then shows, one
// it does not know and one that means nothing on a page (a settings file,
// a kept game, the help), rather than the page passing over it unseen.
function scanslideArguments(search) {
  const args = [];
  let switchNamed = false;
  for (const [name, value] of new URLSearchParams(search)) {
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
  photos: [],       // the player's photos kept in this browser, the first picture's first
  notes: [],        // what the game wrote on its standard error, for the end's message
};

var Module = {
  arguments: scanslideArguments(location.search),
  canvas: document.getElementById('canvas'),
  print: (text) => console.log(text),
  printErr: (text) => {
    console.warn(text);
    scanslidePage.notes.push(text);
  },
  // The game reads its pictures as it starts, from images/ as on the desktop:
  // the player's photos are read from the browser's storage first...
  preRun: [() => {
    addRunDependency('scanslide-photos');
    readPhotos().then((photos) => { scanslidePage.photos = photos; }, () => {})
      .finally(() => { showPhotoCount(); removeRunDependency('scanslide-photos'); });
  }],
  // ... and put in the pictures' places once the stock ones are in the page's
  // file system, just before the game starts. The game fits them itself.
  onRuntimeInitialized: () => {
    scanslidePage.photos.forEach((photo, i) => {
      FS.writeFile('/images/' + String(i + 1).padStart(2, '0') + '.jpg', new Uint8Array(photo.bytes));
    });
    Module.canvas.focus();
  },
  scanslideFrame: (time) => {
    if (scanslidePage.frames++ === 0) document.getElementById('loading').hidden = true;
    scanslidePage.frameTimes.push(time);
    if (scanslidePage.frameTimes.length > 1200) scanslidePage.frameTimes.splice(0, 600);
  },
  // The game's end (Escape, QUIT): the page stays, with a way back in.
  scanslideEnded: (status) => showEnded(status, status === 0 ? 'Thank you for playing.' : 'The game had to stop.'),
  onAbort: () => showEnded(-1, 'Something went wrong.'),
};

function showEnded(status, text) {
  if (scanslidePage.ended !== null) return;
  scanslidePage.ended = status;
  // A photo the game cannot use ends it at the start, as on the desktop,
  // after its message; the carer gets the game's reason and a way on.
  // Its first note about the picture says why.
  const refused = scanslidePage.notes.find((note) => /images.[0-9]+\.jpg /.test(note));
  // An option in the address the game would not take: the game's own line
  // says which and what it takes, for the carer to mend the address.
  const option = scanslidePage.notes.find((note) => /^scanslide: /.test(note));
  if (status !== 0 && option && !refused) {
    text = 'The page\'s address asks for a setting the game cannot take.';
    const why = document.getElementById('ended-why');
    why.textContent = option.replace(/^scanslide: /, '');
    why.hidden = false;
    // The same address would only be refused again.
    document.getElementById('play-again').hidden = true;
  }
  if (status !== 0 && refused) {
    const number = Number(refused.match(/images.([0-9]+)\.jpg/)[1]);
    const photo = scanslidePage.photos[number - 1];
    text = photo ? 'Your photo “' + photo.name + '” (picture ' + number + ') could not be used.'
                 : 'Picture ' + number + ' could not be used.';
    const why = document.getElementById('ended-why');
    why.textContent = refused.replace(/^ScanSlide: /, '');
    why.hidden = false;
    // The same photo would only be refused again: the way on is other pictures.
    document.getElementById('ended-stock').hidden = !photo;
    document.getElementById('play-again').hidden = Boolean(photo);
  }
  document.getElementById('ended-text').textContent = text;
  document.getElementById('loading').hidden = true;
  document.getElementById('ended').hidden = false;
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
  document.querySelector('#ended button:not([hidden])').focus();
}

// A fresh page is a fresh game, the pictures and sound from the browser's cache.
document.getElementById('play-again').addEventListener('click', () => location.reload());

// ---- The player's own photos ----
// Kept in the browser's IndexedDB, one record a picture under its number
// (1 to 10), each the file's bytes as chosen: the game itself turns, cuts
// and scales them, and refuses what it cannot use, as it does on the desktop.
function photoStore(mode) {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open('scanslide', 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore('photos');
    opening.onsuccess = () => resolve(opening.result.transaction('photos', mode));
    opening.onerror = () => reject(opening.error);
  });
}

function finished(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
}

async function readPhotos() {
  const transaction = await photoStore('readonly');
  const records = await new Promise((resolve, reject) => {
    const reading = transaction.objectStore('photos').getAll();
    reading.onsuccess = () => resolve(reading.result);
    reading.onerror = () => reject(reading.error);
  });
  return records.slice(0, 10);  // in the order of their numbers
}

// The chosen files replace the pictures from the first on, and any photos
// chosen before; the game starts afresh with them.
async function keepPhotos(files) {
  const chosen = Array.from(files).filter((f) => f.type === '' || f.type.startsWith('image/')).slice(0, 10);
  if (chosen.length === 0) return;
  const photos = await Promise.all(chosen.map(async (f) => ({ name: f.name, bytes: await f.arrayBuffer() })));
  const transaction = await photoStore('readwrite');
  const store = transaction.objectStore('photos');
  store.clear();
  photos.forEach((photo, i) => store.put(photo, i + 1));
  await finished(transaction);
  // Asked once photos are kept: a browser short of space then spares them.
  if (navigator.storage && navigator.storage.persist) await navigator.storage.persist().catch(() => false);
  location.reload();
}

async function forgetPhotos() {
  const transaction = await photoStore('readwrite');
  transaction.objectStore('photos').clear();
  await finished(transaction);
  location.reload();
}

function photoTrouble(error) {
  document.getElementById('photos-count').textContent =
    'This browser could not keep the photos (' + (error && error.message || error) + ').';
}

function showPhotoCount() {
  const count = scanslidePage.photos.length;
  document.getElementById('photos-count').textContent = count === 0
    ? "The ten pictures are the game's own."
    : count + ' of the ten pictures ' + (count === 1 ? 'is your photo' : 'are your photos') +
      ' (' + (count === 1 ? 'the first' : 'the first ' + count) + ').';
  document.getElementById('photos-stock').disabled = count === 0;
  for (const button of document.querySelectorAll('.open-photos')) {
    button.textContent = count === 0 ? 'Your own photos…' : 'Your own photos (' + count + ' of 10)…';
  }
}

function openPhotos() {
  document.getElementById('photos').hidden = false;
  document.getElementById('photos-close').focus();
}

// The carers' corner: a press held for a second opens the photos, so that a
// switch player's taps there (which the game does not see) open nothing.
// From the keyboard it opens at once.
const corner = document.getElementById('corner');
let cornerHeld = null;
corner.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  clearTimeout(cornerHeld);
  cornerHeld = setTimeout(openPhotos, 1000);
});
for (const type of ['pointerup', 'pointerleave', 'pointercancel']) {
  corner.addEventListener(type, () => clearTimeout(cornerHeld));
}
corner.addEventListener('click', (event) => { if (event.detail === 0) openPhotos(); });
corner.addEventListener('contextmenu', (event) => event.preventDefault());

for (const button of document.querySelectorAll('.open-photos')) button.addEventListener('click', openPhotos);
document.getElementById('photos-close').addEventListener('click', () => {
  document.getElementById('photos').hidden = true;
  (scanslidePage.ended === null ? Module.canvas : document.querySelector('#ended button:not([hidden])')).focus();
});
document.getElementById('photos-input').addEventListener('change', (event) => {
  keepPhotos(event.target.files).catch(photoTrouble);
});
for (const id of ['photos-stock', 'ended-stock']) {
  document.getElementById(id).addEventListener('click', () => forgetPhotos().catch(photoTrouble));
}
// Photos dropped anywhere on the page.
window.addEventListener('dragover', (event) => {
  if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) event.preventDefault();
});
window.addEventListener('drop', (event) => {
  if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
  event.preventDefault();
  keepPhotos(event.dataTransfer.files).catch(photoTrouble);
});

// Full screen at the first press, which is the first moment a browser allows
// it. The keyboard lock keeps Escape for the game (held, it still leaves
// full screen) where the browser has one.
const pageFullScreen = document.documentElement.requestFullscreen || document.documentElement.webkitRequestFullscreen;
function enterFullScreen() {
  const page = document.documentElement;
  if (!pageFullScreen || document.fullscreenElement || scanslidePage.ended !== null) return Promise.resolve();
  return Promise.resolve(pageFullScreen.call(page, { navigationUI: 'hide' }))
    .then(() => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock(['Escape']))
    .catch(() => {});
}
for (const type of ['pointerdown', 'keydown', 'touchend']) {
  window.addEventListener(type, enterFullScreen, { capture: true, once: true });
}
// SDL asks for full screen for its canvas alone, which would lift the canvas
// above everything else on the page, the carers' corner and panels too: the
// whole page goes full screen instead, the canvas filling it as ever.
for (const name of ['requestFullscreen', 'webkitRequestFullscreen']) {
  if (Module.canvas[name]) Module.canvas[name] = enterFullScreen;
}

// The sound starts at the player's first press. SDL resumes its audio on
// touchstart, which a browser does not count as a press (it waits for the
// finger to lift), so a tablet stayed silent until a second tap; the page
// resumes it on the events that do count, until it runs.
function resumeSound() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
}
for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
  window.addEventListener(type, resumeSound, { capture: true });
}

// Offline once loaded. Browsers allow service workers only on https:// pages
// and on localhost.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
