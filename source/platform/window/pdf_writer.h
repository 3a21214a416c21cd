// A small PDF writer for printed pages: each page is one raster image (8-bit RGB, Flate
// compressed through zlib) filling a media box of the page's size in points (the page's pixels
// at its resolution). Pages are compressed as they are added; the file is written at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Surface;
struct PageText;

class PdfWriter {
 public:
  explicit PdfWriter(std::string title = {});
  // Adds the surface as the next page at `dpi` dots per inch; throws Xmsg for an empty page or
  // a resolution that is not positive.
  // `texts` (device pixels, as drawn on the page) go over the picture as invisible text in the
  // standard Latin font, so that readers can find and copy the page's words.
  void AddPage(const Surface& page, int dpi, const std::vector<PageText>& texts = {});
  std::size_t PageCount() const { return pages_.size(); }
  // The whole document (header, objects, cross-reference table, trailer).
  std::vector<std::uint8_t> Bytes() const;
  // Writes the document; throws Xmsg when the file cannot be written.
  void WriteFile(const std::string& path) const;

 private:
  struct Page {
    std::uint32_t width, height;  // pixels
    double widthPt, heightPt;
    std::vector<std::uint8_t> image;  // zlib stream of the RGB rows
    std::string text;                  // the invisible text's drawing operators; empty: none
  };
  std::string title_;
  std::vector<Page> pages_;
};
