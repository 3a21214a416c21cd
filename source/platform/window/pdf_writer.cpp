#include "platform/window/pdf_writer.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "standard/exceptions.h"

namespace {

void AppendText(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// A number in the shortest fixed form PDF readers take (no exponent).
std::string PdfNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A literal string with its delimiters and backslashes escaped; bytes outside printable ASCII
// are written as octal escapes so the title cannot break the object syntax.
std::string PdfLiteral(const std::string& text) {
  std::string out = "(";
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7E) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

}  // namespace

PdfWriter::PdfWriter(std::string title) : title_(std::move(title)) {}

void PdfWriter::AddPage(const Surface& page, int dpi, const std::vector<PageText>& texts) {
  if (page.width <= 0 || page.height <= 0) ThrowXmsg("PDF page: the page is empty");
  if (dpi <= 0) ThrowXmsg("PDF page: the resolution must be positive");
  std::vector<std::uint8_t> rgb;
  rgb.reserve(page.pixels.size() * 3);
  for (std::uint32_t p : page.pixels) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  uLongf length = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<std::uint8_t> packed(length);
  if (compress2(packed.data(), &length, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK)
    ThrowXmsg("PDF page: the page could not be compressed");
  packed.resize(length);
  // Text render mode 3 draws nothing: the words are there to be found, the picture shows them.
  std::string text;
  const double points = 72.0 / dpi;
  for (const PageText& run : texts) {
    if (run.text.empty() || run.height <= 0) continue;
    const double size = run.height * points;
    const double baseline = (page.height - run.y - run.ascent) * points;
    text += "BT 3 Tr /F0 " + PdfNumber(size) + " Tf 1 0 0 1 " + PdfNumber(run.x * points) + " " +
            PdfNumber(baseline) + " Tm " + PdfLiteral(run.text) + " Tj ET\n";
  }
  pages_.push_back(Page{static_cast<std::uint32_t>(page.width), static_cast<std::uint32_t>(page.height),
                        page.width * 72.0 / dpi, page.height * 72.0 / dpi, std::move(packed), std::move(text)});
}

std::vector<std::uint8_t> PdfWriter::Bytes() const {
  // Objects: 1 catalog, 2 page tree, 3 information; then per page: page, contents, image.
  std::vector<std::uint8_t> out;
  std::vector<std::uint64_t> offsets;
  auto begin = [&](std::size_t number) {
    if (offsets.size() < number) offsets.resize(number);
    offsets[number - 1] = out.size();
    AppendText(out, std::to_string(number) + " 0 obj\n");
  };
  AppendText(out, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  begin(1);
  AppendText(out, "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  begin(2);
  std::string kids;
  for (std::size_t i = 0; i < pages_.size(); ++i) kids += std::to_string(4 + 3 * i) + " 0 R ";
  AppendText(out, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n");
  begin(3);
  AppendText(out, "<< /Title " + PdfLiteral(title_) + " /Producer (Quillfern) >>\nendobj\n");
  // The one font of the text layers follows the pages' objects.
  const std::size_t font = 4 + 3 * pages_.size();
  bool anyText = false;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const Page& page = pages_[i];
    anyText |= !page.text.empty();
    const std::size_t pageObject = 4 + 3 * i, contents = pageObject + 1, image = pageObject + 2;
    const std::string w = PdfNumber(page.widthPt), h = PdfNumber(page.heightPt);
    begin(pageObject);
    AppendText(out, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " +
                        std::to_string(contents) + " 0 R /Resources << /XObject << /Im0 " + std::to_string(image) +
                        " 0 R >>" + (page.text.empty() ? "" : " /Font << /F0 " + std::to_string(font) + " 0 R >>") +
                        " >> >>\nendobj\n");
    const std::string draw = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n" + page.text;
    begin(contents);
    AppendText(out, "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "endstream\nendobj\n");
    begin(image);
    AppendText(out, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.width) + " /Height " +
                        std::to_string(page.height) +
                        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                        std::to_string(page.image.size()) + " >>\nstream\n");
    out.insert(out.end(), page.image.begin(), page.image.end());
    AppendText(out, "\nendstream\nendobj\n");
  }
  if (anyText) {
    begin(font);
    AppendText(out, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n");
  }
  const std::uint64_t xref = out.size();
  AppendText(out, "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
  for (std::uint64_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
    AppendText(out, entry);
  }
  AppendText(out, "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
                      std::to_string(xref) + "\n%%EOF\n");
  return out;
}

void PdfWriter::WriteFile(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = Bytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file || !file.flush()) ThrowXmsg(LString("Cannot write the PDF file '") + path.c_str() + "'");
}
