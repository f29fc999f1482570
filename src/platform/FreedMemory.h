#pragma once

// Gives the memory the heap holds free back to the system, on the thread pool.
//
// The C library returns freed memory to the system only from the top of a heap: after a first pull
// of a fleet (the text and the parsed rows of hundreds of thousands of rows, freed on the pool's
// threads) the process went on holding more than a gigabyte it no longer used. Called when such
// work has ended; does nothing where the library has no such call.
void giveBackFreedMemory();

// Has the heap give every block of 256 KB or more a mapping of its own, returned to the system as
// soon as it is freed. The C library otherwise raises that bound to the largest block freed so
// far: after the first multi-megabyte reply of a pull, every page of text and every large list is
// carved out of the heap, and the heap keeps what they leave behind. Call once, at start.
void keepLargeBlocksOffTheHeap();

// Has the heap merge a small block with its free neighbours as soon as it is freed, rather than
// keep it aside for reuse and merge all that were kept aside at the next large request. A sync
// run frees hundreds of thousands of small texts on the engine's thread; the merge of all of them
// at once then held that heap's lock for a fifth of a second, and the window's thread, freeing a
// block of the same heap, waited for it. Call once, at start.
void mergeSmallBlocksWhenFreed();
