// The fingerprint of a caller's view of a world: a 32-bit hash of the view's identifiers, of the
// firm's name and of the firm's product and market research decisions of the decision period,
// which changes whenever any of them changes.
//
// `ComputeWorldMASH` reads "CourseProdType", "useroid", "institutionoid", "courseoid", "appoid",
// "appattachtooid" (the firm) and "decisionPeriod" from the context. It never fails: when a value
// is missing or the firm has no single decision for the period, the fingerprint is the hash of a
// random text (different on every call) and a warning line is logged.
//
// The remote function "GetWorldMASH" (authenticated callers, one `Context` parameter) answers it
// for the calling thread's model database. A remote caller may ask only for its own view: the
// user, institution, course, world and firm in the context must be the ones the server put in
// the caller's own context, unless the caller is one of the system's servers, a super or
// internal user, or an administrator of the course of that world; any other call is refused
// with `Xmsg` before anything is read.
#pragma once

#include "standard/widths.h"

class Context;

DWORD ComputeWorldMASH(const Context& context);
