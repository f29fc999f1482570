#pragma once

// A record for a reader to fill in. A default-constructed record draws a new random id from the
// system's generator, which costs more than reading the rest of a record and is thrown away as
// soon as the stored id is read; a copy of one blank record skips it. The reader must set every
// field, since the blank's defaults (its id, a time) are those of its first use.
template <typename Record>
Record blankRecord()
{
    static const Record blank;
    return blank;
}
