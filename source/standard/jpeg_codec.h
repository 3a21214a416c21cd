// The JPEG codec: decoding JPEG pictures to RGB buffers and writing RGB buffers as JPEG files,
// through libjpeg (Debian's libjpeg-turbo, the classic interface).
//
// RGB buffer, in and out: width × height pixels of 3 bytes (red, green, blue), rows of exactly
// 3 × width bytes without padding, the bottom row of the picture first (the row order of a
// device-independent bitmap). A decoder's buffer comes from the tracked heap and belongs to the
// caller, who releases it with `FreeJpegBuffer`.
//
// Every operation takes an error area of the caller (at least `kJpegErrorTextSize` characters)
// into which a failure writes a terminated text: the wrapper's own texts or the library's
// message. A picture whose output has neither 1 (grey, each value written three times) nor 3
// components (a four-component CMYK or YCCK picture) is refused with a clear text rather than
// returned half-filled, and one larger than `kMaxPictureSide` a side or `kMaxPicturePixels` in
// all (standard/picture_limits.h) is refused after its header is read, before anything is
// allocated for its pixels ("JPEG :\nPicture too large: ..."). A block in memory that ends early is no error: the library warns,
// sees an end-of-image marker and returns what it has.
//
// One process-wide lock serialises every coding operation (the library's message is
// formatted into one shared area); `FreeJpegBuffer` takes no lock.
#pragma once

// The error areas the callers pass hold this many characters; longer texts are cut.
inline constexpr unsigned int kJpegErrorTextSize = 256;

// A file; null on failure. Width and height are 0 after a failure before the buffer exists.
unsigned char* JpegFileToRGB(const char* fileName, int& width, int& height, char* errorText);
// A block in memory from its first byte to its last byte (not one past it).
unsigned char* JpegBufferToRGB(char* first, char* last, int& width, int& height, char* errorText);
void FreeJpegBuffer(unsigned char* buffer);
// Writes the buffer with the library's default settings; true when the file was written.
bool WriteJpegFile(const char* fileName, const int& width, const int& height, const unsigned char* buffer,
                   char* errorText);
