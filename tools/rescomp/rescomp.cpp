// The resource compiler: turns a module's resource list into a C++ source that holds the
// module's resource table (standard/resource_table.h), with file contents embedded by the
// assembler (.incbin) and inline texts as character arrays.
//
//   ks_rescomp <module name> <resource list, or "" for none> <output .cpp> <output depfile>
//
// A module without resources passes "" and gets an empty table; a list that cannot be read is
// an error.
//
// Resource list, one resource a line. A line whose first non-blank character is '#' is a
// comment; blank lines are ignored. Fields are separated by blanks or tabs. A field in double
// quotes may hold blanks and these escapes: \n \r \t \0 \\ \" \xHH (two hex digits) and \ooo
// (one to three octal digits); an unquoted field is taken literally.
//
//   <type> <name> <language> <file>
//       the bytes of a file (its path relative to the list's folder)
//   strings <type> <name> <language> <text> [<text> ...]
//       the texts one after another, each ended by a zero byte (module lists, entry records)
//   string <id> <text to the end of the line>
//       a string-table entry (type 6, language 0); the text is taken literally without the
//       blanks at its ends; a text in double quotes is read with its escapes instead
//
// Types and names: an unquoted run of decimal digits is a number (1..65535); anything else is
// a name (compared ignoring case when the program looks it up). Languages are numbers
// (0 = neutral). Two resources of one type, name and language are an error.
//
// Every resource's bytes are 16-byte aligned and followed by one zero byte that their size
// does not count, so a text resource can always be read as a C string.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Failure {
  std::string text;
};

[[noreturn]] void Fail(const std::string& where, int line, const std::string& text) {
  throw Failure{where + ":" + std::to_string(line) + ": " + text};
}

struct Id {
  bool isName = false;
  unsigned number = 0;
  std::string name;
};

struct Entry {
  Id type;
  Id name;
  unsigned language = 0;
  bool fromFile = false;
  std::string file;        // full path for file resources
  std::string bytes;       // inline bytes otherwise
  std::uint64_t size = 0;  // file size
  std::uint64_t hash = 0;  // FNV-1a of the file, so that a changed file changes the output
  int line = 0;
};

struct Field {
  std::string text;
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted field starting at the opening quote; leaves `pos` after the closing quote.
std::string ReadQuoted(const std::string& line, std::size_t& pos, const std::string& where, int number) {
  std::string out;
  ++pos;
  while (true) {
    if (pos >= line.size()) Fail(where, number, "unterminated quoted text");
    char c = line[pos++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= line.size()) Fail(where, number, "unterminated quoted text");
    char e = line[pos++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'x': {
        int high = pos < line.size() ? HexValue(line[pos]) : -1;
        int low = pos + 1 < line.size() ? HexValue(line[pos + 1]) : -1;
        if (high < 0 || low < 0) Fail(where, number, "\\x needs two hex digits");
        out += static_cast<char>(high * 16 + low);
        pos += 2;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int value = e - '0';
          for (int i = 0; i < 2 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++i)
            value = value * 8 + (line[pos++] - '0');
          if (value > 255) Fail(where, number, "octal escape above \\377");
          out += static_cast<char>(value);
        } else {
          Fail(where, number, std::string("unknown escape \\") + e);
        }
    }
  }
}

std::vector<Field> SplitFields(const std::string& line, const std::string& where, int number) {
  std::vector<Field> fields;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size()) return fields;
    Field field;
    if (line[pos] == '"') {
      field.text = ReadQuoted(line, pos, where, number);
      field.quoted = true;
      if (pos < line.size() && !IsBlank(line[pos])) Fail(where, number, "text after a closing quote");
    } else {
      std::size_t end = pos;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      field.text = line.substr(pos, end - pos);
      pos = end;
    }
    fields.push_back(field);
  }
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

unsigned ParseNumber(const std::string& text, const std::string& what, const std::string& where, int number) {
  if (!AllDigits(text)) Fail(where, number, what + " must be a number: " + text);
  if (text.size() > 5 || std::stoul(text) > 0xFFFF) Fail(where, number, what + " above 65535: " + text);
  return static_cast<unsigned>(std::stoul(text));
}

Id ParseId(const Field& field, const std::string& what, const std::string& where, int number) {
  Id id;
  if (!field.quoted && AllDigits(field.text)) {
    id.number = ParseNumber(field.text, what, where, number);
    if (id.number == 0) Fail(where, number, what + " 0 names no resource");
    return id;
  }
  if (field.text.empty()) Fail(where, number, "empty " + what);
  if (field.text.find('\0') != std::string::npos) Fail(where, number, what + " holds a zero byte");
  id.isName = true;
  id.name = field.text;
  return id;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool SameId(const Id& a, const Id& b) {
  if (a.isName != b.isName) return false;
  return a.isName ? Lower(a.name) == Lower(b.name) : a.number == b.number;
}

std::string Trim(const std::string& s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// The rest of a line after `count` fields (blanks after the last one skipped).
std::string RestAfterFields(const std::string& line, int count) {
  std::size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  }
  return line.substr(pos);
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void ReadFileFacts(Entry& entry, const std::string& where) {
  std::ifstream in(entry.file, std::ios::binary);
  if (!in) Fail(where, entry.line, "resource file not found: " + entry.file);
  std::uint64_t hash = 1469598103934665603ull;
  std::uint64_t size = 0;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i) {
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 1099511628211ull;
    }
    size += static_cast<std::uint64_t>(got);
  }
  if (size >= 0xFFFFFFFFull) Fail(where, entry.line, "resource file larger than 4 GB: " + entry.file);
  entry.size = size;
  entry.hash = hash;
}

void AddEntry(std::vector<Entry>& entries, const Entry& entry, const std::string& listPath) {
  for (const Entry& other : entries)
    if (SameId(other.type, entry.type) && SameId(other.name, entry.name) && other.language == entry.language)
      Fail(listPath, entry.line, "duplicate resource (first on line " + std::to_string(other.line) + ")");
  entries.push_back(entry);
}

std::vector<Entry> ParseList(const std::string& listPath) {
  std::vector<Entry> entries;
  if (listPath.empty()) return entries;
  std::ifstream in(listPath, std::ios::binary);
  if (!in) throw Failure{"resource list not found: " + listPath};
  std::string directory = DirectoryOf(listPath);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    Entry entry;
    entry.line = number;
    std::string keyword = trimmed.substr(0, trimmed.find_first_of(" \t"));
    if (keyword == "string") {
      // The text is not split into fields: taken literally, or read as one quoted text.
      std::string idText = Trim(RestAfterFields(line, 1));
      idText = idText.substr(0, idText.find_first_of(" \t"));
      entry.type.number = 6;
      entry.name.number = ParseNumber(idText, "string id", listPath, number);
      if (entry.name.number == 0) Fail(listPath, number, "string id 0 names no resource");
      std::string rest = Trim(RestAfterFields(line, 2));
      if (!rest.empty() && rest[0] == '"') {
        std::vector<Field> text = SplitFields(rest, listPath, number);
        if (text.size() != 1) Fail(listPath, number, "text after a quoted string");
        entry.bytes = text[0].text;
      } else {
        entry.bytes = rest;
      }
      AddEntry(entries, entry, listPath);
      continue;
    }
    std::vector<Field> fields = SplitFields(line, listPath, number);
    if (keyword == "strings") {
      if (fields.size() < 5) Fail(listPath, number, "a strings line needs type, name, language and texts");
      entry.type = ParseId(fields[1], "type", listPath, number);
      entry.name = ParseId(fields[2], "name", listPath, number);
      entry.language = ParseNumber(fields[3].text, "language", listPath, number);
      for (std::size_t i = 4; i < fields.size(); ++i) {
        entry.bytes += fields[i].text;
        entry.bytes += '\0';
      }
    } else {
      if (fields.size() != 4) Fail(listPath, number, "a resource line needs type, name, language and file");
      entry.type = ParseId(fields[0], "type", listPath, number);
      entry.name = ParseId(fields[1], "name", listPath, number);
      entry.language = ParseNumber(fields[2].text, "language", listPath, number);
      const std::string& file = fields[3].text;
      if (file.find_first_of("\"\\\n") != std::string::npos)
        Fail(listPath, number, "a resource file name may not hold quotes or backslashes: " + file);
      entry.fromFile = true;
      entry.file = !file.empty() && file[0] == '/' ? file : directory + "/" + file;
      ReadFileFacts(entry, listPath);
    }
    AddEntry(entries, entry, listPath);
  }
  return entries;
}

// A C string literal of any bytes: printable ASCII as is, everything else as three-digit octal.
std::string CLiteral(const std::string& bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

std::string Identifier(const std::string& module) {
  std::string out;
  for (char c : module)
    out += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
  return out;
}

std::string IdFields(const Id& id) {
  return id.isName ? "0, " + CLiteral(id.name) : std::to_string(id.number) + ", nullptr";
}

std::string Generate(const std::string& module, const std::string& listPath, const std::vector<Entry>& entries) {
  std::ostringstream out;
  std::string ident = Identifier(module);
  out << "// Resources of module " << module << ", generated from " << (listPath.empty() ? "no list" : listPath)
      << "; do not edit.\n#include \"standard/resource_table.h\"\n\n";
  std::ostringstream table;
  std::map<std::string, std::string> embedded;  // file -> label
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::string label = ident + "_res_" + std::to_string(i);
    std::string size;
    if (e.fromFile && embedded.count(e.file)) {
      label = embedded[e.file];  // a file named twice is embedded once
      size = std::to_string(e.size);
    } else if (e.fromFile) {
      embedded[e.file] = label;
      char hash[24];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.hash));
      out << "// " << e.file << ": " << e.size << " bytes, fnv1a64 " << hash << "\n"
          << "extern \"C\" const unsigned char " << label << "[] __attribute__((visibility(\"hidden\")));\n"
          << "__asm__(\".section .rodata\\n.balign 16\\n.global " << label << "\\n.hidden " << label << "\\n"
          << label << ":\\n.incbin \\\"" << e.file << "\\\"\\n.byte 0\\n.previous\\n\");\n";
      size = std::to_string(e.size);
    } else {
      out << "alignas(16) static const unsigned char " << label << "[] = " << CLiteral(e.bytes) << ";\n";
      size = "sizeof(" + label + ") - 1";
    }
    table << "  {" << IdFields(e.type) << ", " << IdFields(e.name) << ", " << e.language << ", " << label << ", "
          << size << "},\n";
  }
  out << "\nextern const CompiledResourceTable ks_module_resources __attribute__((visibility(\"hidden\")));\n";
  if (entries.empty()) {
    out << "const CompiledResourceTable ks_module_resources = {nullptr, 0};\n";
  } else {
    out << "\nstatic const CompiledResource entries[] = {\n" << table.str() << "};\n\n"
        << "const CompiledResourceTable ks_module_resources = {entries, " << entries.size() << "};\n";
  }
  return out.str();
}

std::string DepfilePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw Failure{"cannot write " + path};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: ks_rescomp <module> <resource list or \"\"> <output.cpp> <output.d>\n";
    return 2;
  }
  std::string module = argv[1], list = argv[2], output = argv[3], depfile = argv[4];
  try {
    std::vector<Entry> entries = ParseList(list);
    WriteFile(output, Generate(module, list, entries));
    std::string deps = DepfilePath(output) + ":";
    if (!list.empty()) deps += " " + DepfilePath(list);
    for (const Entry& e : entries)
      if (e.fromFile) deps += " " + DepfilePath(e.file);
    WriteFile(depfile, deps + "\n");
  } catch (const Failure& f) {
    std::cerr << f.text << "\n";
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
