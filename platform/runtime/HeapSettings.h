#pragma once

// How the process's allocator pools memory. Called first thing in main, before any thread starts.
//
// Left to itself the C library's allocator gives each thread that allocates a pool of its own.
// The game's workers (tile painting, sound rendering, the services' thread) each do a burst of
// work and go quiet, and what a burst freed stays resident in its pool where nothing else can use
// it: 4 MB of a 30-minute run's peak. Sharing the main pool lets the main thread reuse that room;
// the workers allocate too little for the shared lock to matter.
//
// The allocator's large-block threshold is left to move on its own. Fixing it low (so freed
// pictures and pixel buffers go back to the system) saved under 0.5 MB more once the pool was
// shared, and made the frames that paint pictures slower: each buffer came as fresh pages.
namespace HeapSettings {

void Apply();

// Gives the system back the whole pages of freed blocks, wherever they lie in the pool; the pool
// itself only ever shrinks from its top. For after the renderer lets go of large blocks (a cache's
// pictures, the layer beneath a popup's dim): its pictures come and go in every size, and the room
// they leave between blocks still in use stayed resident: 0.7 to 2 MB of a 30-minute run's peak.
// A walk over the free blocks, under a millisecond for the game's pool, run only when something
// has just been let go, never every frame.
void ReleaseFreePages();

} // namespace HeapSettings
