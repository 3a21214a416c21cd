// A web site described by named values and found by its logical name.
//
// `WebSiteItem` is a `VarArray` and nothing more; it is not a registered data class. Its stream
// form is one group "<field> (WebSiteItem)" holding the member "VarArray", which the named
// values fill with their own form (in binary mode: exactly the named values' bytes).
// One thread at a time.
#pragma once

#include "collect/containers/var_array.h"

class WebSiteItem : public VarArray {
 public:
  WebSiteItem() = default;
  WebSiteItem(const WebSiteItem& other) = default;
  explicit WebSiteItem(const VarArray& values) : VarArray(values) {}
  WebSiteItem& operator=(const WebSiteItem& other) = default;
  WebSiteItem& operator=(const VarArray& values);
  ~WebSiteItem() override = default;

  // The text of the entry "LogicalName" (the first one); empty when there is none.
  LString LogicalName() const;
  // Appends an entry "LogicalName" (meant for a record that has none yet).
  void LogicalName(const LString& name);

  static void _Streamer(InStream* inStream, OutStream* outStream, WebSiteItem& a);
  KS_STREAM_MEMBERS(WebSiteItem)
};
