// The interpreter of web pages: WRITE/WRITELN into the page, plus INCLUDEREPORT (a report's HTML,
// or an image tag for a chart), REDIRECT, CONTENTTYPE and SETSESSION (a value into the request
// context, the report variables and the session pairs handed back).
//
// Pages are built safely: every part of a written text that comes from outside the script's own
// quoted literals (variables, request and session values, cursor fields, function results) is
// HTML-escaped once the expression has been evaluated, so operators such as comparisons see the
// values as they are; report names placed into addresses are percent-encoded; error texts written into
// the page are escaped; REDIRECT accepts only an address within the site (a path beginning with
// a single "/", no scheme, no host, no line breaks) and fails the run otherwise.
//
// One object serves one request; one thread.
#pragma once

#include "collect/containers/two_tuple.h"
#include "exdata/triggers/write_trigger.h"
#include "standard/mem_buffer.h"

class TriggerWeb : public WriteTrigger {
 public:
  TriggerWeb();
  ~TriggerWeb() override;

  // Runs the page script; page and type receive what was written and the content type, also
  // when the run fails (the error then passes on, pairs unchanged); pairs receive the request
  // pairs plus the session values the script set.
  void Load(MemBuffer& page, LString& type, TwoTupleList& pairs, const LString& name,
            internalReportCursorGenerator* generator, bool fromResource, bool fromDatabase,
            const void* module = nullptr, WORD language = 0);

  const Statements& GetStatements() const override;
  void AddOutput(const LString& text) override;

  void IncludeReport();
  void Redirect();
  void ContentType();
  void SetSession();

 private:
  MemBuffer output;
  LString contentType;
  TwoTupleList sessionData;

 protected:
  LString WrittenText(const LString& expression) override;
};

// "&", "<", ">", double and single quotes as HTML character references.
LString EscapeHTMLText(const LString& text);
// True for an address within the site: "/" then anything but a second "/" or "\", no line
// breaks, no control characters.
bool IsSiteAddress(const LString& url);
