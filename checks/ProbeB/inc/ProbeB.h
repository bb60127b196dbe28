/*
 * Declares the checks ProbeB exports, each through QOR_DECLARE_CHECK. The macro gives C linkage,
 * default visibility and exactly the check_function_t signature, so every definition must keep
 * those six parameters and its exact name for the scheme library to find it by dlsym. Names such
 * as CheckEmpty, CheckInterval and CheckCyrCommaOrfo are also defined in other plug-ins with their
 * own bodies. Which body runs depends on the library the host loads.
 */
#pragma once

// Exports of ProbeB, in the order of its export table.
#include "check_function_t.h"

QOR_DECLARE_CHECK(CheckEmpty);
QOR_DECLARE_CHECK(CheckAlphabet);
QOR_DECLARE_CHECK(CheckOrthography);
QOR_DECLARE_CHECK(CheckNumber);
QOR_DECLARE_CHECK(CheckFractional);
QOR_DECLARE_CHECK(CheckNumberInplace);
QOR_DECLARE_CHECK(CheckNumberLetterPair);
QOR_DECLARE_CHECK(CheckNumberLetterPairPolytomic);
QOR_DECLARE_CHECK(CheckNumberLetterPairNoMore);
QOR_DECLARE_CHECK(CheckNumberLetterPairNoError);
QOR_DECLARE_CHECK(CheckSymbolPair);
QOR_DECLARE_CHECK(CheckSymbolPairPolytomic);
QOR_DECLARE_CHECK(CheckSymbolPairNoMore);
QOR_DECLARE_CHECK(CheckSymbolPairNoError);
QOR_DECLARE_CHECK(CheckList);
QOR_DECLARE_CHECK(CheckListPolytomic);
QOR_DECLARE_CHECK(CheckListNoMore);
QOR_DECLARE_CHECK(CheckListNoError);
QOR_DECLARE_CHECK(CheckSignFractional);
QOR_DECLARE_CHECK(CheckInplaceSymbol);
QOR_DECLARE_CHECK(CheckInplaceList);
QOR_DECLARE_CHECK(CheckSequence);
QOR_DECLARE_CHECK(CheckCyrCommaOrfo);
QOR_DECLARE_CHECK(CheckSymbolSequence);
QOR_DECLARE_CHECK(CheckListSequence);
QOR_DECLARE_CHECK(CheckInplaceSymbolEx);
QOR_DECLARE_CHECK(CheckInplaceListEx);
QOR_DECLARE_CHECK(CheckOrderedSequenceNoExtra);
QOR_DECLARE_CHECK(CheckUnorderedSequenceNoExtra);
QOR_DECLARE_CHECK(CheckSymbolsRepeated);
QOR_DECLARE_CHECK(CheckSequencePairsCombinations);
QOR_DECLARE_CHECK(CheckInplaceSymbolWithLength);
QOR_DECLARE_CHECK(CheckInterval);
QOR_DECLARE_CHECK(CheckMatrix);
QOR_DECLARE_CHECK(CheckNumberEqualOrLess);
QOR_DECLARE_CHECK(CheckLibrary);
