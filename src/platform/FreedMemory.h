#pragma once

// Gives the memory the heap holds free back to the system, on the thread pool.
//
// The C library returns freed memory to the system only from the top of a heap: after a first pull
// of a fleet (the text and the parsed rows of hundreds of thousands of rows, freed on the pool's
// threads) the process went on holding more than a gigabyte it no longer used. Called when such
// work has ended; does nothing where the library has no such call.
void giveBackFreedMemory();
