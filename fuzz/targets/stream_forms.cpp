// The versioned stream forms of the collection classes, as they arrive in files and remote
// calls: named-value lists (old and new form), values, value arrays, string lists and
// dictionaries, settings texts, contexts, number and identifier lists, a context and an
// identifier list made from a remote-call value, and the stream form of a settings store.
//
// Input: one byte choosing the form (low 4 bits) and the encoding (the byte / 16: XDR, flat
// text, structured text), then the stream bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/containers/number_lists.h"
#include "collect/containers/oid_list.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/context.h"
#include "exercise.h"
#include "fuzz_support.h"
#include "standard/ini_resource.h"
#include "standard/profile.h"

namespace {

enum Form : unsigned int {
  kTwoTupleList = 0,
  kVariable = 1,
  kVarArray = 2,
  kStringList = 3,
  kStringDict = 4,
  kIniResource = 5,
  kContext = 6,
  kDWordList = 7,
  kFloatList = 8,
  kOIDList = 9,
  kContextFromValue = 10,
  kOIDListFromValue = 11,
  kProfile = 12,
  kForms = 13,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const unsigned int form = (choice & 0x0F) % kForms;
  const fuzz::Encoding encoding = fuzz::EncodingOf(choice >> 4);
  const std::string bytes = input.Rest();

  switch (form) {
    case kTwoTupleList: {
      TwoTupleList list;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, list); })) fuzz::Exercise(list);
      break;
    }
    case kVariable: {
      Variable value;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, value); })) fuzz::Exercise(value);
      break;
    }
    case kVarArray: {
      VarArray array;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, array); })) fuzz::Exercise(array);
      break;
    }
    case kStringList: {
      StringList list;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, list); })) fuzz::Exercise(list);
      break;
    }
    case kStringDict: {
      StringDict unique(false, true);
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, unique); })) {
        for (DWORD i = 0; i < unique.Count(); ++i) (void)unique.Exists(unique[i]);
      }
      StringDict sensitive(true, false);
      fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, sensitive); });
      break;
    }
    case kIniResource: {
      IniResource resource;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, resource); })) fuzz::Exercise(resource);
      break;
    }
    case kContext: {
      Context context;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, context); })) fuzz::Exercise(context);
      break;
    }
    case kDWordList: {
      DWordList list;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, list); })) fuzz::RoundTrip(list);
      break;
    }
    case kFloatList: {
      FloatList list;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, list); })) fuzz::RoundTrip(list);
      break;
    }
    case kOIDList: {
      OIDList list;
      if (fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, list); })) {
        for (DWORD i = 0; i < list.Count(); ++i) (void)list.Find(list.At(i));
        fuzz::RoundTrip(list);
      }
      break;
    }
    case kContextFromValue: {
      Variable value;
      if (!fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, value); })) break;
      Context context;
      if (fuzz::Read([&] { context << value; })) fuzz::Exercise(context);
      break;
    }
    case kOIDListFromValue: {
      Variable value;
      if (!fuzz::Read([&] { fuzz::ReadFrom(encoding, bytes, value); })) break;
      OIDList list;
      if (fuzz::Read([&] { list << value; })) fuzz::RoundTrip(list);
      break;
    }
    case kProfile: {
      Profile profile("", 0u);
      if (!fuzz::Read([&] { fuzz::ReadWith(encoding, bytes, [&](const OutStream& source) { profile << source; }); }))
        break;
      fuzz::Read([&] { (void)profile.IniFileString(); });
      const StringList sections = profile.GetMatchingSections("");
      for (DWORD s = 0; s < sections.Count(); ++s) {
        const StringList items = profile.GetList(sections[s]);
        for (DWORD i = 0; i < items.Count(); ++i)
          fuzz::Read([&] { (void)profile.GetString(sections[s], items[i]); });
      }
      break;
    }
  }
  return 0;
}
