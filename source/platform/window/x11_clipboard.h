// The CLIPBOARD selection of an X display, on a connection of its own: a thread answers other
// programs' requests for what this program offers (by target name: "UTF8_STRING", "text/html",
// "image/png"; "TARGETS" lists them), and fetching asks the selection's owner, whoever it is,
// for one target. Thread-safe.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

class X11Clipboard {
 public:
  // Null when the display cannot be opened.
  static std::unique_ptr<X11Clipboard> Open(const char* displayName);
  virtual ~X11Clipboard() = default;
  // Takes the selection with the contents by target name; false when the server refuses.
  virtual bool Offer(std::map<std::string, std::string> contents) = 0;
  // Whether this program still owns the selection (another program may have taken it).
  virtual bool Owned() = 0;
  // The owner's bytes for the target; nothing when there is no owner, the owner has no such
  // target or does not answer within two seconds.
  virtual std::optional<std::string> Fetch(const std::string& target) = 0;
};
