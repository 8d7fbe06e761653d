#pragma once
// Formula tokens as .xls files store them (parsed expressions in reverse
// Polish order).
#include <span>
#include <vector>

#include "exl/Formula.h"

// The tokens of a formula of the cell (Row, Col); relative references of
// shared formulas count from that cell. False for tokens outside the
// language of Formula.h, a shared-formula marker included.
bool DecodeBiffFormula(std::span<const Byte> Data, Integer Row, Integer Col,
                       std::vector<TFormulaToken>& Tokens);
// False when a token does not fit the format (a reference beyond 65,536
// rows or 256 columns, a text longer than 255 characters).
bool EncodeBiffFormula(std::span<const TFormulaToken> Tokens, std::vector<Byte>& Data);

// The marker of a cell that uses a shared formula: the shared formula's
// first cell, from 1.
bool IsSharedFormulaMarker(std::span<const Byte> Data, Integer& Row, Integer& Col);
