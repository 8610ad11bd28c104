#pragma once

#include <string>
#include <string_view>

// FreeImage's EXIF reader trusts two things a hostile JPEG can set: the size of the first EXIF
// directory, which it reads past its end, and the thumbnail's offset and length, whose sum it
// lets wrap around. Either crashes the process. These find such EXIF data and take it out.

// True when every EXIF segment in `jpeg` has its first and thumbnail directories inside the
// segment, a thumbnail inside it too, and the same holds for the thumbnail's own EXIF.
bool HasSoundExif(std::string_view jpeg);

// Turns every EXIF segment into an application segment decoders skip (APP15): the picture
// stays, its orientation and other EXIF facts are dropped.
void DropExif(std::string& jpeg);
