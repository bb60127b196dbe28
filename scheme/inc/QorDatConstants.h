#pragma once

// Texts the scheme model shares with the program and the libraries that use the model.
#include "QorEdition.h"

namespace QorDat {

/// The module argument of the model's log calls.
inline constexpr char ModuleName[] = "QorDat";
/// The edition of this build (informational).
inline constexpr char Edition[] = "network";
/// The library version package files carry and the package reader compares (dotted form); one
/// value with the edition texts of the utility library.
inline constexpr const auto& LibraryVersion = QorEdition::LibraryVersion;
/// What a package lists as supported when nothing else is listed.
inline constexpr char CompatibleVersion[] = "14.0.0.0";
/// Tag of the heading (the field) in the marked-up error texts of the package check.
inline constexpr char HeadingMarker[] = "HEAD";
/// Follows each error in the composed text of a form's errors.
inline constexpr char ErrorSeparator[] = "\n\n\n";
/// Tag of the value in the marked-up error texts.
inline constexpr char ValueMarker[] = "VAL";

/// The library version the scheme file header carries as a number and looks for when it checks
/// whether this library may read a scheme.
inline constexpr LONG SchemeLibraryVersion = QorEdition::ReleaseNumber;

}  // namespace QorDat
