// GetClientContextForRPC: a data class that carries a client context in memory, so that a
// remote function can take the caller's context as one typed value. Only its load version is
// described and streamed: the current version is 0, so its stream holds nothing but, in named
// mode, the group that wraps the fields; its named values hold only "version". The context
// itself never reaches a stream or the named values.
//
// The class is registered under "GetClientContextForRPC" while the library runs (its
// start-up registers it, its exit removes the registration); asking for the field table
// outside that time is a fatal check "cls has not been initialised". An instance is used by
// one thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "network/client_context.h"
#include "standard/stream.h"

class Variable;

class GetClientContextForRPC : public NamedDefinition, public VersionedObject {
 public:
  GetClientContextForRPC() = default;
  ~GetClientContextForRPC() override = default;

  void LoadContext(const ClientContext& context) { this->context = context; }
  const ClientContext& GetContext() const { return context; }

  VersionId GetLoadVersion() const override { return version; }
  void ForceLoadVersion(const VersionId& v) override { version = v; }

  static void _Streamer(InStream* inStream, OutStream* outStream, GetClientContextForRPC& a);
  KS_STREAM_MEMBERS(GetClientContextForRPC)
  // The named values of the field table ("version"), and back.
  const GetClientContextForRPC& operator>>(Variable& value) const;
  GetClientContextForRPC& operator<<(const Variable& value);

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

  VersionId version{0};

 private:
  ClientContext context;
};
