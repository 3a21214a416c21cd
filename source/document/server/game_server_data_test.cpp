#include "document/server/game_server_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::ScratchFolder;
using testing_support::Str;

// A fresh user configuration folder for every test.
class ServersFile : public ::testing::Test {
 protected:
  ServersFile() : previous_(std::getenv("KS_CONNECT_DIR") ? std::getenv("KS_CONNECT_DIR") : "") {
    ::setenv("KS_CONNECT_DIR", scratch.Native().c_str(), 1);
  }
  ~ServersFile() override {
    if (previous_.empty())
      ::unsetenv("KS_CONNECT_DIR");
    else
      ::setenv("KS_CONNECT_DIR", previous_.c_str(), 1);
  }
  void PutFile(const std::string& text) const { scratch.Put("servers.ini", text); }

  static std::string Servers(const GameServerData& list) {
    std::string text;
    for (DWORD i = 0; i < list.Count(); ++i)
      text += Str(list[i].ServerName()) + "=" + Str(list[i].ServerAddress()) + ";";
    return text;
  }

  ScratchFolder scratch;

 private:
  std::string previous_;
};

TEST_F(ServersFile, TheBuiltInServerBindsTheListAndTheFileIsNotRead) {
  PutFile("[Server]\r\nMain=main:1\r\n");
  EXPECT_EQ(Str(GameServerData::BuiltInServerText()), "Lab=host:5000");
  const GameServerData list;
  EXPECT_TRUE(list.Bound());
  EXPECT_EQ(Servers(list), "Lab=host:5000;");

  struct Case {
    const char* resource;
    bool bound;
    const char* servers;
  } cases[] = {
      {"A=h:1=x", true, "A=h:1=x;"},         // split at the first "="
      {"=h:2", true, "=h:2;"},
      {"no equals", false, "Main=main:1;"},  // ignored: the file is used
      {"", false, "Main=main:1;"},
  };
  for (const Case& c : cases) {
    const GameServerData fromText{LString(c.resource)};
    EXPECT_EQ(fromText.Bound(), c.bound) << c.resource;
    EXPECT_EQ(Servers(fromText), c.servers) << c.resource;
  }
}

TEST_F(ServersFile, EachItemOfTheServerSectionIsOneServerInOrder) {
  EXPECT_EQ(Str(GameServerData(LString()).GetFileName()), Str(scratch / "servers.ini"));
  EXPECT_EQ(Servers(GameServerData(LString())), "");  // no file: an empty list
  PutFile("[Other]\r\nX=x:1\r\n[Server]\r\nMain=main:1\r\nBackup=\r\n");
  GameServerData list{LString()};
  EXPECT_FALSE(list.Bound());
  EXPECT_EQ(Servers(list), "Main=main:1;Backup=;");
  EXPECT_EQ(list[0].GameList().Count(), 0u);

  ServerLocationList games;
  games.Append(ServerLocation());
  list.SetGameList(1, games);
  GameServerData copy(list);
  EXPECT_EQ(copy[1].GameList().Count(), 1u);
  EXPECT_FATAL(list.SetGameList(2, games), "serverIndex < (*serverArray).Count()");

  list.AddServer("Extra", "e:1");
  PutFile("[Server]\r\nOnly=o:1\r\n");
  list.LoadServerDataFromFile();
  EXPECT_EQ(Servers(list), "Only=o:1;");
}

TEST_F(ServersFile, ADamagedFileIsRefusedAndTheServersHeldStay) {
  GameServerData list{LString()};
  list.AddServer("Kept", "k:1");
  PutFile("[Server]\r\nMain=main:1\r\nno equals sign here");
  EXPECT_THROW(list.LoadServerDataFromFile(), Xmsg);
  EXPECT_EQ(Servers(list), "Kept=k:1;");
  EXPECT_THROW(GameServerData{LString()}, Xmsg);
}

}  // namespace
