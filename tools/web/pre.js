// Runs before the game starts in the page: mounts the browser's persistent store on /persist (the
// settings folder) and waits until its last saved copy is read back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
    addRunDependency('persist');
    FS.syncfs(true, function (err) {
        if (err) {
            console.warn('eightfronts: the saved settings cannot be read: ' + err);
        }
        removeRunDependency('persist');
    });
});

// Called after each save of the settings: copies /persist to the store, one copy at a time. IDBFS
// writes a copy in one transaction, so a reload during it keeps the copy before.
var EF_persistBusy = false;
var EF_persistAgain = false;
function EF_PersistSettings() {
    if (EF_persistBusy) {
        EF_persistAgain = true;
        return;
    }
    EF_persistBusy = true;
    FS.syncfs(false, function (err) {
        EF_persistBusy = false;
        if (err) {
            console.warn('eightfronts: the settings cannot be saved: ' + err);
        }
        Module['persistCount'] = (Module['persistCount'] || 0) + 1;
        if (EF_persistAgain) {
            EF_persistAgain = false;
            EF_PersistSettings();
        }
    });
}

// Browsers hold sound until the first touch, click or key: resume SDL's audio on each of them until it
// runs (a resume may fail, or come before SDL has made its context).
function EF_StartAudioOnGesture() {
    var events = ['touchstart', 'touchend', 'mousedown', 'keydown'];
    function running() {
        var sdl = Module['SDL2'];
        return sdl && sdl.audioContext && sdl.audioContext.state === 'running';
    }
    function stop() {
        events.forEach(function (e) { document.removeEventListener(e, resume, true); });
    }
    function resume() {
        var sdl = Module['SDL2'];
        if (running()) {
            stop();
            return;
        }
        if (!sdl || !sdl.audioContext) {
            return;
        }
        var done = sdl.audioContext.resume();
        if (done && done.then) {
            done.then(function () {
                if (running()) {
                    stop();
                }
            }).catch(function () {});
        }
    }
    events.forEach(function (e) { document.addEventListener(e, resume, true); });
}

// A run dropped on the page: its text goes to /tmp/dropped-run.txt and the game is told (it checks it
// and plays it, or says in one line why not). A file far too large to be a run is handed over empty.
window.addEventListener('dragover', function (e) { e.preventDefault(); });
window.addEventListener('drop', function (e) {
    e.preventDefault();
    var file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) {
        return;
    }
    var hand = function (text) {
        FS.writeFile('/tmp/dropped-run.txt', text);
        Module['_ef_file_dropped']();
    };
    if (file.size > 4 * 1024 * 1024) {
        hand('');
        return;
    }
    file.text().then(hand, function () { hand(''); });
});
