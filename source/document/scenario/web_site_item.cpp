#include "document/scenario/web_site_item.h"

#include "standard/check.h"

#define kSourcePath "source\\document\\website"

WebSiteItem& WebSiteItem::operator=(const VarArray& values) {
  VarArray::operator=(values);
  return *this;
}

LString WebSiteItem::LogicalName() const {
  if (!Exists(Variable("LogicalName"))) return LString();
  return static_cast<LString>((*this)[Variable("LogicalName")]);
}

void WebSiteItem::LogicalName(const LString& name) { Append(Variable("LogicalName"), Variable(name)); }

void WebSiteItem::_Streamer(InStream* inStream, OutStream* outStream, WebSiteItem& a) {
  KS_REQUIRE((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL));
  StreamGroup group(StreamOf(inStream, outStream), "WebSiteItem");
  StreamMember(inStream, outStream, "VarArray", static_cast<VarArray&>(a));
  group.End();
}
