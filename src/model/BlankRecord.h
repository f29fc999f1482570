#pragma once

// A record with every member at its default, made without the fresh random id that the default
// constructor draws. Decoders set the id from what they read right after, and drawing a random id
// costs more than decoding the rest of a small record: a load of 100,000 records spent a quarter
// of its time on ids it threw away. Use it only where the id is set at once.
template <typename Record>
Record blankRecord()
{
    static const Record prototype;
    return prototype;
}
