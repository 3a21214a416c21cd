// LoginAddresses: what a login yields. A named-value list (`TwoTupleList`, at most one pair per
// name) with named accessors for the servers' addresses, the identifiers of the login's
// institution, course, user and application, the login name and password, and the connection
// setting used ("Proxy", the `ConnectionItem` in the flat text form of a `StringStream`); and a
// run-time flag `Connected` that is neither a pair nor streamed.
//
// Pair names: "Proxy", "AppAddress", "RouterAddressWithProxy", "RouterAddressWithoutProxy",
// "AdminAddress", "BossAddress", "ConfigAddress", "ChatServerAddress" (texts);
// "InstitutionOID", "CourseOID", "UserOID", "AppOID", "AppAttachToOID" (identifiers);
// "LoginName", "Password" (texts). A setter replaces the pair of its name; a getter gives an
// empty text, the null identifier or a default `ConnectionItem` when its pair is absent.
//
// Streamed as its `TwoTupleList`. A value: one object is used by one thread at a time. A
// "Proxy" text that does not read raises the string stream's `Xmsg`.
#pragma once

#include "collect/containers/two_tuple.h"
#include "collect/dbbase/oid.h"
#include "pubdata/connections/connection_items.h"
#include "standard/lstring.h"

class LoginAddresses : public TwoTupleList {
 public:
  LoginAddresses() = default;
  LoginAddresses(const LoginAddresses&) = default;
  LoginAddresses& operator=(const LoginAddresses&) = default;
  ~LoginAddresses() override;

  const TwoTuple& operator[](const unsigned int& index) const override;

  void AppAddress(const LString& value) { SetText("AppAddress", value); }
  LString AppAddress() const { return Text("AppAddress"); }
  void RouterAddressWithProxy(const LString& value) { SetText("RouterAddressWithProxy", value); }
  LString RouterAddressWithProxy() const { return Text("RouterAddressWithProxy"); }
  void RouterAddressWithoutProxy(const LString& value) { SetText("RouterAddressWithoutProxy", value); }
  LString RouterAddressWithoutProxy() const { return Text("RouterAddressWithoutProxy"); }
  void AdminAddress(const LString& value) { SetText("AdminAddress", value); }
  LString AdminAddress() const { return Text("AdminAddress"); }
  void BossAddress(const LString& value) { SetText("BossAddress", value); }
  LString BossAddress() const { return Text("BossAddress"); }
  void ConfigAddress(const LString& value) { SetText("ConfigAddress", value); }
  LString ConfigAddress() const { return Text("ConfigAddress"); }
  void ChatServerAddress(const LString& value) { SetText("ChatServerAddress", value); }
  LString ChatServerAddress() const { return Text("ChatServerAddress"); }

  // True when the application address is not empty.
  bool HasAppAddress() const { return AppAddress().length() > 0; }
  // True when the pair is present, whatever its value.
  bool HasRouterAddressWithProxy() const { return Find("RouterAddressWithProxy") != nullptr; }
  bool HasRouterAddressWithoutProxy() const { return Find("RouterAddressWithoutProxy") != nullptr; }
  bool HasAdminAddress() const { return Find("AdminAddress") != nullptr; }
  bool HasBossAddress() const { return Find("BossAddress") != nullptr; }
  bool HasConfigAddress() const { return Find("ConfigAddress") != nullptr; }
  bool HasChatServerAddress() const { return Find("ChatServerAddress") != nullptr; }

  void InstitutionOID(const OId& value) { SetId("InstitutionOID", value); }
  OId InstitutionOID() const { return Id("InstitutionOID"); }
  void CourseOID(const OId& value) { SetId("CourseOID", value); }
  OId CourseOID() const { return Id("CourseOID"); }
  void UserOID(const OId& value) { SetId("UserOID", value); }
  OId UserOID() const { return Id("UserOID"); }
  void AppOID(const OId& value) { SetId("AppOID", value); }
  OId AppOID() const { return Id("AppOID"); }
  void AppAttachToOID(const OId& value) { SetId("AppAttachToOID", value); }
  OId AppAttachToOID() const { return Id("AppAttachToOID"); }

  void LoginName(const LString& value) { SetText("LoginName", value); }
  LString LoginName() const { return Text("LoginName"); }
  void Password(const LString& value) { SetText("Password", value); }
  LString Password() const { return Text("Password"); }

  void Proxy(const ConnectionItem& item);
  ConnectionItem Proxy() const;

  bool Connected() const { return connected; }
  void Connected(const bool& value) { connected = value; }

 private:
  void SetText(const char* name, const LString& value);
  LString Text(const char* name) const;
  void SetId(const char* name, const OId& value);
  OId Id(const char* name) const;

  bool connected = false;
};
