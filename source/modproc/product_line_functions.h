// Changing a firm's product line through the model library's exports, over the calling thread's
// model database.
//
// `ZapGLProduct` removes a product decision that is still new (launched in its period) together
// with its media and product-channel decisions, and announces each removal: the media decisions
// (whMediaDecision) and product-channel decisions (whHarmelProdChannelDecision) under the product
// decision, then the product decision (whProductDecision) under its decision (whDecision), each
// with state 36 (deleted and unlinked), then the firm-level notice. A product decision that does
// not exist or is not new is a fatal check ("cursor.Valid()", "cursor->IsNew()") before anything
// is removed.
#pragma once

#include "gen/model/modeloid.h"

class LString;
class OId;

void ZapGLProduct(const OID_ProductDecision& productDecision);

// Whether a product name is taken: by a product of any firm (as the product name index compares
// names), or by a product decision of the world's decision period of any firm (ignoring letter
// case). The firm is not consulted and the name is used as given. No World record fails
// "cursor.Valid()".
void ProductExists(bool& exists, const OID_Firm& firm, const LString& name);

// The notice that ends every export that writes a firm's decisions: the firm's updated-decision
// call (with 0) and an announcement with what-code 101, the firm and state 0.
void NotifyFirmDecisionsUpdated(const OId& firm);
