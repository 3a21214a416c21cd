#include "report/report_number_format.h"

#include "standard/exceptions.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\report\\report_number_format"

ReportNumberFormat ReportNumberFormat::Read(const LString& rawSuffix, int defaultDecimals, bool textAllowed) {
  ReportNumberFormat format;
  format.decimals = defaultDecimals;
  const LString suffix = to_upper(rawSuffix);
  if (suffix.length() == 0) return format;
  if (suffix[0] == '$' && textAllowed) {
    format.textMode = true;
    for (unsigned int i = 1; i < suffix.length(); ++i) {
      if (suffix[i] == 'R')
        format.rightAlign = true;
      else if (suffix[i] == 'L')
        format.rightAlign = false;
      else
        throw Xmsg("Invalid formatting");
    }
    return format;
  }
  if (suffix[0] != '%') throw Xmsg("Invalid formatting");
  for (unsigned int i = 1; i < suffix.length(); ++i) {
    const char c = suffix[i];
    if (c == '$') {
      format.dollar = true;
      format.thousands = true;
    } else if (c == ',') {
      format.thousands = true;
    } else if (c == 'R') {
      format.rightAlign = true;
    } else if (c == 'L') {
      format.rightAlign = false;
    } else if (c >= '0' && c <= '9') {
      format.decimals = c - '0';
    } else if (c == 'P') {
      format.percent = true;
    } else {
      throw Xmsg("Invalid formatting");
    }
  }
  return format;
}

ReportNumberFormat ReportNumberFormat::Grouped(bool dollar, int decimals) {
  ReportNumberFormat format;
  format.dollar = dollar;
  format.thousands = true;
  format.decimals = decimals;
  return format;
}

LString ReportNumberFormat::Apply(double number) const {
  const double x = percent ? number * 100 : number;
  const bool negative = !(x >= 0);
  const double magnitude = negative ? -x : x;
  LString text = decimals == kNoDecimals ? FtoA(magnitude, 0xFFFF, thousands)
                                         : FtoA(magnitude, static_cast<unsigned short>(decimals), thousands);
  if (dollar) text = "$" + text;
  if (negative) text = "(" + text + ")";
  if (rightAlign) text = LString(kReportRightAlignMark) + text;
  if (percent) text += "%";
  return text;
}

LString ReportNumberFormat::ApplyText(const LString& text) const {
  return rightAlign ? LString(kReportRightAlignMark) + text : text;
}
