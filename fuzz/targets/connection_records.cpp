// The shared connection, messaging and transfer records as peers and files send them (their
// stream forms), and the connection file "connect.ini" as the client reads it. Accepted
// records are written back in every encoding and read again, and turned into named values.
//
// Input: one byte choosing the form (its low five bits % 21, see kReaders; 20: the connection file's
// text) and the encoding (the byte / 32: XDR, flat text, structured text), then the stream
// bytes or the file's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exercise.h"
#include "fuzz_support.h"
#include "pubdata/connections/client_data.h"
#include "pubdata/connections/connection_file.h"
#include "pubdata/connections/connection_items.h"
#include "pubdata/connections/connection_lists.h"
#include "pubdata/connections/message_data.h"
#include "pubdata/connections/process_data.h"
#include "pubdata/connections/server_status.h"
#include "pubdata/connections/transfer_location.h"

namespace {

using RecordReader = void (*)(fuzz::Encoding, const std::string&);

constexpr RecordReader kReaders[] = {
    &fuzz::ReadAnyRecord<RouterItem>,          &fuzz::ReadAnyRecord<ConnectionItem>,
    &fuzz::ReadAnyRecord<DefaultConnectionItem>, &fuzz::ReadAnyRecord<CourseSettingItem>,
    &fuzz::ReadAnyRecord<RouterList>,          &fuzz::ReadAnyRecord<ConnectionList>,
    &fuzz::ReadAnyRecord<CourseSettingList>,   &fuzz::ReadAnyRecord<ClientData>,
    &fuzz::ReadAnyRecord<ClientDataList>,      &fuzz::ReadAnyRecord<ProcessData>,
    &fuzz::ReadAnyRecord<ServerStatusInfo>,    &fuzz::ReadAnyRecord<CountdownData>,
    &fuzz::ReadAnyRecord<MessageBody>,         &fuzz::ReadAnyRecord<MessageDat>,
    &fuzz::ReadAnyRecord<MessageDataList>,     &fuzz::ReadAnyRecord<ConversationDat>,
    &fuzz::ReadAnyRecord<Conversations>,       &fuzz::ReadAnyRecord<TransferLocation>,
    &fuzz::ReadAnyRecord<TransferLocationList>, &fuzz::ReadAnyRecord<RemoteFileGetParams>,
};
constexpr unsigned int kConnectionFile = sizeof kReaders / sizeof kReaders[0];

// The user's connection file holds the text; it is read as the client's start-up does, the
// course settings looked up, and the records written back.
void ConnectionFile(const std::string& text) {
  const LString folder = fuzz::FreshScratchFolder();
  fuzz::WriteScratchFile("connect.ini", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  DefaultConnectionItem defaultItem;
  RouterList routers;
  ConnectionList connections;
  bool readOnly = false;
  if (!fuzz::Read([&] { GetConnectionData(defaultItem, routers, connections, readOnly, LString()); })) return;
  fuzz::Read([&] {
    CourseSettingItem course;
    (void)HasCourseSettings();
    (void)ReadCourseSetting("Course1", course);
  });
  fuzz::Read([&] { UpdateConnectionData(defaultItem, routers, connections); });
  fuzz::Read([&] { GetConnectionData(defaultItem, routers, connections, readOnly, LString()); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  static const bool userFolder = [] {
    // The user's connection file lies in the scratch folder.
    return ::setenv("KS_CONNECT_DIR", fuzz::FreshScratchFolder().c_str(), 1) == 0;
  }();
  (void)userFolder;
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const unsigned int form = (choice & 0x1F) % (kConnectionFile + 1);
  const fuzz::Encoding encoding = fuzz::EncodingOf(choice >> 5);
  const std::string bytes = input.Rest();
  if (form == kConnectionFile) ConnectionFile(bytes);
  else kReaders[form](encoding, bytes);
  return 0;
}
