/*
 * Mirrors a folder between Emscripten's in-memory file system and IndexedDB, with all progress
 * kept in one object on Module. Mount creates that object and must come before Flush, which uses
 * it unchecked; ready and busy answer false until then.
 */
#include "platform/web/IdbfsSync.h"

#include <emscripten.h>

namespace {

// Module.ridgelineStore: {ready, running, again, writes, errors}. `writes` counts the writes that
// reached IndexedDB, so a page (or a test) can wait for the store to be safe.
EM_JS(void, IdbfsMount, (const char* folder), {
    var dir = UTF8ToString(folder);
    var s = Module.ridgelineStore = {ready: false, running: false, again: false, writes: 0, errors: 0};
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function(err) {
        if (err) {
            s.errors++;
            console.error("ridgeline: the stored progress could not be read: " + err);
        }
        // Set after a failed read as well, so a caller waiting for ready() is not stuck; the
        // errors count tells the two apart.
        s.ready = true;
    });
});

EM_JS(int, IdbfsReady, (), { return Module.ridgelineStore && Module.ridgelineStore.ready ? 1 : 0; });

EM_JS(void, IdbfsFlush, (), {
    var s = Module.ridgelineStore;
    if (s.running) {
        s.again = true;
        return;
    }
    var run = function() {
        s.running = true;
        FS.syncfs(false, function(err) {
            s.running = false;
            if (err) {
                s.errors++;
                console.error("ridgeline: progress could not be saved: " + err);
            } else {
                s.writes++;
            }
            // Flushes asked during a write share one flag, so three of them cause a single further
            // write, which picks up the latest files.
            if (s.again) {
                s.again = false;
                run();
            }
        });
    };
    run();
});

EM_JS(int, IdbfsBusy, (), {
    var s = Module.ridgelineStore;
    return s && (s.running || s.again) ? 1 : 0;
});

}  // namespace

namespace rl {

void IdbfsSync::Mount(const char* folder) { IdbfsMount(folder); }
bool IdbfsSync::ready() { return IdbfsReady() != 0; }
void IdbfsSync::Flush() { IdbfsFlush(); }
bool IdbfsSync::busy() { return IdbfsBusy() != 0; }

}  // namespace rl
