// IdbfsSync: keeps a folder of the page's file system in the browser's IndexedDB, so what the
// game writes there (the settings store) outlives a reload. Reading it back and writing it out
// are asynchronous in the browser; the state is kept in `Module.ridgelineStore` for the page.
#pragma once

namespace rl {

class IdbfsSync {
public:
    // Mounts IndexedDB at `folder` and starts reading its files back; ready() once they are.
    static void Mount(const char* folder);
    static bool ready();
    // Starts writing the folder out. One write runs at a time; a flush asked meanwhile runs right
    // after it, so the last state always lands, in order.
    static void Flush();
    // A write is running or waiting: what was written may not have reached IndexedDB yet.
    static bool busy();
};

}  // namespace rl
