// Members of the model's entity classes that the model library already needs while the classes
// themselves are still the generated stand-ins (which declare these members).
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\entity_members"

// Bit 0 of the state: the product was deleted (abandoned) in this period.
bool ProductPeriod::IsDeleted() const { return (State() & 0x1) != 0; }

