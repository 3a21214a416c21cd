#include "platform/window/dialog_template.h"

#include <cstring>

#include "standard/exceptions.h"

namespace {

class TemplateReader {
 public:
  TemplateReader(const void* bytes, std::size_t size) : bytes_(static_cast<const std::uint8_t*>(bytes)), size_(size) {}

  std::uint8_t Byte() {
    Need(1);
    return bytes_[at_++];
  }
  WORD Word() {
    Need(2);
    const WORD value = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  DWORD Dword() {
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  std::string String() {
    std::string text;
    for (WORD unit = Word(); unit != 0; unit = Word()) text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
    return text;
  }
  TemplateName Name() {
    TemplateName name;
    Need(2);
    const WORD first = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    if (first == 0xFFFF) {
      at_ += 2;
      name.isOrdinal = true;
      name.ordinal = Word();
    } else {
      name.text = String();
    }
    return name;
  }
  void Bytes(std::vector<std::uint8_t>& out, std::size_t count) {
    Need(count);
    out.assign(bytes_ + at_, bytes_ + at_ + count);
    at_ += count;
  }
  void Align() {
    const std::size_t aligned = (at_ + 3) & ~static_cast<std::size_t>(3);
    // Padding at the very end of the template may be missing.
    at_ = aligned;
  }

 private:
  void Need(std::size_t count) const {
    if (at_ > size_ || size_ - at_ < count) throw Xmsg("The dialog template is cut short");
  }
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class TemplateWriter {
 public:
  void Word(WORD value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Short(std::int16_t value) { Word(static_cast<WORD>(value)); }
  void String(const std::string& text) {
    for (unsigned char c : text) Word(c);
    Word(0);
  }
  void Name(const TemplateName& name) {
    if (name.isOrdinal) {
      Word(0xFFFF);
      Word(name.ordinal);
    } else {
      String(name.text);
    }
  }
  void Align() {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  }
  std::vector<std::uint8_t> bytes;
};

}  // namespace

DialogTemplate ReadDialogTemplate(const void* bytes, std::size_t size) {
  TemplateReader in(bytes, size);
  DialogTemplate dialog;
  WORD count = 0;
  const WORD first = in.Word();
  const WORD second = in.Word();
  if (first == 1 && second == 0xFFFF) {
    dialog.extended = true;
    dialog.helpId = in.Dword();
    dialog.exStyle = in.Dword();
    dialog.style = in.Dword();
  } else {
    dialog.style = first | (static_cast<DWORD>(second) << 16);
    dialog.exStyle = in.Dword();
  }
  count = in.Word();
  dialog.x = in.Short();
  dialog.y = in.Short();
  dialog.cx = in.Short();
  dialog.cy = in.Short();
  dialog.menu = in.Name();
  dialog.windowClass = in.Name();
  dialog.caption = in.String();
  if (dialog.style & DS_SETFONT) {
    dialog.pointSize = in.Word();
    if (dialog.extended) {
      dialog.weight = in.Word();
      dialog.italic = in.Byte();
      dialog.charset = in.Byte();
    }
    dialog.typeface = in.String();
  }
  // Each item takes at least 18 bytes, so a count the remaining bytes cannot hold fails on
  // reading, before anything large is kept.
  for (WORD i = 0; i < count; ++i) {
    in.Align();
    DialogItemTemplate item;
    if (dialog.extended) {
      item.helpId = in.Dword();
      item.exStyle = in.Dword();
      item.style = in.Dword();
    } else {
      item.style = in.Dword();
      item.exStyle = in.Dword();
    }
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = dialog.extended ? in.Dword() : in.Word();
    item.windowClass = in.Name();
    item.text = in.Name();
    const WORD extraSize = in.Word();
    in.Bytes(item.extra, extraSize);
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

std::vector<std::uint8_t> WriteDialogTemplate(const DialogTemplate& dialog) {
  if (dialog.items.size() > 0xFFFF) throw Xmsg("A dialog template holds at most 65535 controls");
  TemplateWriter out;
  if (dialog.extended) {
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(dialog.helpId);
    out.Dword(dialog.exStyle);
    out.Dword(dialog.style);
  } else {
    out.Dword(dialog.style);
    out.Dword(dialog.exStyle);
  }
  out.Word(static_cast<WORD>(dialog.items.size()));
  out.Short(dialog.x);
  out.Short(dialog.y);
  out.Short(dialog.cx);
  out.Short(dialog.cy);
  out.Name(dialog.menu);
  out.Name(dialog.windowClass);
  out.String(dialog.caption);
  if (dialog.style & DS_SETFONT) {
    out.Word(dialog.pointSize);
    if (dialog.extended) {
      out.Word(dialog.weight);
      out.bytes.push_back(dialog.italic);
      out.bytes.push_back(dialog.charset);
    }
    out.String(dialog.typeface);
  }
  for (const DialogItemTemplate& item : dialog.items) {
    if (item.extra.size() > 0xFFFF) throw Xmsg("A dialog item's creation data holds at most 65535 bytes");
    out.Align();
    if (dialog.extended) {
      out.Dword(item.helpId);
      out.Dword(item.exStyle);
      out.Dword(item.style);
    } else {
      out.Dword(item.style);
      out.Dword(item.exStyle);
    }
    out.Short(item.x);
    out.Short(item.y);
    out.Short(item.cx);
    out.Short(item.cy);
    if (dialog.extended)
      out.Dword(item.id);
    else
      out.Word(static_cast<WORD>(item.id));
    out.Name(item.windowClass);
    out.Name(item.text);
    out.Word(static_cast<WORD>(item.extra.size()));
    out.bytes.insert(out.bytes.end(), item.extra.begin(), item.extra.end());
  }
  return out.bytes;
}

const char* PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x80: return "button";
    case 0x81: return "edit";
    case 0x82: return "static";
    case 0x83: return "listbox";
    case 0x84: return "scrollbar";
    case 0x85: return "combobox";
    default: return "";
  }
}

DialogItemTemplate MakeDialogItem(WORD classOrdinal, DWORD id, const char* text, DWORD style, int x, int y, int cx,
                                  int cy) {
  DialogItemTemplate item;
  item.windowClass.isOrdinal = true;
  item.windowClass.ordinal = classOrdinal;
  item.text.text = text;
  item.id = id;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.x = static_cast<std::int16_t>(x);
  item.y = static_cast<std::int16_t>(y);
  item.cx = static_cast<std::int16_t>(cx);
  item.cy = static_cast<std::int16_t>(cy);
  return item;
}
