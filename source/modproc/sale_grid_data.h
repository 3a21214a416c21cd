// The sales grid of each firm of a period: the segments' ideal points with their radii, the
// firm's current products and all its research projects, as points of the two-attribute
// product space.
//
// For a requested period p the firms are those with a period row in p; every point is read
// from p - 1, the last calculated period. A failure inside one firm's sections is logged to the
// debug log and ends only that section; failures of the walk over the firms pass to the
// caller. Runs on the calling thread's model database.
#pragma once

#include "gen/model/modeloid.h"

class List_SaleGrid_Data;
class SaleGrid_Data;

// Appends one grid per firm of the period to the list (entries already there stay).
void GetSaleGridData(List_SaleGrid_Data& grids, const short& period);
// Fills the segments, products and designs of one firm from the period before `period`.
void _LoadSaleGridData(SaleGrid_Data& grid, const OID_Firm& firm, const short& period);
