#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/dbbase/context.h"
#include "document/admin/chat_groups.h"
#include "server/lds/client_lds.h"
#include "standard/exceptions.h"

namespace {

// Each node's conversation takes its object's identifier as number.
void NumberConversation(ChatGroupItem& node, const OID_User&) {
  node.ConversationOID(OID_Conversation(node.WhatOID().Number()));
}

class ChatTree : public ::testing::Test {
 protected:
  void SetUp() override {
    LoginServerData::Institution institution;
    institution.ObjectId(OID_Institution(1));
    institution.InstitutionName("College");
    store.Add(institution);
    LoginServerData::Course course;
    course.ObjectId(OID_Course(10));
    course.InstitutionOID(OID_Institution(1));
    course.CourseName("Course");
    store.Add(course);
    // Two multi-player worlds named out of identifier order and one single-player world.
    AddWorld(101, "World B", 0x10000002);
    AddWorld(102, "World A", 0x10000002);
    AddWorld(103, "Solo", 0x10000001);
    for (DWORD firm : {1011u, 1012u, 1021u, 1031u}) {
      Firm_Data data;
      data.GameFirmOID(OID_GameFirm(firm));
      data.GameOID(OID_Game(firm / 10));
      store.Add(data);
    }
    LoginServerData::User student;
    student.ObjectId(OID_User(7));
    student.InstitutionOID(OID_Institution(1));
    student.Login("student");
    store.Add(student);
    LoginServerData::User admin = student;
    admin.ObjectId(OID_User(8));
    admin.Login("courseadmin");
    admin.PrivilegeLevel(0x100);
    store.Add(admin);
    store.Add(OID_User(7), OID_Game(101), OID_GameFirm(1012), true);
    store.Add(OID_User(7), OID_Game(103), OID_GameFirm(1031), true);
    store.ThisIsASoloApp();
  }
  void AddWorld(DWORD id, const char* name, DWORD prodType) {
    ServerInfo world;
    world.OID(OId(id));
    world.Course_OID(OID_Course(10));
    world.Name(name);
    world.ProductType(prodType);
    world.ScenarioProdType(prodType);
    store.Add(world);
  }
  // The list as "object:children" texts in list order.
  std::vector<std::string> Tree(DWORD user, DWORD course, DWORD prodType) {
    Context context;
    context.Add("ClientProdType", prodType, false);
    context.Add("DefinedCourseOID", OId(course), false);
    context.Add("UserOID", OId(user), false);
    ChatGroupList list;
    store.GetChatGroupTree(list, context, NumberConversation);
    std::vector<std::string> nodes;
    for (DWORD i = 0; i < list.Count(); ++i) {
      std::string text = std::to_string(list[i].WhatOID().Number()) + ":";
      for (DWORD c = 0; c < list[i].SubNodes().Count(); ++c)
        text += (c ? "," : "") + std::to_string(list[i].SubNodes()._At(c).Number());
      nodes.push_back(text);
    }
    return nodes;
  }
  ClientLDS2 store;
};

TEST_F(ChatTree, CourseAdministratorGetsTheWholeCourse) {
  EXPECT_EQ(Tree(8, 10, 0x10000002),
            (std::vector<std::string>{"1021:", "102:1021", "1011:", "1012:", "101:1011,1012", "10:102,101", "1:10"}));
}

TEST_F(ChatTree, StudentGetsAFlatListOfClientWorldsAndOwnFirms) {
  EXPECT_EQ(Tree(7, 10, 0x10000002), (std::vector<std::string>{"10:", "101:", "1012:", "1:10,101,1012"}));
}

TEST_F(ChatTree, AdministratorWithoutCourseGetsEveryInstitution) {
  EXPECT_EQ(Tree(ClientLDS2::kAdminUserOID, 0, ClientLDS2::kAdminClient),
            (std::vector<std::string>{"1021:", "102:1021", "1011:", "1012:", "101:1011,1012", "10:102,101",
                                      "1:10", "1:1"}));
  EXPECT_THROW(Tree(ClientLDS2::kAdminUserOID, 0, 0x10000002), Xfatal);
  EXPECT_THROW(Tree(7, 0, ClientLDS2::kAdminClient), Xfatal);
}

}  // namespace
