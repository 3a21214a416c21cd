// DataDefTitles: the data-definition files (extension "dh") of a folder with their titles.
//
// Each `Element` is a file's full path and the text of its item "Title" in the section
// "Control" (the file read as settings text). A list keeps its elements in the order added,
// duplicates included; `Load` builds one by scanning, `operator+` joins two.
//
// Stream forms: an element is "title" then "path" (no version; named mode "<field>
// (DataDefTitles::Element)"); a list is "list": the count, then each element (named mode
// "<field> (DataDefTitles)"). Reading replaces the list's contents.
//
// One thread at a time. `Load` raises `Xmsg` for a file whose settings text is malformed.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class DataDefTitles {
 public:
  class Element {
   public:
    Element() = default;
    Element(const LString& path, const LString& title) : path(path), title(title) {}
    Element(const Element&) = default;
    Element& operator=(const Element&) = default;
    virtual ~Element() = default;

    const LString& Path() const { return path; }
    const LString& Title() const { return title; }

    static void _Streamer(InStream* inStream, OutStream* outStream, Element& a);
    KS_STREAM_MEMBERS(Element)

   private:
    LString path;
    LString title;
  };
  class _List;

  DataDefTitles();
  DataDefTitles(const DataDefTitles& other);
  DataDefTitles& operator=(const DataDefTitles& other);
  virtual ~DataDefTitles();

  DWORD Count() const;
  // The element at an index below `Count()` (fatal pre-condition "i < Count()").
  const Element& operator[](const unsigned int& i) const;

  // The files with the extension "dh" that have a title: a folder path lists the files of that
  // folder; a pattern ("defs/b*") lists its matches, with the extension "dh" added when it has
  // none. Files come in the order the folder lists them.
  static DataDefTitles Load(const LString& path);

  static void _Streamer(InStream* inStream, OutStream* outStream, DataDefTitles& a);
  KS_STREAM_MEMBERS(DataDefTitles)

 private:
  friend DataDefTitles operator+(const DataDefTitles& a, const DataDefTitles& b);
  void Append(const Element& element);

  std::unique_ptr<_List> list;
};

// A copy of the first list with the elements of the second appended in order.
DataDefTitles operator+(const DataDefTitles& a, const DataDefTitles& b);
