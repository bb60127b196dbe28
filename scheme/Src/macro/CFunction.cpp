/*
 * Stores a built-in's signature; a negative first count, AddBuiltIn's default, becomes the
 * argument count, so plain forms evaluate every argument before their call.
 */
#include "CFunction.h"

namespace MACRO {

CFunction::CFunction(long resultType, const char* name, std::vector<unsigned> argTypes, long form,
                     long firstCount)
    : m_ResultType(resultType),
      m_Name(name),
      m_ArgCount(static_cast<long>(argTypes.size())),
      m_FirstCount(firstCount < 0 ? static_cast<long>(argTypes.size()) : firstCount),
      m_Form(form),
      m_ArgTypes(std::move(argTypes)) {}

}  // namespace MACRO
