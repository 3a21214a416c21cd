#include "standard/support_page.h"

#include "platform/file_system.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"
#include "standard/program_facts.h"
#include "standard/string_tools.h"
#include "standard/support_contact.h"
#include "standard/system_info.h"

#define kSourcePath "source\\standard\\support"

namespace {

// How often a new temporary file is tried when the page cannot be renamed.
constexpr int kPageTries = 5;

int DesktopOpen(const LString& target) {
  const std::string native = IsPrefix(target, "https://") ? std::string(target.c_str()) : NativePath(target);
  return platform::OpenWithDesktop(native);
}

// The page file; empty when none could be made.
LString MakePageFile(const LString& page, bool inProgramFolder) {
  const LString folder = inProgramFolder ? AddBackSlash(GetExecutableDirectory()) : LString();
  for (int attempt = 0; attempt < kPageTries; ++attempt) {
    PhysicalFile file;
    if (!file.CreateTempFile(fm_Binary, "qui", folder, kSourcePath, __LINE__)) return LString();
    const LString temporary = file.FileName();
    const bool written = file.Write(page.c_str(), page.length()) == page.length();
    file.Close();
    const LString path = ForceExtension(temporary, "htm");
    if (written && FileRename(temporary, path) == 0) return path;
    FileDelete(temporary);
  }
  return LString();
}

// The text of a failed opening of an address, for the log.
LString OpenFailure(int result, const LString& address) {
  const LString quoted = "\"" + address + "\"";
  if (result == 2) return "The page " + quoted + " is not found.";
  return "Unable to open the page " + quoted + ". You may not have the browser installed.";
}

}  // namespace

LString SupportAddress() { return "https://" + GetHelpSupportDomain() + "/request.asp"; }

LString SupportFallbackAddress(const LString& location, const LString& errorMsg) {
  return SupportAddress() + "?Location=" + EncodeURLString(location) + "&errorMsg=" + EncodeURLString(errorMsg);
}

LString SupportPageText(const LString& address, const TwoTupleList& pairs) {
  static const char* const kHead[] = {
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
      "<HTML><HEAD>",
      "<TITLE>Quillfern Support Session</TITLE>",
      "<style TYPE='text/css'>",
      "\tbody",
      "\t{ font-family:  Verdana,Arial,Helvetica,sans-serif;",
      "\tbackground-color:   rgb(202, 207, 213);",
      "\tcolor:          black;",
      "\tfont-size:          9pt;",
      "\t}",
      "\tdiv.body_wrapper",
      "\t{",
      "\twidth:      500px;",
      "\tmargin-left:    auto;",
      "\tmargin-right:   auto;",
      "\tmargin-top:     20px;",
      "\tpadding-top:    5px;",
      "\tpadding-left:   20px;",
      "\tpadding-right:  20px;",
      "\tpadding-bottom: 10px;",
      "\tbackground-color:   white;",
      "\tborder-top:     1px solid black;",
      "\tborder-bottom:  2px solid black;",
      "\tborder-left:    2px solid black;",
      "\tborder-right:   1px solid black;",
      "\t-moz-border-radius: \t10px;",
      "\t-webkit-border-radius: \t10px;",
      "\t}",
      "\th1",
      "\t{",
      "\tcolor:              #138ACB;",
      "\tfont-size:          16pt;",
      "\t}",
      "</style>",
      "<script language=\"JavaScript\">",
      "<!--",
      "function SubmitNow() {",
      "  document.forms[0].submit();",
      "}",
      "-->",
      "</script>",
      "</HEAD>",
      "<BODY onload=\"SubmitNow()\">",
  };
  LString page;
  for (const char* line : kHead) page += LString(line) + "\n";
  page += "<FORM method=\"post\" name=\"supportredirect\" action=\"" + address + "\">\n";
  page += "<div class='body_wrapper'>\n";
  page += "<h1>Quillfern Support System</h1>\n";
  page +=
      "<P>Contacting Support Website...<br><br>If you do not arrive at the Quillfern support website in 30 seconds, "
      "then click the button below.</P>\n";
  page += "<BR><INPUT name=\"submitbutton\" type=\"Submit\" value=\"Go to Support Website\"><br>\n";
  page += "<br><br>\n";
  page += "<!-- Support information about machine configuration.  This makes it easier to diagnose problems. -->\n";
  page += "<input type=\"hidden\" name=\"currentscreen\" value=\"NEWSUPPORTSESSION\">\n";
  for (DWORD i = 0; i < pairs.Count(); ++i)
    page += "<input type=\"hidden\" name=\"" + pairs[i].Name() + "\" value=\"" +
            EncodeURLString(static_cast<LString>(pairs[i])) + "\">\n";
  page += "</div>\n</FORM>\n</BODY>\n</HTML>\n";
  return page;
}

void SendSupportInfo(LString& errorMsg, const LString& location, const TwoTupleList& pairs, const bool& keepFiles) {
  SendSupportInfo(errorMsg, location, pairs, keepFiles, SupportPageOptions());
}

void SendSupportInfo(LString& errorMsg, const LString& location, const TwoTupleList& pairs, const bool& keepFiles,
                     const SupportPageOptions& options) {
  int (*open)(const LString&) = options.open ? options.open : &DesktopOpen;
  errorMsg = LString();
  try {
    TwoTupleList all;
    GetSysInfo(all, keepFiles);
    all += TwoTuple("Location", location);
    all += pairs;
    const LString path = MakePageFile(SupportPageText(SupportAddress(), all), keepFiles);
    if (path.empty()) {
      errorMsg = "SendSupportInfo: Error: Was unable to create temp file";
      DebugString(errorMsg, kSourcePath, __LINE__);
    } else {
      if (open(path) != 0) {
        errorMsg = "SendSupportInfo: Error: Was unable to get Web Browser to open the support file \"" + path + "\"";
        DebugString(errorMsg, kSourcePath, __LINE__);
      }
      if (!keepFiles) {
        for (unsigned int tries = 0; tries < options.deleteTries; ++tries) {
          platform::SleepMilliseconds(options.waitSeconds * 1000);
          if (FileDelete(path) == 0) break;
          DebugString("SendSupportInfo: Warning: Tried to remove temporary file but failed.  filename=" + path,
                      kSourcePath, __LINE__);
        }
      }
    }
  } catch (const Xmsg& error) {
    errorMsg = "SendSupportInfo: Exception : " + error.why();
    DebugString(errorMsg, kSourcePath, __LINE__);
  } catch (...) {
    errorMsg = "SendSupportInfo: Unknown Exception";
    DebugString(errorMsg, kSourcePath, __LINE__);
  }
  if (errorMsg.empty()) return;
  DebugString("SendSupportInfo: errorMsg=" + errorMsg + ".  Trying QueryString technique", kSourcePath, __LINE__);
  try {
    const LString address = SupportFallbackAddress(location, errorMsg);
    if (const int result = open(address); result != 0) DebugString(OpenFailure(result, address), kSourcePath, __LINE__);
  } catch (const Xmsg& error) {
    const LString line = "SendSupportInfo: Exception: " + error.why();
    DebugString(line, kSourcePath, __LINE__);
    errorMsg += ", " + line;
  } catch (...) {
    const LString line = "SendSupportInfo: Unknown Error: ";
    DebugString(line, kSourcePath, __LINE__);
    errorMsg += ", " + line;
  }
}
