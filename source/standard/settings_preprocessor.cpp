// The preprocessor of settings texts: the first pass, which drops comment and blank lines and
// carries out "#if" / "#elif" / "#else" / "#endif" and "#include ", and the searches for
// included files and field libraries.
#include <algorithm>

#include "standard/check.h"
#include "standard/file_operations.h"
#include "standard/number_tools.h"
#include "standard/path_tools.h"
#include "standard/program_facts.h"
#include "standard/settings_files.h"
#include "standard/settings_reader.h"
#include "standard/settings_text.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\standard\\winini"

namespace {

// Includes nested deeper than this are refused even when they form no cycle.
constexpr std::size_t kMaxIncludeDepth = 64;

}  // namespace

void _Sections::ReadLines(std::vector<LString>& lines, SettingsReader& stream, bool skip,
                          const std::vector<LString>& terminators) {
  while (!stream.Eof()) {
    const unsigned int position = stream.Position();
    const LString line = StripString(stream.ReadLine());
    if (line.length() == 0) continue;
    if (line[0] == '#') {
      for (const LString& terminator : terminators) {
        if (IsPrefix(line, terminator)) {
          stream.Position(position);  // left for the caller
          return;
        }
      }
      Cmd(line, lines, stream, skip);
      continue;
    }
    if (line[0] == ';' || IsPrefix(line, "//")) continue;
    if (!skip) lines.push_back(line);
  }
}

void _Sections::Cmd(const LString& s, std::vector<LString>& lines, SettingsReader& stream, bool skip) {
  KS_REQUIRE(s.length() > 0 && s[0] == '#');
  if (s.substr(0, 3) == "#if")
    Conditional(s, lines, stream, skip);
  else if (s.substr(0, 9) == "#include ")
    Include(s, lines, stream, skip);
  else
    ThrowXmsg("_Sections::Cmd: Error - Unknown preprocessor command " + s);
}

void _Sections::Conditional(const LString& line, std::vector<LString>& lines, SettingsReader& stream, bool skip) {
  static const std::vector<LString> branchEnds = {"#elif", "#else", "#endif"};
  LString kind = "#if";
  LString expression = line.substr(3);
  bool taken = false;
  while (true) {
    expression = StripString(expression);
    bool skipBranch;
    if (expression.length() > 0)
      skipBranch = skip || taken || AtoF(EvalExpression(expression)) == 0;
    else
      skipBranch = kind == "#else" ? skip || taken : true;
    if (!taken && !skipBranch) taken = true;
    ReadLines(lines, stream, skipBranch, branchEnds);

    const LString end = StripString(stream.ReadLine());
    if (end.length() > 4 && IsPrefix(end, "#elif")) {
      kind = "#elif";
      expression = end.substr(5);
    } else if (end.length() > 4 && IsPrefix(end, "#else")) {
      kind = "#else";
      expression = LString();
    } else if (end.length() < 5 || end.substr(0, 6) != "#endif") {
      ThrowXmsg("_Sections::Cmd: Error - Unterminated #if statement");
    } else {
      return;
    }
  }
}

void _Sections::Include(const LString& line, std::vector<LString>& lines, SettingsReader& stream, bool skip) {
  if (skip) return;
  const LString rest = line.substr(9);
  const unsigned comma = rest.find(",");
  const LString file = comma == LString::npos ? rest : StripString(rest.substr(0, comma));
  if (comma != LString::npos) {
    const LString field = StripString(rest.substr(comma + 1));
    FieldLibrary& library = Library(file, stream.Name());
    LString text;
    if (!library.Get(field, text) || text.length() == 0)
      ThrowXmsg("_Sections::Cmd: Error - Unable to locate field " + field + " in library " + file);
    SettingsReader included(LString(), text);
    ReadIncluded("field:" + library.FileName() + "," + to_lower(field), file + "," + field, included, lines, skip);
    return;
  }
  const LString path = FindIncludeFile(file, stream.Name());
  if (path.length() == 0) ThrowXmsg("_Sections::Cmd: Error - Unable to locate include file " + file);
  const LString key = "file:" + to_lower(FullPathName(path));
  SettingsReader included(path, ReadSettingsFile(path, false));
  ReadIncluded(key, file, included, lines, skip);
}

void _Sections::ReadIncluded(const LString& key, const LString& file, SettingsReader& included,
                             std::vector<LString>& lines, bool skip) {
  if (key.length() > 0) {
    if (std::find(reading_.begin(), reading_.end(), key) != reading_.end())
      ThrowXmsg("_Sections::Cmd: Error - Recursive include of " + file);
    if (reading_.size() >= kMaxIncludeDepth)
      ThrowXmsg("_Sections::Cmd: Error - Includes nested too deeply at " + file);
    reading_.push_back(key);
  }
  try {
    ReadLines(lines, included, skip, {});
  } catch (...) {
    if (key.length() > 0) reading_.pop_back();
    throw;
  }
  if (key.length() > 0) reading_.pop_back();
}

LString _Sections::FindIncludeFile(const LString& written, const LString& including) const {
  LString pathList = includePath;
  if (pathList.length() == 0) pathList = GetEnvString("INCLUDE");
  LString name = StripString(written);
  bool angled = false;
  if (name.length() > 1 && name[0] == '<' && name[name.length() - 1] == '>') {
    angled = true;
    name = name.substr(1, name.length() - 2);
  } else if (name.length() > 1 && name[0] == '"' && name[name.length() - 1] == '"') {
    name = name.substr(1, name.length() - 2);
  }

  // A plain name: as written (from the current folder), then below the installation's folder.
  if (!angled) {
    LString candidate = FullPathName(name);
    if (Exists(candidate)) return candidate;
    candidate = AddBackSlash(GetRootDirectory()) + name;
    if (Exists(candidate)) return candidate;
  }

  // An angled name: along the include path only.
  if (angled) {
    LString rest = pathList;
    while (rest.length() > 0) {
      const LString entry = GetField(rest, ';');
      if (entry.length() == 0) continue;
      const LString candidate = FullPathName(AddBackSlash(entry) + name);
      if (Exists(candidate)) return candidate;
    }
  }

  // Relative to the including file: beside it, then below the folders the name and the
  // including file's folder have in common at their ends.
  if (including.length() > 0) {
    const LString beside = AddBackSlash(JustPathName(including)) + name;
    if (Exists(FullPathName(beside))) return beside;
    const std::vector<LString> nameFolders = SplitPathComponents(JustPath(name));
    const LString fullIncluding = FullPathName(including);
    std::vector<LString> folders = SplitPathComponents(JustPath(fullIncluding));
    while (!folders.empty() && !nameFolders.empty() && folders.back().icompare(nameFolders.back()) == 0)
      folders.pop_back();
    LString candidate = AddBackSlash(JustDriveName(fullIncluding));
    for (const LString& folder : folders) candidate += folder + LString(kPathSeparator);
    candidate += name;
    if (Exists(candidate)) return candidate;
  }
  return LString();
}

FieldLibrary& _Sections::Library(const LString& name, const LString& including) {
  const LString path = FindIncludeFile(name, including);
  if (path.length() == 0) ThrowXmsg("Unable to locate library file " + name);
  if (FieldLibrary* held = libraries.Find(path)) return *held;
  auto library = std::make_unique<FieldLibrary>(path);
  library->Load();  // a failed load destroys the new library; the error passes on
  return libraries.Insert(std::move(library));
}
