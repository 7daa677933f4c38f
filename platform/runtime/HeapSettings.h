#pragma once

// How the process's allocator hands memory back. Called first thing in main, before any thread
// starts.
//
// The C library's allocator raises its "large block" threshold each time a large block is freed,
// so after the first picture or pixel buffer is dropped, every later buffer of that size comes
// from the heap instead of its own mapping, and its pages stay resident after it is freed. A game
// that paints and drops pictures of a few hundred kilobytes then keeps megabytes of freed pages
// for good. A fixed threshold returns every large buffer to the system when it is freed.
//
// It also gives each thread that allocates a pool of its own. The game's workers (tile painting,
// sound rendering, the services' thread) each do a burst of work and go quiet, and what a burst
// freed stays resident in its pool where nothing else can use it: megabytes. Sharing the main pool
// lets the main thread reuse that room; the workers allocate too little for the shared lock to
// matter.
namespace HeapSettings {

// Blocks of this size and above get mappings of their own.
constexpr int LARGE_BLOCK_BYTES = 128 * 1024;

void Apply();

} // namespace HeapSettings
