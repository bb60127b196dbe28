#pragma once

// The scheme model's diagnostic log lines, under the model's module name.
#include "Logging.h"
#include "QorDatConstants.h"

#define QOR_DAT_TRACE(level, ...)                                                                 \
    ::QorUtilLibrary::Logging::Trace(::QorUtilLibrary::Logging::Level::level, QorDat::ModuleName, \
                                     __FILE__, __func__, __LINE__, __VA_ARGS__)
