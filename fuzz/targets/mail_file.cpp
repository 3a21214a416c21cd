// Mail files: the token reader over a file (with or without other characters skipped) and
// the header parser that fills a message from it, whose fields and header text are then read.
// (A parsed message holds no parts, so it is not written back: writing is for composed ones.)
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "network/mail_parse.h"
#include "network/mime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::FreshScratchFolder();
  const LString path = fuzz::WriteScratchFile("in.eml", data, size);

  // The token reader once, skipping other characters or not by the first byte's lowest bit
  // (each stream costs a 200,000-byte buffer).
  const bool skip = size > 0 && (data[0] & 1) != 0;
  fuzz::Read([&] {
    MailParseStream stream(path, skip);
    for (int i = 0; i < 4096 && !stream.Eof(); ++i) {
      if (i % 8 == 0) (void)stream.PeekToken(2);  // a peek seeks back, which rereads the block
      (void)stream.GetToken();
    }
  });

  MailMessage message;
  const bool parsed = fuzz::Read([&] {
    MailParseStream stream(path, false);
    message.Parse(stream);
  });
  if (!parsed) return 0;
  fuzz::Read([&] { (void)message.HeaderString(); });
  fuzz::Read([&] { (void)message.ContentType(); });
  fuzz::Read([&] { (void)message.DateStr(); });
  fuzz::Read([&] { (void)message.Date().AsString(); });
  return 0;
}
